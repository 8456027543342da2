// A short flood of snapshot-selector and solo changes from a host thread, beside an audio thread
// and a main thread that keeps calling the editor idle and the chunk, through the real plug-in:
// every thread makes progress, memory stays bounded, and what is left is one consistent state.
// The figures (longest wait, memory held) come from the same mode run at length in Release.

#include "CliRun.h"
#include "HostTestSupport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>

namespace
{
    std::string selectorAndSoloIndices()
    {
        std::string list;
        auto add = [&] (int index) { list += (list.empty() ? "" : ",") + std::to_string (index); };

        for (int t = 0; t < 8; ++t)
        {
            add (141 + 142 * t);       // trk<n>_ss
            add (1175 + 36 * t);       // bc<n>_ss
        }
        add (1437);                    // g_trk_snap
        for (int t = 0; t < 8; ++t)
            add (140 + 142 * t);       // trk<n>_sl
        return list;
    }

    std::vector<char> readFile (const std::string& path)
    {
        std::ifstream in (path, std::ios::binary);
        return std::vector<char> ((std::istreambuf_iterator<char> (in)), std::istreambuf_iterator<char>());
    }
}

TEST (HostFlood, SelectorFloodLeavesEveryThreadRunningAndOneConsistentState)
{
    const auto host = hosttest::qvHostX64(), plugin = hosttest::qvPluginX64();
    if (! hosttest::fileExists (host) || ! hosttest::fileExists (plugin))
        GTEST_SKIP() << "host or plug-in not built";

    const auto afterFlood = ::testing::TempDir() + "qvhost_flood_after.chunk";
    const auto again = ::testing::TempDir() + "qvhost_flood_again.chunk";

    const auto r = hosttest::runCli (host, { plugin, "--bars", "0", "--flood", "20000", "--flood-params",
                                             selectorAndSoloIndices(), "--flood-seconds", "1.5",
                                             "--flood-settle", "1", "--chunk-out", afterFlood });
    ASSERT_EQ (r.exitCode, 0) << r.output << r.errors;
    EXPECT_FALSE (hosttest::mentionsJuceFault (r.errors)) << r.errors;

    // Loose on purpose: a busy machine must not fail this; a hang or a runaway would.
    EXPECT_GT (r.number ("flood-changes"), 1000);
    EXPECT_GT (r.number ("flood-main-calls"), 20) << "the main thread was kept waiting";
    EXPECT_GT (r.number ("flood-audio-blocks"), 20);
    EXPECT_LT (r.real ("flood-held-mb"), 400.0);

    // What the flood left loads and saves back unchanged.
    const auto reload = hosttest::runCli (host, { plugin, "--bars", "0", "--chunk-in", afterFlood, "--chunk-out", again });
    ASSERT_EQ (reload.exitCode, 0) << reload.output;
    const auto a = readFile (afterFlood), b = readFile (again);
    EXPECT_FALSE (a.empty());
    EXPECT_EQ (a, b);

    std::remove (afterFlood.c_str());
    std::remove (again.c_str());
}
