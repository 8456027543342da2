/*
 * All three linear-slider paints have empty bodies, so a slider using this look-and-feel shows no
 * track, background or thumb.
 */
#include "laf/sliders/QvCLAF_CtrlSlider.h"

void QvCLAF_CtrlSlider::drawLinearSlider (juce::Graphics&, int, int, int, int, float, float, float,
                                          juce::Slider::SliderStyle, juce::Slider&)
{
}

void QvCLAF_CtrlSlider::drawLinearSliderBackground (juce::Graphics&, int, int, int, int, float, float, float,
                                                    juce::Slider::SliderStyle, juce::Slider&)
{
}

// The thumb override is empty as well.
void QvCLAF_CtrlSlider::drawLinearSliderThumb (juce::Graphics&, int, int, int, int, float, float, float,
                                               juce::Slider::SliderStyle, juce::Slider&)
{
}
