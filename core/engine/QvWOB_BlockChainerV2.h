#pragma once

#include "QvWOB_BCV2_DataHandler.h"
#include "QvWOB_BCV2_StepPosHandler.h"
#include "QvWOB_EngineTypes.h"
#include "QvWOB_Phasor.h"

#include <juce_core/juce_core.h>

#include <atomic>

// A block chainer unit: walks a chain of up to 32 entries, one entry per chain step in time with
// the host, and tells the blocks that follow it which block plays from which sample.
class QvWOB_BlockChainerV2 : public QvWOB_Phasor,
                             public QvWOB_BCV2_StepPosHandler
{
public:
    explicit QvWOB_BlockChainerV2 (int chainerIndex);

    int getChainerIndex() const noexcept { return chainerIndex; }

    void updateRate() override;

    // Audio thread: recomputes the rate when a speed value arrived since the last block.
    void refreshRateIfSpeedChanged();

    // Parameter and message threads.
    void setValueByKind (int kind, int slot, float value);
    void setValueById (const juce::String& id, float value);
    void setSlotValueById (const juce::String& id, int slot, float value);

    // Audio thread.
    void advance (const QvWOB_PlayPosition& position, QvWOB_ChainStepInfo& info,
                  double beatsPerSample, int numSamples);
    void rephase (double ppqPosition);
    void resetForStop();

    int getActiveSlot() const noexcept { return activeSlot.load (std::memory_order_relaxed); }
    const QvWOB_BCV2_DataHandler& getSlot (int slot) const noexcept { return slots[slot]; }

private:
    static constexpr double kStepThreshold = 0.99995;

    // Next chain entry's block from the counter; counts the step.
    int nextChainBlock (int numSamples);
    void addChange (QvWOB_ChainStepInfo& info, int sample, int block, float offset) const noexcept;
    int samplesPastBoundary() const noexcept;

    const int chainerIndex;
    std::atomic<int> activeSlot { 0 };
    QvWOB_BCV2_DataHandler slots[kSnapshotSlots];
    std::atomic<bool> speedChanged { false };

    // A chain step whose sample lies just past the end of the block that found it.
    bool carriedChange = false;
    int carriedSample = 0;
    int carriedBlock = 0;
};
