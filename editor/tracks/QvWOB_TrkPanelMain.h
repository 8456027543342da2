/*
 * Declares one track row component. It owns the row's look-and-feels, its child widgets and the
 * attachments that tie two combo boxes to parameters, and it keeps the rectangles calcLayout
 * computes. The getters hand out the children so the editor can route their events and read or set
 * their state.
 */
#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "editor/common/QvNameLabel.h"
#include "editor/common/QvTrk_MasterChainerSelectButton.h"
#include "editor/common/QvWOB_GuiCommon.h"
#include "editor/frame/QvWatchedComboBox.h"
#include "editor/tracks/QvTrk_TrkMuteSoloButton.h"
#include "editor/tracks/QvTrk_TrkRndRstButton.h"
#include "editor/tracks/QvWOB_ChainerSeqMode_MainPanel.h"
#include "editor/tracks/QvWOB_TrackSnapshotPanel.h"
#include "laf/QvCLAF_FlatMenu.h"
#include "laf/buttons/QvCLAF_TrkButton.h"
#include "laf/labels/QvCLAF_InstLabel.h"

// One track row: number button, the four sequencer blocks, randomise/clear, master chainer,
// snapshots, instrument name with output note and MIDI channel, mute/solo.
class QvWOB_TrkPanelMain : public QvWOB_GuiCommon
{
public:
    // trackIndex counts from zero. labelListener may be null; then no one is told of
    // instrument-name edits.
    QvWOB_TrkPanelMain (juce::AudioProcessorValueTreeState& state, juce::Button::Listener* buttonListener,
                        juce::ComboBox::Listener* sizeBoxListener, juce::Label::Listener* labelListener,
                        int trackIndex, const juce::String& instrumentName);
    ~QvWOB_TrkPanelMain() override;

    void setInstrumentName (const juce::String& name);
    void bindPositionValue (const juce::Value& engineValue);
    // Block b's Size selection as a step count; 0 for a block that does not exist.
    int getBlockStepCount (int block) const;
    // Block b's grid shows n steps; nothing for a block that does not exist.
    void setBlockStepCount (int block, int n);
    // The chainer that drives the track, as the selector last mirrored it.
    int getMasterChainer() const { return masterChainerSelector.getSelectedIndex(); }

    int getTrackIndex() const noexcept { return trackIndex; }
    QvWOB_ChainerSeqMode_MainPanel* getSeqPanel() noexcept { return seqPanel.get(); }
    QvWOB_TrackSnapshotPanel& getSnapshotPanel() noexcept { return snapshotPanel; }
    QvTrk_MasterChainerSelectButton& getMasterChainerSelector() noexcept { return masterChainerSelector; }
    QvTrk_TrkRndRstButton& getRndRstStrip() noexcept { return rndRstStrip; }
    QvTrk_TrkMuteSoloButton& getMuteSoloStrip() noexcept { return muteSoloStrip; }
    juce::TextButton& getTrackButton() noexcept { return trackButton; }
    juce::Label& getInstrumentLabel() noexcept { return instLabel; }
    juce::ComboBox& getNoteBox() noexcept { return noteBox; }
    juce::ComboBox& getChannelBox() noexcept { return channelBox; }

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    void calcLayout();
    void setupBox (juce::ComboBox& box, const juce::String& name, const juce::String& tooltip);

    // The look-and-feels are declared before the widgets that use them, so they are destroyed
    // after those widgets.
    QvCLAF_TrkButton trackButtonLook;
    QvCLAF_InstLabel instLabelLook;
    QvCLAF_FlatMenu comboLook;

    // Fixed for the row's lifetime; every parameter ID and colour is derived from it.
    const int trackIndex;

    // Created in the constructor; the forwarding methods still check it for null before use.
    std::unique_ptr<QvWOB_ChainerSeqMode_MainPanel> seqPanel;
    QvWOB_TrackSnapshotPanel snapshotPanel;
    QvTrk_MasterChainerSelectButton masterChainerSelector;
    QvTrk_TrkRndRstButton rndRstStrip;
    QvTrk_TrkMuteSoloButton muteSoloStrip;
    juce::TextButton trackButton;
    QvNameLabel instLabel;
    QvWatchedComboBox noteBox;
    // Each attachment is declared after its box, so it is destroyed before the box it drives.
    std::unique_ptr<juce::AudioProcessorValueTreeState::ComboBoxAttachment> noteAttachment;
    QvWatchedComboBox channelBox;
    std::unique_ptr<juce::AudioProcessorValueTreeState::ComboBoxAttachment> channelAttachment;

    // Written by calcLayout and read by resized and paint.
    juce::Rectangle<int> trackButtonArea, seqArea, rndRstArea, masterChainerArea, snapshotArea, settingsArea,
        muteSoloArea, instCaptionArea, noteCaptionArea, channelCaptionArea, instArea, noteArea, channelArea;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QvWOB_TrkPanelMain)
};
