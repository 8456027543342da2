/*
 * Gives every block of a new slot defaults of forward direction and size 3 (four steps), and every
 * step defaults of off, velocity 0.79, probability 1 and no shift.
 */
#include "QvWOB_SBV2_SlotData.h"

QvWOB_SBV2_SlotData::QvWOB_SBV2_SlotData()
{
    constexpr auto relaxed = std::memory_order_relaxed;

    for (int b = 0; b < kBlocksPerTrack; ++b)
    {
        direction[b].store (0, relaxed);
        size[b].store (3, relaxed);

        for (int s = 0; s < kStepsPerBlock; ++s)
        {
            stepOn[b][s].store (false, relaxed);
            velocity[b][s].store (0.79f, relaxed);
            probability[b][s].store (1.0f, relaxed);
            shift[b][s].store (0.0f, relaxed);
        }
    }
}
