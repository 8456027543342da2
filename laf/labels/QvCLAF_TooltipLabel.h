#pragma once

#include "../QvCLAF_Base.h"

// The tooltip line: one line in Exo 2 Regular at 0.8 of the height.
class QvCLAF_TooltipLabel : public QvCLAF_Base
{
public:
    QvCLAF_TooltipLabel() = default;

    void drawLabel (juce::Graphics&, juce::Label&) override;
    juce::Font getLabelFont (juce::Label&) override;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QvCLAF_TooltipLabel)
};
