// A host that changes parameters and loads a state right after, through the real plug-in and the
// command-line host: the state is applied whole, whatever the host set just before, and the next
// save gives back what was loaded.

#include "CliRun.h"
#include "HostTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <regex>

namespace
{
    std::string readChunkText (const std::string& path)
    {
        std::ifstream in (path, std::ios::binary);
        std::string bytes ((std::istreambuf_iterator<char> (in)), std::istreambuf_iterator<char>());
        // Magic and length first; the preset name may carry the modified mark.
        return bytes.size() > 8 ? std::regex_replace (bytes.substr (8), std::regex ("presetName=\"[^\"]*\""), "")
                                : std::string();
    }

    // Where two state texts first part, with a little context; "" when they are equal.
    std::string firstDifference (const std::string& a, const std::string& b)
    {
        if (a == b)
            return {};

        const auto at = static_cast<std::size_t> (std::mismatch (a.begin(), a.begin() + static_cast<long> (std::min (a.size(), b.size())), b.begin()).first - a.begin());
        const auto from = at > 60 ? at - 60 : 0;
        return "saved ..." + a.substr (from, 100) + "...\nback  ..." + b.substr (from, 100) + "...";
    }

    struct RaceCase
    {
        const char* name;
        std::vector<std::string> hostSets;   // INDEX=VALUE, set right before the load
    };

    class HostStateRace : public ::testing::TestWithParam<RaceCase>
    {
    protected:
        void SetUp() override
        {
            host = hosttest::qvHostX64();
            plugin = hosttest::qvPluginX64();

            if (! hosttest::fileExists (host) || ! hosttest::fileExists (plugin))
                GTEST_SKIP() << "host or plug-in not built";
        }

        hosttest::CliRun run (std::vector<std::string> args)
        {
            args.insert (args.begin(), plugin);
            auto result = hosttest::runCli (host, args);
            EXPECT_EQ (result.exitCode, 0) << result.output << result.errors;
            EXPECT_FALSE (hosttest::mentionsJuceFault (result.errors)) << result.errors;
            return result;
        }

        std::string temp (const std::string& name) const
        {
            return ::testing::TempDir() + "qvhost_race_" + GetParam().name + "_" + name;
        }

        std::string host, plugin;
    };

    std::vector<std::string> notesOn (const hosttest::CliRun& r)
    {
        std::vector<std::string> out;
        for (const auto& m : r.midi)
            if (m.type == "note-on")
                out.push_back (std::to_string (m.sample) + ":" + std::to_string (m.channel) + ":" + std::to_string (m.number));
        return out;
    }
}

// The sequence and its relatives: a step, a track, chainer and global snapshot selector, a
// solo (whose reaction the message thread applies later), and all of them at once.
TEST_P (HostStateRace, StateLoadedRightAfterHostChangesIsAppliedWhole)
{
    const auto saved = temp ("saved.chunk"), back = temp ("back.chunk");

    // A saved state with other steps on than the default: step 2 of block 1 of track 1.
    run ({ "--bars", "0", "--set", "4=1", "--chunk-out", saved });
    const auto savedText = readChunkText (saved);
    ASSERT_FALSE (savedText.empty());

    std::vector<std::string> raceArgs { "--bars", "0" };
    for (const auto& set : GetParam().hostSets)
        raceArgs.insert (raceArgs.end(), { "--set", set });
    raceArgs.insert (raceArgs.end(), { "--chunk-in", saved, "--chunk-out", back });
    run (raceArgs);

    EXPECT_EQ (firstDifference (savedText, readChunkText (back)), "") << "the next save is not the state that was loaded";

    // And the engine plays the loaded pattern, not the host's values.
    const auto plain = run ({ "--bars", "1", "--chunk-in", saved });
    raceArgs = { "--bars", "1" };
    for (const auto& set : GetParam().hostSets)
        raceArgs.insert (raceArgs.end(), { "--set", set });
    raceArgs.insert (raceArgs.end(), { "--chunk-in", saved });
    const auto raced = run (raceArgs);

    EXPECT_FALSE (notesOn (plain).empty());
    EXPECT_EQ (notesOn (raced), notesOn (plain));

    std::remove (saved.c_str());
    std::remove (back.c_str());
}

INSTANTIATE_TEST_SUITE_P (
    HostChanges, HostStateRace,
    ::testing::Values (RaceCase { "step", { "3=1" } },
                       RaceCase { "trackSnapshot", { "141=1" } },
                       RaceCase { "chainerSnapshot", { "1175=0.5" } },
                       RaceCase { "globalSnapshot", { "1437=1" } },
                       RaceCase { "solo", { "140=1" } },
                       RaceCase { "all", { "3=1", "141=1", "1175=0.5", "1437=1", "140=1", "282=1" } }),
    [] (const ::testing::TestParamInfo<RaceCase>& c) { return std::string (c.param.name); });
