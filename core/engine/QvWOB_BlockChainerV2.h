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
    // The positions the engine hands on move by delta from the next block on, without the host moving.
    void shiftLastPosition (double delta) noexcept { lastPpq += delta; lastBlockEnd += delta; }
    void resetForStop();

    int getActiveSlot() const noexcept { return activeSlot.load (std::memory_order_relaxed); }
    const QvWOB_BCV2_DataHandler& getSlot (int slot) const noexcept { return slots[slot]; }

private:
    static constexpr double kStepThreshold = 0.99995;
    // Host positions can wobble back by float noise; less than this (in quarters) is no jump back.
    static constexpr double kBackwardsTolerance = 1.0e-6;
    // Below this a host's positions stray by float noise only, not by rounding.
    static constexpr double kHostNoise = 1.0e-6;
    // The coarsest tick a host may round its positions to.
    static constexpr double kCoarsestHostTick = 1.0 / 960.0;
    // Within this (in quarters) a position counts as where the phase already is, and a block as at
    // the loop end: more than any host's rounding, less than any jump a user makes.
    static constexpr double kRoundingMargin = 4.0 * kCoarsestHostTick;

    // Next chain entry's block from the counter; counts the step.
    int nextChainBlock (int numSamples);
    void addChange (QvWOB_ChainStepInfo& info, int sample, int block, float offset) const noexcept;
    int samplesPastBoundary() const noexcept;

    const int chainerIndex;
    std::atomic<int> activeSlot { 0 };
    QvWOB_BCV2_DataHandler slots[kSnapshotSlots];
    std::atomic<bool> speedChanged { false };

    // Whether this loop pass has had its wrap, and where the last block started: a host that
    // rounds its position can make two blocks look like the last one of a pass, or none.
    bool wrapDone = false;
    bool lastAtLoopEnd = false;
    bool hasLastPosition = false;
    double lastPpq = 0.0;
    double lastBlockEnd = 0.0;
    bool hostRounds = false;

    // A chain step whose sample lies just past the end of the block that found it.
    bool carriedChange = false;
    bool carriedAtLoopEnd = false;
    int carriedSample = 0;
    int carriedBlock = 0;
};
