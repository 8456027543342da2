#pragma once

#include "QvWOB_EngineTypes.h"
#include "QvWOB_Phasor.h"
#include "QvWOB_SBV2_SlotData.h"
#include "QvWOB_SBV2_StepPosNoteOutHandler.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <atomic>

// Plays one track: follows its master chainer, works out which step of which block starts at which
// sample, applies shift and swing, and hands the notes to its note output.
class QvWOB_SeqBlockV2 : public QvWOB_Phasor,
                         public QvWOB_SBV2_StepPosNoteOutHandler
{
public:
    explicit QvWOB_SeqBlockV2 (int trackIndex);

    // The rate comes from the master chainer.
    void updateRate() override {}

    // Parameter and message threads.
    void setValueByKind (int kind, int slot, float value);
    void setValueById (const juce::String& id, float value);
    void setSlotValueById (const juce::String& id, int slot, float value);

    // Audio thread.
    void reset();
    void renderBlock (juce::MidiBuffer& midi, const QvWOB_ChainStepInfo* infos, float swing,
                      bool muted, int channel, bool run, int numSamples);

    int getTrackIndex() const noexcept { return trackIndex; }
    int getMasterChainer() const noexcept { return masterChainer.load (std::memory_order_relaxed); }
    int getActiveSlot() const noexcept { return activeSlot.load (std::memory_order_relaxed); }
    bool isSwingOn() const noexcept { return swingOn.load (std::memory_order_relaxed); }
    const QvWOB_SBV2_SlotData& getSlot (int slot) const noexcept { return slots[slot]; }

private:
    struct StepContext
    {
        const QvWOB_ChainStepInfo* info;
        const QvWOB_SBV2_SlotData* slot;
        float swing;
        bool swingActive;
    };

    void renderRunning (juce::MidiBuffer& midi, const QvWOB_ChainStepInfo& info, float swing,
                        bool muted, int channel, int n);
    void startStep (int c, int sample, const StepContext& context);
    void fire (juce::MidiBuffer& midi, int pos, bool muted, int channel);

    const int trackIndex;
    std::atomic<int> masterChainer { 0 };
    std::atomic<int> activeSlot { 0 };
    std::atomic<bool> swingOn { true };
    int currentBlock = 0;
    double restPhase = 1.0;   // the phase at which the current chain step ends for this block
    QvWOB_SBV2_SlotData slots[kSnapshotSlots];

    bool notePending = false;
    int fireCountdown = 0;   // sample of the waiting note, counted from the current block's start
    int noteStep = 0;
    float stepLength = 0.0f;
    int maxNoteLength = 0;
    float noteVelocity = 1.0f;
    float noteProbability = 1.0f;
};
