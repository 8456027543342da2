// The slider look-and-feels: block-chainer entry bars, multi-slider level bars, number boxes and
// the invisible selector slider, checked on the pixels they paint.

#include <gtest/gtest.h>

#include "buttons/WidgetPaintSupport.h"
#include "laf/sliders/QvCLAF_BlockChainerGridSlider.h"
#include "laf/sliders/QvCLAF_CtrlSlider.h"
#include "laf/sliders/QvCLAF_Mslider_Slider.h"
#include "laf/sliders/QvCLAF_NumbBoxSlider.h"

#include <cmath>
#include <limits>

using namespace qvlafwidgets;

namespace
{
    const juce::Colour kFrame { 0xff3a6ea5 }, kHighlight { 0xffffdb5c };
    const juce::Colour kTrack { 0xff4897d8 }, kThumb { 0xffeeeeee };

    // A linear slider (vertical, no text box) drawn by a kit look-and-feel; the range is wide so
    // that values outside a panel's range can reach the drawing.
    struct StyledSlider
    {
        StyledSlider (juce::LookAndFeel& laf, int w, int h, double value,
                      juce::Slider::SliderStyle style = juce::Slider::LinearVertical)
        {
            slider.setSliderStyle (style);
            slider.setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
            slider.setLookAndFeel (&laf);
            slider.setRange (-1.0e12, 1.0e12);
            slider.setSize (w, h);
            setColours (kFrame, kHighlight);
            slider.setValue (value, juce::dontSendNotification);
        }

        ~StyledSlider() { slider.setLookAndFeel (nullptr); }

        void setColours (juce::Colour background, juce::Colour track)
        {
            slider.setColour (juce::Slider::backgroundColourId, background);
            slider.setColour (juce::Slider::trackColourId, track);
            slider.setColour (juce::Slider::thumbColourId, kThumb);
            slider.setColour (juce::Slider::textBoxOutlineColourId, juce::Colours::transparentBlack);
        }

        juce::Image paint() { return paintOnBackdrop (slider); }

        juce::Slider slider;
    };

    // Expected bars of a chainer entry slider: the bar tops and height for a component height.
    struct GridCase
    {
        int height;
        int barHeight;
        int firstTop;
    };

    // Checks the four frames, the highlight and that nothing else is painted.
    void expectBars (const juce::Image& img, const GridCase& c, int highlighted, juce::Colour frame, juce::Colour highlight)
    {
        const int w = img.getWidth();
        juce::RectangleList<int> barArea;

        for (int i = 0; i < 4; ++i)
        {
            const juce::Rectangle<int> bar (0, c.firstTop + i * (c.barHeight + 1), w, c.barHeight);
            barArea.add (bar);
            const auto edge = i == highlighted ? highlight : frame;

            SCOPED_TRACE ("bar " + std::to_string (i));
            EXPECT_TRUE (sameColour (img.getPixelAt (w / 2, bar.getY()), edge)) << describe (img.getPixelAt (w / 2, bar.getY()));
            EXPECT_TRUE (sameColour (img.getPixelAt (0, bar.getCentreY()), edge));
            EXPECT_TRUE (sameColour (img.getPixelAt (w - 1, bar.getCentreY()), edge));
            EXPECT_TRUE (sameColour (img.getPixelAt (w / 2, bar.getBottom() - 1), edge));

            const auto inside = img.getPixelAt (w / 2, bar.getCentreY());
            const auto expectedInside = i == highlighted ? over (kBackdrop, highlight.withAlpha ((juce::uint8) 0x54)) : kBackdrop;
            EXPECT_TRUE (sameColour (inside, expectedInside)) << describe (inside) << " vs " << describe (expectedInside);
        }

        for (int y = 0; y < img.getHeight(); ++y)
            for (int x = 0; x < w; ++x)
                if (! barArea.containsPoint ({ x, y }))
                {
                    ASSERT_TRUE (sameColour (img.getPixelAt (x, y), kBackdrop)) << "paint outside the bars at " << x << "," << y;
                }
    }
}

TEST (BlockChainerGridSliderLook, BarGeometryAndHighlightFollowSizeAndValue)
{
    struct Row { GridCase geometry; double value; int highlightedBar; };
    const Row rows[] = {
        { { 20, 4, 0 }, 0.0, 3 },    // h 19: b = trunc(4.655), t = trunc(0): bars at 0, 5, 10, 15
        { { 20, 4, 0 }, 3.0, 0 },
        { { 20, 4, 0 }, 1.9, 2 },    // the value is truncated
        { { 40, 9, 0 }, 2.0, 1 },    // h 39: b = trunc(9.555), t = trunc((39 - 36 - 3) / 2)
        { { 61, 14, 0 }, 3.0, 0 },   // h 60: b = trunc(14.7), t = trunc((60 - 56 - 3) / 2) = 0
        { { 70, 16, 1 }, 0.5, 3 },   // h 69: b = trunc(16.905), t = trunc((69 - 64 - 3) / 2) = 1
        { { 74, 17, 1 }, 2.0, 1 },   // h 73: b = trunc(17.885), t = 1
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE ("height " + std::to_string (row.geometry.height) + ", value " + std::to_string (row.value));
        QvCLAF_BlockChainerGridSlider laf;
        StyledSlider s (laf, 12, row.geometry.height, row.value);
        expectBars (s.paint(), row.geometry, row.highlightedBar, kFrame, kHighlight);
    }
}

TEST (BlockChainerGridSliderLook, TinySliderDrawsNoBars)
{
    QvCLAF_BlockChainerGridSlider laf;
    StyledSlider s (laf, 12, 4, 2.0);   // b = trunc(0.735) = 0
    const auto img = s.paint();

    for (int y = 0; y < img.getHeight(); ++y)
        for (int x = 0; x < img.getWidth(); ++x)
            ASSERT_TRUE (sameColour (img.getPixelAt (x, y), kBackdrop));
}

// A value that names none of the four bars (out of range, NaN, infinite) draws the four frames
// and nothing else: the bar index must never leave the four bars.
TEST (BlockChainerGridSliderLook, ValueOutsideTheFourBarsDrawsFramesOnly)
{
    const double values[] = { 4.0, 3.5, -1.0, -0.5, 7.0, -4.0, 1.0e9, std::numeric_limits<double>::quiet_NaN(),
                              std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity() };

    for (auto v : values)
    {
        SCOPED_TRACE ("value " + std::to_string (v));
        QvCLAF_BlockChainerGridSlider laf;
        StyledSlider s (laf, 12, 20, 0.0);
        s.slider.getValueObject() = v;   // straight to the value, as a stray host or state write could
        EXPECT_TRUE (std::isnan (v) ? std::isnan (s.slider.getValue()) : s.slider.getValue() == v);
        expectBars (s.paint(), { 20, 4, 0 }, -1, kFrame, kHighlight);
    }
}

TEST (BlockChainerGridSliderLook, HighlightedBarForValue)
{
    struct Row { double value; int bar; };
    const Row rows[] = { { 0.0, 3 }, { 0.99, 3 }, { 1.0, 2 }, { 2.5, 1 }, { 3.0, 0 }, { 3.0001, -1 }, { -0.0001, -1 },
                         { std::numeric_limits<double>::quiet_NaN(), -1 }, { 1.0e300, -1 } };
    for (const auto& row : rows)
        EXPECT_EQ (QvCLAF_BlockChainerGridSlider::highlightedBarFor (row.value), row.bar) << row.value;
}

// One instance caches colours with the geometry: a second slider of the same size shows the
// colours of the first until a size change rebuilds the cache.
TEST (BlockChainerGridSliderLook, ColoursComeFromTheSliderThatBuiltTheCache)
{
    const juce::Colour otherFrame { 0xff808080 }, otherHighlight { 0xffff0000 };
    QvCLAF_BlockChainerGridSlider laf;

    StyledSlider first (laf, 12, 20, 3.0);
    first.paint();

    StyledSlider second (laf, 12, 20, 3.0);
    second.setColours (otherFrame, otherHighlight);
    expectBars (second.paint(), { 20, 4, 0 }, 0, kFrame, kHighlight);

    second.slider.setSize (13, 20);
    expectBars (second.paint(), { 20, 4, 0 }, 0, otherFrame, otherHighlight);
}

TEST (MsliderSliderLook, LevelAndMarkerFollowTheValue)
{
    // 30 x 100: k = trunc(3.9) = 3, so the bar spans x 3..26; the marker is trunc(3.5) = 3 high.
    const int w = 30, h = 100;
    const auto marker = kThumb.withAlpha ((juce::uint8) 204);

    struct Row { double value; int levelTop; int markerTop; };
    const Row rows[] = {
        { 0.5, 50, 50 },
        { 0.0, 100, 97 },   // no level, marker at the bottom
        { 1.0, 0, 0 },      // full level, marker at the top
        { 1.7, 0, 0 },
        { 0.25, 75, 75 },
        { 0.99, 0, 0 },     // single precision: 100 x (1 - 0.99f) is just below 1
        { -0.5, 100, 97 },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE ("value " + std::to_string (row.value));
        QvCLAF_Mslider_Slider laf;
        StyledSlider s (laf, w, h, row.value);
        const auto img = s.paint();

        for (int y = 0; y < h; ++y)
        {
            const bool inMarker = y >= row.markerTop && y < row.markerTop + 3;
            const bool inLevel = y >= row.levelTop;
            const auto under = inLevel ? kHighlight : kBackdrop;
            const auto expected = inMarker ? over (kBackdrop, { under, marker }) : under;

            for (int x : { 3, 15, 26 })
                ASSERT_TRUE (sameColour (img.getPixelAt (x, y), expected)) << x << "," << y << ": " << describe (img.getPixelAt (x, y));

            for (int x : { 0, 2, 27, 29 })   // three free pixels on each side
                ASSERT_TRUE (sameColour (img.getPixelAt (x, y), kBackdrop)) << x << "," << y;
        }
    }
}

TEST (MsliderSliderLook, FreeSidesScaleWithWidth)
{
    struct Row { int width; int side; };
    const Row rows[] = { { 30, 3 }, { 8, 1 }, { 7, 0 }, { 16, 2 }, { 50, 6 } };   // trunc(0.13 W)

    for (const auto& row : rows)
    {
        SCOPED_TRACE ("width " + std::to_string (row.width));
        QvCLAF_Mslider_Slider laf;
        StyledSlider s (laf, row.width, 40, 0.5);
        const auto img = s.paint();
        if (row.side > 0)
        {
            EXPECT_TRUE (sameColour (img.getPixelAt (row.side - 1, 30), kBackdrop));
        }
        EXPECT_TRUE (sameColour (img.getPixelAt (row.side, 30), kHighlight));
        EXPECT_TRUE (sameColour (img.getPixelAt (row.width - 1 - row.side, 30), kHighlight));
        if (row.side > 0)
        {
            EXPECT_TRUE (sameColour (img.getPixelAt (row.width - row.side, 30), kBackdrop));
        }
    }
}

TEST (NumbBoxSliderLook, PercentTextRoundsAndPads)
{
    struct Row { double value; const char* text; };
    const Row rows[] = { { 0.5, "050%" }, { 0.05, "005%" }, { 1.0, "100%" }, { 0.07, "007%" }, { 0.0, "000%" },
                         { 0.005, "000%" },    // 0.5 rounds to even
                         { 0.025, "002%" }, { 0.123, "012%" }, { 0.999, "100%" } };
    for (const auto& row : rows)
        EXPECT_EQ (QvCLAF_NumbBoxSlider::percentText (row.value), juce::String (row.text)) << row.value;
}

TEST (NumbBoxSliderLook, FillsWithBackgroundAndNoBracketsWhenNotHovered)
{
    const juce::Colour background { 0xff2b2b2b };
    QvCLAF_NumbBoxSlider laf;
    StyledSlider s (laf, 60, 20, 0.5, juce::Slider::RotaryHorizontalVerticalDrag);
    s.slider.setRange (0.0, 1.0);
    s.slider.setColour (juce::Slider::backgroundColourId, background);
    s.slider.setColour (juce::Slider::textBoxOutlineColourId, juce::Colours::red);
    const auto img = s.paint();

    // Corners and edges carry the background; brackets would put red there.
    for (auto p : { juce::Point<int> (0, 0), { 59, 0 }, { 0, 19 }, { 59, 19 }, { 0, 3 }, { 3, 0 } })
        EXPECT_TRUE (sameColour (img.getPixelAt (p.x, p.y), background)) << p.x << "," << p.y;
}

TEST (CtrlSliderLook, DrawsNothing)
{
    QvCLAF_CtrlSlider laf;
    for (auto style : { juce::Slider::LinearHorizontal, juce::Slider::LinearVertical })
    {
        StyledSlider s (laf, 40, 20, 3.0, style);
        s.slider.setColour (juce::Slider::thumbColourId, juce::Colours::red);
        const auto img = s.paint();
        for (int y = 0; y < img.getHeight(); ++y)
            for (int x = 0; x < img.getWidth(); ++x)
                ASSERT_TRUE (sameColour (img.getPixelAt (x, y), kBackdrop)) << x << "," << y;
    }
}
