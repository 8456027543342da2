#pragma once

#include "editor/common/QvWOB_RadioSelector.h"

// Which chainer unit the area shows (bc_sel). Units beyond the played tracks read "----" and
// cannot be clicked; a host or a preset can still select them.
class QvBlockChainer_UnitSelectButton : public QvWOB_RadioSelector
{
public:
    QvBlockChainer_UnitSelectButton();
    ~QvBlockChainer_UnitSelectButton() override;

    void paint (juce::Graphics&) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QvBlockChainer_UnitSelectButton)
};
