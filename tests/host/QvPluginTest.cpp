// The real 64-bit plug-in, loaded into this process by the project's host.

#include "CliRun.h"
#include "HostTestSupport.h"
#include "QvExpectations.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <thread>

using namespace qvhost;

namespace
{
    // Loads the 64-bit plug-in into this process. Stderr is captured for the whole test, so what
    // the plug-in prints can be checked for JUCE faults in TearDown.
    class QvPlugin : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            path = hosttest::qvPluginX64();

            // A missing plug-in skips before the capture starts, so TearDown finds capture null
            // and checks nothing.
            if (! hosttest::fileExists (path))
                GTEST_SKIP() << "QV_PLUGIN_X64 is not set or missing";

            capture = std::make_unique<hosttest::StderrCapture>();
        }

        void TearDown() override
        {
            if (capture != nullptr)
            {
                // stop() restores stderr and echoes the captured text, so the text still shows in
                // the test log when this check passes.
                EXPECT_FALSE (hosttest::mentionsJuceFault (capture->stop())) << "the plug-in reported a fault";
            }
        }

        // Throws instead of asserting so that it can return a reference; gtest reports the
        // exception as a test failure. The plug-in comes from the given host, so each test keeps
        // that host in scope while using it.
        HostedPlugin& load (VstHost& host)
        {
            std::string error;
            auto* plugin = host.load (path, error);

            if (plugin == nullptr)
                throw std::runtime_error ("cannot load " + path + ": " + error);

            return *plugin;
        }

        std::string path;
        std::unique_ptr<hosttest::StderrCapture> capture;
    };

    // True for the probe note coming back on MIDI channel 1 (low nibble 0), either as a note-on
    // (0x90) with the probe velocity or as a note-off (0x80) at any velocity. Messages shorter
    // than three bytes are never echoes.
    bool isEcho (const TimedMidi& e)
    {
        return e.bytes.size() >= 3 && (e.bytes[0] & 0x0f) == 0 && e.bytes[1] == qvexpect::probeNote
            && (((e.bytes[0] & 0xf0) == 0x90 && e.bytes[2] == qvexpect::probeVelocity) || (e.bytes[0] & 0xf0) == 0x80);
    }
}

TEST_F (QvPlugin, Identity)
{
    VstHost host;
    auto& plugin = load (host);
    const auto id = plugin.identity();

    EXPECT_EQ (plugin.entryName(), "VSTPluginMain");
    EXPECT_EQ (id.effectName, qvexpect::effectName);
    EXPECT_EQ (id.vendor, qvexpect::vendor);
    // fourCharCode turns the numeric unique ID into the text form the expectations hold.
    EXPECT_EQ (fourCharCode (id.uniqueId), qvexpect::uniqueId);
    EXPECT_EQ (id.version, qvexpect::version);
    EXPECT_EQ (id.category, qvexpect::category);
    EXPECT_EQ (id.flags, qvexpect::flags);
    EXPECT_EQ (id.numInputs, qvexpect::numInputs);
    EXPECT_EQ (id.numOutputs, qvexpect::numOutputs);
    EXPECT_EQ (id.numParams, qvexpect::numParams);
    EXPECT_EQ (id.numPrograms, qvexpect::numPrograms);
    EXPECT_EQ (id.vstVersion, 2400);
    // Both MIDI directions must be declared, each with canDo's answer 1.
    EXPECT_EQ (plugin.canDo ("receiveVstMidiEvent"), 1);
    EXPECT_EQ (plugin.canDo ("sendVstMidiEvent"), 1);
}

TEST_F (QvPlugin, ParameterNamesAndNoneIsAutomatable)
{
    VstHost host;
    auto& plugin = load (host);

    for (const auto& p : qvexpect::paramNames)
        EXPECT_EQ (plugin.parameterName (p.index), p.name) << "index " << p.index;

    std::vector<int> automatable;

    for (int i = 0; i < qvexpect::numParams; ++i)
        if (plugin.canBeAutomated (i))
            automatable.push_back (i);

    // The message is built only when the check fails, that is when automatable has entries, so
    // front() has an element to read.
    EXPECT_TRUE (automatable.empty()) << automatable.size() << " automatable, the first is " << automatable.front()
                                      << " (" << plugin.parameterName (automatable.front()) << ")";
}

TEST_F (QvPlugin, OutputIsSilentWhilePlayingStoppingAndLooping)
{
    VstHost host (44100.0, 512);
    auto& plugin = load (host);
    auto& transport = host.transport();

    // A full block alternates with 1, 127 and 333 frames. The run is three seconds playing, two
    // more seconds looping beats 1 to 3 at 173 bpm, and one second stopped; the output is checked
    // once at the end.
    host.setBlockPattern ({ 512, 1, 127, 333 });
    transport.play();
    host.run (3 * 44100);
    transport.setLoop (1.0, 3.0);
    transport.setTempo (173.0);
    host.run (2 * 44100);
    transport.stop();
    host.run (44100);

    EXPECT_EQ (plugin.maxAbsOutput(), 0.0f);
}

TEST_F (QvPlugin, IncomingNotesAreNotPassedThrough)
{
    VstHost host (48000.0, 256);
    auto& plugin = load (host);
    host.transport().play();

    const auto at = host.framesForBeats (qvexpect::probeNoteBeat);
    // The note-on goes in at the probe beat and its note-off 4000 frames later, both on channel 1.
    plugin.scheduleMidi (at, { 0x90, qvexpect::probeNote, qvexpect::probeVelocity });
    plugin.scheduleMidi (at + 4000, { 0x80, qvexpect::probeNote, 0 });

    // runBlocks returns the MIDI the plug-in sent, each event stamped with its sample.
    const auto events = hosttest::runBlocks (host, plugin, 400);

    for (const auto& e : events)
        EXPECT_FALSE (isEcho (e)) << "input note came back out at sample " << e.sample;
}

// Values away from the defaults, so that a load that did nothing shows: master chainer 4, note 60,
// chainer 1 back and forth, step 1 of track 1 on.
const std::pair<int, float> kChunkTestValues[] { { 0, 3.0f / 7.0f }, { 137, 60.0f / 127.0f }, { 1140, 0.5f }, { 3, 1.0f } };

TEST_F (QvPlugin, ChunkSurvivesSaveLoadSave)
{
    // The first instance lives in this inner scope, so it and its host are destroyed before the
    // fresh one loads.
    std::vector<std::uint8_t> first;
    {
        VstHost host;
        auto& plugin = load (host);
        const auto defaults = plugin.getChunk();
        for (const auto& [index, value] : kChunkTestValues)
            plugin.setParameter (index, value);

        first = plugin.getChunk();
        ASSERT_FALSE (first.empty());
        // Comparing with the default chunk shows that setParameter changed the saved state, so a
        // later equal chunk cannot come from the defaults alone.
        ASSERT_NE (first, defaults) << "the values did not reach the state";

        // Loading an instance's own chunk back must leave its state unchanged, byte for byte.
        plugin.setChunk (first);
        EXPECT_EQ (plugin.getChunk(), first);
    }

    // A fresh instance in a fresh host starts from the defaults; the chunk alone brings the values.
    VstHost host;
    auto& fresh = load (host);
    fresh.setChunk (first);
    EXPECT_EQ (fresh.getChunk(), first);
    for (const auto& [index, value] : kChunkTestValues)
        EXPECT_NEAR (fresh.getParameter (index), value, 1e-6f) << "parameter " << index;
}

// A state the host restores itself, as a project or as a program, tells the host nothing: neither
// while it loads nor through what the plug-in's timers apply after it. Otherwise every project
// reads as modified right after it is opened.
TEST_F (QvPlugin, RestoredChunkTellsTheHostNothing)
{
    // Built in its own scope, so each restore below happens in an instance that has never seen
    // these values.
    std::vector<std::uint8_t> saved;
    {
        VstHost host;
        auto& source = load (host);
        for (const auto& [index, value] : kChunkTestValues)
            source.setParameter (index, value);
        saved = source.getChunk();
    }

    // 0 restores a bank chunk and 1 a program chunk; the value goes in as the index argument of
    // effSetChunk.
    for (const int isProgram : { 0, 1 })
    {
        SCOPED_TRACE (isProgram != 0 ? "program chunk" : "bank chunk");
        VstHost host;
        auto& plugin = load (host);
        host.transport().play();
        // 4800 frames run before the count is taken, so whatever the plug-in reports at start-up
        // is already included in before.
        host.run (4800);
        const auto before = plugin.automationCount();

        // effSetChunk gets a pointer into a copy, so saved stays as the reference for the final
        // comparison.
        auto copy = saved;
        plugin.dispatch (vst::effSetChunk, isProgram, static_cast<vst::VstIntPtr> (copy.size()), copy.data());

        // The plug-in's own message thread runs its timers meanwhile.
        for (int i = 0; i < 40; ++i)
        {
            // Forty rounds of 480 frames plus a 10 ms sleep each give about 400 ms of wall time
            // and 19200 frames in which the timers can fire.
            host.run (480);
            std::this_thread::sleep_for (std::chrono::milliseconds (10));
        }

        // -1 in the message stands for an empty automation list.
        EXPECT_EQ (plugin.automationCount(), before) << "the first call is for parameter "
                                                      << (plugin.automation().empty() ? -1 : plugin.automation().front().index);
        for (const auto& [index, value] : kChunkTestValues)
            EXPECT_NEAR (plugin.getParameter (index), value, 1e-6f) << "parameter " << index;
        EXPECT_EQ (plugin.getChunk(), saved);
    }
}

TEST_F (QvPlugin, LoadsAndUnloadsTwiceInOneProcess)
{
    // Two full load, play and unload rounds. The inner scope destroys the host before the mapping
    // check runs.
    for (int round = 0; round < 2; ++round)
    {
        SCOPED_TRACE (round);
        {
            VstHost host;
            auto& plugin = load (host);
            EXPECT_EQ (plugin.identity().effectName, qvexpect::effectName);
            host.transport().play();
            host.run (48000);
            EXPECT_EQ (plugin.maxAbsOutput(), 0.0f);
        }
        EXPECT_FALSE (hosttest::isMapped (path)) << "dlclose left the plug-in mapped";
    }
}

TEST_F (QvPlugin, TwoInstancesRunSideBySide)
{
    VstHost host (48000.0, 480);
    auto& a = load (host);
    auto& b = load (host);

    // Two loads must give two separate AEffect instances.
    ASSERT_NE (a.aeffect(), b.aeffect());
    host.transport().play();
    // 96000 frames at 48 kHz are two seconds, in blocks of 480.
    host.run (96000);

    EXPECT_EQ (a.maxAbsOutput(), 0.0f);
    EXPECT_EQ (b.maxAbsOutput(), 0.0f);
    // Both instances were left at their defaults, so their chunks must match.
    EXPECT_EQ (a.getChunk(), b.getChunk());

    // Unloading one instance must leave the other running and answering.
    host.unload (&a);
    host.run (4800);
    EXPECT_EQ (b.identity().effectName, qvexpect::effectName);
}

// The command-line host must report what the library sees: the 32-bit tests
// rely on its output.
TEST_F (QvPlugin, CommandLineHostPrintsWhatTheLibraryReads)
{
    // Only the 64-bit host can be compared here with a plug-in loaded in this process. The 32-bit
    // suite relies on the same printed fields.
    const auto cli = hosttest::qvHostX64();

    if (! hosttest::fileExists (cli))
        GTEST_SKIP() << "qvhost not built";

    const auto run = hosttest::runCli (cli, { path, "--bars", "0", "--list-params" });
    ASSERT_EQ (run.exitCode, 0) << run.output;

    VstHost host;
    auto& plugin = load (host);
    const auto id = plugin.identity();

    EXPECT_EQ (run.field ("name"), id.effectName);
    EXPECT_EQ (run.field ("vendor"), id.vendor);
    EXPECT_EQ (run.field ("product"), id.product);
    EXPECT_EQ (run.number ("vendor-version"), id.vendorVersion);
    EXPECT_EQ (run.field ("unique-id"), fourCharCode (id.uniqueId));
    EXPECT_EQ (run.number ("version"), id.version);
    EXPECT_EQ (run.number ("flags"), id.flags);
    EXPECT_EQ (run.number ("params"), id.numParams);
    ASSERT_EQ (static_cast<int> (run.params.size()), id.numParams);

    // Each printed parameter must carry its own index, the library's name for it, and a value
    // within 1e-6 of getParameter.
    for (int i = 0; i < id.numParams; ++i)
    {
        EXPECT_EQ (run.params[static_cast<std::size_t> (i)].index, i);
        EXPECT_EQ (run.params[static_cast<std::size_t> (i)].name, plugin.parameterName (i));
        EXPECT_NEAR (run.params[static_cast<std::size_t> (i)].value, plugin.getParameter (i), 1.0e-6);
    }
}
