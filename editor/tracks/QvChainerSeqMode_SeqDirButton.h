#pragma once

#include "editor/common/QvWOB_RadioSelector.h"

// Running direction of a sequencer block (t<t>_b<b>_dir): ">" forward, "<" backward, "?" random.
class QvChainerSeqMode_SeqDirButton : public QvWOB_RadioSelector
{
public:
    QvChainerSeqMode_SeqDirButton();
    ~QvChainerSeqMode_SeqDirButton() override;

    // Colours the toggles from a track's colour; an index that names no track changes nothing.
    void setTrackColour (int index);
    int getColourIndex() const noexcept { return colourIndex; }

    void paint (juce::Graphics&) override;

protected:
    void calcLayout() override;

private:
    int colourIndex = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QvChainerSeqMode_SeqDirButton)
};
