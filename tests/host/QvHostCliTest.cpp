// The command-line host against the probe plug-in: exit codes and the exact
// line formats other tests and scripts parse.

#include "CliRun.h"
#include "HostTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>

using hosttest::CliRun;

namespace
{
    // Matches whole printed lines only, so a prefix or a line containing the text does not count.
    bool hasLine (const CliRun& run, const std::string& line)
    {
        return std::find (run.lines.begin(), run.lines.end(), line) != run.lines.end();
    }
}

struct ExitCase
{
    const char* what;
    std::vector<std::string> args;   // "@probe" and "@noentry" stand for the probe builds
    int exitCode;
    const char* error = "";          // said on stderr, when given
};

class QvHostExitCode : public ::testing::TestWithParam<ExitCase> {};

TEST_P (QvHostExitCode, TellsWhatWentWrong)
{
    auto args = GetParam().args;

    for (auto& a : args)
    {
        if (a == "@probe")   a = hosttest::probePlugin();
        if (a == "@noentry") a = hosttest::probePluginNoEntry();
    }

    // Runs the built command-line host as a child process and collects its exit code, standard
    // output split into lines, and standard error.
    const auto run = hosttest::runCli (hosttest::qvHostX64(), args);
    EXPECT_EQ (run.exitCode, GetParam().exitCode) << run.output;
    // Checks only that the given text appears somewhere on standard error.
    EXPECT_NE (run.errors.find (GetParam().error), std::string::npos) << run.errors;
}

// Exit codes as these cases use them: 0 success, 1 plug-in cannot be loaded, 2 bad command line, 3
// failed silence check, 4 output file cannot be written.
INSTANTIATE_TEST_SUITE_P (Cases, QvHostExitCode, ::testing::Values (
    ExitCase { "no plug-in", {}, 2 },
    ExitCase { "help", { "--help" }, 0 },
    ExitCase { "missing file", { "/nonexistent/plugin.so" }, 1 },
    ExitCase { "no entry point", { "@noentry" }, 1 },
    ExitCase { "unknown option", { "@probe", "--bogus", "1" }, 2 },
    ExitCase { "missing value", { "@probe", "--bpm" }, 2 },
    ExitCase { "backwards loop", { "@probe", "--loop", "3:1" }, 2 },
    ExitCase { "pattern over block", { "@probe", "--block", "64", "--block-pattern", "8,65" }, 2 },
    ExitCase { "bad number", { "@probe", "--rate", "48k" }, 2 },
    ExitCase { "no such parameter", { "@probe", "--set", "99=1" }, 2 },
    ExitCase { "silent", { "@probe", "--bars", "0.25", "--expect-silence" }, 0 },
    ExitCase { "not silent", { "@probe", "--set", "0=0.5", "--bars", "0.25", "--expect-silence" }, 3 },
    ExitCase { "unwritable midi file", { "@probe", "--bars", "0", "--midi-out", "/nonexistent/x.mid" }, 4 },
    ExitCase { "every host model", { "@probe", "--block-pattern", "1,7,512,333", "--tempo-ramp", "60:2", "--tempo-at", "6:200",
                                     "--loop", "1:5", "--loop-uncut", "restart", "--locate-at", "30000:3",
                                     "--ppq-jitter", "960", "--seed", "9" }, 0 },
    ExitCase { "tempo ramp to 0 bpm", { "@probe", "--tempo-ramp", "0:4" }, 2 },
    ExitCase { "tempo ramp over no run", { "@probe", "--bars", "0", "--tempo-ramp", "200" }, 2, "needs BEATS" },
    ExitCase { "tempo step within the ramp", { "@probe", "--tempo-ramp", "240:4", "--tempo-at", "2:90" }, 2 },
    ExitCase { "two tempos at one position", { "@probe", "--tempo-at", "1:90", "--tempo-at", "1:100" }, 2 },
    ExitCase { "unknown loop end", { "@probe", "--loop", "0:1", "--loop-uncut", "wrap" }, 2 },
    ExitCase { "locate before the run", { "@probe", "--locate-at", "-5:1" }, 2 },
    ExitCase { "negative seed", { "@probe", "--ppq-jitter", "960", "--seed", "-1" }, 2 }),
    [] (const auto& testInfo)
    {
        // gtest names allow only letters, digits and underscores: "tempo ramp to 0 bpm" becomes
        // "tempo_ramp_to_0_bpm".
        std::string name = testInfo.param.what;
        std::replace_if (name.begin(), name.end(), [] (char c) { return ! std::isalnum (static_cast<unsigned char> (c)); }, '_');
        return name;
    });

TEST (QvHostCli, PrintsIdentityParametersAndSummary)
{
    // Half a bar is two beats, 48000 frames at 120 bpm, so blocks of 1000 give the 48 blocks
    // expected below.
    const auto run = hosttest::runCli (hosttest::qvHostX64(),
                                       { hosttest::probePlugin(), "--bars", "0.5", "--list-params", "--block", "1000" });
    ASSERT_EQ (run.exitCode, 0) << run.output;

    for (const char* line : { "entry: VSTPluginMain", "name: QV Probe", "vendor: QV-Tests", "product: Probe",
                              "vendor-version: 42", "unique-id: QvPr", "version: 7", "vst-version: 2400",
                              "category: 2", "flags: 0x00000131", "inputs: 0", "outputs: 2", "params: 3",
                              "programs: 1",
                              "param\t0\tLevel\t0.000000\t0.000\tlin\t1",
                              "param\t1\tSkip\t0.000000\t0.000\t\t1",
                              "param\t2\tFixed\t0.500000\t0.500\t\t0",
                              "frames: 48000", "blocks: 48", "events: 0", "automation: 0", "max-abs: 0" })
        EXPECT_TRUE (hasLine (run, line)) << "missing line: " << line << "\n" << run.output;
}

TEST (QvHostCli, PrintsEachPluginEventAndWritesThemAsAMidiFile)
{
    const std::string midiFile = ::testing::TempDir() + "qvhost_cli_echo.mid";

    // The probe echoes each note one semitone up: the host prints the echo.
    const auto run = hosttest::runCli (hosttest::qvHostX64(),
                                       { hosttest::probePlugin(), "--bars", "0.5", "--start", "1", "--block", "500",
                                         "--send-note", "1.5:60:100:0.25", "--send-note", "2.125:72:1",
                                         "--midi-out", midiFile });
    ASSERT_EQ (run.exitCode, 0) << run.output;

    // With --start 1 and 24000 samples a beat, beat 1.5 is sample 12000; the first note lasts 0.25
    // beats, ending at 1.75 (18000); the second gives no length and ends 0.5 beats later at 2.625
    // (39000).
    const std::vector<std::string> expected { "midi 1.500 12000 1 note-on 61 100",
                                              "midi 1.750 18000 1 note-off 61 0",
                                              "midi 2.125 27000 1 note-on 73 1",
                                              "midi 2.625 39000 1 note-off 73 0" };
    std::vector<std::string> printed;

    for (const auto& line : run.lines)
        if (line.rfind ("midi ", 0) == 0)
            printed.push_back (line);

    EXPECT_EQ (printed, expected);
    EXPECT_EQ (run.number ("events"), 4);

    std::ifstream in (midiFile, std::ios::binary);
    const std::vector<unsigned char> file ((std::istreambuf_iterator<char> (in)), std::istreambuf_iterator<char>());
    std::remove (midiFile.c_str());

    // Header, tempo 500000, 4/4, then the four events at ticks 240, 360, 540, 780.
    const std::vector<unsigned char> track {
        0x00, 0xff, 0x51, 0x03, 0x07, 0xa1, 0x20,
        0x00, 0xff, 0x58, 0x04, 0x04, 0x02, 0x18, 0x08,
        0x81, 0x70, 0x90, 61, 100,
        0x78, 0x80, 61, 0,
        0x81, 0x34, 0x90, 73, 1,
        0x81, 0x70, 0x80, 73, 0,
        0x00, 0xff, 0x2f, 0x00 };

    // Only the file size and the track bytes after the first 22 bytes are compared.
    ASSERT_EQ (file.size(), 22 + track.size());
    EXPECT_EQ (std::vector<unsigned char> (file.begin() + 22, file.end()), track);
}

TEST (QvHostCli, RepeatsAndRunsInstancesSideBySide)
{
    const auto run = hosttest::runCli (hosttest::qvHostX64(),
                                       { hosttest::probePlugin(), "--bars", "0.25", "--repeat", "3", "--instances", "2",
                                         "--send-note", "0:10", "--set", "0=-0.25" });
    ASSERT_EQ (run.exitCode, 0) << run.output;
    // Each of the three repeats prints one pass line and one summary line per instance.
    EXPECT_EQ (run.countLinesStartingWith ("pass: "), 3);
    // Each pass sends one note, whose echo gives a note-on and a note-off, so two events; level
    // -0.25 shows as max-abs 0.25.
    EXPECT_EQ (run.countLinesStartingWith ("instance 1: events 2 max-abs 0.25"), 3);
    EXPECT_EQ (run.field ("max-abs"), "0.25");
}

struct ModelRunCase
{
    const char* what;
    std::vector<std::string> args;
    std::vector<std::string> lines;   // printed among others
};

// gtest prints the case by its description instead of dumping the struct's bytes when a parameter
// fails.
void PrintTo (const ModelRunCase& c, std::ostream* os)
{
    *os << c.what;
}

class QvHostModelRun : public ::testing::TestWithParam<ModelRunCase> {};

// Runs at 48 kHz, 120 bpm, blocks of 512 unless said. The probe echoes each note a semitone up,
// and the host prints the echo at the song position reported for its block plus its offset.
TEST_P (QvHostModelRun, PlaysTheSongAsSuchAHostWould)
{
    auto args = GetParam().args;
    // The probe path always comes first, so the case lists hold only options.
    args.insert (args.begin(), hosttest::probePlugin());
    const auto run = hosttest::runCli (hosttest::qvHostX64(), args);
    ASSERT_EQ (run.exitCode, 0) << run.output;

    for (const auto& line : GetParam().lines)
        EXPECT_TRUE (hasLine (run, line)) << "missing line: " << line << "\n" << run.output;
}

INSTANTIATE_TEST_SUITE_P (Models, QvHostModelRun, ::testing::Values (
    // 120 to 240 bpm over 4 beats take 96000 ln 2 samples; over 2 beats 48000 ln 2, then 2 beats at 240.
    ModelRunCase { "ramp over the run", { "--bars", "1", "--tempo-ramp", "240" }, { "frames: 66543", "blocks: 130" } },
    ModelRunCase { "ramp over 2 beats", { "--bars", "1", "--tempo-ramp", "240:2" }, { "frames: 57272" } },
    ModelRunCase { "tempo step", { "--bars", "1", "--tempo-at", "1:60", "--send-note", "2:60:100:0.5" },
        { "frames: 168000", "midi 2.000 72000 1 note-on 61 100", "midi 2.500 96000 1 note-off 61 0" } },
    // A loop of 23760 samples: cut, it would add a block each lap.
    ModelRunCase { "loop run across, carried", { "--bars", "1", "--block", "1000", "--loop", "0:0.99", "--loop-uncut", "carry" },
        { "frames: 96000", "blocks: 96" } },
    ModelRunCase { "loop run across, restarted", { "--bars", "1", "--block", "1000", "--loop", "0:0.99", "--loop-uncut", "restart" },
        { "frames: 96000", "blocks: 96" } },
    // The first block starting at or after 12000 starts at 12288.
    ModelRunCase { "locate", { "--bars", "1", "--locate-at", "12000:100", "--send-note", "1:60" },
        { "midi 100.488 24000 1 note-on 61 100" } },
    ModelRunCase { "deep start", { "--bars", "0.5", "--start", "8000", "--send-note", "8000.25:60" },
        { "midi 8000.250 6000 1 note-on 61 100" } },
    // One tick a quarter: the blocks at 26000 (the 53rd) and 26500 start at beats 1.083 and 1.104.
    ModelRunCase { "ceiled", { "--bars", "1", "--block", "500", "--ppq-ceil", "1", "--send-note", "1.1:60",
                               "--send-note", "1.1208333333:62" },
        { "midi 2.017 26400 1 note-on 61 100", "midi 2.017 26900 1 note-on 63 100" } },
    ModelRunCase { "ceiled and floored in turn", { "--bars", "1", "--block", "500", "--ppq-alternate", "1", "--send-note", "1.1:60",
                                                   "--send-note", "1.1208333333:62" },
        { "midi 2.017 26400 1 note-on 61 100", "midi 1.017 26900 1 note-on 63 100" } }),
    [] (const auto& testInfo)
    {
        // Same renaming as above, since the descriptions contain spaces and commas.
        std::string name = testInfo.param.what;
        std::replace_if (name.begin(), name.end(), [] (char c) { return ! std::isalnum (static_cast<unsigned char> (c)); }, '_');
        return name;
    });
