#pragma once

#include "laf/QvCLAF_Base.h"

// Randomise and clear buttons of the multi-slider window and the sequencer blocks.
class QvCLAF_RndRstButton : public QvCLAF_Base
{
public:
    QvCLAF_RndRstButton() = default;

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&,
                         bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QvCLAF_RndRstButton)
};
