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
#include <fstream>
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
    constexpr Point kFirstListedFile { 300, 101 };  // the first file in its list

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

    // A window of another application (its own connection), placed away from the host's window.
    // A process id given is set as the window's _NET_WM_PID, as toolkits do.
    class OtherApplication
    {
    public:
        explicit OtherApplication (long processId = 0) : display (XOpenDisplay (nullptr))
        {
            if (display == nullptr)
                return;
            const int screen = DefaultScreen (display);
            window = XCreateSimpleWindow (display, RootWindow (display, screen), 1000, 800, 200, 100, 0,
                                          WhitePixel (display, screen), WhitePixel (display, screen));
            XStoreName (display, window, "another application");
            if (processId != 0)
                XChangeProperty (display, window, XInternAtom (display, "_NET_WM_PID", False), XA_CARDINAL, 32,
                                 PropModeReplace, reinterpret_cast<const unsigned char*> (&processId), 1);
            XMapWindow (display, window);
            XSync (display, False);
        }

        ~OtherApplication()
        {
            if (display != nullptr)
                XCloseDisplay (display);
        }

        Window id() const { return window; }

        // Makes it the window with the keyboard, as a user's click on it would (asking the
        // window manager when one runs); true once it is.
        bool activate (Pointer& pointer, bool withManager)
        {
            if (display == nullptr)
                return false;
            if (withManager)
            {
                XEvent e {};
                e.xclient.type = ClientMessage;
                e.xclient.window = window;
                e.xclient.message_type = XInternAtom (display, "_NET_ACTIVE_WINDOW", False);
                e.xclient.format = 32;
                e.xclient.data.l[0] = 2;  // from a pager: always granted
                XSendEvent (display, DefaultRootWindow (display), False,
                            SubstructureRedirectMask | SubstructureNotifyMask, &e);
                XSync (display, False);
                if (! WindowManager::waitUntilActive (window))
                    return false;
            }
            else
            {
                XSetInputFocus (display, window, RevertToParent, CurrentTime);
                XSync (display, False);
            }
            for (int i = 0; i < 100 && pointer.focus() != window; ++i)
                std::this_thread::sleep_for (std::chrono::milliseconds (30));
            return pointer.focus() == window;
        }

    private:
        Display* display = nullptr;
        Window window = 0;
    };

    std::string stateText (qvhost::HostedPlugin& plugin)
    {
        const auto chunk = plugin.getChunk();
        return std::string (chunk.begin(), chunk.end());
    }
}

// The host's window and the window manager the keyboard tests run with.
struct KeyboardSetting
{
    bool manager;
    qvhost::EditorWindow::FocusModel model = qvhost::EditorWindow::FocusModel::plain;
};

static std::string settingName (const ::testing::TestParamInfo<KeyboardSetting>& p)
{
    return std::string (p.param.manager ? "Openbox" : "NoManager")
           + (p.param.model == qvhost::EditorWindow::FocusModel::toolkit ? "Toolkit" : "Plain");
}

class KeyboardTest : public ::testing::Test
{
protected:
    void start (KeyboardSetting s)
    {
        setting = s;
        if (! hosttest::requireDisplay())
            GTEST_SKIP() << "no DISPLAY";
        if (! hosttest::fileExists (path))
            GTEST_SKIP() << "no plug-in";
        ASSERT_TRUE (pointer.ok());

        if (setting.manager)
        {
            manager = std::make_unique<WindowManager>();
            ASSERT_TRUE (manager->waitUntilRunning()) << "openbox did not start (the set-up installs it)";
        }
    }

    void TearDown() override
    {
        manager.reset();
    }

    // Opens the editor and gives the host's window the keyboard (its key child when it has one),
    // as a host does that was clicked.
    void openEditor (hosttest::OpenEditor& e, bool keyChild = false)
    {
        ASSERT_NO_FATAL_FAILURE (e.load (path));
        e.editor->setFocusModel (setting.model);
        e.editor->setKeyChild (keyChild);
        ASSERT_NO_FATAL_FAILURE (e.openLoaded());
        e.editor->pump (300);
        host = e.editor->nativeWindow();
        top = e.editor->topLevelWindow();
        if (manager != nullptr)
        {
            ASSERT_TRUE (WindowManager::waitUntilActive (top)) << "openbox did not make the host's window active";
        }
        hostFocus = keyChild ? e.editor->keyChildWindow() : top;
        pointer.setFocus (hostFocus);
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
    KeyboardSetting setting { false };
    // The window holding the plug-in's, the host's top-level window, and the one given the
    // keyboard at the opening.
    Window host = 0, top = 0, hostFocus = 0;
    std::pair<int, int> origin;
};

// The parameter: whether a window manager runs.
class KeyboardInHost : public KeyboardTest, public ::testing::WithParamInterface<bool>
{
protected:
    void SetUp() override { start ({ GetParam() }); }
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

// The Save-as chooser holds the keyboard; a click on a control of it (a preset in its list) leaves
// the keyboard with it, so that Return then answers it (the list's file is chosen), and Return
// answers the question it asks next: the preset is saved over. No key reaches the host meanwhile.
TEST_P (KeyboardInHost, AClickOnAControlOfTheChooserLeavesItTheKeyboard)
{
    hosttest::StderrCapture capture;
    SettingsHome settings;
    const auto home = settings.root() / "home";
    const auto folder = home / "Documents" / "QV-Plugins" / "QV-WOB_free";
    fs::create_directories (folder);
    const auto taken = folder / "Taken.zip";
    std::ofstream (taken) << "not yet a preset";
    const auto oldSize = fs::file_size (taken);
    struct ScopedHome
    {
        explicit ScopedHome (const fs::path& p) { setenv ("HOME", p.c_str(), 1); }
        ~ScopedHome() { setenv ("HOME", saved.c_str(), 1); }
        const std::string saved = std::getenv ("HOME") != nullptr ? std::getenv ("HOME") : "";
    } scopedHome (home);

    hosttest::OpenEditor e;
    ASSERT_NO_FATAL_FAILURE (openEditor (e));
    auto& editor = *e.editor;

    const auto withEditor = pointer.mappedWindows();
    const auto drawn = pointer.screenSum (origin.first, origin.second, editor.width(), editor.height());
    const auto menu = hosttest::openMainMenu (editor, pointer, withEditor, origin.first + kMenuButton.x,
                                              origin.second + kMenuButton.y);
    ASSERT_GT (menu.h, 0);
    ASSERT_TRUE (hosttest::chooseMenuItemAt (editor, pointer, menu, menu.y + 35)) << "the menu stayed open";
    ASSERT_TRUE (hosttest::pumpUntil (editor, [&] { return pointer.screenSum (origin.first, origin.second, editor.width(), editor.height()) != drawn; }))
        << "no chooser was drawn";
    editor.pump (300);
    ASSERT_TRUE (hosttest::pumpUntil (editor, [&] { return pointer.focusIsInside (host); })) << "the chooser did not take the keyboard";

    const int keysBefore = editor.hostKeyPresses();
    click (e, kFirstListedFile);
    const auto withChooser = pointer.screenSum (origin.first, origin.second, editor.width(), editor.height());
    pointer.key (XK_Return);

    // The question takes the chooser's place and the keyboard; Return answers it. On a loaded
    // machine a Return can come before the question is there: it is given again, as a hand would,
    // while the keyboard is the plug-in's.
    auto savedOver = [&] { return fs::file_size (taken) != oldSize; };
    bool saved = false;
    for (int attempt = 0; attempt < 3 && ! saved; ++attempt)
    {
        hosttest::pumpUntil (editor, [&]
        {
            return pointer.focusIsInside (host)
                   && pointer.screenSum (origin.first, origin.second, editor.width(), editor.height()) != withChooser;
        });
        editor.pump (200);
        if (pointer.focusIsInside (host))
            pointer.key (XK_Return);
        saved = hosttest::pumpUntil (editor, savedOver);
    }
    EXPECT_TRUE (saved) << "the preset was not saved over";
    EXPECT_EQ (editor.hostKeyPresses(), keysBefore) << "a key meant for the chooser reached the host";
    EXPECT_TRUE (hosttest::pumpUntil (editor, [&] { return ! pointer.focusIsInside (host); })) << "the keyboard stayed with the plug-in";
    editor.close();
    EXPECT_FALSE (hosttest::mentionsJuceFault (capture.stop())) << "the plug-in reported a fault";
}

INSTANTIATE_TEST_SUITE_P (WindowManager, KeyboardInHost, ::testing::Values (false, true),
                          [] (const ::testing::TestParamInfo<bool>& p) { return p.param ? "Openbox" : "NoManager"; });

// The parameters: whether a window manager runs, and how the host's window takes the keyboard.
class KeyboardBackToTheHost : public KeyboardTest, public ::testing::WithParamInterface<KeyboardSetting>
{
protected:
    void SetUp() override { start (GetParam()); }

    std::string describe (hosttest::OpenEditor& e, Window w, Window other = 0)
    {
        if (w == None) return "no window";
        if (w == PointerRoot) return "PointerRoot";
        if (w == pointer.rootWindow()) return "the root window";
        if (other != 0 && w == other) return "another application's window";
        if (w == top) return "the host's top-level window";
        if (w == e.editor->keyChildWindow()) return "the host's key child";
        if (w == host) return "the window holding the plug-in";
        if (pointer.focusIsInside (host)) return "a window of the plug-in";
        return "window " + std::to_string (w);
    }

    // Waits until the keyboard is on `expected`; a failure says where it is instead.
    void expectKeyboardOn (hosttest::OpenEditor& e, Window expected, const std::string& what, Window other = 0)
    {
        const bool there = hosttest::pumpUntil (*e.editor, [&] { return pointer.focus() == expected; });
        EXPECT_TRUE (there) << what << ": the keyboard is on " << describe (e, pointer.focus(), other)
                            << ", not on " << describe (e, expected);
    }

    bool nameArrived (hosttest::OpenEditor& e, const std::string& name)
    {
        return stateText (*e.plugin).find ("instname_trk1=\"" + name + "\"") != std::string::npos;
    }
};

// The user comes from another application's window and clicks straight on an instrument name. A
// host window that takes the focus through the window manager has it only after the press has
// reached the plug-in: the keyboard still goes back to the host, not to where it was at the press.
TEST_P (KeyboardBackToTheHost, AnEditStartedFromAnotherApplicationEndsWithTheKeyboardOnTheHost)
{
    hosttest::StderrCapture capture;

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
        OtherApplication other;
        ASSERT_TRUE (other.activate (pointer, setting.manager)) << "the other application's window did not get the keyboard";
        e.editor->pump (100);

        click (e, kNameLabel);
        ASSERT_TRUE (hosttest::pumpUntil (*e.editor, [&] { return pointer.focusIsInside (host); })) << "the name field did not take the keyboard";
        const auto name = "other" + std::to_string (++attempt);
        type (e, name);
        switch (c.ending)
        {
            case Ending::returnKey:      pointer.key (XK_Return); break;
            case Ending::escapeKey:      pointer.key (XK_Escape); break;
            case Ending::clickElsewhere: click (e, kStepCell); break;
        }
        if (c.keepsName)
        {
            EXPECT_TRUE (hosttest::pumpUntil (*e.editor, [&] { return nameArrived (e, name); })) << "the typed name did not arrive";
        }
        expectKeyboardOn (e, top, c.why, other.id());
        if (manager != nullptr)
        {
            EXPECT_TRUE (WindowManager::waitUntilActive (top)) << "the host's window is not the active one";
        }
        e.editor->close();
    }
    EXPECT_FALSE (hosttest::mentionsJuceFault (capture.stop())) << "the plug-in reported a fault";
}

// A press held on the editor (dragging its corner) leaves the keyboard where it was: a key pressed
// meanwhile is the host's.
TEST_P (KeyboardBackToTheHost, APressHeldOnTheEditorLeavesTheKeyboard)
{
    hosttest::StderrCapture capture;
    SettingsHome settings;
    hosttest::OpenEditor e;
    ASSERT_NO_FATAL_FAILURE (openEditor (e));
    auto& editor = *e.editor;

    const int width = editor.width();
    const int x0 = origin.first + width - 4, y0 = origin.second + editor.height() - 4;
    pointer.moveTo (x0, y0);
    editor.pump (60);
    pointer.press();
    editor.pump (60);
    for (int i = 1; i <= 10; ++i)
    {
        pointer.moveTo (x0 + 10 * i, y0 + 4 * i);
        editor.pump (30);
    }
    // The editor follows the drag: the press has reached it and is still held.
    const bool dragged = hosttest::pumpUntil (editor, [&] { return editor.width() != width; });
    EXPECT_TRUE (dragged) << "the corner did not follow the drag";
    EXPECT_EQ (pointer.focus(), hostFocus) << "while the press is held the keyboard is on " << describe (e, pointer.focus());
    pointer.release();
    editor.pump (100);
    expectKeyboardOn (e, hostFocus, "after the release");
    editor.close();
    EXPECT_FALSE (hosttest::mentionsJuceFault (capture.stop())) << "the plug-in reported a fault";
}

// The host's keyboard sits in another child of its window than the one holding the plug-in (a
// text field of the host, say): an edit ending, and the editor going after the host closed it in
// the middle of an edit, give it back to that child, not to the window that happens to hold the
// plug-in's.
TEST_P (KeyboardBackToTheHost, TheKeyboardReturnsToTheHostsChildThatHadIt)
{
    hosttest::StderrCapture capture;
    SettingsHome settings;
    hosttest::OpenEditor e;
    ASSERT_NO_FATAL_FAILURE (openEditor (e, true));
    const Window child = e.editor->keyChildWindow();
    ASSERT_EQ (pointer.focus(), child);
    const Window expected = child;

    click (e, kNameLabel);
    ASSERT_TRUE (hosttest::pumpUntil (*e.editor, [&] { return pointer.focusIsInside (host); })) << "the name field did not take the keyboard";
    type (e, "child1");
    pointer.key (XK_Return);
    EXPECT_TRUE (hosttest::pumpUntil (*e.editor, [&] { return nameArrived (e, "child1"); })) << "the typed name did not arrive";
    expectKeyboardOn (e, expected, "Return");

    // The framework keeps an editor with an edit open past effEditClose and deletes it at the
    // next opening.
    pointer.setFocus (child);
    click (e, kNameLabel);
    ASSERT_TRUE (hosttest::pumpUntil (*e.editor, [&] { return pointer.focusIsInside (host); })) << "the name field did not take the keyboard again";
    type (e, "child2");
    e.editor->closeEditorKeepingWindows();
    e.editor->reopenEditor();
    EXPECT_EQ (pointer.focus(), expected) << "after the editor went the keyboard is on " << describe (e, pointer.focus());
    e.editor->close();
    EXPECT_FALSE (hosttest::mentionsJuceFault (capture.stop())) << "the plug-in reported a fault";
}

// A menu command takes the keyboard at the click (the framework's menu window asks for it);
// without a window manager it would fall to the root window when the menu closes.
TEST_P (KeyboardBackToTheHost, AMenuCommandLeavesTheKeyboardWithTheHost)
{
    hosttest::StderrCapture capture;
    SettingsHome settings;
    hosttest::OpenEditor e;
    ASSERT_NO_FATAL_FAILURE (openEditor (e));
    auto& editor = *e.editor;

    // "Copy to Clipboard", the third of the menu's ten 22-pixel items under five 10-pixel
    // separators: 44 to 66 of 270 pixels.
    const auto menu = hosttest::openMainMenu (editor, pointer, pointer.mappedWindows(), origin.first + kMenuButton.x,
                                              origin.second + kMenuButton.y);
    ASSERT_GT (menu.h, 0);
    ASSERT_TRUE (hosttest::chooseMenuItemAt (editor, pointer, menu, menu.y + menu.h * 55 / 270)) << "the menu stayed open";
    expectKeyboardOn (e, hostFocus, "after the menu command");
    editor.close();
    EXPECT_FALSE (hosttest::mentionsJuceFault (capture.stop())) << "the plug-in reported a fault";
}

// A key pressed while the pointer rests over the editor reaches the host's window that listens
// for keys, unless a name is being edited.
TEST_P (KeyboardBackToTheHost, KeysOverTheEditorReachTheHostUnlessANameIsEdited)
{
    hosttest::StderrCapture capture;
    SettingsHome settings;
    hosttest::OpenEditor e;
    ASSERT_NO_FATAL_FAILURE (openEditor (e));
    auto& editor = *e.editor;

    click (e, kStepCell);
    const int before = editor.hostKeyPresses();
    pointer.key (XK_a);
    EXPECT_TRUE (hosttest::pumpUntil (editor, [&] { return editor.hostKeyPresses() > before; }))
        << "a key pressed over the editor did not reach the host's window";

    click (e, kNameLabel);
    ASSERT_TRUE (hosttest::pumpUntil (editor, [&] { return pointer.focusIsInside (host); })) << "the name field did not take the keyboard";
    const int whileEditing = editor.hostKeyPresses();
    type (e, "keys1");
    pointer.key (XK_Return);
    EXPECT_TRUE (hosttest::pumpUntil (editor, [&] { return nameArrived (e, "keys1"); })) << "the typed name did not arrive";
    EXPECT_EQ (editor.hostKeyPresses(), whileEditing) << "keys typed into the name reached the host";

    expectKeyboardOn (e, hostFocus, "after Return");
    const int after = editor.hostKeyPresses();
    pointer.key (XK_a);
    EXPECT_TRUE (hosttest::pumpUntil (editor, [&] { return editor.hostKeyPresses() > after; }))
        << "after the edit a key pressed over the editor did not reach the host's window";
    editor.close();
    EXPECT_FALSE (hosttest::mentionsJuceFault (capture.stop())) << "the plug-in reported a fault";
}

INSTANTIATE_TEST_SUITE_P (HostWindows, KeyboardBackToTheHost,
                          ::testing::Values (KeyboardSetting { false, qvhost::EditorWindow::FocusModel::plain },
                                             KeyboardSetting { false, qvhost::EditorWindow::FocusModel::toolkit },
                                             KeyboardSetting { true, qvhost::EditorWindow::FocusModel::plain },
                                             KeyboardSetting { true, qvhost::EditorWindow::FocusModel::toolkit }),
                          settingName);

// With a window manager and a host that takes the keyboard through it, the manager can hand the
// host's window the keyboard in the middle of an edit on a loaded machine (the edits above meet
// that too); what is tested here does not depend on it, so that setting is left out.
class KeyboardToAnotherWindow : public KeyboardBackToTheHost
{
};

// The keyboard was on another top-level window when the user went to the editor and edited a name.
// A window of the host's own process (its _NET_WM_PID says so: the host's mixer, say) gets it back
// when the edit ends; a window of another process does not, whatever it says of itself, and the
// keyboard goes to the host's window holding the editor.
TEST_P (KeyboardToAnotherWindow, AnEditEndsWithTheKeyboardOnTheHostsOtherWindowOnly)
{
    hosttest::StderrCapture capture;

    struct Case { long processId; bool ours; const char* what; };
    const Case cases[] = {
        { (long) getpid(), true, "a window of the host's process" },
        { (long) getppid(), false, "a window of the process that started the host" },
    };

    int attempt = 0;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        SettingsHome settings;
        hosttest::OpenEditor e;
        ASSERT_NO_FATAL_FAILURE (openEditor (e));
        OtherApplication other (c.processId);
        ASSERT_TRUE (other.activate (pointer, setting.manager)) << "the other window did not get the keyboard";
        e.editor->pump (100);

        click (e, kNameLabel);
        ASSERT_TRUE (hosttest::pumpUntil (*e.editor, [&] { return pointer.focusIsInside (host); })) << "the name field did not take the keyboard";
        const auto name = "pid" + std::to_string (++attempt);
        type (e, name);
        pointer.key (XK_Return);
        EXPECT_TRUE (hosttest::pumpUntil (*e.editor, [&] { return nameArrived (e, name); })) << "the typed name did not arrive";
        expectKeyboardOn (e, c.ours ? other.id() : top, c.what, c.ours ? 0 : other.id());
        e.editor->close();
    }
    EXPECT_FALSE (hosttest::mentionsJuceFault (capture.stop())) << "the plug-in reported a fault";
}

INSTANTIATE_TEST_SUITE_P (HostWindows, KeyboardToAnotherWindow,
                          ::testing::Values (KeyboardSetting { false, qvhost::EditorWindow::FocusModel::plain },
                                             KeyboardSetting { false, qvhost::EditorWindow::FocusModel::toolkit },
                                             KeyboardSetting { true, qvhost::EditorWindow::FocusModel::plain }),
                          settingName);
