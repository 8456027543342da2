#pragma once

// A sheet of widgets drawn by one look-and-feel, row by row with a caption each, written as a
// PNG into the test output so that a reviewer can look at the kit without a host.

#include <juce_gui_basics/juce_gui_basics.h>

#include "common/GuiTestSupport.h"

namespace qvlafwidgets
{
    class LafGallery : public juce::Component
    {
    public:
        LafGallery (juce::LookAndFeel& styling, juce::Colour backdrop) : laf (styling), colour (backdrop) {}

        ~LafGallery() override
        {
            for (auto* w : widgets)
                w->setLookAndFeel (nullptr);
        }

        void startRow (const juce::String& caption, bool wide = false)
        {
            if (! rows.isEmpty())
                y = rows.getLast().bottom + gap;
            rows.add ({ caption, y, y + 12, wide });
            x = captionWidth;
        }

        // A line of text across the sheet, e.g. what the columns show.
        void legend (const juce::String& text) { startRow (text, true); }

        // Adds a widget to the current row, styled by the gallery's look-and-feel.
        template <typename Widget>
        Widget& add (std::unique_ptr<Widget> widget, int w, int h)
        {
            auto& row = rows.getReference (rows.size() - 1);
            widget->setLookAndFeel (&laf);
            widget->setBounds (x, row.top, w, h);
            addAndMakeVisible (*widget);
            x += w + gap;
            row.bottom = juce::jmax (row.bottom, row.top + h);
            width = juce::jmax (width, x);
            auto& ref = *widget;
            widgets.add (widget.release());
            return ref;
        }

        void paint (juce::Graphics& g) override
        {
            g.fillAll (colour);
            g.setColour (colour.contrasting (0.7f));
            g.setFont (juce::Font (11.0f));
            for (const auto& row : rows)
                g.drawText (row.caption, 4, row.top, row.wide ? getWidth() - 8 : captionWidth - 8,
                            juce::jmax (12, row.bottom - row.top), juce::Justification::centredLeft, true);
        }

        // Sizes the sheet to its rows and writes it, enlarged, as <name>.png.
        bool write (const juce::String& name, float scale = 3.0f)
        {
            setSize (width + gap, (rows.isEmpty() ? 0 : rows.getLast().bottom) + gap);
            return qvtest::writePng (qvtest::renderComponent (*this, scale), name + ".png");
        }

    private:
        struct Row { juce::String caption; int top, bottom; bool wide; };

        juce::LookAndFeel& laf;
        juce::Colour colour;
        juce::OwnedArray<juce::Component> widgets;
        juce::Array<Row> rows;
        static constexpr int captionWidth = 96, gap = 6;
        int x = captionWidth, y = gap, width = 400;   // room for a legend line
    };
}
