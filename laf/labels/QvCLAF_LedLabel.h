#pragma once

#include "../QvCLAF_Base.h"

// A label used as a step indicator: a one-pixel frame in the label's background colour, which the
// grid recolours to show the playing step. No fill and no text.
class QvCLAF_LedLabel : public QvCLAF_Base
{
public:
    QvCLAF_LedLabel() = default;

    void drawLabel (juce::Graphics&, juce::Label&) override;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QvCLAF_LedLabel)
};
