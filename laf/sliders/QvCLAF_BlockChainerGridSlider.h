#pragma once

#include "laf/QvCLAF_Base.h"

// A chain entry (value 0..3) as four stacked bars, the current one highlighted. The geometry and
// both colours are cached per size: one instance draws all 32 entries of a chainer unit.
class QvCLAF_BlockChainerGridSlider : public QvCLAF_Base
{
public:
    QvCLAF_BlockChainerGridSlider() = default;

    void drawLinearSlider (juce::Graphics&, int x, int y, int width, int height,
                           float sliderPos, float minSliderPos, float maxSliderPos,
                           juce::Slider::SliderStyle, juce::Slider&) override;
    void drawLinearSliderBackground (juce::Graphics&, int x, int y, int width, int height,
                                     float sliderPos, float minSliderPos, float maxSliderPos,
                                     juce::Slider::SliderStyle, juce::Slider&) override;

    // The bar (0 = top) that a value highlights, or -1 when the value names none of the four.
    static int highlightedBarFor (double value) noexcept;

private:
    int lastWidth = 0, lastHeight = 0;
    juce::Rectangle<int> area;
    juce::Rectangle<int> bars[4];
    float topOffset = 0.0f;
    juce::Colour highlightColour { 0u }, frameColour { 0u };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QvCLAF_BlockChainerGridSlider)
};
