// The host against the probe plug-in, which records what the host does.

#include "HostTestSupport.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <cstdio>
#include <fstream>

using namespace qvhost;
using hosttest::callHostThroughProbe;
using hosttest::probeLog;

namespace
{
    // Mask of the five validity flags that each realtime block's time info is checked for; tests
    // compare the masked flags with the whole mask, so any one missing flag fails.
    constexpr int allValid = vst::kVstPpqPosValid | vst::kVstTempoValid | vst::kVstTimeSigValid
                           | vst::kVstBarsValid | vst::kVstCyclePosValid;

    // Throws with the host's error text instead of returning null, so a failed load stops the test
    // with a message rather than dereferencing nothing.
    HostedPlugin& loadProbe (VstHost& host, const std::string& path = hosttest::probePlugin())
    {
        std::string error;
        auto* plugin = host.load (path, error);

        if (plugin == nullptr)
            throw std::runtime_error ("cannot load " + path + ": " + error);

        return *plugin;
    }
}

struct EntryCase
{
    // A getter called at test time rather than a stored path, so each instantiation resolves its
    // own probe build when the test runs.
    std::string (*path)();
    const char* entry;
};

class ProbeEntry : public ::testing::TestWithParam<EntryCase> {};

TEST_P (ProbeEntry, LoadsThroughTheAvailableEntryPointAndReadsTheIdentity)
{
    VstHost host (44100.0, 256);
    auto& plugin = loadProbe (host, GetParam().path());

    // The probe build without VSTPluginMain must be reached through the fallback entry, and the
    // host reports which entry it used.
    EXPECT_EQ (plugin.entryName(), GetParam().entry);

    const auto id = plugin.identity();
    EXPECT_EQ (id.effectName, "QV Probe");
    EXPECT_EQ (id.vendor, "QV-Tests");
    EXPECT_EQ (id.product, "Probe");
    EXPECT_EQ (id.vendorVersion, 42);
    EXPECT_EQ (fourCharCode (id.uniqueId), "QvPr");
    EXPECT_EQ (id.version, 7);
    EXPECT_EQ (id.vstVersion, 2400);
    EXPECT_EQ (id.category, vst::kPlugCategSynth);
    EXPECT_EQ (id.flags, 0x131);
    EXPECT_EQ (id.numInputs, 0);
    EXPECT_EQ (id.numOutputs, 2);
    EXPECT_EQ (id.numParams, probe::numParams);
    EXPECT_EQ (id.numPrograms, 1);
    EXPECT_EQ (plugin.canDo ("receiveVstMidiEvent"), 1);
    EXPECT_EQ (plugin.canDo ("bypass"), 0);

    // The probe's own record of the host's calls, read back to check the start-up order: one open,
    // rate and block size handed over, then one resume and one start.
    const auto& log = probeLog (plugin);
    // The version is asked for inside the entry call itself, so the host's callback has to answer
    // before any effect pointer is returned.
    EXPECT_EQ (log.versionDuringEntry, 2400) << "the callback must answer before the effect exists";
    EXPECT_EQ (log.opens, 1);
    EXPECT_EQ (log.sampleRate, 44100.0f);
    EXPECT_EQ (log.blockSize, 256);
    EXPECT_EQ (log.resumes, 1);
    EXPECT_EQ (log.starts, 1);
}

INSTANTIATE_TEST_SUITE_P (EntryPoints, ProbeEntry, ::testing::Values (
    EntryCase { hosttest::probePlugin, "VSTPluginMain" },
    EntryCase { hosttest::probePluginMainOnly, "main" }));

TEST (ProbeHost, RefusesFilesThatAreNoUsablePlugin)
{
    const std::string notElf = ::testing::TempDir() + "qvhost_not_a_plugin.so";
    // A plain text file with a shared-object name, so loading fails at the loader rather than at
    // the missing-file check.
    std::ofstream (notElf) << "not a shared object";

    for (const auto& path : { std::string ("/nonexistent/plugin.so"), notElf,
                              hosttest::probePluginNoEntry(), hosttest::probePluginBadMagic() })
    {
        SCOPED_TRACE (path);
        HostedPlugin plugin;
        std::string error;

        // Each path fails at a different stage: missing file, not a library, no entry point, entry
        // returning a bad effect; each must leave an error text and an unloaded instance.
        EXPECT_FALSE (plugin.load (path, error));
        EXPECT_FALSE (error.empty());
        EXPECT_FALSE (plugin.isLoaded());
        EXPECT_FALSE (hosttest::isMapped (path)) << "a refused library must be closed again";
    }

    std::remove (notElf.c_str());
}

struct CallbackCase
{
    const char* what;
    int opcode;
    const char* text;          // passed as ptr when not null
    std::intptr_t expected;
};

class ProbeHostCallback : public ::testing::TestWithParam<CallbackCase> {};

TEST_P (ProbeHostCallback, AnswersOutsideProcessing)
{
    VstHost host (44100.0, 333);
    auto& plugin = loadProbe (host);
    const auto& c = GetParam();
    // A zeroed, writable copy of the text is passed as ptr, so the call never gets a string
    // literal, and the empty case reaches the callback as an empty string.
    char buffer[128] = {};

    if (c.text != nullptr)
        std::snprintf (buffer, sizeof (buffer), "%s", c.text);

    // index, value and opt stay zero; only the opcode and the optional text vary per case.
    EXPECT_EQ (callHostThroughProbe (plugin, c.opcode, 0, 0, c.text != nullptr ? buffer : nullptr), c.expected);
}

INSTANTIATE_TEST_SUITE_P (Opcodes, ProbeHostCallback, ::testing::Values (
    CallbackCase { "version", vst::audioMasterVersion, nullptr, 2400 },
    CallbackCase { "sample rate", vst::audioMasterGetSampleRate, nullptr, 44100 },
    CallbackCase { "block size", vst::audioMasterGetBlockSize, nullptr, 333 },
    CallbackCase { "current id", vst::audioMasterCurrentId, nullptr, probe::uniqueId },
    CallbackCase { "process level", vst::audioMasterGetCurrentProcessLevel, nullptr, vst::kVstProcessLevelUser },
    CallbackCase { "idle", vst::audioMasterIdle, nullptr, 1 },
    CallbackCase { "io changed", vst::audioMasterIOChanged, nullptr, 1 },
    CallbackCase { "update display", vst::audioMasterUpdateDisplay, nullptr, 1 },
    CallbackCase { "vendor version", vst::audioMasterGetVendorVersion, nullptr, 1000 },
    CallbackCase { "unsupported", vst::audioMasterOpenFileSelector, nullptr, 0 },
    CallbackCase { "deprecated", vst::audioMasterWantMidi, nullptr, 0 },
    CallbackCase { "can sendVstEvents", vst::audioMasterCanDo, "sendVstEvents", 1 },
    CallbackCase { "can sendVstMidiEvent", vst::audioMasterCanDo, "sendVstMidiEvent", 1 },
    CallbackCase { "can receiveVstEvents", vst::audioMasterCanDo, "receiveVstEvents", 1 },
    CallbackCase { "can receiveVstMidiEvent", vst::audioMasterCanDo, "receiveVstMidiEvent", 1 },
    CallbackCase { "can sendVstTimeInfo", vst::audioMasterCanDo, "sendVstTimeInfo", 1 },
    CallbackCase { "can sizeWindow", vst::audioMasterCanDo, "sizeWindow", 1 },
    CallbackCase { "cannot offline", vst::audioMasterCanDo, "offline", 0 },
    CallbackCase { "cannot prefix", vst::audioMasterCanDo, "sendVst", 0 },
    CallbackCase { "cannot empty", vst::audioMasterCanDo, "", 0 }),
    [] (const auto& testInfo)
    {
        // gtest parameter names allow only letters, digits and underscores, so "can sendVstEvents"
        // becomes "can_sendVstEvents".
        std::string name = testInfo.param.what;
        for (auto& ch : name)
            if (! std::isalnum (static_cast<unsigned char> (ch)))
                ch = '_';
        return name;
    });

TEST (ProbeHost, HostStringsFitTheirFields)
{
    VstHost host;
    auto& plugin = loadProbe (host);

    for (const auto& [opcode, expected] : { std::pair<int, std::string> { vst::audioMasterGetVendorString, "QV-Plugins" },
                                            std::pair<int, std::string> { vst::audioMasterGetProductString, "qvhost" } })
    {
        // Sixteen spare bytes past the field, all filled with 'x', so a write beyond
        // kVstMaxVendorStrLen shows up as a changed sentinel.
        char buffer[vst::kVstMaxVendorStrLen + 16];
        std::fill (std::begin (buffer), std::end (buffer), 'x');

        EXPECT_EQ (callHostThroughProbe (plugin, opcode, 0, 0, buffer), 1);
        // Reading as a C string also proves the host wrote a terminator; without one the 'x' fill
        // would run into the result.
        EXPECT_EQ (std::string (buffer), expected);
        EXPECT_EQ (buffer[vst::kVstMaxVendorStrLen], 'x') << "wrote past the field";
    }
}

TEST (ProbeHost, AnswersEachInstanceWithItsOwnHost)
{
    // Two hosts with different settings; each plug-in's callback must reach the host that loaded
    // it, not a shared or last-created one.
    VstHost small (22050.0, 64), large (96000.0, 4096);
    auto& a = loadProbe (small);
    auto& b = loadProbe (large);

    EXPECT_EQ (callHostThroughProbe (a, vst::audioMasterGetBlockSize), 64);
    EXPECT_EQ (callHostThroughProbe (b, vst::audioMasterGetBlockSize), 4096);
    EXPECT_EQ (callHostThroughProbe (a, vst::audioMasterGetSampleRate), 22050);
    EXPECT_EQ (callHostThroughProbe (b, vst::audioMasterGetSampleRate), 96000);
}

TEST (ProbeHost, RecordsAutomationInOrder)
{
    VstHost host;
    auto& plugin = loadProbe (host);

    callHostThroughProbe (plugin, vst::audioMasterBeginEdit, 1);
    callHostThroughProbe (plugin, vst::audioMasterAutomate, 1, 0, nullptr, 0.75f);
    callHostThroughProbe (plugin, vst::audioMasterAutomate, 1, 0, nullptr, 0.25f);
    callHostThroughProbe (plugin, vst::audioMasterEndEdit, 1);

    // Begin, two automate calls and end must come back as four records in call order, each
    // carrying parameter index 1.
    const auto records = plugin.automation();
    ASSERT_EQ (records.size(), 4u);
    EXPECT_EQ (records[0].kind, AutomationRecord::Kind::beginEdit);
    EXPECT_EQ (records[1].kind, AutomationRecord::Kind::automate);
    EXPECT_EQ (records[1].value, 0.75f);
    EXPECT_EQ (records[2].value, 0.25f);
    EXPECT_EQ (records[3].kind, AutomationRecord::Kind::endEdit);

    for (const auto& r : records)
        EXPECT_EQ (r.index, 1);
}

TEST (ProbeHost, ProcessesAtTheRealtimeLevelWithTimeInfo)
{
    VstHost host (48000.0, 128);
    auto& plugin = loadProbe (host);
    // 1000 frames at blocks of 128 make seven full blocks (896 frames) and a final block of 104,
    // hence eight blocks.
    host.run (1000);

    const auto& blocks = probeLog (plugin).blocks;
    ASSERT_EQ (blocks.size(), 8u);

    for (const auto& b : blocks)
    {
        EXPECT_TRUE (b.hasTime);
        EXPECT_EQ (b.processLevel, vst::kVstProcessLevelRealtime);
        EXPECT_EQ (b.sampleRate, 48000.0);
        EXPECT_EQ (b.flags & allValid, allValid);
    }

    EXPECT_EQ (blocks.back().frames, 1000 - 7 * 128) << "the last block is cut to the requested length";
    // Once run returns, the same callback reports the user level again, so the realtime level
    // holds only during processing.
    EXPECT_EQ (callHostThroughProbe (plugin, vst::audioMasterGetCurrentProcessLevel), vst::kVstProcessLevelUser);
}

struct TimelineCase
{
    std::vector<int> pattern;
    int maxBlock;
    double bpm, start;
    bool loop;
    double loopStart, loopEnd;
    double beats;
};

class ProbeTimeline : public ::testing::TestWithParam<TimelineCase> {};

// What the plug-in sees block by block must be one continuous song position,
// jumping back only at the loop end, whatever the block sizes.
TEST_P (ProbeTimeline, SongPositionIsContinuousAcrossBlocks)
{
    const auto& c = GetParam();
    VstHost host (48000.0, c.maxBlock);
    auto& plugin = loadProbe (host);
    // The pattern of block sizes is applied before the transport is set up; every block must still
    // stay between 1 and maxBlock frames.
    host.setBlockPattern (c.pattern);
    host.transport().setTempo (c.bpm);
    host.transport().locate (c.start);

    if (c.loop)
        host.transport().setLoop (c.loopStart, c.loopEnd);

    host.transport().play();
    const auto total = host.framesForBeats (c.beats);
    host.run (total);

    const auto& blocks = probeLog (plugin).blocks;
    // Beats per sample: at 120 bpm and 48 kHz that is 2 / 48000, one beat every 24000 samples.
    const double pps = c.bpm / 60.0 / 48000.0;
    long long frames = 0;
    int wraps = 0;

    ASSERT_FALSE (blocks.empty());
    // The first block must start exactly at the located position, before any time has passed.
    EXPECT_DOUBLE_EQ (blocks.front().ppqPos, c.start);

    for (std::size_t i = 0; i < blocks.size(); ++i)
    {
        const auto& b = blocks[i];
        frames += b.frames;
        ASSERT_GE (b.frames, 1);
        ASSERT_LE (b.frames, c.maxBlock);
        EXPECT_EQ (b.tempo, c.bpm);
        EXPECT_NE (b.flags & vst::kVstTransportPlaying, 0);
        EXPECT_EQ ((b.flags & vst::kVstTransportCycleActive) != 0, c.loop);
        // Only the first block after play reports a transport change; later blocks with an
        // unchanged state must not.
        EXPECT_EQ ((b.flags & vst::kVstTransportChanged) != 0, i == 0) << "block " << i;
        // Bars of four quarters: ppq 5.3 gives floor(1.325) * 4 = 4. The 1e-9 keeps a position
        // rounded to just under a bar line, such as 3.9999999999, in the bar that starts at 4.
        EXPECT_DOUBLE_EQ (b.barStartPos, std::floor (b.ppqPos / 4.0 + 1.0e-9) * 4.0);

        // Where this block would end if the song ran on without a wrap; compared with the next
        // block's start.
        const double end = b.ppqPos + b.frames * pps;

        if (c.loop && b.ppqPos < c.loopEnd)
        {
            // Blocks starting inside the loop are cut at the loop end; a tolerance of one sample
            // allows for the end falling between samples.
            EXPECT_LT (end, c.loopEnd + pps) << "block " << i << " crosses the loop end";
        }

        if (i + 1 == blocks.size())
            break;

        const auto& next = blocks[i + 1];

        // A wrap is a block ending within one sample of the loop end and followed by an earlier
        // position; anything else must continue seamlessly.
        if (c.loop && std::fabs (end - c.loopEnd) < pps && next.ppqPos < b.ppqPos)
        {
            ++wraps;
            // Any part of a sample past the loop end carries over, so the next block starts that
            // far past the loop start.
            EXPECT_NEAR (next.ppqPos, c.loopStart + (end - c.loopEnd), 1.0e-9) << "block " << i;
            // The sample position jumps back by the loop length in samples: a loop of beats 1 to 2
            // at 120 bpm moves it back 24000.
            EXPECT_NEAR (next.samplePos, b.samplePos + b.frames - (c.loopEnd - c.loopStart) / pps, 1.0e-6);
        }
        else
        {
            EXPECT_NEAR (next.ppqPos, end, 1.0e-9) << "block " << i;
            EXPECT_NEAR (next.samplePos, b.samplePos + b.frames, 1.0e-6) << "block " << i;
        }
    }

    EXPECT_EQ (frames, total);
    // The frames handed to the plug-in and the host's own count must both equal the requested
    // total, so cutting at loop ends loses or adds no frames.
    EXPECT_EQ (host.elapsedFrames(), total);

    if (c.loop)
    {
        // Every looped case must actually wrap at least once, or the wrap checks above would never
        // run.
        EXPECT_GT (wraps, 0);
    }
}

INSTANTIATE_TEST_SUITE_P (BlockPatterns, ProbeTimeline, ::testing::Values (
    TimelineCase { { 512 }, 512, 120.0, 0.0, false, 0, 0, 4.0 },
    TimelineCase { { 1 }, 1, 120.0, 3.9, true, 3.9, 3.92, 0.1 },
    TimelineCase { { 7, 13, 512 }, 512, 120.0, 0.3, true, 1.0, 2.0, 3.5 },
    TimelineCase { { 333 }, 512, 97.0, 0.25, true, 0.25, 0.75, 2.2 },
    TimelineCase { { 4096, 1 }, 4096, 174.0, 0.1, true, 0.0, 1.0 / 3.0, 1.5 },
    TimelineCase { { 511 }, 512, 60.0, -1.0, false, 0, 0, 2.0 }));

TEST (ProbeHost, StoppedBlocksKeepTheSongPosition)
{
    VstHost host (48000.0, 480);
    auto& plugin = loadProbe (host);
    auto& transport = host.transport();

    transport.locate (1.0);
    transport.play();
    // Ten blocks of 480; at 24000 samples a beat, 4800 frames advance from beat 1.0 to 1.2.
    host.run (4800);                // 0.2 beats
    transport.stop();
    host.run (960);
    transport.setTempo (60.0);
    transport.play();
    host.run (960);

    const auto& b = probeLog (plugin).blocks;
    // Ten playing blocks, two stopped blocks for 960 frames, then two playing blocks at the new
    // tempo.
    ASSERT_EQ (b.size(), 14u);

    EXPECT_NEAR (b[10].ppqPos, 1.2, 1.0e-12);
    EXPECT_EQ (b[10].flags & vst::kVstTransportPlaying, 0);
    EXPECT_NE (b[10].flags & vst::kVstTransportChanged, 0);
    // While stopped, the position stays at 1.2 and only the first stopped block reports the
    // change.
    EXPECT_EQ (b[11].ppqPos, b[10].ppqPos);
    EXPECT_EQ (b[11].flags & vst::kVstTransportChanged, 0);

    EXPECT_NE (b[12].flags & vst::kVstTransportPlaying, 0);
    EXPECT_NE (b[12].flags & vst::kVstTransportChanged, 0);
    EXPECT_EQ (b[12].tempo, 60.0);
    // Block 12 starts at 1.2; at 60 bpm 480 samples add 480 / 48000 = 0.01 beats, so block 13
    // starts at 1.21.
    EXPECT_NEAR (b[13].ppqPos, 1.2 + 480.0 / 48000.0, 1.0e-12) << "60 bpm: one beat per 48000 samples";
}

struct MidiInCase
{
    std::vector<int> pattern;
    int maxBlock;
};

class ProbeMidiIn : public ::testing::TestWithParam<MidiInCase> {};

TEST_P (ProbeMidiIn, ReachesThePluginInItsBlockAndItsEchoComesBackAtTheSameSample)
{
    VstHost host (48000.0, GetParam().maxBlock);
    auto& plugin = loadProbe (host);
    host.setBlockPattern (GetParam().pattern);
    host.transport().play();

    // Out of order on purpose, with sample 0, block edges 511, 512 and 513, the last sample 2047
    // of the run, and a duplicate at 1000.
    const std::vector<std::int64_t> samples { 2047, 0, 1, 511, 512, 513, 1000, 1000 };

    for (std::size_t i = 0; i < samples.size(); ++i)
        plugin.scheduleMidi (samples[i], { 0x92, static_cast<std::uint8_t> (10 + i), 100 });

    // A system-exclusive message between the notes, checked for timing and for arriving byte for
    // byte.
    plugin.scheduleMidi (700, { 0xf0, 0x7d, 0x01, 0x02, 0xf7 });
    host.run (2048);

    const auto& log = probeLog (plugin);
    std::vector<std::int64_t> blockStarts { 0 };

    // Running sums of block lengths: blockStarts[k] is the absolute sample where block k begins.
    for (const auto& b : log.blocks)
        blockStarts.push_back (blockStarts.back() + b.frames);

    ASSERT_EQ (log.midiIn.size(), samples.size() + 1);
    std::int64_t previous = -1;

    for (const auto& in : log.midiIn)
    {
        // Absolute sample of the event: its block's start plus its offset within that block.
        const auto at = blockStarts.at (static_cast<std::size_t> (in.block)) + in.deltaFrames;
        ASSERT_GE (in.deltaFrames, 0);
        ASSERT_LT (in.deltaFrames, log.blocks.at (static_cast<std::size_t> (in.block)).frames);
        // Greater or equal, so the two events scheduled at 1000 may arrive in either order at the
        // same sample.
        EXPECT_GE (at, previous) << "events must arrive in time order";
        previous = at;

        if (in.bytes[0] == 0xf0)
        {
            EXPECT_EQ (at, 700);
            EXPECT_EQ (in.bytes, (std::vector<unsigned char> { 0xf0, 0x7d, 0x01, 0x02, 0xf7 }));
        }
        else
        {
            EXPECT_EQ (at, samples.at (static_cast<std::size_t> (in.bytes[1] - 10))) << "note " << int (in.bytes[1]);
        }
    }

    // Only the eight notes come back; the system-exclusive message is not echoed.
    const auto echoed = plugin.outputEvents();
    ASSERT_EQ (echoed.size(), samples.size());

    for (const auto& out : echoed)
    {
        ASSERT_EQ (out.bytes.size(), 3u);
        EXPECT_EQ (out.bytes[0], 0x92);
        // The echo is one semitone up, so note minus 11 recovers the index of the scheduled
        // sample.
        EXPECT_EQ (out.sample, samples.at (static_cast<std::size_t> (out.bytes[1] - 11)));
        // 24000 samples per beat: 48 kHz with a beat every half second, counted from position 0.
        EXPECT_NEAR (out.ppq, static_cast<double> (out.sample) / 24000.0, 1.0e-12);
    }
}

INSTANTIATE_TEST_SUITE_P (BlockPatterns, ProbeMidiIn, ::testing::Values (
    MidiInCase { { 512 }, 512 }, MidiInCase { { 1 }, 1 }, MidiInCase { { 100, 37 }, 100 },
    MidiInCase { { 4096 }, 4096 }));

TEST (ProbeHost, MessagesScheduledInThePastGoOutAtTheStartOfTheNextBlock)
{
    VstHost host (48000.0, 256);
    auto& plugin = loadProbe (host);
    // Two blocks of 256 have played, so sample 100 already lies behind the host when it is
    // scheduled.
    host.run (512);
    plugin.scheduleMidi (100, { 0x90, 1, 1 });
    host.run (256);

    const auto& log = probeLog (plugin);
    ASSERT_EQ (log.midiIn.size(), 1u);
    // The late message goes into the next block (index 2) at offset 0 instead of being dropped.
    EXPECT_EQ (log.midiIn[0].block, 2);
    EXPECT_EQ (log.midiIn[0].deltaFrames, 0);
}

struct LevelCase
{
    float level, skip;
    float maxAbs;
};

class ProbeOutput : public ::testing::TestWithParam<LevelCase> {};

TEST_P (ProbeOutput, MaxAbsReportsWhatThePluginWroteAndCatchesUnwrittenOutput)
{
    VstHost host (48000.0, 64);
    auto& plugin = loadProbe (host);
    plugin.setParameter (probe::levelParam, GetParam().level);
    plugin.setParameter (probe::skipParam, GetParam().skip);
    host.run (200);

    // A maxAbs above 1 marks the skip case, where the plug-in leaves its output unwritten and only
    // a value above 1 is required.
    if (GetParam().maxAbs > 1.0f)
        EXPECT_GT (plugin.maxAbsOutput(), 1.0f);
    else
        EXPECT_EQ (plugin.maxAbsOutput(), GetParam().maxAbs);
}

INSTANTIATE_TEST_SUITE_P (Levels, ProbeOutput, ::testing::Values (
    LevelCase { 0.0f, 0.0f, 0.0f }, LevelCase { 0.5f, 0.0f, 0.5f }, LevelCase { -0.25f, 0.0f, 0.25f },
    LevelCase { 0.0f, 1.0f, 2.0f }));

TEST (ProbeHost, NonFiniteOutputCountsAsInfinitelyLoud)
{
    VstHost host (48000.0, 64);
    auto& plugin = loadProbe (host);
    // A NaN level makes the plug-in write NaN, which the measure must turn into infinity rather
    // than ignore.
    plugin.setParameter (probe::levelParam, std::nanf (""));
    host.run (64);
    EXPECT_TRUE (std::isinf (plugin.maxAbsOutput()));
}

TEST (ProbeHost, ParameterTextsAndAutomatability)
{
    VstHost host;
    auto& plugin = loadProbe (host);
    plugin.setParameter (probe::levelParam, 0.125f);

    EXPECT_EQ (plugin.parameterName (0), "Level");
    EXPECT_EQ (plugin.parameterName (1), "Skip");
    EXPECT_EQ (plugin.parameterName (2), "Fixed");
    EXPECT_EQ (plugin.parameterLabel (0), "lin");
    EXPECT_EQ (plugin.parameterDisplay (0), "0.125");
    EXPECT_EQ (plugin.getParameter (0), 0.125f);
    EXPECT_TRUE (plugin.canBeAutomated (0));
    // The parameter tagged fixed must report that it cannot be automated, unlike Level.
    EXPECT_FALSE (plugin.canBeAutomated (probe::fixedParam));
}

TEST (ProbeHost, ChunkMovesStateBetweenInstances)
{
    VstHost host;
    auto& source = loadProbe (host);
    auto& target = loadProbe (host);
    source.setParameter (0, 0.3f);
    source.setParameter (2, 0.9f);

    const auto chunk = source.getChunk();
    // Four bytes, then one float per parameter.
    ASSERT_EQ (chunk.size(), 4 + probe::numParams * sizeof (float));
    ASSERT_EQ (target.setChunk (chunk), 1);

    EXPECT_EQ (target.getParameter (0), 0.3f);
    EXPECT_EQ (target.getParameter (2), 0.9f);
    // Setting then reading the chunk gives back the same bytes, so nothing is lost on the round
    // trip.
    EXPECT_EQ (target.getChunk(), chunk);

    // A three-byte chunk is refused with 0, and the target keeps its earlier values.
    EXPECT_EQ (target.setChunk ({ 1, 2, 3 }), 0);
    EXPECT_EQ (target.getParameter (0), 0.3f) << "a refused chunk changes nothing";
}

TEST (ProbeHost, TwoInstancesKeepTheirOwnStateAndEvents)
{
    VstHost host (48000.0, 128);
    auto& a = loadProbe (host);
    auto& b = loadProbe (host);
    a.setParameter (probe::levelParam, 0.1f);
    b.setParameter (probe::levelParam, 0.7f);
    b.scheduleMidi (300, { 0x90, 64, 99 });
    host.run (1024);

    EXPECT_EQ (a.maxAbsOutput(), 0.1f);
    EXPECT_EQ (b.maxAbsOutput(), 0.7f);
    EXPECT_TRUE (a.outputEvents().empty());
    ASSERT_EQ (b.outputEvents().size(), 1u);
    EXPECT_EQ (b.outputEvents()[0].sample, 300);
    // Instances under one host are processed in step, so both see the same number of blocks.
    EXPECT_EQ (probeLog (a).blocks.size(), probeLog (b).blocks.size());
}

TEST (ProbeHost, SuspendAndResumeBracketProcessing)
{
    VstHost host;
    auto& plugin = loadProbe (host);
    const auto& log = probeLog (plugin);

    // While resumed, changing rate or block size throws a logic_error and the probe's log stays
    // untouched.
    EXPECT_THROW (plugin.configure (96000.0, 64), std::logic_error) << "rate and block size change only while suspended";

    plugin.suspend();
    EXPECT_EQ (log.stops, 1);
    EXPECT_EQ (log.suspends, 1);

    plugin.configure (96000.0, 64);
    // Resume after configure hands the new rate and block size over, and starts processing again.
    plugin.resume();
    EXPECT_EQ (log.sampleRate, 96000.0f);
    EXPECT_EQ (log.blockSize, 64);
    EXPECT_EQ (log.resumes, 2);
    EXPECT_EQ (log.starts, 2);
}

TEST (ProbeHost, UnloadUnmapsAndTheLibraryLoadsAgainFresh)
{
    const auto path = hosttest::probePlugin();

    // Two rounds: after unloadAll the library must be unmapped, and loading it again must give a
    // fresh instance whose open count is 1 again.
    for (int round = 0; round < 2; ++round)
    {
        SCOPED_TRACE (round);
        VstHost host;
        auto& plugin = loadProbe (host, path);
        EXPECT_TRUE (hosttest::isMapped (path));
        EXPECT_EQ (probeLog (plugin).opens, 1);
        host.run (2048);
        host.unloadAll();
        EXPECT_FALSE (hosttest::isMapped (path));
    }
}
