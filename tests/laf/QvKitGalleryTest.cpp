// Pictures of every kit class of this folder in its states, for a reviewer: build/test-output.
#include "common/QvLafTestSupport.h"

#include "laf/QvCLAF_FlatMenu.h"
#include "laf/QvTrackColours.h"
#include "laf/TooltipComponent.h"
#include "laf/labels/QvCLAF_FlatLabel.h"
#include "laf/labels/QvCLAF_InstLabel.h"
#include "laf/labels/QvCLAF_LedLabel.h"
#include "laf/labels/QvCLAF_NoOutlineLabel.h"
#include "laf/labels/QvCLAF_TooltipLabel.h"

namespace
{
    // A sheet in the panel colour; components and drawing routines are placed on it.
    struct Sheet
    {
        // The image starts transparent and is then filled with the panel grey, so every picture
        // has an opaque background; g draws straight into the image.
        Sheet (int w, int h) : image (juce::Image::ARGB, w, h, true), g (image)
        {
            g.fillAll (juce::Colour (0xff3f3f3f));
        }

        void place (juce::Component& c, int x, int y)
        {
            // The saved state restores the origin and clip on return, so each placement starts
            // again from the sheet's own coordinates.
            juce::Graphics::ScopedSaveState s (g);
            g.setOrigin ({ x, y });
            // Clipping to the component's local bounds keeps anything it paints outside itself off
            // its neighbours on the sheet.
            g.reduceClipRegion (c.getLocalBounds());
            c.paintEntireComponent (g, false);
        }

        // The routine draws within (0, 0, w, h) of its own origin.
        void draw (int x, int y, int w, int h, const std::function<void (juce::Graphics&)>& f)
        {
            juce::Graphics::ScopedSaveState s (g);
            g.setOrigin ({ x, y });
            // A routine that paints past w x h is cut off at that edge, just as a placed component
            // is.
            g.reduceClipRegion (0, 0, w, h);
            f (g);
        }

        void caption (const juce::String& text, int x, int y)
        {
            // Captions are translucent white 11-pixel text in a 300 x 12 box, left-aligned at (x,
            // y).
            g.setColour (juce::Colours::white.withAlpha ((juce::uint8) 0x90));
            g.setFont (juce::Font (11.0f));
            g.drawText (text, x, y, 300, 12, juce::Justification::centredLeft);
        }

        // Declared before g, so the image already exists when g is constructed from it in the
        // initialiser list; swapping the two would hand g an unbuilt image.
        juce::Image image;
        juce::Graphics g;
    };

    class QvKitGallery : public qvlaf::KitTest
    {
    protected:
        void write (Sheet& s, const char* name)
        {
            // Writes laf-<name>.png through qvtest::writePng. A failed write fails the test, but
            // the test carries on.
            EXPECT_TRUE (qvtest::writePng (s.image, juce::String ("laf-") + name + ".png"));
        }
    };

    class Bubble : public juce::BubbleComponent
    {
    public:
        // A fixed 80 x 20 content and an empty paintContent leave only the kit's bubble shape,
        // fill and outline in the picture.
        void getContentSize (int& w, int& h) override { w = 80; h = 20; }
        void paintContent (juce::Graphics&, int, int) override {}
    };
}

TEST_F (QvKitGallery, Base)
{
    QvCLAF_Base kit;
    Sheet s (260, 120);
    Bubble bubble;
    bubble.setColour (juce::BubbleComponent::backgroundColourId, juce::Colour (0xff2b2b2b));
    bubble.setColour (juce::BubbleComponent::outlineColourId, juce::Colour (0xffdddddd));
    // The bubble's tip is asked for at (60, 70), below the 100 x 30 body that starts at (10, 20).
    s.draw (0, 0, 130, 100, [&] (juce::Graphics& g) { kit.drawBubble (g, bubble, { 60.0f, 70.0f }, { 10.0f, 20.0f, 100.0f, 30.0f }); });

    juce::Component lasso;
    lasso.setSize (90, 50);
    lasso.setColour (0x1000440, juce::Colour (0x664897d8));
    lasso.setColour (0x1000441, juce::Colour (0xff4897d8));
    // drawLasso reads its colours from the component it is given, here a plain 90 x 50 component
    // with both ids set.
    s.draw (140, 20, 90, 50, [&] (juce::Graphics& g) { kit.drawLasso (g, lasso); });
    s.caption ("bubble (corner 1), lasso", 10, 100);
    write (s, "QvCLAF_Base");
}

TEST_F (QvKitGallery, Main)
{
    QvCLAF_Main kit;    // the popup-menu instance, coloured as the menu handler does
    kit.setColour (juce::PopupMenu::backgroundColourId, juce::Colour (0xff232323));
    kit.setColour (juce::PopupMenu::textColourId, juce::Colour (0xffdddddd));
    // Highlighted items take the first track colour as their background.
    kit.setColour (juce::PopupMenu::highlightedBackgroundColourId, trackColour (0));
    kit.setColour (juce::PopupMenu::highlightedTextColourId, juce::Colours::white);
    kit.setColour (juce::TextButton::textColourOffId, juce::Colour (0xffdddddd));
    kit.setColour (juce::TextButton::textColourOnId, juce::Colour (0xffffdb5c));
    kit.setColour (juce::TooltipWindow::backgroundColourId, juce::Colour (0xff2b2b2b));
    kit.setColour (juce::TooltipWindow::outlineColourId, juce::Colour (0xffaaaaaa));
    kit.setColour (juce::TooltipWindow::textColourId, juce::Colours::white);

    Sheet s (560, 330);
    int x = 10;
    struct B { const char* text; bool on; bool enabled; int w, h; };
    // Buttons run left to right with 10 pixels between them: x is 10, 90, 170, 250 and 320, and
    // the last one ends at 410 on the 560-wide sheet.
    for (auto b : { B { "Off", false, true, 70, 24 }, B { "On", true, true, 70, 24 }, B { "Disabled", false, false, 70, 24 },
                    B { "Tall", false, true, 60, 40 }, B { "A very long button text", false, true, 90, 24 } })
    {
        juce::TextButton button (b.text);
        button.setLookAndFeel (&kit);
        button.setColour (juce::TextButton::buttonColourId, juce::Colour (0xff2b2b2b));
        button.setColour (juce::TextButton::buttonOnColourId, juce::Colour (0xff505050));
        button.setToggleState (b.on, juce::dontSendNotification);
        button.setEnabled (b.enabled);
        button.setSize (b.w, b.h);
        s.place (button, x, 10);
        x += b.w + 10;
        // The kit is detached before the button is destroyed at the end of the iteration, as is
        // done for every placed component in this file.
        button.setLookAndFeel (nullptr);
    }
    s.caption ("text buttons: off, on, disabled, tall, squeezed", 10, 55);

    // Two popup menus: 142 wide (no border) and 300 wide (a 2-pixel border).
    for (auto menu : { std::pair<int, int> { 10, 142 }, std::pair<int, int> { 170, 300 } })
    {
        // Each menu is eight 24-pixel items, 192 high from y 75, so it ends at 267, just above the
        // caption at 270.
        const int mx = menu.first, mw = menu.second, itemH = 24;
        s.draw (mx, 75, mw, 8 * 24, [&] (juce::Graphics& g)
        {
            kit.drawPopupMenuBackground (g, mw, 8 * itemH);
            struct Item { const char* text; const char* shortcut; bool separator, active, highlighted, ticked, sub; };
            // One row for each combination of flags shown: plain, highlighted with a shortcut,
            // ticked, separator, submenu, disabled, disabled while highlighted, and text too long
            // for the narrow menu.
            const Item items[] = {
                { "Load preset", "", false, true, false, false, false },
                { "Save preset", "Ctrl+S", false, true, true, false, false },
                { "Ticked", "", false, true, false, true, false },
                { "", "", true, true, false, false, false },
                { "Window size", "", false, true, false, false, true },
                { "Disabled", "", false, false, false, false, false },
                { "Disabled, hovered", "", false, false, true, false, false },
                { "A rather long menu entry", "", false, true, false, false, false },
            };
            int y = 0;
            for (auto& it : items)
            {
                // Items stack downward in the routine's own coordinates, each taking the full menu
                // width.
                kit.drawPopupMenuItem (g, { 0, y, mw, itemH }, it.separator, it.active, it.highlighted, it.ticked,
                                       it.sub, it.text, it.shortcut, nullptr, nullptr);
                y += itemH;
            }
        });
    }
    s.caption ("popup menus 142 and 300 wide", 10, 270);
    // The tooltip box is drawn 110 x 24 at (330, 285), inside the 330-high sheet.
    s.draw (330, 285, 110, 24, [&] (juce::Graphics& g) { kit.drawTooltip (g, "Tooltip window", 110, 24); });
    write (s, "QvCLAF_Main");
}

TEST_F (QvKitGallery, FlatMenu)
{
    QvCLAF_FlatMenu kit;
    kit.setColour (juce::PopupMenu::backgroundColourId, juce::Colour (0xff232323));
    kit.setColour (juce::PopupMenu::textColourId, juce::Colour (0xffdddddd));
    kit.setColour (juce::PopupMenu::highlightedBackgroundColourId, trackColour (2));
    kit.setColour (juce::PopupMenu::highlightedTextColourId, juce::Colours::black);

    Sheet s (420, 260);
    // Boxes stack from y 10 with 10-pixel gaps. Heights 20, 20, 30 and 16 put them at y 10, 40, 70
    // and 110, which leaves y at 136 for the two caption lines.
    int y = 10;
    struct Box { int w, h; bool enabled; int colour; const char* text; };
    for (auto b : { Box { 100, 20, true, 0, "Size 8" }, Box { 100, 20, false, 1, "Size 8" },
                    Box { 140, 30, true, 2, "Chner1" }, Box { 70, 16, true, 0, "A long item name" } })
    {
        juce::ComboBox box;
        box.setLookAndFeel (&kit);
        box.setColour (juce::ComboBox::backgroundColourId, juce::Colour (0xff2b2b2b));
        // The outline is a darkened track colour, a different one for each box.
        box.setColour (juce::ComboBox::outlineColourId, trackColour (b.colour).darker (0.3f));
        box.setColour (juce::ComboBox::arrowColourId, juce::Colours::white);
        box.setColour (juce::ComboBox::textColourId, juce::Colour (0xffdddddd));
        box.addItem (b.text, 1);
        box.setSelectedId (1, juce::dontSendNotification);
        box.setEnabled (b.enabled);
        box.setSize (b.w, b.h);
        s.place (box, 10, y);
        y += b.h + 10;
        box.setLookAndFeel (nullptr);
    }
    // Two lines: the list beside the boxes would cover one long caption.
    s.caption ("combo boxes: enabled, disabled,", 10, y);
    s.caption ("large, squeezed", 10, y + 14);

    // The list a 19-pixel label opens: items 19 high.
    s.draw (200, 10, 120, 19 * 8, [&] (juce::Graphics& g)
    {
        // Eight items of 19 pixels make a 152-high list running from y 10 to 162, with its caption
        // below at 170.
        const int itemH = 19, w = 120;
        // The list is filled flat in the menu background colour rather than through
        // drawPopupMenuBackground.
        g.fillAll (kit.findColour (juce::PopupMenu::backgroundColourId));
        // Item 3 is drawn highlighted and item 5 ticked; the texts run from Size 1 to Size 8.
        for (int i = 0; i < 8; ++i)
            kit.drawPopupMenuItem (g, { 0, i * itemH, w, itemH }, false, true, i == 2, i == 4, false,
                                   "Size " + juce::String (i + 1), {}, nullptr, nullptr);
    });
    s.caption ("popup list, items 19 high", 200, 170);
    write (s, "QvCLAF_FlatMenu");
}

TEST_F (QvKitGallery, Labels)
{
    QvCLAF_FlatLabel flat;
    QvCLAF_TooltipLabel tooltip;
    QvCLAF_InstLabel inst;
    QvCLAF_NoOutlineLabel noOutline;
    QvCLAF_LedLabel led;

    struct Kit { juce::LookAndFeel* lf; const char* name; };
    for (auto k : { Kit { &flat, "QvCLAF_FlatLabel" }, Kit { &tooltip, "QvCLAF_TooltipLabel" },
                    Kit { &inst, "QvCLAF_InstLabel" }, Kit { &noOutline, "QvCLAF_NoOutlineLabel" },
                    Kit { &led, "QvCLAF_LedLabel" } })
    {
        // Each kit gets its own sheet and its own file, named after the kit, with the same five
        // labels on it.
        Sheet s (420, 150);
        // A stripe behind, so that a label without background shows it.
        s.g.setColour (juce::Colour (0xff030303));
        s.g.fillRect (0, 0, 420, 110);

        int x = 10;
        struct L { const char* text; int w, h; bool enabled; juce::Justification just; int colour; };
        for (auto l : { L { "VELO", 60, 20, true, juce::Justification::centredLeft, 0 },
                        L { "Lead", 60, 30, true, juce::Justification::centredLeft, 1 },
                        L { "Bass", 60, 20, false, juce::Justification::centredRight, 2 },
                        L { "Velocity Probability", 90, 40, true, juce::Justification::centred, 0 },
                        L { "050", 40, 14, true, juce::Justification::centred, 1 } })
        {
            juce::Label label ("l", l.text);
            label.setLookAndFeel (k.lf);
            label.setJustificationType (l.just);
            // The background mixes the panel grey with 15 percent of the label's track colour, or
            // takes the full track colour for the LED kit.
            label.setColour (juce::Label::backgroundColourId, juce::Colour (0xff2b2b2b).interpolatedWith (trackColour (l.colour), k.lf == &led ? 1.0f : 0.15f));
            label.setColour (juce::Label::textColourId, trackColour (l.colour));
            label.setEnabled (l.enabled);
            label.setSize (l.w, l.h);
            // Labels are centred in a 40-pixel row that starts at y 10: a 14-high label sits at 10
            // + 13 = 23, and a 40-high one at 10.
            s.place (label, x, 10 + (40 - l.h) / 2);
            x += l.w + 10;
            label.setLookAndFeel (nullptr);
        }
        s.caption ("left 20, left 30, disabled right 20, squeezed 40, tiny 14", 10, 120);
        // The file name is the kit name, so the five sheets end up in five separate pictures.
        write (s, k.name);
    }
}

TEST_F (QvKitGallery, TooltipLine)
{
    QvCLAF_TooltipLabel kit;
    Sheet s (420, 40);
    TooltipComponent line;
    line.setLookAndFeel (&kit);
    // The tooltip line is set up through Label's justification and colour ids, and given a long
    // sentence in a 400-pixel width.
    line.setJustificationType (juce::Justification::centredLeft);
    line.setColour (juce::Label::backgroundColourId, juce::Colour (0xff232323));
    line.setColour (juce::Label::textColourId, juce::Colour (0xffbbbbbb));
    line.setText ("Randomise the steps of this block within the random range", juce::dontSendNotification);
    line.setSize (400, 20);
    s.place (line, 10, 10);
    line.setLookAndFeel (nullptr);
    write (s, "TooltipComponent");
}
