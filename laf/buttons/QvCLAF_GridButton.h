#pragma once

#include "laf/QvCLAF_Base.h"

// Step on/off buttons of a sequencer block: a glowing cell when on, no text. Geometry, both
// colours and the glow are cached per size, so equal-sized steps share the colours of the step
// that rebuilt the cache.
class QvCLAF_GridButton : public QvCLAF_Base
{
public:
    QvCLAF_GridButton() = default;

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&,
                         bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

private:
    int cachedWidth = 0, cachedHeight = 0;
    float cornerSize = 0.0f, lineThickness = 0.0f;
    juce::Rectangle<float> outerArea, innerArea;
    juce::Colour onColour { 0xff000000u }, offColour { 0xff000000u };
    juce::ColourGradient glowGradient;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QvCLAF_GridButton)
};
