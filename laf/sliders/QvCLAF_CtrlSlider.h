/*
 * Declares a look-and-feel whose linear-slider paints are overridden with empty bodies. The slider
 * still holds its value and parameter but draws nothing.
 */
#pragma once

#include "laf/QvCLAF_Base.h"

// For the hidden sliders that hold a selector's parameter: they must never show.
class QvCLAF_CtrlSlider : public QvCLAF_Base
{
public:
    QvCLAF_CtrlSlider() = default;

    void drawLinearSlider (juce::Graphics&, int x, int y, int width, int height,
                           float sliderPos, float minSliderPos, float maxSliderPos,
                           juce::Slider::SliderStyle, juce::Slider&) override;
    void drawLinearSliderBackground (juce::Graphics&, int x, int y, int width, int height,
                                     float sliderPos, float minSliderPos, float maxSliderPos,
                                     juce::Slider::SliderStyle, juce::Slider&) override;
    // Only the linear style is covered here; other paints, such as rotary, are not overridden in
    // this class and are left to the base.
    void drawLinearSliderThumb (juce::Graphics&, int x, int y, int width, int height,
                                float sliderPos, float minSliderPos, float maxSliderPos,
                                juce::Slider::SliderStyle, juce::Slider&) override;

private:
    // Non-copyable and leak-checked like the other look-and-feels.
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QvCLAF_CtrlSlider)
};
