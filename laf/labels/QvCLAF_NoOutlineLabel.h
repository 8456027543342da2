#pragma once

#include "../QvCLAF_Base.h"

// Step values of the multi-slider window: centred text only, whatever lies behind shows
// through (the background colour is not painted).
class QvCLAF_NoOutlineLabel : public QvCLAF_Base
{
public:
    QvCLAF_NoOutlineLabel() = default;

    void drawLabel (juce::Graphics&, juce::Label&) override;
    juce::Font getLabelFont (juce::Label&) override;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QvCLAF_NoOutlineLabel)
};
