// The engine inside the real plug-in, run by the project's headless host: the notes of a small
// pattern, the All Notes Off after the stop, and the same notes whatever the host's block size.
// The 32-bit pair runs when QV_HOST_X86 and QV_PLUGIN_X86 name them (test.sh exports both); named
// but missing is a failure.
#include "EngineTestSupport.h"

#include <gtest/gtest.h>

using namespace qvtest;

namespace
{
    struct Build
    {
        juce::String host, plugin;
    };

    std::vector<Build> builds()
    {
        std::vector<Build> b { { QV_TEST_HOST, QV_TEST_PLUGIN } };
        const auto host32 = juce::SystemStats::getEnvironmentVariable ("QV_HOST_X86", {});
        const auto plugin32 = juce::SystemStats::getEnvironmentVariable ("QV_PLUGIN_X86", {});
        // Named means built: a 32-bit pair that is named but missing fails instead of dropping out.
        if (host32.isEmpty() && plugin32.isEmpty())
            return b;
        const bool present = juce::File::isAbsolutePath (host32) && juce::File (host32).existsAsFile()
                          && juce::File::isAbsolutePath (plugin32) && juce::File (plugin32).existsAsFile();
        EXPECT_TRUE (present) << "32-bit host or plug-in named but missing: '" << host32 << "', '" << plugin32 << "'";
        if (present)
            b.push_back ({ host32, plugin32 });
        return b;
    }

    // "midi <beats> <sample> <channel> <type> <data1> <data2>" lines of the host, as events.
    std::vector<Event> runHost (const Build& build, const juce::StringArray& options)
    {
        juce::StringArray command { build.host, build.plugin };
        command.addArray (options);

        juce::ChildProcess process;
        if (! process.start (command))
        {
            ADD_FAILURE() << "cannot start " << build.host;
            return {};
        }
        const auto output = process.readAllProcessOutput();
        process.waitForProcessToFinish (60000);
        EXPECT_EQ (process.getExitCode(), 0u) << output;

        std::vector<Event> events;
        for (const auto& line : juce::StringArray::fromLines (output))
        {
            auto f = juce::StringArray::fromTokens (line, " ", "");
            if (f.size() != 7 || f[0] != "midi")
                continue;
            const int channel = f[3].getIntValue();
            const int status = f[4] == "note-on" ? 0x90 : f[4] == "note-off" ? 0x80 : f[4] == "cc" ? 0xB0 : 0;
            events.push_back ({ f[2].getLargeIntValue(), status | (channel - 1), f[5].getIntValue(), f[6].getIntValue() });
        }
        return events;
    }

    juce::StringArray demoSettings()
    {
        juce::StringArray settings;
        const auto file = juce::File (QV_TEST_SOURCE_DIR).getChildFile ("resources/demo/demo-pattern.txt");
        for (const auto& line : juce::StringArray::fromLines (file.loadFileAsString()))
            if (line.isNotEmpty() && ! line.startsWith ("#"))
                settings.addArray ({ "--set", line.trim() });
        return settings;
    }
}

TEST (EngineInHost, SmallPatternAndAllNotesOffAfterStop)
{
    for (const auto& build : builds())
    {
        // Steps 1..4 of track 1, block 1 (indices 3..6); one bar, then a stopped beat.
        const auto events = runHost (build, { "--rate", "48000", "--block", "512", "--bpm", "120", "--bars", "1", "--tail", "1",
                                              "--set", "3=1", "--set", "4=1", "--set", "5=1", "--set", "6=1" });
        // Block 1 plays beat 0 (steps at 0, 5999, 11999, 17999, off 3000 later) and again from
        // chain entry 5 at 95999; the stop's All Notes Off comes in the second stopped block, 96512.
        const std::vector<Event> expected {
            on (0, 36), off (3000, 36), on (5999, 36), off (8999, 36), on (11999, 36), off (14999, 36), on (17999, 36), off (20999, 36),
            on (95999, 36),
            cc123 (96512), cc123 (96513), cc123 (96514), cc123 (96515), cc123 (96516), cc123 (96517), cc123 (96518), cc123 (96519) };
        EXPECT_EQ (events, expected) << build.plugin;
    }
}

TEST (EngineInHost, SameNotesForBlocksOf64And1024)
{
    for (const auto& build : builds())
    {
        auto options = demoSettings();
        options.addArray ({ "--rate", "48000", "--bpm", "120", "--bars", "2" });

        auto small = options, large = options;
        small.addArray ({ "--block", "64" });
        large.addArray ({ "--block", "1024" });

        // Both hosts have played the first 191488 samples (187 blocks of 1024) by the end.
        auto within = [] (std::vector<Event> e)
        {
            e.erase (std::remove_if (e.begin(), e.end(), [] (const Event& x) { return x.sample >= 191488; }), e.end());
            return e;
        };
        const auto a = within (runHost (build, small));
        EXPECT_GT (a.size(), 50u);
        EXPECT_EQ (a, within (runHost (build, large))) << build.plugin;
    }
}

// A host with a tick-based timeline (ppqPos rounded or floored to 1/1920 or 1/960 quarter, the
// sample position exact, the cycle cut at the loop end): every step of track 1 on, small blocks
// and a loop whose ends lie off the beat. The notes are those of exact positions, each within a tick.
TEST (EngineInHost, SameNotesWhenTheHostRoundsItsPosition)
{
    juce::StringArray allSteps;
    for (int block = 0; block < 4; ++block)
        for (int step = 0; step < 8; ++step)
            allSteps.addArray ({ "--set", juce::String (3 + block * 10 + step) + "=1" });

    // Two bars at 48 kHz and 120 bpm; a note within a tick of the run's end may fall after it.
    auto noteOns = [] (const std::vector<Event>& events)
    {
        std::vector<juce::int64> samples;
        for (const auto& e : events)
            if ((e.b0 & 0xF0) == 0x90 && e.sample < 192000 - 26)
                samples.push_back (e.sample);
        return samples;
    };

    for (const auto& build : builds())
    {
        for (const juce::StringArray& setup : { juce::StringArray { "--block", "64" },
                                               juce::StringArray { "--block", "128", "--loop", "1.375:2.7916666666666665", "--start", "1.375" } })
        {
            auto options = allSteps;
            options.addArray ({ "--rate", "48000", "--bpm", "120", "--bars", "2" });
            options.addArray (setup);
            const auto exact = noteOns (runHost (build, options));
            ASSERT_GT (exact.size(), 20u);

            for (const juce::StringArray& resolution : { juce::StringArray { "--ppq-round", "1920" },
                                                        juce::StringArray { "--ppq-floor", "960" } })
            {
                auto rounded = options;
                rounded.addArray (resolution);
                const auto got = noteOns (runHost (build, rounded));
                const auto label = setup.joinIntoString (" ") + " " + resolution.joinIntoString (" ");

                ASSERT_EQ (got.size(), exact.size()) << label;
                for (size_t i = 0; i < exact.size(); ++i)
                    EXPECT_NEAR ((double) got[i], (double) exact[i], 26.0) << label << ", note " << i;
            }
        }
    }
}
