// The real plug-in through the command-line host, once per architecture: the
// 32-bit plug-in can only be loaded by the 32-bit qvhost.

#include "CliRun.h"
#include "HostTestSupport.h"
#include "QvExpectations.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>

namespace
{
    // One row of the suite: a label used in test names and temp file names, and two functions that
    // return the host and plug-in paths. SetUp reads an empty path as not named.
    struct Arch
    {
        const char* name;
        std::string (*host)();
        std::string (*plugin)();
    };

    // Reads the whole file as bytes. A file that cannot be opened gives an empty vector, which the
    // chunk test's emptiness check catches for the first file.
    std::vector<char> readFile (const std::string& path)
    {
        std::ifstream in (path, std::ios::binary);
        return std::vector<char> ((std::istreambuf_iterator<char> (in)), std::istreambuf_iterator<char>());
    }

    class QvPluginCli : public ::testing::TestWithParam<Arch>
    {
    protected:
        void SetUp() override
        {
            // The path functions are called here, once for each test, not when the suite is
            // instantiated.
            host = GetParam().host();
            plugin = GetParam().plugin();

            // Named (by the environment or the build) means built: then missing is a fault, not a skip.
            if (! hosttest::fileExists (host) || ! hosttest::fileExists (plugin))
            {
                // Reaching this point means at least one of the two files is missing. FAIL returns
                // from SetUp, so the skip below is reached only when both paths are empty.
                if (! host.empty() || ! plugin.empty())
                    FAIL() << GetParam().name << " host or plug-in named but missing: '" << host << "', '" << plugin << "'";
                GTEST_SKIP() << GetParam().name << " host and plug-in not named (QV_HOST_X86 / QV_PLUGIN_X86 for 32-bit)";
            }
        }

        // Puts the plug-in path in front of the caller's arguments, so each command line starts
        // with it. The host's error text is checked with EXPECT rather than ASSERT, so the caller
        // still gets the result to inspect.
        hosttest::CliRun run (std::vector<std::string> args)
        {
            args.insert (args.begin(), plugin);
            auto result = hosttest::runCli (host, args);
            EXPECT_FALSE (hosttest::mentionsJuceFault (result.errors)) << result.errors;
            return result;
        }

        std::string temp (const char* name) const
        {
            // The architecture name keeps the x64 and x86 runs from sharing files, e.g. TempDir()
            // + "qvhost_x86_first.chunk".
            return ::testing::TempDir() + "qvhost_" + GetParam().name + "_" + name;
        }

        std::string host, plugin;
    };
}

TEST_P (QvPluginCli, Identity)
{
    // Zero bars is enough here, because every checked value is read from the fields the host
    // prints. The VST version must be 2400 on either architecture.
    const auto r = run ({ "--bars", "0" });
    ASSERT_EQ (r.exitCode, 0) << r.output;

    EXPECT_EQ (r.field ("entry"), "VSTPluginMain");
    EXPECT_EQ (r.field ("name"), qvexpect::effectName);
    EXPECT_EQ (r.field ("vendor"), qvexpect::vendor);
    EXPECT_EQ (r.field ("unique-id"), qvexpect::uniqueId);
    EXPECT_EQ (r.number ("version"), qvexpect::version);
    EXPECT_EQ (r.number ("vst-version"), 2400);
    EXPECT_EQ (r.number ("category"), qvexpect::category);
    EXPECT_EQ (r.number ("flags"), qvexpect::flags);
    EXPECT_EQ (r.number ("inputs"), qvexpect::numInputs);
    EXPECT_EQ (r.number ("outputs"), qvexpect::numOutputs);
    EXPECT_EQ (r.number ("params"), qvexpect::numParams);
    EXPECT_EQ (r.number ("programs"), qvexpect::numPrograms);
}

TEST_P (QvPluginCli, ParametersAreNamedAndNotAutomatable)
{
    const auto r = run ({ "--bars", "0", "--list-params" });
    ASSERT_EQ (r.exitCode, 0) << r.output;
    // The size is asserted first because the loop below indexes r.params by the expected parameter
    // indices.
    ASSERT_EQ (static_cast<int> (r.params.size()), qvexpect::numParams);

    for (const auto& p : qvexpect::paramNames)
        EXPECT_EQ (r.params[static_cast<std::size_t> (p.index)].name, p.name) << "index " << p.index;

    for (const auto& p : r.params)
    {
        EXPECT_FALSE (p.automatable) << "parameter " << p.index << " (" << p.name << ")";
        // Every reported value must lie in the normalised range 0 to 1.
        EXPECT_TRUE (p.value >= 0.0 && p.value <= 1.0) << "parameter " << p.index;
    }
}

TEST_P (QvPluginCli, SilentAndNoInputEchoUnderAnyBlockSizes)
{
    char note[64];
    // Builds the --send-note argument as beat:note:velocity:0.5 from the shared probe values, with
    // %g for the beat.
    std::snprintf (note, sizeof (note), "%g:%d:%d:0.5", qvexpect::probeNoteBeat, qvexpect::probeNote,
                   qvexpect::probeVelocity);

    // Four bars at 133 bpm, with blocks that keep changing size (1, 7, 512 and 333 frames) and a
    // loop (1:3), so block cuts and loop wraps happen while the probe note goes in.
    const auto r = run ({ "--bars", "4", "--bpm", "133", "--block", "512", "--block-pattern", "1,7,512,333",
                          "--loop", "1:3", "--tail", "2", "--send-note", note, "--expect-silence" });
    ASSERT_EQ (r.exitCode, 0) << r.output;
    EXPECT_EQ (r.real ("max-abs"), 0.0);

    // An echo is the probe note on channel 1 coming back either as a note-on with the probe
    // velocity or as any note-off. Other MIDI output is allowed.
    for (const auto& m : r.midi)
        EXPECT_FALSE (m.channel == 1 && m.number == qvexpect::probeNote
                      && ((m.type == "note-on" && m.value == qvexpect::probeVelocity) || m.type == "note-off"))
            << "input note came back out at sample " << m.sample;
}

// Values away from the defaults (master chainer 4, note 60, chainer 1 back and forth, step 1 of
// track 1 on) go out in one process's chunk and come back in another's.
TEST_P (QvPluginCli, ChunkSavedLoadedAndSavedAgainIsIdentical)
{
    // Pairs of parameter index and normalised value. For example, 3/7 is printed with %.9g as
    // 0=0.428571429, which has nine significant digits, more than a float keeps.
    const std::pair<int, double> values[] { { 0, 3.0 / 7.0 }, { 137, 60.0 / 127.0 }, { 1140, 0.5 }, { 3, 1.0 } };
    const auto first = temp ("first.chunk"), second = temp ("second.chunk"), defaults = temp ("defaults.chunk");

    std::vector<std::string> setValues { "--bars", "0", "--chunk-out", first };
    for (const auto& [index, value] : values)
    {
        char text[64];
        std::snprintf (text, sizeof (text), "%d=%.9g", index, value);
        setValues.insert (setValues.end(), { "--set", text });
    }

    // Three separate processes: the first sets the values and saves the chunk, the second saves
    // the untouched defaults, and the third loads the first chunk, lists the parameters and saves
    // again.
    auto r = run (setValues);
    ASSERT_EQ (r.exitCode, 0) << r.output;
    r = run ({ "--bars", "0", "--chunk-out", defaults });
    ASSERT_EQ (r.exitCode, 0) << r.output;
    r = run ({ "--bars", "1", "--chunk-in", first, "--list-params", "--chunk-out", second });
    ASSERT_EQ (r.exitCode, 0) << r.output;

    const auto a = readFile (first), b = readFile (second);
    EXPECT_FALSE (a.empty());
    // A chunk that differs from the defaults proves the --set values changed the state. Equal
    // first and second files prove that a load followed by a save loses nothing.
    EXPECT_NE (a, readFile (defaults)) << "the values did not reach the state";
    EXPECT_EQ (a, b);
    // The count the host prints for --chunk-in must equal the byte size of the whole first file.
    EXPECT_EQ (r.number ("chunk-in"), static_cast<long long> (a.size()));
    ASSERT_EQ (static_cast<int> (r.params.size()), qvexpect::numParams);
    for (const auto& [index, value] : values)
        EXPECT_NEAR (r.params[static_cast<std::size_t> (index)].value, value, 1e-4) << "parameter " << index;

    std::remove (first.c_str());
    std::remove (second.c_str());
    std::remove (defaults.c_str());
}

TEST_P (QvPluginCli, TwoInstancesAndRepeatedLoadingInOneProcess)
{
    // Two instances in each of two load passes, all in one process. With --repeat 2 the output
    // must hold two "pass: " lines, and "name: " and "instance 1: " lines once per pass.
    const auto r = run ({ "--bars", "2", "--instances", "2", "--repeat", "2", "--expect-silence" });
    ASSERT_EQ (r.exitCode, 0) << r.output;
    EXPECT_EQ (r.countLinesStartingWith ("pass: "), 2);
    EXPECT_EQ (r.countLinesStartingWith ("instance 1: "), 2);
    EXPECT_EQ (r.countLinesStartingWith ("name: "), 2);
}

// Both architectures are always instantiated, and a row whose files are not named skips in SetUp.
// Each test name ends in the row's label, x64 or x86.
INSTANTIATE_TEST_SUITE_P (Architectures, QvPluginCli, ::testing::Values (
    Arch { "x64", hosttest::qvHostX64, hosttest::qvPluginX64 },
    Arch { "x86", hosttest::qvHostX86, hosttest::qvPluginX86 }),
    [] (const auto& testInfo) { return std::string (testInfo.param.name); });
