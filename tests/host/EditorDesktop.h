// The desktop as the editor tests in the host see it: a settings folder of their own, the X
// display, and a user's pointer and keyboard driven through the X test extension.

#pragma once

// gtest first: the X headers define None as a macro.
#include <gtest/gtest.h>

#include "EditorWindow.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

namespace hosttest
{
    namespace fs = std::filesystem;

    // Settings of one test in one process, written before the plug-in loads them.
    class SettingsHome
    {
    public:
        SettingsHome()
        {
            const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
            const char* base = std::getenv ("TEST_TMPDIR");
            folder = fs::path (base != nullptr ? base : "/tmp") / ("editor-host-" + std::string (info->name()) + "-"
                                                                  + std::to_string (getpid()));
            fs::remove_all (folder);
            fs::create_directories (folder / "QV-Plugins");
            const char* old = std::getenv ("XDG_CONFIG_HOME");
            saved = old != nullptr ? old : "";
            setenv ("XDG_CONFIG_HOME", folder.c_str(), 1);
        }

        ~SettingsHome()
        {
            setenv ("XDG_CONFIG_HOME", saved.c_str(), 1);
            fs::remove_all (folder);
        }

        void writeWindowSize (int w, int h) const
        {
            std::ofstream out (file());
            out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<PROPERTIES>\n"
                << "  <VALUE name=\"window_width\" val=\"" << w << "\"/>\n"
                << "  <VALUE name=\"window_height\" val=\"" << h << "\"/>\n</PROPERTIES>\n";
        }

        std::string contents() const
        {
            std::ifstream in (file());
            return std::string (std::istreambuf_iterator<char> (in), {});
        }

        fs::path file() const { return folder / "QV-Plugins" / "QV-WOB_free.ini"; }
        fs::path root() const { return folder; }

    private:
        fs::path folder;
        std::string saved;
    };

    inline bool requireDisplay()
    {
        return qvhost::EditorWindow::displayAvailable() && qvhost::EditorWindow::prepareDisplay();
    }

    // X connections of the test itself (its pointer, the windows it makes as a host). An error on
    // one of them is the test's own request meeting a window that went meanwhile (a menu closing
    // between a listing of the windows and a look at one), not the plug-in's: the process's
    // handler, which the tests read for the plug-in's errors, never sees it.
    class OwnConnections
    {
    public:
        // A connection of the test's own, or null without a display.
        static Display* open()
        {
            if (! install())
                return nullptr;
            auto* d = XOpenDisplay (nullptr);
            if (d != nullptr)
                for (auto& slot : slots())
                {
                    Display* expected = nullptr;
                    if (slot.compare_exchange_strong (expected, d))
                        break;
                }
            return d;
        }

        static void close (Display* d)
        {
            if (d == nullptr)
                return;
            // Errors of requests still under way arrive while it is still known as the test's.
            XSync (d, False);
            for (auto& slot : slots())
            {
                Display* expected = d;
                slot.compare_exchange_strong (expected, nullptr);
            }
            XCloseDisplay (d);
        }

        // Errors on the test's own connections so far.
        static int errors() { return ownErrors().load(); }

    private:
        static std::array<std::atomic<Display*>, 16>& slots()
        {
            static std::array<std::atomic<Display*>, 16> s {};
            return s;
        }
        static std::atomic<int>& ownErrors()
        {
            static std::atomic<int> n { 0 };
            return n;
        }
        static XErrorHandler& hostHandler()
        {
            static XErrorHandler h = nullptr;
            return h;
        }

        static int onError (Display* d, XErrorEvent* e)
        {
            for (auto& slot : slots())
                if (slot.load() == d)
                {
                    ++ownErrors();
                    return 0;
                }
            return hostHandler() != nullptr ? hostHandler() (d, e) : 0;
        }

        // In front of the host's handler, once: the host's set-up first (it calls XInitThreads,
        // which must come before any connection).
        static bool install()
        {
            static const bool installed = []
            {
                if (! requireDisplay())
                    return false;
                hostHandler() = XSetErrorHandler (&onError);
                return true;
            }();
            return installed;
        }
    };

    // Pointer and keyboard actions on the screen, as a user's.
    class Pointer
    {
    public:
        Pointer() : display (OwnConnections::open()) {}
        ~Pointer() { OwnConnections::close (display); }

        bool ok() const { return display != nullptr; }

        void key (KeySym sym, bool withControl = false)
        {
            const auto control = XKeysymToKeycode (display, XK_Control_L);
            if (withControl)
                XTestFakeKeyEvent (display, control, True, 0);
            const auto code = XKeysymToKeycode (display, sym);
            XTestFakeKeyEvent (display, code, True, 0);
            XTestFakeKeyEvent (display, code, False, 0);
            if (withControl)
                XTestFakeKeyEvent (display, control, False, 0);
            XFlush (display);
        }

        // Lower-case letters and digits, a key at a time.
        void type (const std::string& text, const std::function<void()>& pump)
        {
            for (char c : text)
            {
                key (XStringToKeysym (std::string (1, c).c_str()));
                pump();
            }
        }

        Window rootWindow() const { return DefaultRootWindow (display); }

        Window focus()
        {
            Window w = 0;
            int revert = 0;
            XGetInputFocus (display, &w, &revert);
            return w;
        }

        void setFocus (Window w)
        {
            XSetInputFocus (display, w, RevertToParent, CurrentTime);
            XSync (display, False);
        }

        // True when the focus is a window inside `outer` (not `outer` itself).
        bool focusIsInside (Window outer)
        {
            Window w = focus();
            if (w == outer || w == None || w == PointerRoot)
                return false;
            for (int depth = 0; depth < 32 && w != 0; ++depth)
            {
                Window rootWindow = 0, parent = 0, *children = nullptr;
                unsigned int count = 0;
                if (XQueryTree (display, w, &rootWindow, &parent, &children, &count) == 0)
                    return false;
                if (children != nullptr)
                    XFree (children);
                if (parent == outer)
                    return true;
                if (parent == rootWindow)
                    return false;
                w = parent;
            }
            return false;
        }

        // Where a window's top-left corner is on the screen (a window manager moves it).
        std::pair<int, int> screenOrigin (Window w)
        {
            int x = 0, y = 0;
            Window child = 0;
            XTranslateCoordinates (display, w, DefaultRootWindow (display), 0, 0, &x, &y, &child);
            return { x, y };
        }
        // Each waits until the server has taken the event, so that the plug-in can see it in the
        // pump that follows: a hand's press and release never reach it in one go.
        void moveTo (int x, int y) { XTestFakeMotionEvent (display, -1, x, y, 0); XSync (display, False); }
        void press() { XTestFakeButtonEvent (display, 1, True, 0); XSync (display, False); }
        void release() { XTestFakeButtonEvent (display, 1, False, 0); XSync (display, False); }

        struct Area { int x = 0, y = 0, w = 0, h = 0; };

        // Top-level windows that are mapped (menus are top-level windows of their own), by area.
        std::vector<std::pair<unsigned long, Area>> mappedWindows()
        {
            std::vector<std::pair<unsigned long, Area>> windows;
            Window root = 0, parent = 0, *children = nullptr;
            unsigned int count = 0;
            if (XQueryTree (display, DefaultRootWindow (display), &root, &parent, &children, &count) != 0)
            {
                for (unsigned int i = 0; i < count; ++i)
                {
                    XWindowAttributes a {};
                    if (XGetWindowAttributes (display, children[i], &a) != 0 && a.map_state == IsViewable)
                        windows.push_back ({ children[i], { a.x, a.y, a.width, a.height } });
                }
                XFree (children);
            }
            return windows;
        }

        int mappedTopLevelWindows() { return (int) mappedWindows().size(); }

        // The one window mapped now that was not in before; null area when there is none.
        Area newWindow (const std::vector<std::pair<unsigned long, Area>>& before)
        {
            for (const auto& w : mappedWindows())
            {
                bool seen = false;
                for (const auto& b : before)
                    seen = seen || b.first == w.first;
                if (! seen)
                    return w.second;
            }
            return {};
        }

        // True when anything but black shows in an area: the host's window is black until the
        // plug-in has drawn into it.
        bool isDrawn (int x, int y, int w, int h)
        {
            auto* image = XGetImage (display, DefaultRootWindow (display), x, y, (unsigned) w, (unsigned) h, AllPlanes, ZPixmap);
            if (image == nullptr)
                return false;
            bool drawn = false;
            for (int j = 0; j < h && ! drawn; j += 2)
                for (int i = 0; i < w && ! drawn; i += 2)
                    drawn = XGetPixel (image, i, j) != 0;
            XDestroyImage (image);
            return drawn;
        }

        // A sum over what the screen shows in an area, to tell whether anything was drawn there.
        unsigned long long screenSum (int x, int y, int w, int h)
        {
            auto* image = XGetImage (display, DefaultRootWindow (display), x, y, (unsigned) w, (unsigned) h, AllPlanes, ZPixmap);
            if (image == nullptr)
                return 0;
            unsigned long long sum = 0;
            for (int j = 0; j < h; j += 2)
                for (int i = 0; i < w; i += 2)
                    sum = sum * 31 + XGetPixel (image, i, j);
            XDestroyImage (image);
            return sum;
        }

        // The pointer comes from just above, as a hand's does: menus highlight an item on hover.
        void clickAt (int x, int y, const std::function<void()>& pump)
        {
            moveTo (x, y - 3);
            pump();
            moveTo (x, y);
            pump();
            press();
            pump();
            release();
            pump();
        }

    private:
        Display* display;
    };

    // Pumps the editor until the condition holds or a few seconds have passed (a busy machine draws
    // late). Editor: an EditorWindow, or an EditorThread (which idles the editor on its own).
    template <typename Editor>
    bool pumpUntil (Editor& editor, const std::function<bool()>& done)
    {
        for (int i = 0; i < 150 && ! done(); ++i)
            editor.pump (30);
        return done();
    }

    // Clicks the Menu button of the top bar (by default where it is at 1260 x 470) and waits until
    // the main menu has taken its place; its area, or a null area (a failure reported) when it did
    // not open or settle.
    template <typename Editor>
    Pointer::Area openMainMenu (Editor& editor, Pointer& pointer,
                                       const std::vector<std::pair<unsigned long, Pointer::Area>>& withEditor,
                                       int buttonX = 480, int buttonY = 16)
    {
        // A slow build (sanitizers) can take a second or more after opening before the button
        // answers a click: the click is given again, as a hand would, while no menu has come.
        bool opened = false;
        for (int attempt = 0; attempt < 3 && ! opened; ++attempt)
        {
            pointer.clickAt (buttonX, buttonY, [&] { editor.pump (60); });
            for (int i = 0; i < 50 && ! opened; ++i)
            {
                editor.pump (30);
                opened = pointer.newWindow (withEditor).h > 0;
            }
        }
        if (! opened)
        {
            ADD_FAILURE() << "the main menu did not open";
            return {};
        }
        // A menu window can be mapped before it takes its final place and size: wait until two
        // reads agree, so that a click lands on the item meant.
        auto menu = pointer.newWindow (withEditor);
        editor.pump (60);
        if (! pumpUntil (editor, [&]
            {
                const auto now = pointer.newWindow (withEditor);
                const bool settled = now.x == menu.x && now.y == menu.y && now.w == menu.w && now.h == menu.h;
                menu = now;
                return settled;
            }))
        {
            ADD_FAILURE() << "the main menu did not settle";
            return {};
        }
        editor.pump (100);
        return menu;
    }

    // Clicks the open menu at height y; true once the menu has gone. A click that chose the item
    // (chosen says so) is not repeated while the menu closes, or it would land on the editor.
    template <typename Editor>
    bool chooseMenuItemAt (Editor& editor, Pointer& pointer, const Pointer::Area& menu, int y,
                                  const std::function<bool()>& chosen = [] { return false; })
    {
        // By its place: a tooltip can come and go meanwhile.
        auto isGone = [&]
        {
            const auto windows = pointer.mappedWindows();
            return std::none_of (windows.begin(), windows.end(), [&] (const auto& w)
            {
                return w.second.x == menu.x && w.second.y == menu.y && w.second.w == menu.w && w.second.h == menu.h;
            });
        };

        // The menu polls the button at 20 Hz; on a loaded machine a click can fall between two
        // polls, so a second click is allowed, as a hand would give one. A missed click can still
        // choose the item at the next pointer move: the button is not pressed again then, or the
        // press would land on the editor.
        auto done = [&] { return isGone() || chosen(); };
        const int x = menu.x + menu.w / 2;
        for (int attempt = 0; attempt < 3 && ! done(); ++attempt)
        {
            pointer.moveTo (x, y - 3);
            editor.pump (150);
            pointer.moveTo (x, y);
            editor.pump (150);
            if (done())
                break;
            pointer.press();
            editor.pump (150);
            pointer.release();
            editor.pump (150);
            pumpUntil (editor, done);
        }
        return pumpUntil (editor, isGone);
    }
}
