// A host that saves and restores the plug-in's state on a worker thread while its GUI thread, the
// one that opened the editor and calls effEditIdle, waits for that worker and calls nothing (a
// project save, an autosave, an undo point). The real plug-in, its editor open under a virtual X
// server.

#include "EditorDesktop.h"
#include "EditorTestSupport.h"
#include "HostTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

using namespace qvhost;

TEST (EditorStateThread, ChunkCallsFromAWorkerReturnWhileTheGuiThreadMakesNoIdleCall)
{
    if (! hosttest::requireDisplay())
        GTEST_SKIP() << "no DISPLAY";
    const auto path = hosttest::qvPluginX64();
    if (! hosttest::fileExists (path))
        GTEST_SKIP() << "no plug-in";

    hosttest::SettingsHome settings;
    settings.writeWindowSize (1260, 470);
    hosttest::StderrCapture capture;
    hosttest::Pointer pointer;
    ASSERT_TRUE (pointer.ok());

    // Master chainer 4, note 60, step 1 of track 1 on: all away from the defaults.
    const std::pair<int, float> values[] { { 0, 3.0f / 7.0f }, { 137, 60.0f / 127.0f }, { 3, 1.0f } };
    std::vector<std::uint8_t> saved;
    {
        VstHost host;
        std::string error;
        auto* source = host.load (path, error);
        ASSERT_NE (source, nullptr) << error;
        for (const auto& [index, value] : values)
            source->setParameter (index, value);
        saved = source->getChunk();
    }

    {
        hosttest::OpenEditor e;
        ASSERT_NO_FATAL_FAILURE (e.open (path));
        auto& editor = *e.editor;
        auto& plugin = *e.plugin;
        editor.pump (300);
        const auto drawn = pointer.screenSum (0, 0, 1260, 470);
        const auto before = plugin.automationCount();
        const auto initial = plugin.getChunk();

        std::vector<std::uint8_t> first, back;
        std::atomic<bool> done { false };
        std::thread worker ([&]
        {
            first = plugin.getChunk();
            plugin.setChunk (saved);
            back = plugin.getChunk();
            done = true;
        });

        // The GUI thread waits for the worker and calls nothing meanwhile.
        const auto start = std::chrono::steady_clock::now();
        while (! done && std::chrono::steady_clock::now() - start < std::chrono::seconds (3))
            std::this_thread::sleep_for (std::chrono::milliseconds (1));
        const bool inTime = done;
        // A plug-in that waits for the next idle call gets it now, so that the test ends.
        for (int i = 0; i < 3000 && ! done; ++i)
            editor.pump (10);
        worker.join();

        EXPECT_TRUE (inTime) << "the chunk calls waited for the GUI thread's idle calls";
        EXPECT_EQ (first, initial);
        EXPECT_EQ (back, saved) << "the state read back is not the one loaded";
        for (const auto& [index, value] : values)
            EXPECT_NEAR (plugin.getParameter (index), value, 1e-6f) << "parameter " << index;

        // With idle calls again, the editor shows the load, and the host heard of no edit.
        editor.pump (800);
        EXPECT_NE (pointer.screenSum (0, 0, 1260, 470), drawn) << "the editor does not show the loaded state";
        EXPECT_EQ (plugin.automationCount(), before) << "the host was told of a state it restored itself";
        editor.close();
    }
    EXPECT_FALSE (hosttest::mentionsJuceFault (capture.stop())) << "the plug-in reported a fault";
}
