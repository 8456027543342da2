// The editor's popups (its menus and its boxes' lists) in the project's host, hosted the plain way
// (the host's own thread idles the editor) and on an editor thread of the host's own: each closes,
// choosing nothing, on Escape, on a press in a window of the host (held, or pressed and released at
// once), when the host hides the editor's window and when it closes the editor. Skipped without
// DISPLAY.

#include "EditorTestSupport.h"
#include "EditorThread.h"
#include "HostTestSupport.h"

#include <gtest/gtest.h>

#include "EditorDesktop.h"

#include <fstream>

using hosttest::Pointer;
using hosttest::SettingsHome;

namespace
{
    namespace fs = std::filesystem;

    // Editor-relative points at the first-opening size (882 x 329).
    struct Point { int x, y; };

    enum class Popup { menu, presets, note, channel, size };
    struct PopupCase { Popup popup; const char* name; Point opener; };
    const PopupCase kPopups[] = {
        { Popup::menu, "the Menu", { 338, 11 } },
        { Popup::presets, "the preset menu", { 460, 11 } },
        { Popup::note, "track 1's Note list", { 815, 297 } },
        { Popup::channel, "track 1's channel list", { 845, 297 } },
        { Popup::size, "track 1 block 1's size list", { 122, 298 } },
    };

    enum class Hosting { plain, editorThread };

    // The editor hosted either way, behind one face: open, idle, the holder window, close.
    class HostedEditor
    {
    public:
        HostedEditor (Hosting h, qvhost::HostedPlugin& plugin) : hosting (h)
        {
            if (hosting == Hosting::plain)
                window = std::make_unique<qvhost::EditorWindow> (plugin);
            else
                thread = std::make_unique<qvhost::EditorThread> (plugin);
        }

        ~HostedEditor() { close(); }

        bool open (std::string& error)
        {
            if (window != nullptr)
                return window->open (error);
            return thread->start (error) && thread->open (error);
        }

        void pump (int milliseconds)
        {
            if (window != nullptr)
                window->pump (milliseconds);
            else
                thread->pump (milliseconds);
        }

        Window holder() const
        {
            return (Window) (window != nullptr ? window->nativeWindow() : thread->nativeWindow());
        }

        int width() const { return window != nullptr ? window->width() : thread->width(); }
        int height() const { return window != nullptr ? window->height() : thread->height(); }

        // effEditClose and the host's window destroyed; the editor thread stops.
        void close()
        {
            if (window != nullptr)
                window->close();
            if (thread != nullptr && thread->isRunning())
            {
                thread->close();
                thread->stop();
            }
        }

    private:
        Hosting hosting;
        std::unique_ptr<qvhost::EditorWindow> window;
        std::unique_ptr<qvhost::EditorThread> thread;
    };

    // A preset folder with two presets, named in the settings the plug-in reads at load.
    void writePresetSettings (const SettingsHome& settings)
    {
        const auto folder = settings.root() / "presets";
        fs::create_directories (folder);
        for (const char* name : { "first.zip", "second.zip" })
            std::ofstream (folder / name) << "not read unless chosen";
        std::ofstream out (settings.file());
        out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<PROPERTIES>\n"
            << "  <VALUE name=\"presetLocation\" val=\"" << folder.string() << "\"/>\n</PROPERTIES>\n";
    }
}

class EditorPopups : public ::testing::TestWithParam<std::tuple<Hosting, PopupCase>>
{
protected:
    void SetUp() override
    {
        if (! hosttest::requireDisplay())
            GTEST_SKIP() << "no DISPLAY";
        if (! hosttest::fileExists (path))
            GTEST_SKIP() << "no plug-in";
        ASSERT_TRUE (pointer.ok());
        d = XOpenDisplay (nullptr);
        ASSERT_NE (d, nullptr);
        // The host's main window, beside the editor; it takes its own clicks, as a host's does.
        hostWindow = XCreateSimpleWindow (d, DefaultRootWindow (d), 950, 0, 300, 300, 0, 0, 0);
        XSelectInput (d, hostWindow, ButtonPressMask | ButtonReleaseMask);
        XMapWindow (d, hostWindow);
        XSync (d, False);
    }

    void TearDown() override
    {
        if (d != nullptr)
        {
            XDestroyWindow (d, hostWindow);
            XCloseDisplay (d);
        }
    }

    // What the screen shows of the plug-in: the top-level windows mapped beside the host's.
    std::vector<unsigned long> mappedIds()
    {
        std::vector<unsigned long> ids;
        for (const auto& w : pointer.mappedWindows())
            ids.push_back (w.first);
        return ids;
    }

    const std::string path = hosttest::qvPluginX64();
    Pointer pointer;
    Display* d = nullptr;
    Window hostWindow = 0;
};

TEST_P (EditorPopups, CloseChoosingNothing)
{
    const auto [hosting, popup] = GetParam();
    enum class How { escape, heldPress, instantPress, hiding, closing };
    struct Case { How how; const char* name; };
    const Case cases[] = {
        { How::escape, "Escape" },
        { How::heldPress, "a press in the host's window, held a while" },
        { How::instantPress, "a press and release in the host's window at once" },
        { How::hiding, "the host hiding the editor's window" },
        { How::closing, "the host closing the editor" },
    };

    hosttest::StderrCapture capture;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        SettingsHome settings;
        if (popup.popup == Popup::presets)
            writePresetSettings (settings);

        qvhost::VstHost host;
        std::string error;
        auto* plugin = host.load (path, error);
        ASSERT_NE (plugin, nullptr) << error;
        const auto withoutEditor = mappedIds();
        {
            HostedEditor editor (hosting, *plugin);
            ASSERT_TRUE (editor.open (error)) << error;
            ASSERT_TRUE (hosttest::pumpUntil (editor, [&] { return pointer.isDrawn (0, 0, editor.width(), editor.height()); }))
                << "the editor did not draw";
            editor.pump (200);
            const auto holder = editor.holder();
            // The host's window has the keyboard, as after a click on the host.
            pointer.setFocus (holder);

            const auto state = plugin->getChunk();
            const auto withEditor = pointer.mappedWindows();
            const auto opened = hosttest::openMainMenu (editor, pointer, withEditor, popup.opener.x, popup.opener.y);
            ASSERT_GT (opened.h, 0) << popup.name << " did not open";
            auto popupIsGone = [&] { return pointer.newWindow (withEditor).h == 0; };

            switch (c.how)
            {
                case How::escape:
                    // The pointer rests on the popup, away from the editor's window.
                    pointer.moveTo (opened.x + opened.w / 2, opened.y + opened.h / 2);
                    editor.pump (200);
                    pointer.key (XK_Escape);
                    break;
                case How::heldPress:
                    pointer.moveTo (1100, 150);
                    editor.pump (100);
                    pointer.press();
                    editor.pump (300);
                    pointer.release();
                    break;
                case How::instantPress:
                    pointer.moveTo (1100, 150);
                    editor.pump (100);
                    // Both reach the server in one go: no moment in between shows the button held.
                    XTestFakeButtonEvent (d, 1, True, 0);
                    XTestFakeButtonEvent (d, 1, False, 0);
                    XFlush (d);
                    break;
                case How::hiding:
                    XUnmapWindow (d, holder);
                    XSync (d, False);
                    break;
                case How::closing:
                    editor.close();
                    break;
            }

            if (c.how == How::closing)
            {
                EXPECT_TRUE (popupIsGone()) << popup.name << " stayed open";
            }
            else
            {
                EXPECT_TRUE (hosttest::pumpUntil (editor, popupIsGone)) << popup.name << " stayed open";
                // A late choice would show in the state a moment on.
                editor.pump (300);
            }
            if (c.how == How::hiding)
            {
                EXPECT_EQ (mappedIds(), withoutEditor) << "a window of the plug-in is on screen with the editor hidden";
            }
            EXPECT_EQ (plugin->getChunk(), state) << "closing " << popup.name << " chose an item";
        }
        EXPECT_EQ (mappedIds(), withoutEditor) << "a window of the plug-in outlived the editor";
        host.unload (plugin);
    }
    EXPECT_FALSE (hosttest::mentionsJuceFault (capture.stop())) << "the plug-in reported a fault";
}

namespace
{
    std::string caseName (const ::testing::TestParamInfo<std::tuple<Hosting, PopupCase>>& param)
    {
        const char* popups[] = { "Menu", "PresetMenu", "NoteList", "ChannelList", "SizeList" };
        return std::string (std::get<0> (param.param) == Hosting::plain ? "Plain" : "EditorThread")
               + popups[(int) std::get<1> (param.param).popup];
    }
}

INSTANTIATE_TEST_SUITE_P (, EditorPopups,
                          ::testing::Combine (::testing::Values (Hosting::plain, Hosting::editorThread),
                                              ::testing::ValuesIn (kPopups)),
                          caseName);
