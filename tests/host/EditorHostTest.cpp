// The plug-in's own editor in the project's host under a virtual X server: opening at the stored
// size, resizing from the corner, closing at awkward moments, two editors at once, and the 32-bit
// build. Skipped without DISPLAY.

#include "CliRun.h"
#include "EditorTestSupport.h"
#include "HostTestSupport.h"
#include "../common/XSelectionReader.h"

#include <gtest/gtest.h>

#include "EditorDesktop.h"

#include <algorithm>
#include <atomic>
#include <iostream>
#include <thread>

using namespace qvhost;
using hosttest::Pointer;
using hosttest::SettingsHome;
using hosttest::requireDisplay;
using hosttest::pumpUntil;
using hosttest::openMainMenu;
using hosttest::chooseMenuItemAt;

namespace
{
    // The state's XML on one line. The clipboard holds the framework's indented text of the element
    // whose one-line text the chunk holds after its 8-byte header: line breaks with their
    // indentation become one space before an attribute and nothing before a tag.
    std::string oneLine (const std::string& text)
    {
        std::string out;
        for (size_t i = 0; i < text.size(); ++i)
        {
            if (text[i] == '\r' || text[i] == '\n')
            {
                while (i + 1 < text.size() && (text[i + 1] == '\r' || text[i + 1] == '\n' || text[i + 1] == ' '))
                    ++i;
                if (i + 1 < text.size() && text[i + 1] != '<')
                    out += ' ';
                continue;
            }
            if (text[i] == ' ' && i + 1 < text.size() && text[i + 1] == '<')
                continue;
            if (text[i] != 0)
                out += text[i];
        }
        return out;
    }

    std::string chunkText (const std::vector<std::uint8_t>& chunk)
    {
        return chunk.size() > 8 ? oneLine (std::string (chunk.begin() + 8, chunk.end())) : std::string();
    }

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

        // Menu, then its last item (About).
        const auto menu = openMainMenu (editor, pointer, withEditor);
        ASSERT_GT (menu.h, 0);
        EXPECT_TRUE (chooseMenuItemAt (editor, pointer, menu, menu.y + menu.h - 8)
                     && pointer.mappedWindows().size() == withEditor.size())
            << "the menu stayed, or the box is a window of its own";
        EXPECT_TRUE (pumpUntil (editor, [&] { return pointer.screenSum (0, 0, 1260, 470) != drawnBefore; }))
            << "no box was drawn over the editor";

        host.transport().play();
        host.run (4800);
        editor.close();
    }
    EXPECT_EQ (pointer.mappedWindows().size(), before.size()) << "a dialog stayed on screen";
    EXPECT_FALSE (hosttest::mentionsJuceFault (capture.stop())) << "the plug-in reported a fault";
}

// The instrument name being edited and the Save-as chooser are modal: a host that closes the
// editor then, and unloads the plug-in at once, unloads it cleanly (the framework keeps such an
// editor to delete later, and deleting it at unload crashed).
TEST_F (EditorInHost, ClosedWithAModalDialogOpenAndUnloadedAtOnce)
{
    if (path.empty())
        GTEST_SKIP() << "no plug-in";

    // At the first-opening size, 882 x 329.
    enum class Dialog { nameEdit, saveAsChooser };
    struct Case { Dialog dialog; const char* what; int x, y, w, h; };   // where it draws
    const Case cases[] = {
        { Dialog::nameEdit, "the instrument name being edited", 740, 284, 80, 14 },
        { Dialog::saveAsChooser, "the Save-as chooser", 341, 100, 200, 1 },
    };

    hosttest::StderrCapture capture;
    Pointer pointer;
    ASSERT_TRUE (pointer.ok());
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        SettingsHome settings;
        {
            hosttest::OpenEditor e;
            ASSERT_NO_FATAL_FAILURE (e.open (path));
            auto& editor = *e.editor;
            ASSERT_TRUE (pumpUntil (editor, [&] { return pointer.isDrawn (0, 0, editor.width(), editor.height()); }));
            editor.pump (200);
            const auto before = pointer.screenSum (c.x, c.y, c.w, c.h);

            if (c.dialog == Dialog::nameEdit)
            {
                pointer.clickAt (777, 291, [&] { editor.pump (60); });
            }
            else
            {
                const auto menu = openMainMenu (editor, pointer, pointer.mappedWindows(), 338, 11);
                ASSERT_GT (menu.h, 0);
                const int itemHeight = (int) (0.075f * (float) editor.height());
                ASSERT_TRUE (chooseMenuItemAt (editor, pointer, menu, menu.y + itemHeight + itemHeight / 2)) << "the menu stayed";
            }
            EXPECT_TRUE (pumpUntil (editor, [&] { return pointer.screenSum (c.x, c.y, c.w, c.h) != before; }))
                << "it did not open";
            editor.pump (100);
            editor.close();
        }
        EXPECT_FALSE (hosttest::isMapped (path)) << "the plug-in stayed loaded";
    }
    EXPECT_FALSE (hosttest::mentionsJuceFault (capture.stop())) << "the plug-in reported a fault";
}

// Copy to Clipboard from the main menu: the clipboard is the plug-in's at once, and another client
// gets the whole state within a second, both while the host pumps effEditIdle and while the
// host's pumping thread is the one waiting (as a Qt host's GUI thread does on each change). The
// text stays when the editor closes, and goes with the plug-in.
TEST_F (EditorInHost, CopyToClipboardIsAnsweredWhileTheHostWaits)
{
    if (path.empty())
        GTEST_SKIP() << "no plug-in";

    SettingsHome settings;
    settings.writeWindowSize (1260, 470);
    hosttest::StderrCapture capture;
    Pointer pointer;
    qvtest::XSelectionReader reader;
    ASSERT_TRUE (pointer.ok() && reader.ok());
    reader.takeClipboard();
    const auto earlierOwner = reader.owner();
    const auto before = pointer.mappedWindows();

    {
        hosttest::OpenEditor e;
        ASSERT_NO_FATAL_FAILURE (e.open (path));
        auto& editor = *e.editor;
        editor.pump (100);
        const auto withEditor = pointer.mappedWindows();

        // The third of the menu's ten 22-pixel items, which sit under five 10-pixel separators in
        // all: 44 to 66 of 270 pixels, scaled with the editor.
        const auto menu = openMainMenu (editor, pointer, withEditor);
        ASSERT_GT (menu.h, 0);
        ASSERT_TRUE (chooseMenuItemAt (editor, pointer, menu, menu.y + menu.h * 55 / 270,
                                       [&] { return reader.owner() != earlierOwner; }));
        // Taken with the item: no pointer move since the click, only the idle calls while the
        // menu closed.
        const auto owner = reader.owner();
        EXPECT_TRUE (owner != None && owner != earlierOwner) << "the clipboard is not the plug-in's after Copy to Clipboard";

        const auto state = chunkText (e.plugin->getChunk());
        ASSERT_GT (state.size(), 1000u);

        // The host keeps calling effEditIdle while another client reads.
        qvtest::XSelectionReader::Result pumped;
        std::atomic<bool> done { false };
        std::thread other ([&] { pumped = reader.read ("UTF8_STRING", 15.0); done = true; });
        while (! done)
            editor.pump (15);
        other.join();
        EXPECT_TRUE (pumped.answered && oneLine (pumped.data) == state)
            << pumped.data.size() << " bytes, " << state.size() << " in the chunk";
        EXPECT_LT (pumped.seconds, 1.0);

        // The thread that calls effEditIdle asks and waits, calling nothing meanwhile.
        const auto blocked = reader.read ("UTF8_STRING", 15.0);
        EXPECT_TRUE (blocked.answered && oneLine (blocked.data) == state) << blocked.data.size() << " bytes";
        EXPECT_LT (blocked.seconds, 1.0);

        std::cout << "clipboard: " << pumped.data.size() << " bytes in " << pumped.seconds * 1000.0
                  << " ms with effEditIdle calls, " << blocked.seconds * 1000.0 << " ms without\n";

        editor.close();
        const auto afterClose = reader.read ("UTF8_STRING", 15.0);
        EXPECT_TRUE (oneLine (afterClose.data) == state) << "the copy went with the editor";
    }

    EXPECT_EQ (reader.owner(), (Window) None) << "the clipboard outlived the plug-in";
    EXPECT_EQ (pointer.mappedWindows().size(), before.size());
    EXPECT_FALSE (hosttest::isMapped (path));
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

// A state the host restores with the editor open reaches the editor but tells the host nothing,
// also while the editor's idle calls run what follows the load; the editor's Undo takes the load
// back, and that is a change of the project the host hears of.
TEST_F (EditorInHost, ARestoredStateIsNoEditButUndoingItIs)
{
    if (path.empty())
        GTEST_SKIP() << "no plug-in";

    SettingsHome settings;
    settings.writeWindowSize (1260, 470);
    hosttest::StderrCapture capture;
    Pointer pointer;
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
        editor.pump (200);
        const auto drawn = pointer.screenSum (0, 0, 1260, 470);
        const auto before = plugin.automationCount();

        plugin.setChunk (saved);
        editor.pump (800);

        EXPECT_EQ (plugin.automationCount(), before) << "the host was told of a state it restored itself";
        for (const auto& [index, value] : values)
            EXPECT_NEAR (plugin.getParameter (index), value, 1e-6f) << "parameter " << index;
        EXPECT_NE (pointer.screenSum (0, 0, 1260, 470), drawn) << "the editor does not show the restored state";

        // Undo, top right of the top bar.
        pointer.clickAt (944, 16, [&] { editor.pump (60); });
        for (int i = 0; i < 100 && plugin.automationCount() == before; ++i)
            editor.pump (30);
        editor.pump (200);

        EXPECT_GT (plugin.automationCount(), before) << "the host was not told of the undo";
        for (const auto& [index, value] : values)
            EXPECT_NE (plugin.getParameter (index), value) << "the undo did not take the load back, parameter " << index;
        editor.close();
    }
    EXPECT_FALSE (hosttest::mentionsJuceFault (capture.stop())) << "the plug-in reported a fault";
}

namespace
{
    // What the screen shows in an area, pixel by pixel, to compare parts of two moments.
    struct ScreenPixels
    {
        ScreenPixels (int x0, int y0, int w, int h) : x (x0), y (y0), width (w), height (h)
        {
            if (auto* display = XOpenDisplay (nullptr))
            {
                if (auto* image = XGetImage (display, DefaultRootWindow (display), x, y, (unsigned) w, (unsigned) h, AllPlanes, ZPixmap))
                {
                    for (int j = 0; j < h; ++j)
                        for (int i = 0; i < w; ++i)
                            pixels.push_back (XGetPixel (image, i, j));
                    XDestroyImage (image);
                }
                XCloseDisplay (display);
            }
        }

        // Pixels of the area (screen coordinates, inside both) that differ between the two.
        int differences (const ScreenPixels& other, int ax, int ay, int aw, int ah) const
        {
            int n = 0;
            for (int j = ay; j < ay + ah; ++j)
                for (int i = ax; i < ax + aw; ++i)
                    n += at (i, j) != other.at (i, j) ? 1 : 0;
            return n;
        }

        unsigned long at (int sx, int sy) const
        {
            const auto index = (std::size_t) ((sy - y) * width + (sx - x));
            return index < pixels.size() ? pixels[index] : 0;
        }

        int x, y, width, height;
        std::vector<unsigned long> pixels;
    };
}

// At a large size the main menu reaches past the Save-as chooser that its item opens. When the
// menu closes, what it covered beside the chooser is drawn again at once, not only when the pointer
// next passes over it.
TEST_F (EditorInHost, TheClosedMenuLeavesNothingBesideTheChooser)
{
    if (path.empty())
        GTEST_SKIP() << "no plug-in";

    // At this size the menu reaches down to the editor's bottom bar, while the chooser (600 x 500
    // at most, centred) ends 50 pixels above the editor's bottom. The screen is 1280 wide.
    SettingsHome settings;
    settings.writeWindowSize (1608, 600);
    hosttest::StderrCapture capture;
    Pointer pointer;
    ASSERT_TRUE (pointer.ok());

    {
        hosttest::OpenEditor e;
        ASSERT_NO_FATAL_FAILURE (e.open (path));
        auto& editor = *e.editor;
        editor.pump (300);
        const auto withEditor = pointer.mappedWindows();
        const ScreenPixels before (0, 0, 1280, 600);

        const auto menu = openMainMenu (editor, pointer, withEditor, 612, 20);
        ASSERT_GT (menu.h, 0);

        // The menu's lowest rows inside the editor, below the chooser to come.
        const int bottom = std::min (menu.y + menu.h, 600);
        ASSERT_GT (bottom, 570) << "the menu does not reach below the chooser";
        const Pointer::Area strip { menu.x, bottom - 16, std::min (menu.w, 1280 - menu.x), 16 };
        ASSERT_GT (ScreenPixels (0, 0, 1280, 600).differences (before, strip.x, strip.y, strip.w, strip.h), 0)
            << "the menu does not show there";

        // Save as..., the second item (items are 7.5 % of the editor's height).
        const int itemHeight = (int) (0.075f * 600.0f);
        ASSERT_TRUE (chooseMenuItemAt (editor, pointer, menu, menu.y + itemHeight + itemHeight / 2)) << "the menu stayed";
        const bool chooserShown = pumpUntil (editor, [&]
        {
            return ScreenPixels (0, 0, 1280, 600).differences (before, 1280 / 2 - 100, 300, 200, 1) > 100;
        });
        EXPECT_TRUE (chooserShown) << "no chooser was drawn";

        // The pointer rests inside the chooser; the host keeps calling idle.
        editor.pump (500);
        EXPECT_EQ (ScreenPixels (0, 0, 1280, 600).differences (before, strip.x, strip.y, strip.w, strip.h), 0)
            << "parts of the closed menu stay on screen";

        // Cancel, at the chooser's bottom right, so that the editor closes as a user leaves it.
        pointer.clickAt (1104 - 138, 550 - 23, [&] { editor.pump (100); });
        editor.pump (200);
        editor.close();
    }
    EXPECT_FALSE (hosttest::mentionsJuceFault (capture.stop())) << "the plug-in reported a fault";
}
