/*
 * Declares a look-and-feel that overrides only the background and text painting of buttons. It
 * holds no state of its own and is non-copyable and leak-checked.
 */
#pragma once

#include "laf/QvCLAF_Base.h"

// A track's randomise and clear buttons: transparent when idle.
class QvCLAF_TrkRndRstButton : public QvCLAF_Base
{
public:
    QvCLAF_TrkRndRstButton() = default;

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&,
                         bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QvCLAF_TrkRndRstButton)
};
