/*
 * Seeds a slot's default chain, cycling through the track's blocks.
 */
#include "QvWOB_BCV2_DataHandler.h"

QvWOB_BCV2_DataHandler::QvWOB_BCV2_DataHandler()
{
    // With four blocks per track the entries read 0, 1, 2, 3, 0, 1, and so on up to entry 31.
    for (int k = 0; k < kChainEntries; ++k)
        stepBlock[k].store (k % kBlocksPerTrack, std::memory_order_relaxed);
}
