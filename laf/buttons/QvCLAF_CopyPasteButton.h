/*
 * Declares the look-and-feel of the Copy, Paste and Close buttons, which overrides only the
 * background and text paints and keeps the body rectangle of its latest paint.
 */
#pragma once

#include "laf/QvCLAF_Base.h"

// Copy, Paste and Close buttons.
class QvCLAF_CopyPasteButton : public QvCLAF_Base
{
public:
    QvCLAF_CopyPasteButton() = default;

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&,
                         bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

private:
    juce::Rectangle<float> bodyArea;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QvCLAF_CopyPasteButton)
};
