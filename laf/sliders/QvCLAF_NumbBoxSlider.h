#pragma once

#include "laf/QvCLAF_Base.h"

// A rotary slider shown as a number box: the value in percent, with corner brackets while the
// mouse is over it. The brackets are cached per width only.
class QvCLAF_NumbBoxSlider : public QvCLAF_Base
{
public:
    QvCLAF_NumbBoxSlider() = default;

    void drawRotarySlider (juce::Graphics&, int x, int y, int width, int height,
                           float sliderPosProportional, float rotaryStartAngle, float rotaryEndAngle,
                           juce::Slider&) override;

    // "050%" for 0.5: the rounded percentage, at least three digits.
    static juce::String percentText (double value);

private:
    int lastWidth = 0;
    juce::Rectangle<int> area;
    juce::Path bracketPath;
    float bracketStrokeWidth = 0.0f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QvCLAF_NumbBoxSlider)
};
