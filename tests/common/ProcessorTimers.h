#pragma once

#include "core/plugin/QvParamBase.h"
#include "tests/common/MessagePump.h"

#include <gtest/gtest.h>

namespace qvtest
{
    // Runs the message loop until the layer's change timers (undo step, preset mark) have fired and
    // no deferred change waits: tests wait for what they need, not for a guess of the machine's speed.
    // Timers that never settle are a fault of their own, so the wait running out fails the test.
    inline void settleTimers (QvParamBase& p)
    {
        pumpMessages (5);
        const bool settled = pumpUntil ([&p] { return ! p.isTimerRunning (QvParamBase::kTimerUndoTransaction)
                                                   && ! p.isTimerRunning (QvParamBase::kTimerPresetModified)
                                                   && ! p.hasPendingDeferredChanges(); });
        EXPECT_TRUE (settled) << "the change timers did not settle within the wait";
    }
}
