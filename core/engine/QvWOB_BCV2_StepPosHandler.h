#pragma once

#include "QvWOB_EngineTypes.h"
#include "QvWOB_PublishedPosition.h"

#include <juce_core/juce_core.h>

// Chain position state of a chainer: which chain index plays, the restart flag, the step counter,
// the random generator of the random direction and the back-and-forth index tables.
class QvWOB_BCV2_StepPosHandler
{
public:
    QvWOB_BCV2_StepPosHandler();
    virtual ~QvWOB_BCV2_StepPosHandler() = default;

    QvWOB_PublishedPosition chainStepValue;

    bool restart = true;
    int chainCounter = 0;

protected:
    static constexpr float speedFactors[4] = { 0.125f, 0.25f, 0.5f, 1.0f };

    // Chain index for the counter, size and direction; within 0..31.
    int chainIndexFor (int counter, int size, int direction);

    juce::Random random;

private:
    int pingPongTable[kChainEntries][2 * kChainEntries];
    int pingPongLength[kChainEntries];
    int pingPongRepeatTable[kChainEntries][2 * kChainEntries];
    int pingPongRepeatLength[kChainEntries];
};
