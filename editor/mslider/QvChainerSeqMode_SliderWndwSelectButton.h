#pragma once

#include "editor/common/QvWOB_RadioSelector.h"

// The attribute the multi-slider window shows (msldr_wndw): "V", "P" and "S", stacked.
class QvChainerSeqMode_SliderWndwSelectButton : public QvWOB_RadioSelector
{
public:
    QvChainerSeqMode_SliderWndwSelectButton();
    ~QvChainerSeqMode_SliderWndwSelectButton() override;

    // Texts in the colour of a track; an index outside the colour table does nothing.
    void setTrackColours (int track);
    int getColourTrack() const noexcept { return colourTrack; }

    void paint (juce::Graphics&) override;

protected:
    void calcLayout() override;

private:
    int colourTrack = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QvChainerSeqMode_SliderWndwSelectButton)
};
