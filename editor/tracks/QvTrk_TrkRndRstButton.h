#pragma once

#include "editor/tracks/QvTrk_StackedButtonStrip.h"
#include "laf/buttons/QvCLAF_TrkRndRstButton.h"

// A track's own "R" and "C": randomise or clear the step states of all four blocks (block 5 in
// the dispatch's IDs).
class QvTrk_TrkRndRstButton : public QvTrk_StackedButtonStrip
{
public:
    QvTrk_TrkRndRstButton();
    ~QvTrk_TrkRndRstButton() override;

    // Colours from a track's colour; an index that names no track changes nothing.
    void setTrackColour (int trackIndex);
    // IDs "rnd_trk<n>_blk5" and "rst_trk<n>_blk5"; the listener, when given, hears both.
    void setupButtons (juce::Button::Listener* listener, int trackIndex);

private:
    QvCLAF_TrkRndRstButton buttonLook;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QvTrk_TrkRndRstButton)
};
