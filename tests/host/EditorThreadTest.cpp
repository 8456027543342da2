// The plug-in's editor hosted as some Linux hosts do: a thread of its own with its own X connection
// opens it, idles it every 40 ms, and on a close calls effEditClose and destroys the holder window at
// once; the plug-in is unloaded from the main thread after that thread has stopped. Any X error of
// the process fails a test here (a GTK host ends on one). Skipped without DISPLAY.

#include "EditorTestSupport.h"
#include "EditorThread.h"
#include "HostTestSupport.h"

#include <gtest/gtest.h>

#include "EditorDesktop.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <csignal>
#include <dirent.h>
#include <poll.h>
#include <set>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

using hosttest::Pointer;
using hosttest::SettingsHome;

namespace
{
    namespace fs = std::filesystem;

    // Editor-relative points at the first-opening size (882 x 329).
    struct Point { int x, y; };
    constexpr Point kMenuButton { 338, 11 };
    constexpr Point kNameLabel { 777, 291 };

    std::set<long> threadIds()
    {
        std::set<long> ids;
        if (auto* dir = opendir ("/proc/self/task"))
        {
            while (auto* entry = readdir (dir))
                if (entry->d_name[0] != '.')
                    ids.insert (std::atol (entry->d_name));
            closedir (dir);
        }
        return ids;
    }

    // Runs f on a thread of its own and waits up to the time given. A call that never returns would
    // hang every test after it: the run ends here with a failure.
    bool returnsWithin (double seconds, const std::function<void()>& f, const std::string& what)
    {
        auto done = std::make_shared<std::atomic<bool>> (false);
        std::thread worker ([f, done] { f(); *done = true; });
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double> (seconds);
        while (! *done && std::chrono::steady_clock::now() < end)
            std::this_thread::sleep_for (std::chrono::milliseconds (5));
        if (*done)
        {
            worker.join();
            return true;
        }
        ADD_FAILURE() << what << " did not return within " << seconds << " s";
        std::fprintf (stderr, "%s hangs: the test run ends here\n", what.c_str());
        std::fflush (stderr);
        std::_Exit (1);
    }

    // Mapped windows inside a window (its children and theirs).
    int mappedChildren (Display* d, Window w)
    {
        Window root = 0, parent = 0, *children = nullptr;
        unsigned int count = 0;
        int mapped = 0;
        if (XQueryTree (d, w, &root, &parent, &children, &count) == 0)
            return 0;
        for (unsigned int i = 0; i < count; ++i)
        {
            XWindowAttributes a {};
            if (XGetWindowAttributes (d, children[i], &a) != 0 && a.map_state == IsViewable)
                mapped += 1 + mappedChildren (d, children[i]);
        }
        if (children != nullptr)
            XFree (children);
        return mapped;
    }
}

namespace
{
    // An X server of the test's own that no window manager, desktop or earlier client has used:
    // only the server's predefined atoms exist there.
    class BareServer
    {
    public:
        BareServer()
        {
            int fds[2];
            if (pipe (fds) != 0)
                return;
            const auto fd = std::to_string (fds[1]);
            std::vector<std::string> args { "Xvfb", "-displayfd", fd, "-nolisten", "tcp", "-screen", "0", "1280x1024x24" };
            std::vector<char*> argv;
            for (auto& a : args)
                argv.push_back (a.data());
            argv.push_back (nullptr);
            if (posix_spawnp (&pid, "Xvfb", nullptr, nullptr, argv.data(), environ) != 0)
                pid = 0;
            close (fds[1]);

            // The server writes its display number once it takes clients.
            std::string number;
            pollfd p { fds[0], POLLIN, 0 };
            char c = 0;
            while (pid > 0 && poll (&p, 1, 10000) > 0 && read (fds[0], &c, 1) == 1 && c != '\n')
                number += c;
            close (fds[0]);
            if (! number.empty())
                name = ":" + number;
        }

        ~BareServer()
        {
            if (pid > 0)
            {
                kill (pid, SIGTERM);
                waitpid (pid, nullptr, 0);
            }
        }

        std::string name;

    private:
        pid_t pid = 0;
    };

    // DISPLAY names another server for as long as the object lives.
    struct ScopedDisplay
    {
        explicit ScopedDisplay (const std::string& name) { setenv ("DISPLAY", name.c_str(), 1); }
        ~ScopedDisplay() { setenv ("DISPLAY", saved.c_str(), 1); }
        const std::string saved = std::getenv ("DISPLAY") != nullptr ? std::getenv ("DISPLAY") : "";
    };
}

// The count that the tests read for X errors of the plug-in leaves out the test's own requests: a
// look at a window that has just gone, on the test's own connection, is not counted; the same look
// on any other connection is.
TEST (XErrorCount, LeavesOutTheTestsOwnConnections)
{
    if (! hosttest::requireDisplay())
        GTEST_SKIP() << "no DISPLAY";
    auto* own = hosttest::OwnConnections::open();
    auto* other = XOpenDisplay (nullptr);
    ASSERT_NE (own, nullptr);
    ASSERT_NE (other, nullptr);

    const Window gone = XCreateSimpleWindow (other, DefaultRootWindow (other), 0, 0, 10, 10, 0, 0, 0);
    XDestroyWindow (other, gone);
    XSync (other, False);
    auto look = [gone] (Display* d)
    {
        XWindowAttributes a {};
        const Status status = XGetWindowAttributes (d, gone, &a);
        XSync (d, False);
        return status;
    };

    const int before = qvhost::EditorWindow::errorCount();
    const int ownBefore = hosttest::OwnConnections::errors();
    EXPECT_EQ (look (own), 0);
    EXPECT_EQ (qvhost::EditorWindow::errorCount(), before) << "an error on the test's own connection was counted";
    EXPECT_EQ (hosttest::OwnConnections::errors(), ownBefore + 1);
    EXPECT_EQ (look (other), 0);
    EXPECT_EQ (qvhost::EditorWindow::errorCount(), before + 1) << "an error on another connection was not counted";

    XCloseDisplay (other);
    hosttest::OwnConnections::close (own);
}

class EditorOnItsOwnThread : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (! hosttest::requireDisplay())
            GTEST_SKIP() << "no DISPLAY";
        if (! hosttest::fileExists (path))
            GTEST_SKIP() << "no plug-in";
        ASSERT_TRUE (pointer.ok());
        errorsBefore = qvhost::EditorWindow::errorCount();
    }

    void TearDown() override
    {
        // After a failure on the way: closed and unloaded as a host does, not left to the host's
        // destructor with the editor still open.
        if (editor != nullptr && editor->isRunning())
        {
            editor->close();
            editor->stop();
        }
        if (plugin != nullptr)
            unloadWithinASecond();
        editor.reset();
        EXPECT_EQ (qvhost::EditorWindow::errorCount(), errorsBefore)
            << "the process saw an X error (a GTK host ends on it): " << qvhost::EditorWindow::lastError();
    }

    // The plug-in loaded and its editor open on a thread of its own, drawn.
    void open()
    {
        plugin = host.load (path, error);
        ASSERT_NE (plugin, nullptr) << error;
        editor = std::make_unique<qvhost::EditorThread> (*plugin);
        ASSERT_TRUE (editor->start (error)) << error;
        ASSERT_NO_FATAL_FAILURE (reopen());
    }

    void reopen()
    {
        ASSERT_TRUE (editor->open (error)) << error;
        ASSERT_TRUE (hosttest::pumpUntil (*editor, [&] { return pointer.isDrawn (0, 0, editor->width(), editor->height()); }))
            << "the editor did not draw";
        editor->pump (200);
    }

    // Clicks a point of the editor (editor-relative).
    void click (Point p)
    {
        pointer.clickAt (p.x, p.y, [&] { editor->pump (60); });
        editor->pump (200);
    }

    // Main menu, then the item at the given place in it; the item's answer shows in the editor.
    void chooseFromMainMenu (const std::function<int (const Pointer::Area&)>& itemY)
    {
        const auto before = pointer.screenSum (0, 0, editor->width(), editor->height());
        const auto menu = hosttest::openMainMenu (*editor, pointer, pointer.mappedWindows(), kMenuButton.x, kMenuButton.y);
        ASSERT_GT (menu.h, 0);
        ASSERT_TRUE (hosttest::chooseMenuItemAt (*editor, pointer, menu, itemY (menu))) << "the menu stayed";
        ASSERT_TRUE (hosttest::pumpUntil (*editor, [&] { return pointer.screenSum (0, 0, editor->width(), editor->height()) != before; }))
            << "nothing opened in the editor";
        editor->pump (200);
    }

    void openChooser()
    {
        const int itemHeight = (int) (0.075f * (float) editor->height());
        chooseFromMainMenu ([itemHeight] (const Pointer::Area& m) { return m.y + itemHeight + itemHeight / 2; });
    }

    void openAboutBox()
    {
        chooseFromMainMenu ([] (const Pointer::Area& m) { return m.y + m.h - 8; });
    }

    // Unloads on the main thread as a host does at the end, within a second.
    void unloadWithinASecond()
    {
        auto* p = plugin;
        returnsWithin (1.0, [this, p] { host.unload (p); }, "unloading the plug-in (effClose)");
        plugin = nullptr;
    }

    const std::string path = hosttest::qvPluginX64();
    Pointer pointer;
    qvhost::VstHost host;
    qvhost::HostedPlugin* plugin = nullptr;
    std::unique_ptr<qvhost::EditorThread> editor;
    std::string error;
    int errorsBefore = 0;
};

// Closed (the holder destroyed at once) and opened again in a new holder with something open: no
// X error, then or while the new editor runs, and the plug-in unloads at once afterwards.
TEST_F (EditorOnItsOwnThread, ClosedAndOpenedAgainWithSomethingOpen)
{
    enum class What { nothing, chooser, aboutBox, nameEdit, menu };
    struct Case { What what; const char* name; };
    const Case cases[] = {
        { What::chooser, "the Save-as chooser" },
        { What::aboutBox, "a message box" },
        { What::nameEdit, "an instrument name being edited" },
        { What::menu, "the main menu" },
        { What::nothing, "nothing" },
    };

    hosttest::StderrCapture capture;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        SettingsHome settings;
        const auto threadsBefore = threadIds();
        ASSERT_NO_FATAL_FAILURE (open());
        const auto windowsBefore = pointer.mappedWindows();

        switch (c.what)
        {
            case What::chooser:  ASSERT_NO_FATAL_FAILURE (openChooser()); break;
            case What::aboutBox: ASSERT_NO_FATAL_FAILURE (openAboutBox()); break;
            case What::nameEdit: click (kNameLabel); break;
            case What::menu:
                ASSERT_GT (hosttest::openMainMenu (*editor, pointer, windowsBefore, kMenuButton.x, kMenuButton.y).h, 0);
                break;
            case What::nothing: break;
        }

        returnsWithin (1.0, [this] { editor->close(); }, "closing the editor (effEditClose)");
        EXPECT_EQ (pointer.mappedWindows().size(), windowsBefore.size() - 1) << "a window of the plug-in stayed on screen";
        ASSERT_NO_FATAL_FAILURE (reopen());
        // What was left of an editor kept to delete later met its destroyed holder about 2 s on.
        editor->pump (2500);
        EXPECT_EQ (pointer.mappedWindows().size(), windowsBefore.size()) << "a window of the first editor is still on screen";

        editor->close();
        editor->stop();
        unloadWithinASecond();
        EXPECT_FALSE (hosttest::isMapped (path));
        std::set<long> left;
        for (auto id : threadIds())
            if (threadsBefore.count (id) == 0)
                left.insert (id);
        EXPECT_TRUE (left.empty()) << left.size() << " thread(s) of the plug-in outlived it";
        editor.reset();
    }
    EXPECT_FALSE (hosttest::mentionsJuceFault (capture.stop())) << "the plug-in reported a fault";
}

// The host stops idling the editor (its editor thread ends) with the Save-as chooser open, and
// unloads the plug-in from its main thread, with or without closing the editor first.
TEST_F (EditorOnItsOwnThread, UnloadedWithTheChooserOpenAfterTheEditorThreadStopped)
{
    hosttest::StderrCapture capture;
    for (const bool closeFirst : { true, false })
    {
        SCOPED_TRACE (closeFirst ? "effEditClose first" : "no effEditClose");
        SettingsHome settings;
        const auto threadsBefore = threadIds();
        const auto windowsBefore = pointer.mappedWindows();
        ASSERT_NO_FATAL_FAILURE (open());
        ASSERT_NO_FATAL_FAILURE (openChooser());

        if (closeFirst)
            editor->close();
        editor->stop();
        unloadWithinASecond();

        EXPECT_FALSE (hosttest::isMapped (path));
        std::set<long> left;
        for (auto id : threadIds())
            if (threadsBefore.count (id) == 0)
                left.insert (id);
        EXPECT_TRUE (left.empty()) << left.size() << " thread(s) of the plug-in outlived it";

        // A holder the host never closed goes with the host.
        editor.reset();
        EXPECT_LE (pointer.mappedWindows().size(), windowsBefore.size() + (closeFirst ? 0 : 1));
    }
    EXPECT_FALSE (hosttest::mentionsJuceFault (capture.stop())) << "the plug-in reported a fault";
}

// A host that keeps its container window after effEditClose and calls nothing more: in the middle of
// a name edit or with the chooser open, nothing of the plug-in stays mapped in the container once
// the close has returned, and the keyboard is the host's again.
TEST_F (EditorOnItsOwnThread, ClosedMidEditLeavesNothingInTheHostsWindow)
{
    enum class What { nameEdit, chooser };
    struct Case { What what; const char* name; };
    const Case cases[] = { { What::nameEdit, "an instrument name being edited" }, { What::chooser, "the Save-as chooser" } };

    auto* d = hosttest::OwnConnections::open();
    ASSERT_NE (d, nullptr);
    hosttest::StderrCapture capture;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        SettingsHome settings;
        ASSERT_NO_FATAL_FAILURE (open());
        const auto holder = (Window) editor->nativeWindow();
        pointer.setFocus (holder);
        editor->pump (100);

        if (c.what == What::nameEdit)
        {
            click (kNameLabel);
            ASSERT_TRUE (hosttest::pumpUntil (*editor, [&] { return pointer.focusIsInside (holder); }))
                << "the name field did not take the keyboard";
            pointer.type ("half", [&] { editor->pump (40); });
        }
        else
        {
            ASSERT_NO_FATAL_FAILURE (openChooser());
        }
        editor->close (false);
        XSync (d, False);
        EXPECT_EQ (mappedChildren (d, holder), 0) << "a window of the plug-in is still mapped in the host's window";
        if (c.what == What::nameEdit)
        {
            EXPECT_EQ (pointer.focus(), holder) << "the keyboard did not come back to the host's window";
        }
        else
        {
            // Where the keyboard goes after a menu item is the keyboard keeper's; here only that
            // nothing gone keeps it.
            EXPECT_FALSE (pointer.focusIsInside (holder)) << "the keyboard stayed in a window of the plug-in";
        }

        editor->stop();
        const auto state = plugin->getChunk();
        EXPECT_EQ (std::string (state.begin(), state.end()).find ("instname_trk1=\"half"), std::string::npos)
            << "the half-typed name was taken";
        unloadWithinASecond();
        editor.reset();
    }
    hosttest::OwnConnections::close (d);
    EXPECT_FALSE (hosttest::mentionsJuceFault (capture.stop())) << "the plug-in reported a fault";
}

// An open menu of the editor closes, choosing nothing, on Escape, on a press in another window of
// the host, and when the host hides the editor's window; the editor's state stays as it was.
TEST_F (EditorOnItsOwnThread, MenusCloseOnEscapeAClickInTheHostAndHiding)
{
    enum class How { escape, hostWindowClick, hiding };
    struct Case { How how; const char* name; };
    const Case cases[] = {
        { How::escape, "Escape" },
        { How::hostWindowClick, "a click in a window of the host beside the editor" },
        { How::hiding, "the host hiding the editor's window" },
    };

    auto* d = hosttest::OwnConnections::open();
    ASSERT_NE (d, nullptr);
    // The host's main window, beside the editor.
    const Window hostWindow = XCreateSimpleWindow (d, DefaultRootWindow (d), 950, 0, 300, 300, 0, 0, 0);
    XSelectInput (d, hostWindow, ButtonPressMask);
    XMapWindow (d, hostWindow);
    XSync (d, False);

    hosttest::StderrCapture capture;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        SettingsHome settings;
        ASSERT_NO_FATAL_FAILURE (open());
        const auto holder = (Window) editor->nativeWindow();
        pointer.setFocus (holder);
        const auto state = plugin->getChunk();
        const auto withEditor = pointer.mappedWindows();
        const auto menu = hosttest::openMainMenu (*editor, pointer, withEditor, kMenuButton.x, kMenuButton.y);
        ASSERT_GT (menu.h, 0);
        auto menuIsGone = [&] { return pointer.newWindow (withEditor).h == 0; };

        switch (c.how)
        {
            case How::escape:
                // The pointer rests on the menu, away from the editor's window.
                pointer.moveTo (menu.x + menu.w / 2, menu.y + menu.h / 2);
                editor->pump (200);
                pointer.key (XK_Escape);
                break;
            case How::hostWindowClick:
                pointer.moveTo (1100, 150);
                editor->pump (100);
                pointer.press();
                editor->pump (150);
                pointer.release();
                break;
            case How::hiding:
                XUnmapWindow (d, holder);
                XSync (d, False);
                break;
        }
        EXPECT_TRUE (hosttest::pumpUntil (*editor, menuIsGone)) << "the menu stayed open";
        EXPECT_EQ (plugin->getChunk(), state) << "closing the menu chose an item";

        if (c.how == How::hiding)
        {
            XMapWindow (d, holder);
            XSync (d, False);
            editor->pump (200);
        }
        editor->close();
        editor->stop();
        unloadWithinASecond();
        editor.reset();
    }
    XDestroyWindow (d, hostWindow);
    hosttest::OwnConnections::close (d);
    EXPECT_FALSE (hosttest::mentionsJuceFault (capture.stop())) << "the plug-in reported a fault";
}

// On a server where nothing has interned the window manager's atoms (no window manager, no
// desktop), opening, idling and closing the editor and unloading the plug-in cause no X error.
TEST_F (EditorOnItsOwnThread, NoXErrorOnABareServer)
{
    BareServer server;
    ASSERT_FALSE (server.name.empty()) << "Xvfb did not start";
    hosttest::StderrCapture capture;
    {
        ScopedDisplay display (server.name);
        // The host's own connection stays open throughout, as a host's does (a server without
        // clients resets and forgets its atoms).
        auto* d = hosttest::OwnConnections::open();
        ASSERT_NE (d, nullptr);
        SettingsHome settings;
        for (int round = 0; round < 2; ++round)
        {
            plugin = host.load (path, error);
            ASSERT_NE (plugin, nullptr) << error;
            editor = std::make_unique<qvhost::EditorThread> (*plugin);
            ASSERT_TRUE (editor->start (error)) << error;
            ASSERT_TRUE (editor->open (error)) << error;
            editor->pump (1500);
            editor->close();
            ASSERT_TRUE (editor->open (error)) << error;
            editor->pump (500);
            editor->close();
            editor->stop();
            unloadWithinASecond();
            editor.reset();
        }
        hosttest::OwnConnections::close (d);
    }
    EXPECT_FALSE (hosttest::mentionsJuceFault (capture.stop())) << "the plug-in reported a fault";
}

// Save as, typed at once: the chooser's name box holds the keyboard as it opens, so a name typed
// and Return write the archive, and Escape closes it with nothing written; the keyboard is the
// host's again afterwards.
TEST_F (EditorOnItsOwnThread, TheChooserTakesWhatIsTypedAtOnce)
{
    SettingsHome settings;
    // The preset folder lies in the documents folder of this home.
    const auto home = settings.root() / "home";
    fs::create_directories (home);
    struct ScopedHome
    {
        explicit ScopedHome (const fs::path& p) { setenv ("HOME", p.c_str(), 1); }
        ~ScopedHome() { setenv ("HOME", saved.c_str(), 1); }
        const std::string saved = std::getenv ("HOME") != nullptr ? std::getenv ("HOME") : "";
    } scopedHome (home);
    auto written = [&] (const std::string& name)
    {
        for (const auto& f : fs::recursive_directory_iterator (home))
            if (f.path().filename() == name + ".zip")
                return true;
        return false;
    };

    hosttest::StderrCapture capture;
    ASSERT_NO_FATAL_FAILURE (open());
    const auto holder = (Window) editor->nativeWindow();
    for (const bool escape : { true, false })
    {
        SCOPED_TRACE (escape ? "Escape" : "Return");
        pointer.setFocus (holder);
        // A row across the middle, where the chooser draws and nothing else changes.
        const auto before = pointer.screenSum (341, 100, 200, 1);
        ASSERT_NO_FATAL_FAILURE (openChooser());
        EXPECT_TRUE (hosttest::pumpUntil (*editor, [&] { return pointer.focusIsInside (holder); }))
            << "the chooser did not take the keyboard";

        const std::string name = escape ? "dropped" : "typed";
        pointer.type (name, [&] { editor->pump (40); });
        pointer.key (escape ? XK_Escape : XK_Return);
        EXPECT_TRUE (hosttest::pumpUntil (*editor, [&] { return pointer.screenSum (341, 100, 200, 1) == before; }))
            << "the chooser stayed open";
        if (! escape)
        {
            EXPECT_TRUE (hosttest::pumpUntil (*editor, [&] { return written (name); })) << "no preset named " << name << " was written";
        }
        editor->pump (300);
        EXPECT_FALSE (written ("dropped")) << "Escape wrote the preset";
        EXPECT_TRUE (hosttest::pumpUntil (*editor, [&] { return ! pointer.focusIsInside (holder); }))
            << "the keyboard stayed with the plug-in";
    }
    editor->close();
    editor->stop();
    unloadWithinASecond();
    editor.reset();
    EXPECT_FALSE (hosttest::mentionsJuceFault (capture.stop())) << "the plug-in reported a fault";
}
