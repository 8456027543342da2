#pragma once

#include "QvWOB_EngineTypes.h"

#include <atomic>

// One snapshot slot of a track's four blocks. Written by parameter changes and the snapshot sync,
// read by the audio thread, hence atomics.
class QvWOB_SBV2_SlotData
{
public:
    QvWOB_SBV2_SlotData();
    virtual ~QvWOB_SBV2_SlotData() = default;

    std::atomic<int> direction[kBlocksPerTrack];   // 0 forward, 1 reverse, 2 random
    std::atomic<int> size[kBlocksPerTrack];        // steps - 1
    std::atomic<bool> stepOn[kBlocksPerTrack][kStepsPerBlock];
    std::atomic<float> velocity[kBlocksPerTrack][kStepsPerBlock];
    std::atomic<float> probability[kBlocksPerTrack][kStepsPerBlock];
    std::atomic<float> shift[kBlocksPerTrack][kStepsPerBlock];   // 0.7 x the parameter, in steps
};
