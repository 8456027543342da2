#pragma once

#include "editor/common/QvWOB_RadioSelector.h"

// The track shown in the multi-slider window (msldr_trk). Tracks beyond the played ones read
// "----" and cannot be clicked.
class QvChainerSeqMode_MsliderTrkSelectButton : public QvWOB_RadioSelector
{
public:
    QvChainerSeqMode_MsliderTrkSelectButton();
    ~QvChainerSeqMode_MsliderTrkSelectButton() override;

    void paint (juce::Graphics&) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QvChainerSeqMode_MsliderTrkSelectButton)
};
