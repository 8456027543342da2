#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "editor/tracks/QvTrk_StackedButtonStrip.h"
#include "laf/buttons/QvCLAF_FlatButton.h"

// A track's "M" and "S" toggles, bound to trk<n>_mt and trk<n>_sl.
class QvTrk_TrkMuteSoloButton : public QvTrk_StackedButtonStrip
{
public:
    QvTrk_TrkMuteSoloButton();
    ~QvTrk_TrkMuteSoloButton() override;

    // Colours from a track's colour; an index that names no track changes nothing.
    void setTrackColour (int trackIndex);
    // Binds both toggles to the track's parameters, replacing earlier bindings.
    void attachToParameters (juce::AudioProcessorValueTreeState& state, int trackIndex);

private:
    QvCLAF_FlatButton buttonLook;
    std::unique_ptr<juce::AudioProcessorValueTreeState::ButtonAttachment> attachments[2];

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QvTrk_TrkMuteSoloButton)
};
