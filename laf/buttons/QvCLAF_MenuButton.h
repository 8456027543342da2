#pragma once

#include "laf/QvCLAF_Base.h"

// The top bar's buttons. Geometry is cached by width alone; "<" and ">" draw the same arrowhead
// (the top bar mirrors its ">" button).
class QvCLAF_MenuButton : public QvCLAF_Base
{
public:
    QvCLAF_MenuButton() = default;

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&,
                         bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

private:
    int cachedWidth = 0;
    juce::Rectangle<int> boundsArea, insetArea, textArea;
    juce::Path chevronPath;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QvCLAF_MenuButton)
};
