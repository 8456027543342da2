// The whole plug-in as a host sees it: processReplacing per audio block through the project's
// host, beside a bare instrument built with the same wrapper, so the figure reads as a ratio to
// the framework's own floor.
#include <benchmark/benchmark.h>

#include "VstHost.h"

#include <cstdlib>
#include <string>

namespace
{
    constexpr double kRate = 48000.0;

    std::string pluginPath (const char* envName, const char* fallback)
    {
        if (const char* p = std::getenv (envName))
            return p;
        return fallback;
    }

    // Every step of every block on for the three played tracks; normalised values by index.
    void allStepsOn (qvhost::HostedPlugin& plugin)
    {
        for (int t = 0; t < 3; ++t)
            for (int b = 0; b < 4; ++b)
                for (int s = 1; s <= 8; ++s)
                    plugin.setParameter (142 * t + 2 + 10 * b + s, 1.0f);
    }

    void runHostBench (benchmark::State& state, const std::string& path, bool pattern)
    {
        const int n = (int) state.range (0);
        qvhost::VstHost host (kRate, n);
        std::string error;
        auto* plugin = host.load (path, error);
        if (plugin == nullptr)
        {
            state.SkipWithError (("cannot load " + path + ": " + error).c_str());
            return;
        }

        if (pattern)
            allStepsOn (*plugin);

        host.transport().setTempo (200.0);
        host.transport().locate (0.0);
        host.transport().play();

        for (auto _ : state)
        {
            host.run (n);
            plugin->clearOutputEvents();
        }

        state.SetItemsProcessed (state.iterations() * n);
        // Fraction of the block's real-time budget at 48 kHz (block duration = n / rate).
        state.counters["rt_fraction"] = benchmark::Counter (
            (double) state.iterations() * n / kRate, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
        host.unloadAll();
    }

    void BM_HostProduct (benchmark::State& state)
    {
        runHostBench (state, pluginPath ("QV_PLUGIN_X64", QV_BENCH_PRODUCT), true);
    }

    void BM_HostBare (benchmark::State& state)
    {
        runHostBench (state, pluginPath ("QV_BENCH_BARE", QV_BENCH_BARE), false);
    }
}

BENCHMARK (BM_HostBare)->Arg (32)->Arg (512)->Arg (4096);
BENCHMARK (BM_HostProduct)->Arg (32)->Arg (512)->Arg (4096);

BENCHMARK_MAIN();
