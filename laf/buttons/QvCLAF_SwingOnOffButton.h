#pragma once

#include "laf/QvCLAF_Base.h"

// Per-track swing toggles; they ignore hover and press. The text colour follows the toggle
// state that the background paint of the same button recorded.
class QvCLAF_SwingOnOffButton : public QvCLAF_Base
{
public:
    QvCLAF_SwingOnOffButton() = default;

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&,
                         bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

private:
    bool lastToggleState = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QvCLAF_SwingOnOffButton)
};
