// Paint cost of the kit's costliest widgets at their usual sizes: a sequencer step (grid button,
// whose radial glow is the dearest fill), a multi-slider bar, a number box and a top-bar button.
#include <benchmark/benchmark.h>

#include "laf/QvCLAF_Main.h"
#include "laf/QvDefaultLookAndFeelScope.h"
#include "laf/QvTrackColours.h"
#include "laf/buttons/QvCLAF_GridButton.h"
#include "laf/buttons/QvCLAF_MenuButton.h"
#include "laf/sliders/QvCLAF_Mslider_Slider.h"
#include "laf/sliders/QvCLAF_NumbBoxSlider.h"

namespace
{
    // Paints the widgets side by side into one image, as their panel would.
    void paintAll (benchmark::State& state, juce::OwnedArray<juce::Component>& widgets, int w, int h)
    {
        juce::Image image (juce::Image::ARGB, w, h, true);
        juce::Graphics g (image);

        for (auto _ : state)
            for (auto* c : widgets)
            {
                juce::Graphics::ScopedSaveState s (g);
                g.setOrigin (c->getPosition());
                g.reduceClipRegion (c->getLocalBounds());
                c->paintEntireComponent (g, false);
            }

        state.SetItemsProcessed (state.iterations() * widgets.size());
    }

    // One benchmark's widgets with its kit attached, over the default kit as in the editor; the
    // widgets let go of the kit before it goes.
    template <typename Kit>
    struct KitWidgets
    {
        ~KitWidgets()
        {
            for (auto* c : widgets)
                c->setLookAndFeel (nullptr);
            widgets.clear();
        }

        template <typename Widget>
        Widget* add (Widget* widget)
        {
            widgets.add (widget);
            widget->setLookAndFeel (&kit);
            return widget;
        }

        void paint (benchmark::State& state, int w, int h) { paintAll (state, widgets, w, h); }

        QvCLAF_Main defaultKit;
        QvDefaultLookAndFeelScope scope { defaultKit };
        Kit kit;
        juce::OwnedArray<juce::Component> widgets;
    };

    // One sequencer block's eight steps, 20 x 20, every other one on; arg 1: all on.
    void BM_GridButtonBlock (benchmark::State& state)
    {
        KitWidgets<QvCLAF_GridButton> steps;
        for (int i = 0; i < 8; ++i)
        {
            auto* b = steps.add (new juce::TextButton());
            b->setColour (juce::TextButton::buttonColourId, juce::Colour (0xff2b2b2b));
            b->setColour (juce::TextButton::buttonOnColourId, juce::Colour (kTrackColours[0]));
            static_cast<juce::Button*> (b)->setToggleState (state.range (0) == 1 || i % 2 == 0, juce::dontSendNotification);
            b->setBounds (i * 20, 0, 20, 20);
        }
        steps.paint (state, 160, 20);
    }
    BENCHMARK (BM_GridButtonBlock)->Arg (0)->Arg (1)->Unit (benchmark::kMicrosecond);

    // The 32 bars of the multi-slider window, 16 x 90 each, with varied levels.
    void BM_MultiSliderBars (benchmark::State& state)
    {
        KitWidgets<QvCLAF_Mslider_Slider> bars;
        for (int i = 0; i < 32; ++i)
        {
            auto* slider = bars.add (new juce::Slider (juce::Slider::LinearBarVertical, juce::Slider::NoTextBox));
            slider->setRange (0.0, 1.0);
            slider->setValue ((i * 7 % 32) / 31.0, juce::dontSendNotification);
            slider->setColour (juce::Slider::trackColourId, juce::Colour (kTrackColours[1]).withAlpha ((juce::uint8) 0x90));
            slider->setColour (juce::Slider::thumbColourId, juce::Colour (kTrackColours[1]));
            slider->setBounds (i * 16, 0, 16, 90);
        }
        bars.paint (state, 32 * 16, 90);
    }
    BENCHMARK (BM_MultiSliderBars)->Unit (benchmark::kMicrosecond);

    // A number box 60 x 20: arg 0 the plain percentage, arg 1 "SetAll 050%".
    void BM_NumberBox (benchmark::State& state)
    {
        KitWidgets<QvCLAF_NumbBoxSlider> boxes;
        auto* slider = boxes.add (new juce::Slider (juce::Slider::RotaryHorizontalVerticalDrag, juce::Slider::NoTextBox));
        slider->setName (state.range (0) == 1 ? "SetAll" : "");
        slider->setRange (0.0, 1.0);
        slider->setValue (0.5, juce::dontSendNotification);
        slider->setBounds (0, 0, 60, 20);
        boxes.paint (state, 60, 20);
    }
    BENCHMARK (BM_NumberBox)->Arg (0)->Arg (1)->Unit (benchmark::kMicrosecond);

    // Top-bar buttons: arg 0 the preset name 140 x 20, arg 1 the "<" arrow 20 x 20.
    void BM_MenuButton (benchmark::State& state)
    {
        KitWidgets<QvCLAF_MenuButton> buttons;
        auto* b = buttons.add (new juce::TextButton (state.range (0) == 1 ? "<" : "Init Preset 01"));
        b->setBounds (0, 0, state.range (0) == 1 ? 20 : 140, 20);
        buttons.paint (state, 140, 20);
    }
    BENCHMARK (BM_MenuButton)->Arg (0)->Arg (1)->Unit (benchmark::kMicrosecond);
}
