#pragma once

#include "laf/QvCLAF_Base.h"

// The editor's "SetAll" button and its output-note menu button, whose text "tri" is drawn as
// a downward triangle.
class QvCLAF_SetAllMasterChainerButton : public QvCLAF_Base
{
public:
    QvCLAF_SetAllMasterChainerButton() = default;

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&,
                         bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QvCLAF_SetAllMasterChainerButton)
};
