// The keyboard keeper with an editor embedded in a host's X window: a component that marks itself
// (or sits in a parent marked) as taking keys holds the X keyboard and the key events while it has
// the focus, as a text field being edited does; the keyboard then goes back to the host's window
// that had it, also when the editor goes while the component still holds it.

#include <gtest/gtest.h>

#include "editor/common/QvKeyboardFocusKeeper.h"
#include "tests/common/MessagePump.h"
#include "tests/common/StderrCapture.h"

#include <X11/Xlib.h>

namespace
{
    // A host's top-level window with two children: one holds the editor, the other has the
    // host's keyboard (a text field of the host).
    struct HostWindows
    {
        HostWindows() : display (XOpenDisplay (nullptr))
        {
            if (display == nullptr)
                return;
            const int screen = DefaultScreen (display);
            const auto black = BlackPixel (display, screen);
            top = XCreateSimpleWindow (display, RootWindow (display, screen), 0, 0, 300, 200, 0, black, black);
            keyChild = XCreateSimpleWindow (display, top, 0, 0, 8, 8, 0, black, black);
            holder = XCreateSimpleWindow (display, top, 0, 0, 300, 200, 0, black, black);
            XMapWindow (display, keyChild);
            XMapWindow (display, holder);
            XMapWindow (display, top);
            XSync (display, False);
        }

        ~HostWindows()
        {
            if (display != nullptr)
            {
                XDestroyWindow (display, top);
                XCloseDisplay (display);
            }
        }

        Window focus()
        {
            Window w = 0;
            int revert = 0;
            XGetInputFocus (display, &w, &revert);
            return w;
        }

        bool isInside (Window w, Window outer)
        {
            for (int depth = 0; depth < 32 && w != 0 && w != PointerRoot; ++depth)
            {
                if (w == outer)
                    return true;
                Window rootWindow = 0, parent = 0, *children = nullptr;
                unsigned int count = 0;
                if (XQueryTree (display, w, &rootWindow, &parent, &children, &count) == 0)
                    return false;
                if (children != nullptr)
                    XFree (children);
                w = parent;
            }
            return false;
        }

        // Whether any client (the framework's connection) takes key presses on the window.
        bool selectsKeys (Window w)
        {
            XWindowAttributes a {};
            return XGetWindowAttributes (display, w, &a) != 0 && (a.all_event_masks & KeyPressMask) != 0;
        }

        bool isViewable (Window w)
        {
            XWindowAttributes a {};
            return XGetWindowAttributes (display, w, &a) != 0 && a.map_state == IsViewable;
        }

        Display* display;
        Window top = 0, keyChild = 0, holder = 0;
    };

    // A dialog of the editor with a control that takes the keyboard focus.
    struct Dialog : juce::Component
    {
        Dialog()
        {
            control.setWantsKeyboardFocus (true);
            addAndMakeVisible (control);
            setSize (100, 50);
            control.setBounds (10, 10, 50, 20);
        }

        juce::Component control;
    };
}

TEST (KeyboardKeeperInAHostWindow, AComponentMarkedAsTakingKeysHoldsTheKeyboardWhileItHasTheFocus)
{
    if (std::getenv ("DISPLAY") == nullptr)
        GTEST_SKIP() << "no DISPLAY";
    qvtest::StderrCapture capture;
    HostWindows host;
    ASSERT_NE (host.display, nullptr);

    auto editor = std::make_unique<juce::Component>();
    editor->setSize (300, 200);
    Dialog dialog;
    editor->addAndMakeVisible (dialog);
    auto keeper = std::make_unique<QvKeyboardFocusKeeper> (*editor);
    XSetInputFocus (host.display, host.keyChild, RevertToParent, CurrentTime);
    XSync (host.display, False);
    editor->addToDesktop (0, (void*) host.holder);
    editor->setVisible (true);
    ASSERT_NE (editor->getPeer(), nullptr);
    const auto plugin = (Window) (juce::pointer_sized_uint) editor->getPeer()->getNativeHandle();
    ASSERT_TRUE (qvtest::pumpUntil ([&] { return host.isViewable (plugin); }, 5000)) << "the editor's window was not mapped";
    qvtest::pumpMessages (50);
    EXPECT_FALSE (host.selectsKeys (plugin)) << "the editor's window takes keys while nothing of it does";

    enum class Mark { control, parent, none };
    struct Case { Mark mark; const char* why; };
    const Case cases[] = {
        { Mark::control, "the control marked" },
        { Mark::parent, "its dialog marked" },
        { Mark::none, "nothing marked" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.why);
        dialog.getProperties().set (QvKeyboardFocusKeeper::takesKeysProperty, c.mark == Mark::parent);
        dialog.control.getProperties().set (QvKeyboardFocusKeeper::takesKeysProperty, c.mark == Mark::control);

        dialog.control.grabKeyboardFocus();
        if (c.mark != Mark::none)
        {
            EXPECT_TRUE (qvtest::pumpUntil ([&] { return host.isInside (host.focus(), plugin) && host.selectsKeys (plugin); }, 5000))
                << "the marked control did not get the keyboard and the keys";
            qvtest::pumpMessages (100);
            EXPECT_TRUE (host.isInside (host.focus(), plugin) && dialog.control.hasKeyboardFocus (false))
                << "the marked control lost the keyboard";
        }
        else
        {
            EXPECT_TRUE (qvtest::pumpUntil ([&] { return host.focus() == host.keyChild && ! dialog.control.hasKeyboardFocus (false); }, 5000))
                << "an unmarked control kept the keyboard";
            EXPECT_FALSE (host.selectsKeys (plugin));
        }

        dialog.control.giveAwayKeyboardFocus();
        EXPECT_TRUE (qvtest::pumpUntil ([&] { return host.focus() == host.keyChild; }, 5000))
            << "the keyboard did not go back to the host's window that had it";
        EXPECT_FALSE (host.selectsKeys (plugin)) << "the editor's window still takes keys";
    }

    // The editor goes while the marked control holds the keyboard.
    dialog.control.getProperties().set (QvKeyboardFocusKeeper::takesKeysProperty, true);
    dialog.control.grabKeyboardFocus();
    ASSERT_TRUE (qvtest::pumpUntil ([&] { return host.isInside (host.focus(), plugin); }, 5000));
    keeper.reset();
    editor->removeChildComponent (&dialog);
    editor.reset();
    EXPECT_EQ (host.focus(), host.keyChild) << "the keyboard did not go back when the editor went";

    const auto printed = capture.text (true);
    EXPECT_EQ (printed.find ("JUCE Assertion failure"), std::string::npos) << printed;
}
