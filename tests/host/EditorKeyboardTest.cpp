// Where the keyboard goes while the editor sits in the host's window, with and without a window
// manager: clicks on controls leave it with the host, a text field being edited takes it and gives
// it back, and what the user types arrives. Skipped without DISPLAY.

#include "EditorTestSupport.h"
#include "HostTestSupport.h"

#include <gtest/gtest.h>

#include "EditorDesktop.h"

#include <X11/Xatom.h>

#include <chrono>
#include <csignal>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>

extern char** environ;

using hosttest::Pointer;
using hosttest::SettingsHome;

namespace
{
    namespace fs = std::filesystem;

    // Editor-relative points at the first-opening size (882 x 329).
    struct Point { int x, y; };
    constexpr Point kStepCell { 47, 281 };     // track 1, block 1, step 1
    constexpr Point kTrack2Tab { 93, 40 };     // the multi-slider window's "Trk2" button
    constexpr Point kNameLabel { 777, 291 };   // track 1's instrument name
    constexpr Point kMenuButton { 338, 11 };
    constexpr Point kFileField { 450, 258 };   // the Save-as chooser's file name
    constexpr Point kSaveButton { 688, 297 };

    // openbox on the test's display, for as long as the object lives.
    class WindowManager
    {
    public:
        WindowManager()
        {
            char name[] = "openbox";
            char* argv[] = { name, nullptr };
            if (posix_spawnp (&pid, name, nullptr, nullptr, argv, environ) != 0)
                pid = 0;
        }

        ~WindowManager()
        {
            if (pid > 0)
            {
                kill (pid, SIGTERM);
                waitpid (pid, nullptr, 0);
            }
        }

        // True once the manager announces itself on the root window.
        bool waitUntilRunning()
        {
            return pid > 0 && waitForRootWindowProperty ("_NET_SUPPORTING_WM_CHECK", [] (Window) { return true; });
        }

        // True once the manager has made the window active: it focuses a new window on its own,
        // and a click made before that can lose the keyboard to it.
        static bool waitUntilActive (Window w)
        {
            return waitForRootWindowProperty ("_NET_ACTIVE_WINDOW", [w] (Window active) { return active == w; });
        }

    private:
        static bool waitForRootWindowProperty (const char* name, const std::function<bool (Window)>& accept)
        {
            auto* d = XOpenDisplay (nullptr);
            if (d == nullptr)
                return false;

            const Atom atom = XInternAtom (d, name, False);
            bool found = false;
            for (int i = 0; i < 100 && ! found; ++i)
            {
                Atom type = None;
                int format = 0;
                unsigned long items = 0, after = 0;
                unsigned char* data = nullptr;
                if (XGetWindowProperty (d, DefaultRootWindow (d), atom, 0, 1, False, XA_WINDOW, &type, &format,
                                        &items, &after, &data) == Success && items == 1 && data != nullptr)
                    found = accept ((Window) *reinterpret_cast<unsigned long*> (data));
                if (data != nullptr)
                    XFree (data);
                if (! found)
                    std::this_thread::sleep_for (std::chrono::milliseconds (50));
            }
            XCloseDisplay (d);
            return found;
        }

        pid_t pid = 0;
    };

    std::string stateText (qvhost::HostedPlugin& plugin)
    {
        const auto chunk = plugin.getChunk();
        return std::string (chunk.begin(), chunk.end());
    }
}

// The parameter: whether a window manager runs.
class KeyboardInHost : public ::testing::TestWithParam<bool>
{
protected:
    void SetUp() override
    {
        if (! hosttest::requireDisplay())
            GTEST_SKIP() << "no DISPLAY";
        if (! hosttest::fileExists (path))
            GTEST_SKIP() << "no plug-in";
        ASSERT_TRUE (pointer.ok());

        if (GetParam())
        {
            manager = std::make_unique<WindowManager>();
            ASSERT_TRUE (manager->waitUntilRunning()) << "openbox did not start (the set-up installs it)";
        }
    }

    void TearDown() override
    {
        manager.reset();
    }

    // Opens the editor and gives the host's window the keyboard, as a host does that was clicked.
    void openEditor (hosttest::OpenEditor& e)
    {
        ASSERT_NO_FATAL_FAILURE (e.open (path));
        e.editor->pump (300);
        host = e.editor->nativeWindow();
        if (manager != nullptr)
        {
            ASSERT_TRUE (WindowManager::waitUntilActive (host)) << "openbox did not make the host's window active";
        }
        pointer.setFocus (host);
        e.editor->pump (100);
        origin = pointer.screenOrigin (host);
        // A slow build (sanitizers) can take a while after opening before its window takes clicks.
        ASSERT_TRUE (hosttest::pumpUntil (*e.editor, [&]
        {
            return pointer.isDrawn (origin.first, origin.second, e.editor->width(), e.editor->height());
        })) << "the editor did not draw";
    }

    void click (hosttest::OpenEditor& e, Point p, int settleMs = 300)
    {
        pointer.clickAt (origin.first + p.x, origin.second + p.y, [&] { e.editor->pump (60); });
        e.editor->pump (settleMs);
    }

    void type (hosttest::OpenEditor& e, const std::string& text)
    {
        pointer.type (text, [&] { e.editor->pump (40); });
    }

    const std::string path = hosttest::qvPluginX64();
    Pointer pointer;
    std::unique_ptr<WindowManager> manager;
    Window host = 0;
    std::pair<int, int> origin;
};

TEST_P (KeyboardInHost, ControlsLeaveTheKeyboardAndTheNameFieldHoldsItUntilTheEditEnds)
{
    hosttest::StderrCapture capture;

    // Each in a fresh opening: the keyboard must not stick to a state an earlier one left.
    enum class Ending { returnKey, escapeKey, clickElsewhere };
    struct Case { Ending ending; const char* why; bool keepsName; };
    const Case cases[] = {
        { Ending::returnKey, "Return", true },
        { Ending::escapeKey, "Escape", false },
        { Ending::clickElsewhere, "a click on a step cell", true },
    };

    int attempt = 0;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.why);
        SettingsHome settings;
        hosttest::OpenEditor e;
        ASSERT_NO_FATAL_FAILURE (openEditor (e));

        click (e, kStepCell);
        EXPECT_FALSE (pointer.focusIsInside (host)) << "a click on a step cell took the keyboard";
        click (e, kTrack2Tab);
        EXPECT_FALSE (pointer.focusIsInside (host)) << "a click on a button took the keyboard";

        click (e, kNameLabel);
        EXPECT_TRUE (hosttest::pumpUntil (*e.editor, [&] { return pointer.focusIsInside (host); })) << "the name field did not take the keyboard";
        const auto name = "name" + std::to_string (++attempt);
        type (e, name);
        switch (c.ending)
        {
            case Ending::returnKey:      pointer.key (XK_Return); break;
            case Ending::escapeKey:      pointer.key (XK_Escape); break;
            case Ending::clickElsewhere: click (e, kStepCell); break;
        }
        // A window manager takes the keyboard to the host's window on the click before the editor
        // has seen it: the edit ends when the name arrives.
        auto nameArrived = [&] { return stateText (*e.plugin).find ("instname_trk1=\"" + name + "\"") != std::string::npos; };
        if (c.keepsName)
        {
            EXPECT_TRUE (hosttest::pumpUntil (*e.editor, nameArrived)) << "the typed name did not arrive";
        }
        EXPECT_TRUE (hosttest::pumpUntil (*e.editor, [&] { return ! pointer.focusIsInside (host); })) << c.why << " did not give the keyboard back";
        e.editor->pump (100);
        EXPECT_EQ (nameArrived(), c.keepsName) << "the name changed though the edit was cancelled";
        e.editor->close();
    }
    EXPECT_FALSE (hosttest::mentionsJuceFault (capture.stop())) << "the plug-in reported a fault";
}

TEST_P (KeyboardInHost, TheSaveAsFileNameTakesWhatIsTyped)
{
    hosttest::StderrCapture capture;

    for (int attempt = 1; attempt <= 2; ++attempt)
    {
        SCOPED_TRACE (attempt);
        SettingsHome settings;
        // The preset folder lies in the documents folder of this home.
        const auto home = settings.root() / "home";
        fs::create_directories (home);
        const std::string savedHome = std::getenv ("HOME") != nullptr ? std::getenv ("HOME") : "";
        setenv ("HOME", home.c_str(), 1);

        {
            hosttest::OpenEditor e;
            ASSERT_NO_FATAL_FAILURE (openEditor (e));
            auto& editor = *e.editor;

            // Menu, then its second item, "Save as...".
            const auto withEditor = pointer.mappedWindows();
            const auto drawn = pointer.screenSum (origin.first, origin.second, editor.width(), editor.height());
            const auto menu = hosttest::openMainMenu (editor, pointer, withEditor, origin.first + kMenuButton.x,
                                                      origin.second + kMenuButton.y);
            ASSERT_GT (menu.h, 0);
            ASSERT_TRUE (hosttest::chooseMenuItemAt (editor, pointer, menu, menu.y + 35)) << "the menu stayed open";
            ASSERT_TRUE (hosttest::pumpUntil (*e.editor, [&] { return pointer.screenSum (origin.first, origin.second, editor.width(), editor.height()) != drawn; }))
                << "no chooser was drawn";
            editor.pump (300);

            click (e, kFileField);
            EXPECT_TRUE (hosttest::pumpUntil (*e.editor, [&] { return pointer.focusIsInside (host); })) << "the file name field did not take the keyboard";
            pointer.key (XK_a, true);
            const auto name = "typed" + std::to_string (attempt);
            type (e, name);
            click (e, kSaveButton);

            auto saved = [&]
            {
                for (const auto& f : fs::recursive_directory_iterator (home))
                    if (f.path().filename() == name + ".zip")
                        return true;
                return false;
            };
            EXPECT_TRUE (hosttest::pumpUntil (*e.editor, saved)) << "no preset named " << name << " was written";
            EXPECT_TRUE (hosttest::pumpUntil (*e.editor, [&] { return ! pointer.focusIsInside (host); })) << "closing the chooser did not give the keyboard back";
            editor.close();
        }
        setenv ("HOME", savedHome.c_str(), 1);
    }
    EXPECT_FALSE (hosttest::mentionsJuceFault (capture.stop())) << "the plug-in reported a fault";
}

INSTANTIATE_TEST_SUITE_P (WindowManager, KeyboardInHost, ::testing::Values (false, true),
                          [] (const ::testing::TestParamInfo<bool>& p) { return p.param ? "Openbox" : "NoManager"; });
