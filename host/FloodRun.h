#pragma once

#include "VstHost.h"

#include <cstdint>
#include <vector>

namespace qvhost
{

// A host as demanding hosts drive a plug-in: an audio thread at real-time pace, a GUI thread that
// changes parameters at a fixed rate, and the main thread calling effEditIdle and effGetChunk every
// 20 ms. Measures how long the main thread waits in those calls, during the flood and for a while
// after it, and how much memory the process holds once the flood is over.
class FloodRun
{
public:
    struct Settings
    {
        double changesPerSecond = 10000.0;
        std::vector<int> parameters;   // indices the GUI thread changes, in turn
        double floodSeconds = 10.0;
        double settleSeconds = 3.0;    // after the flood, before memory is measured
        unsigned seed = 1;
    };

    struct Result
    {
        std::uint64_t changes = 0;
        std::uint64_t mainCalls = 0;
        double longestMainWaitMs = 0.0;
        double longestIdleMs = 0.0, longestChunkMs = 0.0;
        // Of all main-thread calls: what half of them stay under, and 99 in 100.
        double medianMainWaitMs = 0.0, p99MainWaitMs = 0.0;
        std::uint64_t audioBlocks = 0;
        double longestAudioBlockMs = 0.0;
        double rssBeforeMb = 0.0;
        double rssPeakMb = 0.0;
        double rssAfterMb = 0.0;    // settleSeconds after the flood
    };

    FloodRun (VstHost& host, HostedPlugin& plugin, Settings settings);

    // The host's transport plays throughout.
    Result run();

    // Resident memory of this process in MB (0 where it cannot be read).
    static double residentMegabytes();

private:
    VstHost& host;
    HostedPlugin& plugin;
    Settings settings;
};

} // namespace qvhost
