#pragma once

// What the probe plug-in records and how a test asks for it. Shared by the
// probe and the tests; both are built by the same compiler in one build.

#include <cstdint>
#include <vector>

namespace probe
{

// effVendorSpecific indices understood by the probe.
constexpr int getLogIndex = 0x516c6f67;     // ptr: Log** receives the instance's log
constexpr int callHostIndex = 0x51636c6c;   // ptr: HostCall* is forwarded to the host callback

constexpr std::int32_t uniqueId = 0x51765072; // 'QvPr'
constexpr int numParams = 3;
constexpr int levelParam = 0;   // every output sample is this value
constexpr int skipParam = 1;    // >= 0.5: processReplacing leaves the outputs alone
constexpr int fixedParam = 2;   // the one the probe says cannot be automated
constexpr int editorWidth = 320, editorHeight = 240;
constexpr int editorResizeWidth = 400, editorResizeHeight = 300;

struct HostCall
{
    int opcode = 0;
    int index = 0;
    std::intptr_t value = 0;
    void* ptr = nullptr;
    float opt = 0.0f;
    std::intptr_t result = 0;
};

struct Block
{
    bool hasTime = false;
    double samplePos = 0, sampleRate = 0, ppqPos = 0, tempo = 0, barStartPos = 0;
    double cycleStartPos = 0, cycleEndPos = 0;
    int timeSigNumerator = 0, timeSigDenominator = 0;
    int flags = 0;
    int frames = 0;
    std::intptr_t processLevel = 0;
};

struct MidiIn
{
    int block = 0;            // index of the block it was delivered for
    int deltaFrames = 0;
    std::vector<unsigned char> bytes;
};

struct Log
{
    std::intptr_t versionDuringEntry = 0;
    int opens = 0, resumes = 0, suspends = 0, starts = 0, stops = 0;
    float sampleRate = 0;
    std::intptr_t blockSize = 0;
    std::uintptr_t editorWindow = 0;
    int editorOpens = 0, editorCloses = 0, editorIdles = 0;
    std::vector<Block> blocks;
    std::vector<MidiIn> midiIn;
};

} // namespace probe
