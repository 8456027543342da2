#pragma once

#include "laf/QvCLAF_Base.h"

// Flat rounded toggle and radio buttons (mute, solo, directions, window and chainer selectors).
// ">" and "<" are drawn as arrowheads.
class QvCLAF_FlatButton : public QvCLAF_Base
{
public:
    QvCLAF_FlatButton() = default;

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&,
                         bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QvCLAF_FlatButton)
};
