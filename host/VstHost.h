#pragma once

#include "HostedPlugin.h"
#include "Transport.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace qvhost
{

// Runs any number of plug-in instances in lockstep on one transport. Blocks
// follow the block pattern (or the block size) and are cut at loop ends so
// each block's song positions are contiguous, unless the transport's loop
// runs across its end.
class VstHost
{
public:
    VstHost (double sampleRate = 48000.0, int maxBlockSize = 512);
    ~VstHost();

    VstHost (const VstHost&) = delete;
    VstHost& operator= (const VstHost&) = delete;

    // Loads, configures and resumes. Returns null and fills error on failure.
    HostedPlugin* load (const std::string& path, std::string& error);
    void unload (HostedPlugin* plugin);
    void unloadAll();
    const std::vector<std::unique_ptr<HostedPlugin>>& plugins() const { return instances; }

    Transport& transport() { return clock; }
    double sampleRate() const { return rate; }
    int maxBlockSize() const { return blockSize; }

    // Block sizes to cycle through, each 1..maxBlockSize; empty means maxBlockSize.
    void setBlockPattern (std::vector<int> sizes);

    // Processes `frames` samples; the transport moves only while playing.
    void run (std::int64_t frames);
    // Frames that `beats` quarter notes take from the current position on (rounded up).
    std::int64_t framesForBeats (double beats) const;

    std::int64_t elapsedFrames() const { return elapsed; }
    std::int64_t blocksProcessed() const { return blocks; }

private:
    int nextBlockSize();

    double rate;
    int blockSize;
    Transport clock;
    std::vector<std::unique_ptr<HostedPlugin>> instances;
    std::vector<int> pattern;
    std::size_t patternIndex = 0;
    std::int64_t elapsed = 0;
    std::int64_t blocks = 0;
};

} // namespace qvhost
