// Gallery sheets of the slider look-and-feels at the sizes and values the editor uses.

#include "common/QvLafTestSupport.h"

#include "buttons/LafGallery.h"
#include "laf/QvTrackColours.h"
#include "laf/sliders/QvCLAF_BlockChainerGridSlider.h"
#include "laf/sliders/QvCLAF_CtrlSlider.h"
#include "laf/sliders/QvCLAF_Mslider_Slider.h"
#include "laf/sliders/QvCLAF_NumbBoxSlider.h"

#include <limits>

using qvlafwidgets::LafGallery;

namespace
{
    // The kit's general look-and-feel is the default, so the sheets show the embedded faces.
    class SliderGallery : public qvlaf::KitTest {};

    // kDarkArea and kPanel are the two backdrops the sheets are drawn on.
    const juce::Colour kTrack1 { kTrackColours[0] }, kTrack2 { kTrackColours[1] }, kDarkArea { 0xff030303 }, kPanel { 0xff3f3f3f };

    // Each slider is added to the gallery at the given size without a text box; the caller sets
    // the colours afterwards through the returned reference.
    juce::Slider& addSlider (LafGallery& gallery, juce::Slider::SliderStyle style, double min, double max, double value,
                             int w, int h, const juce::String& name = {})
    {
        auto& s = gallery.add (std::make_unique<juce::Slider> (style, juce::Slider::NoTextBox), w, h);
        s.setName (name);
        s.setRange (min, max);
        s.getValueObject() = value;   // unclamped, so that the sheet can show stray values too
        // Leaves the outline invisible unless a sheet sets it, as the number-box sheet does.
        s.setColour (juce::Slider::textBoxOutlineColourId, juce::Colours::transparentBlack);
        return s;
    }
}

TEST_F (SliderGallery, Sheets)
{
    {
        // In each block, the gallery is declared after the look-and-feel, so it is destroyed
        // first.
        QvCLAF_BlockChainerGridSlider laf;
        LafGallery gallery (laf, kDarkArea);
        gallery.legend ("values 0, 1, 2, 3, then 3.5, -1 and NaN (frames only)");
        for (int h : { 20, 40, 74 })
        {
            gallery.startRow ("12x" + juce::String (h));
            // 3.5, -1 and NaN lie outside 0 to 3, so these three columns show the frame-only case.
            for (double v : { 0.0, 1.0, 2.0, 3.0, 3.5, -1.0, std::numeric_limits<double>::quiet_NaN() })
            {
                // The 12-pixel width stays the same while the height changes across the rows.
                auto& s = addSlider (gallery, juce::Slider::LinearBarVertical, 0.0, 3.0, v, 12, h);
                s.setColour (juce::Slider::backgroundColourId, juce::Colour (0xff505050));
                s.setColour (juce::Slider::trackColourId, kTrack1);
            }
        }
        EXPECT_TRUE (gallery.write ("laf-QvCLAF_BlockChainerGridSlider"));
    }
    {
        QvCLAF_Mslider_Slider laf;
        LafGallery gallery (laf, kDarkArea);
        gallery.legend ("values 0, 0.1, 0.35, 0.5, 0.8, 1");
        // Each size is one row of six values.
        for (auto size : { juce::Point<int> (30, 100), { 16, 60 }, { 50, 140 } })
        {
            gallery.startRow (juce::String (size.x) + "x" + juce::String (size.y));
            for (double v : { 0.0, 0.1, 0.35, 0.5, 0.8, 1.0 })
            {
                auto& s = addSlider (gallery, juce::Slider::LinearBarVertical, 0.0, 1.0, v, size.x, size.y);
                // The track uses the second track colour at partial alpha and the thumb uses it
                // opaque, so both show on the sheet.
                s.setColour (juce::Slider::trackColourId, kTrack2.withAlpha ((juce::uint8) 0x90));
                s.setColour (juce::Slider::thumbColourId, kTrack2);
            }
        }
        EXPECT_TRUE (gallery.write ("laf-QvCLAF_Mslider_Slider"));
    }
    {
        QvCLAF_NumbBoxSlider laf;
        LafGallery gallery (laf, kPanel);
        gallery.legend ("values 0, 0.07, 0.5, 1; names: none, \"SetAll\", \"Rnd Range\", \"setall\" (not special)");
        // Four names times two sizes give eight rows of four sliders; the lowercase "setall" shows
        // that only the exact "SetAll" name is treated specially.
        for (auto name : { juce::String(), juce::String ("SetAll"), juce::String ("Rnd Range"), juce::String ("setall") })
            for (auto size : { juce::Point<int> (50, 20), { 90, 26 } })
            {
                // The row label shows "-" for the unnamed slider, so every row title is non-empty.
                gallery.startRow ((name.isEmpty() ? juce::String ("-") : name) + " " + juce::String (size.x) + "x" + juce::String (size.y));
                for (double v : { 0.0, 0.07, 0.5, 1.0 })
                {
                    // The name goes on the slider itself, where the number-box look-and-feel can
                    // read it.
                    auto& s = addSlider (gallery, juce::Slider::RotaryHorizontalVerticalDrag, 0.0, 1.0, v, size.x, size.y, name);
                    s.setColour (juce::Slider::backgroundColourId, juce::Colour (0xff2b2b2b));
                    s.setColour (juce::Slider::textBoxTextColourId, juce::Colour (0xffdddddd));
                    s.setColour (juce::Slider::textBoxOutlineColourId, kTrack1);
                }
            }
        EXPECT_TRUE (gallery.write ("laf-QvCLAF_NumbBoxSlider"));
    }
    {
        QvCLAF_CtrlSlider laf;
        LafGallery gallery (laf, kPanel);
        gallery.legend ("hidden selector sliders: nothing is drawn");
        gallery.startRow ("60x20");
        for (double v : { 0.0, 3.0, 7.0 })
            addSlider (gallery, juce::Slider::LinearHorizontal, 0.0, 7.0, v, 60, 20).setColour (juce::Slider::thumbColourId, juce::Colours::red);
        // write must succeed for every sheet; the argument is the sheet's name.
        EXPECT_TRUE (gallery.write ("laf-QvCLAF_CtrlSlider"));
    }
}
