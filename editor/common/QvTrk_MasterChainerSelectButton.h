#pragma once

#include "editor/common/QvWOB_RadioSelector.h"

// The master-chainer selector of a track row (trk<n>_mc): two rows of four; only the chainers this
// build plays can be chosen, the others read "-" and ignore clicks.
class QvTrk_MasterChainerSelectButton : public QvWOB_RadioSelector
{
public:
    QvTrk_MasterChainerSelectButton();
    ~QvTrk_MasterChainerSelectButton() override;

    void paint (juce::Graphics&) override;

protected:
    void calcLayout() override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QvTrk_MasterChainerSelectButton)
};
