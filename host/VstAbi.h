#pragma once

// The project's own VST 2.4 ABI header, kept in a namespace so the host's
// names never meet the plug-in interface's global-looking ones.
namespace vst
{
#include "pluginterfaces/vst2.x/aeffectx.h"
}
