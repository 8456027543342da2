// Editors in a real X window. Run under xvfb-run; skipped without DISPLAY.

#include "EditorTestSupport.h"
#include "EditorWindow.h"
#include "HostTestSupport.h"
#include "QvExpectations.h"

#include <gtest/gtest.h>

using namespace qvhost;

namespace
{
    // Skips the calling test when no X display is reachable, then prepares the display, where a
    // failed preparation is a fatal failure.
    void requireDisplay()
    {
        if (! EditorWindow::displayAvailable())
            GTEST_SKIP() << "no DISPLAY";

        // Before any plug-in touches Xlib.
        ASSERT_TRUE (EditorWindow::prepareDisplay());
    }
}

TEST (EditorWindow, HandsTheWindowToThePluginPumpsIdleAndFollowsResizeRequests)
{
    requireDisplay();

    VstHost host;
    std::string error;
    auto* plugin = host.load (hosttest::probePlugin(), error);
    ASSERT_NE (plugin, nullptr) << error;
    // A reference, so later reads see the counts the probe keeps adding as the editor is opened,
    // idled and closed.
    const auto& log = hosttest::probeLog (*plugin);

    {
        // Scoped so that the editor's destructor runs before the close count is checked below.
        EditorWindow editor (*plugin);
        ASSERT_TRUE (editor.open (error)) << error;
        EXPECT_EQ (log.editorOpens, 1);
        EXPECT_NE (log.editorWindow, 0u);

        // The probe asks for a new size while opening.
        EXPECT_EQ (editor.width(), probe::editorResizeWidth);
        EXPECT_EQ (editor.height(), probe::editorResizeHeight);

        editor.pump (100);
        EXPECT_GT (log.editorIdles, 0);
        EXPECT_EQ (log.editorCloses, 0);
    }

    EXPECT_EQ (log.editorCloses, 1) << "closing the window must close the editor";
}

TEST (EditorWindow, RealPluginEditorOpensIdlesAndCloses)
{
    requireDisplay();

    const auto path = hosttest::qvPluginX64();

    if (! hosttest::fileExists (path))
        GTEST_SKIP() << "QV_PLUGIN_X64 is not set or missing";

    hosttest::StderrCapture capture;

    // Two rounds, each with a fresh host and editor, so the second opening follows a full unload
    // of the first.
    for (int round = 0; round < 2; ++round)
    {
        SCOPED_TRACE (round);
        hosttest::OpenEditor e;
        ASSERT_NO_FATAL_FAILURE (e.open (path));
        EXPECT_GT (e.editor->width(), 0);
        EXPECT_GT (e.editor->height(), 0);

        e.host.transport().play();

        for (int i = 0; i < 10; ++i)
        {
            e.editor->pump (30);
            // Each round alternates 30 ms of idle calls with 4800 processed frames while the
            // transport plays; the output peak must still be zero afterwards.
            e.host.run (4800);
        }

        e.editor->close();
        EXPECT_EQ (e.plugin->maxAbsOutput(), 0.0f);
    }

    // Once both hosts are gone, the plug-in's path must no longer be mapped.
    EXPECT_FALSE (hosttest::isMapped (path));
    EXPECT_FALSE (hosttest::mentionsJuceFault (capture.stop())) << "the plug-in reported a fault";
}
