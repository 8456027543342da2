#pragma once

#include "laf/QvCLAF_Base.h"

// Chainer snapshot and direction buttons; ">" and "<" as arrowheads. The text colour follows the
// toggle state that the background paint of the same button recorded.
class QvCLAF_BlockChainerDirButton : public QvCLAF_Base
{
public:
    QvCLAF_BlockChainerDirButton() = default;

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&,
                         bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

private:
    bool lastToggleState = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QvCLAF_BlockChainerDirButton)
};
