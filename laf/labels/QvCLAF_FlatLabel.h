#pragma once

#include "../QvCLAF_Base.h"

// Caption labels of the multi-slider units: one line in Exo 2 Medium at 0.8 of the height.
class QvCLAF_FlatLabel : public QvCLAF_Base
{
public:
    QvCLAF_FlatLabel() = default;

    void drawLabel (juce::Graphics&, juce::Label&) override;
    juce::Font getLabelFont (juce::Label&) override;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QvCLAF_FlatLabel)
};
