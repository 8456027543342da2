#pragma once

#include "QvWOB_EngineTypes.h"

#include <atomic>

// One snapshot slot of a block chainer. Written by parameter changes and the snapshot sync on
// their threads, read by the audio thread, hence atomics.
class QvWOB_BCV2_DataHandler
{
public:
    QvWOB_BCV2_DataHandler();
    virtual ~QvWOB_BCV2_DataHandler() = default;

    std::atomic<int> direction { 0 };   // 0 forward, 1 reverse, 2 back and forth, 3 same with repeated ends, 4 random
    std::atomic<int> speed { 0 };       // 0..3
    std::atomic<int> size { 3 };        // chain length - 1
    std::atomic<int> stepBlock[kChainEntries];
};
