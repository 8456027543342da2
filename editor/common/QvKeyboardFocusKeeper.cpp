// The framework's X window system (its display connection) is reached through its own headers.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include <juce_gui_basics/juce_gui_basics.h>

#include "editor/common/QvKeyboardFocusKeeper.h"
#include "editor/common/QvXcbConnection.h"

#if JUCE_LINUX || JUCE_BSD
 #include <xcb/xcb.h>
 #include <unistd.h>
#endif

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

const juce::Identifier QvKeyboardFocusKeeper::takesKeysProperty { "qvTakesKeys" };

#if JUCE_LINUX || JUCE_BSD
namespace
{
    // Event masks belong to each client: whether the plug-in's window takes the keys pressed over
    // it is the framework's connection's choice. Without them X hands such a key to the next
    // window up that wants it, inside the host's window that has the keyboard.
    void selectKeyEvents (juce::ComponentPeer* peer, bool on)
    {
        auto* system = juce::XWindowSystem::getInstanceWithoutCreating();
        if (peer == nullptr || system == nullptr || system->getDisplay() == nullptr)
            return;

        auto* display = system->getDisplay();
        const auto window = (::Window) (juce::pointer_sized_uint) peer->getNativeHandle();
        auto* symbols = juce::X11Symbols::getInstance();
        juce::XWindowSystemUtilities::ScopedXLock lock;

        XWindowAttributes attributes {};
        if (symbols->xGetWindowAttributes (display, window, &attributes) == 0)
            return;

        const long keys = KeyPressMask | KeyReleaseMask;
        const long mask = on ? (attributes.your_event_mask | keys) : (attributes.your_event_mask & ~keys);
        if (mask != attributes.your_event_mask)
        {
            symbols->xSelectInput (display, window, mask);
            symbols->xFlush (display);
        }
    }
}

// A connection of our own to the X server, on the message thread.
struct QvKeyboardFocusKeeper::Connection : public QvXcbConnection
{
    using Windows = std::vector<xcb_window_t>;

    static std::unique_ptr<Connection> open()
    {
        auto x = std::make_unique<Connection>();
        if (! x->connect())
            return {};

        // Only looked up: without a window manager they need not exist.
        x->wmState = x->atom ("WM_STATE", true);
        x->wmPid = x->atom ("_NET_WM_PID", true);

        return x;
    }

    xcb_atom_t atom (const char* name, bool onlyIfExists)
    {
        auto* reply = xcb_intern_atom_reply (c, xcb_intern_atom (c, onlyIfExists ? 1 : 0, (uint16_t) std::strlen (name), name), nullptr);
        const xcb_atom_t a = reply != nullptr ? reply->atom : (xcb_atom_t) XCB_NONE;
        std::free (reply);
        return a;
    }

    // Where the X input focus is now; also a round trip, after which the server has carried out
    // every earlier request of ours.
    xcb_window_t focus()
    {
        auto* reply = xcb_get_input_focus_reply (c, xcb_get_input_focus (c), nullptr);
        const xcb_window_t w = reply != nullptr ? reply->focus : (xcb_window_t) XCB_NONE;
        std::free (reply);
        return w;
    }

    // No window has the keyboard: it fell to the root when the window that had it went.
    bool isNowhere (xcb_window_t w) const
    {
        return w == XCB_NONE || w == XCB_INPUT_FOCUS_POINTER_ROOT || w == root;
    }

    xcb_window_t parentOf (xcb_window_t w)
    {
        auto* reply = xcb_query_tree_reply (c, xcb_query_tree (c, w), nullptr);
        const xcb_window_t parent = reply != nullptr ? reply->parent : (xcb_window_t) XCB_NONE;
        std::free (reply);
        return parent;
    }

    // w and the windows above it, up to (not including) the root.
    Windows ancestors (xcb_window_t w)
    {
        Windows chain;
        for (int depth = 0; depth < 64 && ! isNowhere (w); ++depth)
        {
            chain.push_back (w);
            w = parentOf (w);
        }
        return chain;
    }

    static bool contains (const Windows& list, xcb_window_t w)
    {
        return std::find (list.begin(), list.end(), w) != list.end();
    }

    bool isInside (xcb_window_t w, const Windows& outer)
    {
        if (isNowhere (w) || outer.empty())
            return false;
        for (auto a : ancestors (w))
            if (contains (outer, a))
                return true;
        return false;
    }

    bool hasProperty (xcb_window_t w, xcb_atom_t property)
    {
        if (property == XCB_NONE)
            return false;
        auto* reply = xcb_get_property_reply (c, xcb_get_property (c, 0, w, property, XCB_GET_PROPERTY_TYPE_ANY, 0, 0), nullptr);
        const bool has = reply != nullptr && reply->type != XCB_NONE;
        std::free (reply);
        return has;
    }

    // The application's window that holds w: the one a window manager manages (it carries
    // WM_STATE), else the child of the root.
    xcb_window_t topLevelOf (const Windows& chain)
    {
        for (auto a : chain)
            if (hasProperty (a, wmState))
                return a;
        return chain.empty() ? (xcb_window_t) XCB_NONE : chain.back();
    }

    // A window of ours that lies in no other window but a window manager's frame (a menu, a
    // dialog), as opposed to one embedded in a host's window.
    bool isTopLevel (xcb_window_t w)
    {
        const auto parent = parentOf (w);
        return parent == root || hasProperty (w, wmState);
    }

    long processOf (xcb_window_t w)
    {
        if (wmPid == XCB_NONE)
            return 0;
        auto* reply = xcb_get_property_reply (c, xcb_get_property (c, 0, w, wmPid, XCB_ATOM_CARDINAL, 0, 1), nullptr);
        long pid = 0;
        if (reply != nullptr && reply->format == 32 && xcb_get_property_value_length (reply) >= 4)
            pid = (long) *static_cast<const uint32_t*> (xcb_get_property_value (reply));
        std::free (reply);
        return pid;
    }

    xcb_window_t hostTopLevel()
    {
        return window != 0 ? topLevelOf (ancestors (parentOf (window))) : (xcb_window_t) XCB_NONE;
    }

    // A window of the host: in the host's window that holds the editor, or in another top-level
    // window of this process; never in a window of ours (ours lists the framework's windows).
    bool isHostWindow (xcb_window_t w, const Windows& ours)
    {
        if (isNowhere (w) || window == 0)
            return false;
        const auto chain = ancestors (w);
        if (contains (chain, window))
            return false;
        for (auto a : chain)
            if (contains (ours, a))
                return false;
        const auto top = topLevelOf (chain);
        if (top == hostTopLevel())
            return true;
        const auto pid = processOf (top);
        return pid != 0 && pid == (long) getpid();
    }

    // Remembers the window that has the keyboard when it is the host's; only looked into when
    // the keyboard has moved since the last look.
    void noteFocus (const Windows& ours)
    {
        const auto now = focus();
        if (now == lastSeen)
            return;
        lastSeen = now;
        if (isHostWindow (now, ours))
            returnFocus = now;
    }

    bool trySetFocus (xcb_window_t target)
    {
        if (isNowhere (target))
            return false;
        auto* error = xcb_request_check (c, xcb_set_input_focus_checked (c, XCB_INPUT_FOCUS_PARENT, target, XCB_CURRENT_TIME));
        std::free (error);
        return error == nullptr;
    }

    // To the host's window that had the keyboard, else the host's window holding the editor. The
    // one recorded can have gone or been hidden since (the server refuses it then).
    void giveBack (const Windows& ours)
    {
        if (! (isHostWindow (returnFocus, ours) && trySetFocus (returnFocus)) && ! trySetFocus (hostTopLevel()))
            xcb_set_input_focus (c, XCB_INPUT_FOCUS_PARENT, XCB_INPUT_FOCUS_POINTER_ROOT, XCB_CURRENT_TIME);
        xcb_flush (c);
    }

    // The plug-in's window and the host's window holding it.
    xcb_window_t window = 0, holder = 0;
    xcb_window_t returnFocus = XCB_NONE, lastSeen = XCB_NONE;
    xcb_atom_t wmState = 0, wmPid = 0;
    bool embedded = false;
};
#else
struct QvKeyboardFocusKeeper::Connection
{
    bool embedded = false;
};
#endif

QvKeyboardFocusKeeper::QvKeyboardFocusKeeper (juce::Component& e) : editor (e)
{
    juce::Desktop::getInstance().addGlobalMouseListener (this);
    juce::Desktop::getInstance().addFocusChangeListener (this);
    editor.addComponentListener (this);
}

#if JUCE_LINUX || JUCE_BSD
namespace
{
    // The framework's windows in this process; only the top-level ones (menus, dialogs) when
    // topLevelOnly.
    template <typename X>
    std::vector<xcb_window_t> framesOfOurs (X& x, bool topLevelOnly)
    {
        std::vector<xcb_window_t> windows;
        for (int i = 0; i < juce::ComponentPeer::getNumPeers(); ++i)
            if (auto* peer = juce::ComponentPeer::getPeer (i))
            {
                const auto w = (xcb_window_t) (juce::pointer_sized_uint) peer->getNativeHandle();
                if (w != 0 && (! topLevelOnly || (w != x.window && x.isTopLevel (w))))
                    windows.push_back (w);
            }
        return windows;
    }
}
#endif

QvKeyboardFocusKeeper::~QvKeyboardFocusKeeper()
{
    stopTimer();
    editor.removeComponentListener (this);
    juce::Desktop::getInstance().removeFocusChangeListener (this);
    juce::Desktop::getInstance().removeGlobalMouseListener (this);

   #if JUCE_LINUX || JUCE_BSD
    // The window goes with the editor: the keyboard returns to the host's window that had it, not
    // to the host window that happens to be its parent.
    if (x != nullptr && x->embedded)
    {
        // Taken out of the host's window earlier, the window left the keyboard to its holder.
        const auto now = x->focus();
        if (x->isInside (now, { x->window }) || (holding && (x->isNowhere (now) || now == x->holder)))
            x->giveBack (framesOfOurs (*x, false));
    }
   #endif
}

juce::Component* QvKeyboardFocusKeeper::findTextField (juce::Component* c, const juce::Component& editor)
{
    for (; c != nullptr; c = c->getParentComponent())
    {
        if (auto* text = dynamic_cast<juce::TextEditor*> (c))
            if (text->isEnabled() && ! text->isReadOnly())
                return text;

        if (auto* label = dynamic_cast<juce::Label*> (c))
            if (label->isEnabled() && (label->isEditableOnSingleClick() || label->isEditableOnDoubleClick()))
                return label;

        if (c == &editor)
            break;
    }
    return nullptr;
}

bool QvKeyboardFocusKeeper::isMarkedAsTakingKeys (const juce::Component* c)
{
    for (; c != nullptr; c = c->getParentComponent())
        if ((bool) c->getProperties().getWithDefault (takesKeysProperty, false))
            return true;
    return false;
}

bool QvKeyboardFocusKeeper::isInEditor (const juce::Component* c) const
{
    return c != nullptr && (c == &editor || editor.isParentOf (c));
}

bool QvKeyboardFocusKeeper::takesKeys (juce::Component* focused) const
{
    if (focused == nullptr)
        return false;
    return isMarkedAsTakingKeys (focused) || (isInEditor (focused) && findTextField (focused, editor) != nullptr);
}

void QvKeyboardFocusKeeper::attachToWindow()
{
   #if JUCE_LINUX || JUCE_BSD
    auto* peer = editor.getPeer();
    if (peer == nullptr)
        return;

    if (x == nullptr)
        x = Connection::open();
    if (x == nullptr)
        return;

    const auto window = (xcb_window_t) (juce::pointer_sized_uint) peer->getNativeHandle();
    if (window == x->window)
        return;

    x->window = window;
    x->lastSeen = XCB_NONE;
    holding = false;
    const auto parent = x->parentOf (window);
    x->embedded = parent != XCB_NONE && parent != x->root;
    x->holder = parent;
    if (x->embedded)
    {
        selectKeyEvents (peer, false);
        x->noteFocus (framesOfOurs (*x, false));
    }
   #endif
}

void QvKeyboardFocusKeeper::componentParentHierarchyChanged (juce::Component&)
{
    attachToWindow();
}

void QvKeyboardFocusKeeper::noteHostFocus (const juce::MouseEvent& e)
{
   #if JUCE_LINUX || JUCE_BSD
    // At the press the framework has already moved the keyboard: where it was is known from here.
    if (! clicking && ! holding && x != nullptr && x->embedded && isInEditor (e.originalComponent))
        x->noteFocus (framesOfOurs (*x, false));
   #else
    juce::ignoreUnused (e);
   #endif
}

void QvKeyboardFocusKeeper::mouseEnter (const juce::MouseEvent& e)
{
    noteHostFocus (e);
}

void QvKeyboardFocusKeeper::mouseMove (const juce::MouseEvent& e)
{
    noteHostFocus (e);
}

void QvKeyboardFocusKeeper::mouseDown (const juce::MouseEvent& e)
{
   #if JUCE_LINUX || JUCE_BSD
    if (! isInEditor (e.originalComponent))
    {
        // A popup of the editor (a menu) takes the keyboard at a click; when it closes without a
        // window manager the keyboard falls to the root window. Watched until it has gone.
        auto* peer = e.originalComponent != nullptr ? e.originalComponent->getPeer() : nullptr;
        const bool popup = popupsAreOurs && x != nullptr && x->embedded && peer != nullptr && peer != editor.getPeer()
                           && x->isTopLevel ((xcb_window_t) (juce::pointer_sized_uint) peer->getNativeHandle());
        popupsAreOurs = popup;
        if (popup)
            startTimer (60);
        return;
    }

    attachToWindow();
    if (x == nullptr || ! x->embedded)
        return;

    // Nothing but this moves the keyboard in the middle of a click: a label opens its text field
    // only on the release, and the framework's focus notices of the press come in between.
    clicking = true;
    popupsAreOurs = true;

    if (auto* field = findTextField (e.originalComponent, editor))
    {
        holding = true;
        selectKeyEvents (editor.getPeer(), true);
        if (auto* text = dynamic_cast<juce::TextEditor*> (field))
            if (! text->hasKeyboardFocus (false))
                text->grabKeyboardFocus();
        return;
    }

    // The framework has given the editor's window the keyboard at the press: it goes back at
    // once, so that a key pressed while the button is held is the host's. A press that ends an
    // edit leaves it until the release: the field and its dialog see the click through first.
    if (holding)
        return;
    if (isInEditor (juce::Component::getCurrentlyFocusedComponent()))
        juce::Component::unfocusAllComponents();
    release();
   #else
    juce::ignoreUnused (e);
   #endif
}

void QvKeyboardFocusKeeper::mouseUp (const juce::MouseEvent&)
{
    if (! clicking)
        return;

    // A label opens its text field on the release, before this.
    clicking = false;
    update();
}

void QvKeyboardFocusKeeper::globalFocusChanged (juce::Component*)
{
    if (! clicking)
        update();
}

void QvKeyboardFocusKeeper::update()
{
    if (x == nullptr || ! x->embedded)
        return;

    auto* focused = juce::Component::getCurrentlyFocusedComponent();
    if (takesKeys (focused))
    {
        hold (*focused);
        return;
    }

    // A control takes the framework's focus only while a text field held the keyboard; left with
    // it, it would be handed the focus again the next time the window gets the keyboard, over the
    // text field being opened then.
    if (isInEditor (focused))
        juce::Component::unfocusAllComponents();

    release();
}

void QvKeyboardFocusKeeper::hold (juce::Component& focused)
{
   #if JUCE_LINUX || JUCE_BSD
    holding = true;
    selectKeyEvents (editor.getPeer(), true);

    // A control asks for the keyboard while its window has none (a dialog of its own): again.
    if (auto* peer = focused.getPeer())
        if (! x->isInside (x->focus(), { (xcb_window_t) (juce::pointer_sized_uint) peer->getNativeHandle() }))
            peer->grabFocus();
   #else
    juce::ignoreUnused (focused);
   #endif
}

void QvKeyboardFocusKeeper::release()
{
   #if JUCE_LINUX || JUCE_BSD
    selectKeyEvents (editor.getPeer(), false);

    const auto now = x->focus();
    if (x->isInside (now, { x->window })
        || (holding && (x->isNowhere (now) || x->isInside (now, framesOfOurs (*x, true)))))
        x->giveBack (framesOfOurs (*x, false));

    holding = false;
   #endif
}

void QvKeyboardFocusKeeper::timerCallback()
{
   #if JUCE_LINUX || JUCE_BSD
    if (x == nullptr || ! x->embedded || takesKeys (juce::Component::getCurrentlyFocusedComponent()))
    {
        stopTimer();
        return;
    }

    const auto now = x->focus();
    // A menu of ours still open keeps it.
    if (x->isInside (now, framesOfOurs (*x, true)))
        return;

    if (x->isNowhere (now) || x->isInside (now, { x->window }))
        x->giveBack (framesOfOurs (*x, false));
    stopTimer();
   #endif
}
