/*
 * Declares the look-and-feel used by the global track-snapshot slot buttons; it overrides the
 * background and text paints, keeps no fields and cannot be copied.
 */
#pragma once

#include "laf/QvCLAF_Base.h"

// Global track-snapshot slots: an outline, no fill.
class QvCLAF_MasterTrkSnapButton : public QvCLAF_Base
{
public:
    QvCLAF_MasterTrkSnapButton() = default;

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&,
                         bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QvCLAF_MasterTrkSnapButton)
};
