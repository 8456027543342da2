/*
 * Drives a loaded plug-in from three threads at once and times what the main thread waits for. An
 * audio thread runs host blocks at block-period pace, a GUI thread calls setParameter at a fixed
 * rate, and the main thread calls effEditIdle and effGetChunk on a 20 ms grid, first during the
 * flood and then for settleSeconds after the GUI thread is joined. The threads share only atomics
 * and the host and plug-in references; the Result timings and memory figures are written by the
 * main thread alone.
 */
#include "FloodRun.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <fstream>
#include <random>
#include <string>
#include <thread>

namespace qvhost
{

namespace
{
    using Clock = std::chrono::steady_clock;

    double millisecondsSince (Clock::time_point start)
    {
        return std::chrono::duration<double, std::milli> (Clock::now() - start).count();
    }
}

FloodRun::FloodRun (VstHost& h, HostedPlugin& p, Settings s)
    : host (h), plugin (p), settings (std::move (s))
{
}

// Reads the VmRSS line, which is given in kB, and divides by 1024; stod skips the spaces after the
// label and stops at the unit.
double FloodRun::residentMegabytes()
{
    std::ifstream status ("/proc/self/status");
    std::string line;

    while (std::getline (status, line))
        if (line.rfind ("VmRSS:", 0) == 0)
            return std::stod (line.substr (6)) / 1024.0;

    return 0.0;
}

FloodRun::Result FloodRun::run()
{
    Result result;
    result.rssBeforeMb = residentMegabytes();

    std::atomic<bool> audioRunning { true }, flooding { true };
    std::atomic<std::uint64_t> audioBlocks { 0 }, changes { 0 };
    std::atomic<double> longestBlock { 0.0 };

    host.transport().play();

    // Audio: one block per block period, as a sound card would ask for them.
    std::thread audio ([&]
    {
        // One maximum-size block in seconds; next advances by it every round, so after a slow
        // block the thread runs further blocks without sleeping until it is back on schedule.
        const auto period = std::chrono::duration<double> (host.maxBlockSize() / host.sampleRate());
        auto next = Clock::now();

        while (audioRunning)
        {
            const auto start = Clock::now();
            host.run (host.maxBlockSize());
            const double ms = millisecondsSince (start);

            // Only this thread writes longestBlock, so the separate compare and store lose
            // nothing.
            if (ms > longestBlock)
                longestBlock = ms;

            ++audioBlocks;
            next += std::chrono::duration_cast<Clock::duration> (period);
            std::this_thread::sleep_until (next);
        }
    });

    // GUI: the changes due by now, every millisecond.
    std::thread gui ([&]
    {
        // With no parameters or no positive rate the thread ends at once and changes stays 0.
        if (settings.parameters.empty() || settings.changesPerSecond <= 0.0)
            return;

        std::mt19937 random (settings.seed);
        std::uniform_real_distribution<float> value (0.0f, 1.0f);
        const auto start = Clock::now();
        std::uint64_t done = 0;
        std::size_t next = 0;

        while (flooding)
        {
            // Changes owed since start: at 10000 per second, 2.5 ms in gives 25, so a late wake-up
            // is made up in one burst.
            const auto due = static_cast<std::uint64_t> (millisecondsSince (start) * settings.changesPerSecond / 1000.0);

            // flooding is checked per change, so the flood stops at once instead of working off a
            // backlog.
            for (; done < due && flooding; ++done)
            {
                plugin.setParameter (settings.parameters[next], value (random));
                next = (next + 1) % settings.parameters.size();
                changes.store (done + 1);
            }

            std::this_thread::sleep_for (std::chrono::milliseconds (1));
        }
    });

    // Main: idle and chunk every 20 ms; each call is timed.
    std::vector<double> waits;
    // waits is shared by both calls, so the median and 99th percentile cover the flood and the
    // settle time together.
    auto mainLoop = [&] (double seconds)
    {
        const auto end = Clock::now() + std::chrono::duration_cast<Clock::duration> (std::chrono::duration<double> (seconds));
        auto next = Clock::now();

        while (Clock::now() < end)
        {
            for (int call = 0; call < 2; ++call)
            {
                const auto start = Clock::now();

                if (call == 0)
                    plugin.dispatch (vst::effEditIdle);
                else
                    (void) plugin.getChunk();

                const double ms = millisecondsSince (start);
                auto& longest = call == 0 ? result.longestIdleMs : result.longestChunkMs;
                longest = std::max (longest, ms);
                result.longestMainWaitMs = std::max (result.longestMainWaitMs, ms);
                waits.push_back (ms);
                ++result.mainCalls;
            }

            result.rssPeakMb = std::max (result.rssPeakMb, residentMegabytes());
            // A fixed 20 ms grid: a tick that overran is followed by the next one without
            // sleeping.
            next += std::chrono::milliseconds (20);
            std::this_thread::sleep_until (next);
        }
    };

    mainLoop (settings.floodSeconds);
    // The GUI thread is joined before settling, while audio keeps running until after rssAfterMb
    // is read.
    flooding = false;
    gui.join();

    // The host keeps calling while the plug-in works off what the flood left.
    mainLoop (settings.settleSeconds);
    result.rssAfterMb = residentMegabytes();

    audioRunning = false;
    audio.join();
    host.transport().stop();

    if (! waits.empty())
    {
        std::sort (waits.begin(), waits.end());
        result.medianMainWaitMs = waits[waits.size() / 2];
        // Index n*99/100, e.g. 990 of 1000 sorted waits; min keeps it in range when there are very
        // few.
        result.p99MainWaitMs = waits[std::min (waits.size() - 1, waits.size() * 99 / 100)];
    }

    result.changes = changes.load();
    result.audioBlocks = audioBlocks.load();
    result.longestAudioBlockMs = longestBlock.load();
    return result;
}

} // namespace qvhost
