#pragma once

#include "core/plugin/QvParamBase.h"
#include "tests/common/MessagePump.h"

namespace qvtest
{
    // Runs the message loop until the layer's change timers (undo step, preset mark) have fired and
    // no deferred change waits: tests wait for what they need, not for a guess of the machine's speed.
    inline void settleTimers (QvParamBase& p)
    {
        pumpMessages (5);
        pumpUntil ([&p] { return ! p.isTimerRunning (QvParamBase::kTimerUndoTransaction)
                                 && ! p.isTimerRunning (QvParamBase::kTimerPresetModified)
                                 && ! p.hasPendingDeferredChanges(); });
    }
}
