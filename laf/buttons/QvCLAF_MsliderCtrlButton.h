#pragma once

#include "laf/QvCLAF_Base.h"

// A multi-slider block's shift ("1".."4", drawn as arrowheads), "R" and "C" buttons. The text
// colour follows the down flag that the background paint of the same button recorded.
class QvCLAF_MsliderCtrlButton : public QvCLAF_Base
{
public:
    QvCLAF_MsliderCtrlButton() = default;

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&,
                         bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

private:
    juce::Path chevronPath;
    bool lastDownState = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QvCLAF_MsliderCtrlButton)
};
