#pragma once

// What any host must read from the real plug-in, 64- or 32-bit.

namespace qvexpect
{

constexpr const char* effectName = "QV-WOB free";
constexpr const char* vendor = "QV-Plugins";
constexpr const char* uniqueId = "Qv27";
constexpr int version = 65797;          // 1.1.5
constexpr int category = 2;             // synth
constexpr int flags = 0x131;            // editor | replacing | chunks | synth, nothing else
constexpr int numInputs = 0;
constexpr int numOutputs = 2;
constexpr int numParams = 1439;
constexpr int numPrograms = 1;

struct ParamName
{
    int index;
    const char* name;
};

constexpr ParamName paramNames[] = {
    { 0, "Trk1 Master Chainer" },
    { 137, "Trk1 OutNote" },
    { 1140, "BC1 SeqDir" },
    { 1438, "MSlider RndRange" },
};

// An input note no sequencer step would produce (note 1, velocity 7, off the grid).
constexpr int probeNote = 1;
constexpr int probeVelocity = 7;
constexpr double probeNoteBeat = 0.37;

} // namespace qvexpect
