#pragma once

#include "laf/QvCLAF_Base.h"

// A multi-slider bar: the value (0..1) as a level filled from the bottom with a marker strip on
// top. Geometry and the marker colour are cached per size.
class QvCLAF_Mslider_Slider : public QvCLAF_Base
{
public:
    QvCLAF_Mslider_Slider() = default;

    void drawLinearSlider (juce::Graphics&, int x, int y, int width, int height,
                           float sliderPos, float minSliderPos, float maxSliderPos,
                           juce::Slider::SliderStyle, juce::Slider&) override;
    void drawLinearSliderBackground (juce::Graphics&, int x, int y, int width, int height,
                                     float sliderPos, float minSliderPos, float maxSliderPos,
                                     juce::Slider::SliderStyle, juce::Slider&) override;

private:
    int lastWidth = 0, lastHeight = 0;
    juce::Rectangle<int> area, bar, marker;
    juce::Colour markerColour { 0u };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QvCLAF_Mslider_Slider)
};
