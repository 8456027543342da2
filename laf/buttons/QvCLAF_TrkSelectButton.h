#pragma once

#include "laf/QvCLAF_Base.h"

// Chainer-unit and track selectors: a tint with a bar on each side when selected. The text
// colour follows the toggle state that the background paint of the same button recorded.
class QvCLAF_TrkSelectButton : public QvCLAF_Base
{
public:
    QvCLAF_TrkSelectButton() = default;

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&,
                         bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

private:
    juce::Path sideBarPath;
    bool lastToggleState = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QvCLAF_TrkSelectButton)
};
