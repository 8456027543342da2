#pragma once

#include "editor/common/QvWOB_RadioSelector.h"

// The running direction of a block chainer: forward, backward, two back-and-forth kinds, random.
class QvBlockChainer_SeqDirButton : public QvWOB_RadioSelector
{
public:
    QvBlockChainer_SeqDirButton();
    ~QvBlockChainer_SeqDirButton() override;

    // Colours the toggles in the colour of a chainer; an index outside the colour table does nothing.
    void setTrackColour (int colourIndex);
    int getColourIndex() const noexcept { return colourIndex; }

    void paint (juce::Graphics&) override;

protected:
    void calcLayout() override;

private:
    int colourIndex = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QvBlockChainer_SeqDirButton)
};
