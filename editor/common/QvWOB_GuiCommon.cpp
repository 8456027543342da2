/*
 * Holds only the destructor; every callback is an inline no-op.
 */
#include "editor/common/QvWOB_GuiCommon.h"

QvWOB_GuiCommon::~QvWOB_GuiCommon()
{
    stopTimer();
    cancelPendingUpdate();
}
