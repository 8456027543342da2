#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "editor/common/QvBlockChainer_SnapshotButton.h"
#include "editor/common/QvWOB_GuiCommon.h"
#include "laf/buttons/QvCLAF_CopyPasteButton.h"

// A track's snapshot strip: the eight-slot selector of trk<n>_ss under the caption "Snapshot",
// with Copy and Paste of the selected slot (the editor's dispatch performs them).
class QvWOB_TrackSnapshotPanel : public QvWOB_GuiCommon
{
public:
    QvWOB_TrackSnapshotPanel();
    ~QvWOB_TrackSnapshotPanel() override;

    // Colours from a track's colour; an index that names no track changes nothing.
    void setTrackColour (int trackIndex);
    void attachToParameter (juce::AudioProcessorValueTreeState& state, const juce::String& parameterId);
    // IDs "copy_trk<n>" and "paste_trk<n>", set together with the listener when one is given.
    void setupButtons (juce::Button::Listener* listener, int trackIndex);

    QvBlockChainer_SnapshotButton& getSelector() noexcept { return snapshotSelector; }
    juce::TextButton& getCopyButton() noexcept { return copyPasteButtons[0]; }
    juce::TextButton& getPasteButton() noexcept { return copyPasteButtons[1]; }

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    void calcLayout();

    QvCLAF_CopyPasteButton copyPasteLook;
    QvBlockChainer_SnapshotButton snapshotSelector;
    juce::TextButton copyPasteButtons[2];

    juce::Rectangle<int> localArea, captionArea, copyArea, pasteArea, selectorArea;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QvWOB_TrackSnapshotPanel)
};
