#pragma once

#include "../QvCLAF_Base.h"

// A track's instrument name: one centred line in Exo 2 Light at 0.69 of the height.
class QvCLAF_InstLabel : public QvCLAF_Base
{
public:
    QvCLAF_InstLabel() = default;

    void drawLabel (juce::Graphics&, juce::Label&) override;
    juce::Font getLabelFont (juce::Label&) override;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QvCLAF_InstLabel)
};
