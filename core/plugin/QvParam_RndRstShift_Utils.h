#pragma once

#include <juce_core/juce_core.h>

// Work area of the block and step operations: where a block's parameters sit in the table, the
// scratch buffers of a rotation, the random source and the randomise range.
class QvParam_RndRstShift_Utils
{
public:
    enum BlockOperation
    {
        rotateLeft = 0,
        rotateRight = 1,
        nudgeUp = 2,
        nudgeDown = 3,
        randomise = 4,
        reset = 5,
        setToValue = 6
    };

    // The step attribute shown in the multi-slider window.
    enum StepAttribute
    {
        velocity = 0,
        probability = 1,
        shift = 2
    };

    static constexpr int kNumBlocks = 4;
    static constexpr int kAllBlocks = 4;
    static constexpr int kMaxSteps = 8;
    static constexpr float kNudgeAmount = 0.01f;

    QvParam_RndRstShift_Utils();
    virtual ~QvParam_RndRstShift_Utils();

    bool isBlockOperationBusy() const noexcept { return blockOperationBusy.load(); }

    void setRandomRange (float range) noexcept { randomiseRange.store (range); }
    float getRandomRange() const noexcept { return randomiseRange.load(); }

    // Table indices of a block's parameters; track 0..7, block 0..3, step 0..7.
    int sizeIndexOf (int track, int block) const noexcept;
    int stepSwitchIndexOf (int track, int block, int step) const noexcept;
    int attributeIndexOf (int track, int block, StepAttribute attribute, int step) const noexcept;

    // Number of steps (1..8) of a block whose size parameter has this normalised value.
    static int stepCountOfSize (float normalisedSize) noexcept;
    static float resetValueOf (StepAttribute attribute) noexcept;

protected:
    // New value of one step for the operations that act on a single attribute (nudge, randomise,
    // reset, set to value); draws from `random` for randomise only.
    float nextStepValue (BlockOperation op, StepAttribute attribute, float current, float value);

    // Moves every entry one place (left: towards the first step, the first going to the end).
    static void rotateByOne (std::vector<float>& values, bool left);

    std::array<std::vector<float>, 4> rotateBuffers;
    std::atomic<bool> blockOperationBusy { false };
    juce::Random random { 1 };
    std::atomic<float> randomiseRange { 1.0f };
    std::array<int, 8> sizeIndexOfBlock1 {};
    std::array<int, 8> velocityIndexOfStep1 {};

    JUCE_DECLARE_NON_COPYABLE (QvParam_RndRstShift_Utils)
};
