// The plug-in's own editor in the project's host under a virtual X server: opening at the stored
// size, resizing from the corner, closing at awkward moments, two editors at once, and the 32-bit
// build. Skipped without DISPLAY.

#include "CliRun.h"
#include "EditorTestSupport.h"
#include "HostTestSupport.h"

#include <gtest/gtest.h>

#include "EditorDesktop.h"

using namespace qvhost;
using hosttest::Pointer;
using hosttest::SettingsHome;
using hosttest::requireDisplay;

namespace
{
    std::string pluginOrSkip()
    {
        const auto path = hosttest::qvPluginX64();
        return hosttest::fileExists (path) ? path : std::string();
    }
}

// Every test here needs an X server; most need the 64-bit plug-in too.
class EditorInHost : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (! requireDisplay())
            GTEST_SKIP() << "no DISPLAY";
    }

    // The 64-bit plug-in, empty when there is none.
    const std::string path = pluginOrSkip();
};

TEST_F (EditorInHost, OpensAtTheStoredSizeAndReportsIt)
{
    if (path.empty())
        GTEST_SKIP() << "no plug-in";

    struct Case { int storedW, storedH, openW, openH; };
    const Case cases[] = {
        { 0, 0, 882, 329 },            // no settings file
        { 1260, 470, 1260, 470 },
        { 100000, 100000, 882, 329 },  // a damaged file: the default, not a giant window
        { 1000, 100, 882, 329 },
    };

    hosttest::StderrCapture capture;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (std::to_string (c.storedW) + "x" + std::to_string (c.storedH));
        SettingsHome settings;
        if (c.storedW > 0)
            settings.writeWindowSize (c.storedW, c.storedH);

        hosttest::OpenEditor e;
        ASSERT_NO_FATAL_FAILURE (e.open (path));
        // open() sizes the window from effEditGetRect.
        EXPECT_EQ (e.editor->width(), c.openW);
        EXPECT_EQ (e.editor->height(), c.openH);
        e.editor->pump (100);
        e.editor->close();
    }
    EXPECT_FALSE (hosttest::mentionsJuceFault (capture.stop())) << "the plug-in reported a fault";
}

// Drag the corner: the host window follows with the aspect kept, and the next editor opens at the
// new size after the half second of rest.
TEST_F (EditorInHost, CornerResizeIsRememberedForTheNextOpening)
{
    if (path.empty())
        GTEST_SKIP() << "no plug-in";

    SettingsHome settings;
    hosttest::StderrCapture capture;
    Pointer pointer;
    ASSERT_TRUE (pointer.ok());
    int resizedW = 0, resizedH = 0;

    {
        hosttest::OpenEditor e;
        ASSERT_NO_FATAL_FAILURE (e.open (path));
        auto& editor = *e.editor;
        editor.pump (200);
        ASSERT_EQ (editor.width(), 882);

        const int x0 = editor.width() - 4, y0 = editor.height() - 4;
        pointer.moveTo (x0, y0);
        editor.pump (50);
        pointer.press();
        editor.pump (50);
        for (int i = 1; i <= 10; ++i)
        {
            pointer.moveTo (x0 + 20 * i, y0 + 8 * i);
            editor.pump (30);
        }
        pointer.release();
        editor.pump (800);  // beyond the half second after the last step

        resizedW = editor.width();
        resizedH = editor.height();
        EXPECT_GT (resizedW, 882);
        EXPECT_NEAR ((double) resizedW / resizedH, 1260.0 / 470.0, 0.01);
        editor.close();
    }

    {
        hosttest::OpenEditor e;
        ASSERT_NO_FATAL_FAILURE (e.open (path));
        EXPECT_EQ (e.editor->width(), resizedW);
        EXPECT_EQ (e.editor->height(), resizedH);
        e.editor->close();
    }
    EXPECT_NE (settings.contents().find ("window_width\" val=\"" + std::to_string (resizedW)), std::string::npos);
    EXPECT_FALSE (hosttest::mentionsJuceFault (capture.stop())) << "the plug-in reported a fault";
}

// Two instances' editors open at once with the transport running; closing them in either order,
// with the Menu and preset buttons just clicked (menus open), leaves no fault, no window and no
// mapping behind.
TEST_F (EditorInHost, TwoEditorsClosedWhileRunningAndWithMenusOpen)
{
    if (path.empty())
        GTEST_SKIP() << "no plug-in";

    SettingsHome settings;
    settings.writeWindowSize (1260, 470);
    hosttest::StderrCapture capture;
    Pointer pointer;
    ASSERT_TRUE (pointer.ok());

    for (int order = 0; order < 2; ++order)
    {
        SCOPED_TRACE (order);
        const int windowsBefore = pointer.mappedTopLevelWindows();
        {
            VstHost host;
            std::string error;
            auto* first = host.load (path, error);
            ASSERT_NE (first, nullptr) << error;
            auto* second = host.load (path, error);
            ASSERT_NE (second, nullptr) << error;

            auto a = std::make_unique<EditorWindow> (*first);
            auto b = std::make_unique<EditorWindow> (*second);
            ASSERT_TRUE (a->open (error)) << error;
            ASSERT_TRUE (b->open (error)) << error;

            host.transport().play();
            for (int i = 0; i < 5; ++i)
            {
                a->pump (20);
                b->pump (20);
                host.run (4800);
            }

            // Both windows sit at the screen's origin; the later one is on top. The Menu button
            // of the top bar at the base size lies near (480, 16).
            const int withEditors = pointer.mappedTopLevelWindows();
            pointer.moveTo (480, 16);
            b->pump (30);
            pointer.press();
            pointer.release();
            for (int i = 0; i < 100 && pointer.mappedTopLevelWindows() == withEditors; ++i)
                b->pump (30);
            host.run (4800);
            EXPECT_GT (pointer.mappedTopLevelWindows(), withEditors) << "the main menu did not open";

            if (order == 0)
            {
                b.reset();
                a->pump (50);
                a.reset();
            }
            else
            {
                a.reset();
                b->pump (50);
                b.reset();
            }
            host.run (4800);
        }
        EXPECT_EQ (pointer.mappedTopLevelWindows(), windowsBefore) << "a window of the plug-in stayed on screen";
    }

    EXPECT_FALSE (hosttest::isMapped (path));
    EXPECT_FALSE (hosttest::mentionsJuceFault (capture.stop())) << "the plug-in reported a fault";
}

// The About box is drawn inside the editor: when the host closes the window with the box open,
// no dialog stays behind on the screen.
TEST_F (EditorInHost, ClosingWithTheAboutBoxOpenLeavesNoDialog)
{
    if (path.empty())
        GTEST_SKIP() << "no plug-in";

    SettingsHome settings;
    settings.writeWindowSize (1260, 470);
    hosttest::StderrCapture capture;
    Pointer pointer;
    ASSERT_TRUE (pointer.ok());
    const auto before = pointer.mappedWindows();

    {
        hosttest::OpenEditor e;
        ASSERT_NO_FATAL_FAILURE (e.open (path));
        auto& editor = *e.editor;
        auto& host = e.host;
        editor.pump (100);
        const auto withEditor = pointer.mappedWindows();

        const auto drawnBefore = pointer.screenSum (0, 0, 1260, 470);

        // Pumps the editor until the condition holds or a few seconds have passed (a busy machine
        // draws late).
        auto pumpUntil = [&] (const std::function<bool()>& done)
        {
            for (int i = 0; i < 100 && ! done(); ++i)
                editor.pump (30);
            return done();
        };

        // Menu, then its last item (About).
        pointer.clickAt (480, 16, [&] { editor.pump (60); });
        ASSERT_TRUE (pumpUntil ([&] { return pointer.newWindow (withEditor).h > 0; })) << "the main menu did not open";
        // A menu window can be mapped before it takes its final place and size: wait until two
        // reads agree, so that the click lands on the last item.
        auto menu = pointer.newWindow (withEditor);
        editor.pump (60);
        ASSERT_TRUE (pumpUntil ([&]
        {
            const auto now = pointer.newWindow (withEditor);
            const bool settled = now.x == menu.x && now.y == menu.y && now.w == menu.w && now.h == menu.h;
            menu = now;
            return settled;
        })) << "the main menu did not settle";
        editor.pump (100);
        // The menu polls the button at 20 Hz; on a loaded machine a click can fall between two
        // polls, so a second click is allowed, as a hand would give one.
        bool menuGone = false;
        for (int attempt = 0; attempt < 3 && ! menuGone; ++attempt)
        {
            pointer.clickAt (menu.x + menu.w / 2, menu.y + menu.h - 8, [&] { editor.pump (150); });
            menuGone = pumpUntil ([&] { return pointer.mappedWindows().size() == withEditor.size(); });
        }
        EXPECT_TRUE (menuGone) << "the menu stayed, or the box is a window of its own";
        EXPECT_TRUE (pumpUntil ([&] { return pointer.screenSum (0, 0, 1260, 470) != drawnBefore; }))
            << "no box was drawn over the editor";

        host.transport().play();
        host.run (4800);
        editor.close();
    }
    EXPECT_EQ (pointer.mappedWindows().size(), before.size()) << "a dialog stayed on screen";
    EXPECT_FALSE (hosttest::mentionsJuceFault (capture.stop())) << "the plug-in reported a fault";
}

TEST_F (EditorInHost, ThirtyTwoBitEditorOpensAtTheStoredSize)
{
    const auto host = hosttest::qvHostX86();
    const auto plugin = hosttest::qvPluginX86();
    if (! hosttest::fileExists (host) || ! hosttest::fileExists (plugin))
        GTEST_SKIP() << "no 32-bit host or plug-in (QV_HOST_X86, QV_PLUGIN_X86)";

    SettingsHome settings;
    settings.writeWindowSize (1260, 470);
    const auto run = hosttest::runCli (host, { plugin, "--editor", "600", "--bars", "1" });
    EXPECT_EQ (run.exitCode, 0) << run.errors;
    EXPECT_EQ (run.field ("editor"), "1260x470") << run.output;
    EXPECT_FALSE (hosttest::mentionsJuceFault (run.errors + run.output)) << run.errors;
}
