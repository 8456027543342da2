#pragma once

#include "QvWOB_BCV2_DataHandler.h"
#include "QvWOB_BCV2_StepPosHandler.h"
#include "QvWOB_EngineTypes.h"
#include "QvWOB_Phasor.h"

#include <juce_core/juce_core.h>

#include <atomic>

// A block chainer unit: walks a chain of up to 32 entries, one entry per chain step in time with
// the host, and tells the blocks that follow it which block plays from which sample.
//
// Chain steps stand where the host's position puts them in every block: step k begins at k chain
// steps into the song. The unit remembers the last step it reported and reports each later one
// once, at the sample where the host's position reaches it, so a host that rounds, floors or
// jitters its positions neither loses nor doubles one.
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
    void resetForStop();

    int getActiveSlot() const noexcept { return activeSlot.load (std::memory_order_relaxed); }
    const QvWOB_BCV2_DataHandler& getSlot (int slot) const noexcept { return slots[slot]; }

    // Within this (in quarters) a position that differs from where the last block ended is the host's
    // rounding or jitter, not a jump: more than any host's rounding plus a tick, less than a user's locate.
    static constexpr double kHostSlack = 4.0 / 960.0;
    // The coarsest tick hosts round their positions to, and a little float noise.
    static constexpr double kCoarseTick = 1.0 / 960.0 + 1.0e-7;
    // A start, a locate or a loop start this little before a chain step's start (a host that
    // floors its position) starts at that chain step.
    static constexpr double kStartSnap = kCoarseTick;

private:
    // Positions closer than this are the same place.
    static constexpr double kFloatNoise = 1.0e-6;

    struct Loop
    {
        bool on = false;
        double start = 0.0, end = 0.0;
        double shift = 0.0;         // the start offset in the loop points: a block rests that far before the end too
        float startOffset = 0.0f;   // the loop start's place in its beat: the blocks start there
    };

    // Quarters a chain step lasts; 0 while no rate is known.
    double stepQuarters() const noexcept;
    // The chain step holding the position, in steps of `quarters`.
    static long long stepAt (double ppq, double quarters) noexcept;
    // The position, moved on to the next chain step's start when it lies just before it.
    static double snapped (double ppq, double quarters) noexcept;
    // The phase at which a block that starts a chain step at `offset`, at position `ppq`, waits for
    // the next one: the next chain step's start or the loop end, so no step of its own sounds
    // there just before the chain step that replaces it.
    float restPhaseFor (float offset, double ppq, double quarters, const Loop& loop) const noexcept;

    // Next chain entry's block from the counter; counts the step.
    int nextChainBlock (int numSamples);
    void report (QvWOB_ChainStepInfo& info, int sample, float offset, float restPhase, int numSamples);
    // A loop pass begins: the chain re-bases on the loop start's beat.
    void reportLoopStart (QvWOB_ChainStepInfo& info, int sample, double quarters, const Loop& loop, int numSamples);
    // The counter restarts from the beat a start or a loop pass begins on.
    void rebaseCounter (double ppq, double quarters) noexcept;

    // Reports the chain steps whose starts lie within a stretch of the block: from sample `from`
    // (fractional) at position `ppq` up to, not including, sample `limit`.
    void reportCrossings (QvWOB_ChainStepInfo& info, double from, double ppq, double limit,
                          double beatsPerSample, double quarters, const Loop& loop, int numSamples);

    const int chainerIndex;
    std::atomic<int> activeSlot { 0 };
    QvWOB_BCV2_DataHandler slots[kSnapshotSlots];
    std::atomic<bool> speedChanged { false };

    // Where the host was left: the last chain step reported (counted in steps of `lastQuarters`)
    // and the position the next block should start at.
    long long lastStep = 0;
    double lastQuarters = 0.0;
    double expectedPpq = 0.0;
    // A loop end was wrapped on the sample before it; the host may still report it for a while.
    bool wrapPending = false;
    // The sample of the last change reported in this block: changes stay in sample order.
    int lastChangeSample = 0;
};
