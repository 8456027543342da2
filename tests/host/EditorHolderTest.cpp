// The editor in a host that learns the plug-in's window from the ReparentNotify on its holder and
// keeps that id after the editor has gone, as Ardour does: as it opens the editor again it moves
// and maps the id it kept before it has read the new window's ReparentNotify. Skipped without
// DISPLAY.

#include "EditorThread.h"
#include "EditorWindow.h"
#include "HostTestSupport.h"

#include <gtest/gtest.h>

#include "EditorDesktop.h"

#include <memory>

// Closed (the holder destroyed at once) and opened again in a new holder, a few times: the window
// the host kept from the editor before exists when the host moves and maps it (no X error), shows
// nowhere, and the new editor draws.
TEST (EditorInAHolderThatFollowsItsChild, TheKeptWindowStaysValidAndHidden)
{
    if (! hosttest::requireDisplay())
        GTEST_SKIP() << "no DISPLAY";
    const auto path = hosttest::qvPluginX64();
    if (! hosttest::fileExists (path))
        GTEST_SKIP() << "no plug-in";

    hosttest::Pointer pointer;
    ASSERT_TRUE (pointer.ok());
    hosttest::SettingsHome settings;
    hosttest::StderrCapture capture;
    const auto errorsBefore = qvhost::EditorWindow::errorCount();
    const auto windowsBefore = pointer.mappedWindows();

    qvhost::VstHost host;
    std::string error;
    auto* plugin = host.load (path, error);
    ASSERT_NE (plugin, nullptr) << error;
    {
        qvhost::EditorThread editor (*plugin);
        editor.followReparentedChild();
        ASSERT_TRUE (editor.start (error)) << error;

        for (int round = 0; round < 3; ++round)
        {
            SCOPED_TRACE ("opening " + std::to_string (round + 1));
            ASSERT_TRUE (editor.open (error)) << error;
            EXPECT_TRUE (hosttest::pumpUntil (editor, [&] { return pointer.isDrawn (0, 0, editor.width(), editor.height()); }))
                << "the editor did not draw";
            editor.pump (300);
            unsigned long followed = 0;
            editor.call ([&] { followed = editor.followedChild(); });
            EXPECT_NE (followed, 0u) << "nothing was reparented into the holder";
            EXPECT_EQ (pointer.mappedWindows().size(), windowsBefore.size() + 1)
                << "something besides the host's holder shows";
            EXPECT_EQ (qvhost::EditorWindow::errorCount(), errorsBefore)
                << "the process saw an X error (a GTK host ends on it): " << qvhost::EditorWindow::lastError();
            editor.close();
            editor.pump (200);
        }
        editor.stop();
    }
    host.unload (plugin);
    EXPECT_FALSE (hosttest::mentionsJuceFault (capture.stop())) << "the plug-in reported a fault";
}
