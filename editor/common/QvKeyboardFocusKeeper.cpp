#include "editor/common/QvKeyboardFocusKeeper.h"

#if JUCE_LINUX || JUCE_BSD
 #include <xcb/xcb.h>
#endif

#include <cstdlib>

#if JUCE_LINUX || JUCE_BSD
// A connection of our own to the X server, on the message thread. XCB reports a failed request
// to its caller and never ends the process, whatever error handler the host installed.
struct QvKeyboardFocusKeeper::Connection
{
    ~Connection()
    {
        if (clock != 0)
            xcb_destroy_window (c, clock);
        xcb_disconnect (c);
    }

    static std::unique_ptr<Connection> open()
    {
        if (std::getenv ("DISPLAY") == nullptr)
            return {};

        int screenIndex = 0;
        auto* connection = xcb_connect (nullptr, &screenIndex);
        if (connection == nullptr || xcb_connection_has_error (connection) != 0)
        {
            if (connection != nullptr)
                xcb_disconnect (connection);
            return {};
        }

        auto x = std::make_unique<Connection>();
        x->c = connection;

        auto screens = xcb_setup_roots_iterator (xcb_get_setup (connection));
        for (int i = 0; i < screenIndex && screens.rem > 0; ++i)
            xcb_screen_next (&screens);
        if (screens.rem <= 0)
            return {};
        x->root = screens.data->root;

        const char name[] = "_NET_WM_USER_TIME";
        auto* atom = xcb_intern_atom_reply (connection, xcb_intern_atom (connection, 0, sizeof (name) - 1, name), nullptr);
        if (atom == nullptr)
            return {};
        x->userTime = atom->atom;
        std::free (atom);

        // An unmapped window of our own whose property changes tell the server's time.
        x->clock = xcb_generate_id (connection);
        const uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
        xcb_create_window (connection, XCB_COPY_FROM_PARENT, x->clock, x->root, 0, 0, 1, 1, 0,
                           XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &events);
        return x;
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

    xcb_window_t parentOf (xcb_window_t w)
    {
        auto* reply = xcb_query_tree_reply (c, xcb_query_tree (c, w), nullptr);
        const xcb_window_t parent = reply != nullptr ? reply->parent : (xcb_window_t) XCB_NONE;
        std::free (reply);
        return parent;
    }

    bool isInsideWindow (xcb_window_t w)
    {
        for (int depth = 0; depth < 64 && w != XCB_NONE && w != XCB_INPUT_FOCUS_POINTER_ROOT && w != root; ++depth)
        {
            if (w == window)
                return true;
            w = parentOf (w);
        }
        return false;
    }

    // The server's time, from the notice of a zero-length change to our own window's property.
    bool serverTime (xcb_timestamp_t& time)
    {
        xcb_change_property (c, XCB_PROP_MODE_APPEND, clock, userTime, XCB_ATOM_CARDINAL, 32, 0, nullptr);
        focus();

        bool found = false;
        while (auto* event = xcb_poll_for_event (c))
        {
            if ((event->response_type & 0x7f) == XCB_PROPERTY_NOTIFY)
            {
                time = reinterpret_cast<xcb_property_notify_event_t*> (event)->time;
                found = true;
            }
            std::free (event);
        }
        return found;
    }

    // The framework asks for the focus with the time it reads from this property of its window.
    // The server ignores a request whose time lies ahead of its own clock, so a time twelve days
    // ahead stops every such request.
    void block()
    {
        xcb_timestamp_t now = 0;
        if (blocked || window == 0 || ! serverTime (now))
            return;

        const uint32_t ahead = now + 0x40000000u;
        xcb_change_property (c, XCB_PROP_MODE_REPLACE, window, userTime, XCB_ATOM_CARDINAL, 32, 1, &ahead);
        xcb_flush (c);
        blocked = true;
    }

    void allow()
    {
        if (! blocked || window == 0)
            return;

        // Without the property the framework asks with the current time, which the server grants.
        const auto now = focus();
        if (! isInsideWindow (now))
            returnFocus = now;
        xcb_delete_property (c, window, userTime);
        focus();
        blocked = false;
    }

    void giveBack()
    {
        if (window == 0 || ! isInsideWindow (focus()))
            return;

        // None would drop the keys; a window that has gone since gives an error, and PointerRoot.
        const auto target = returnFocus != XCB_NONE ? returnFocus : (xcb_window_t) XCB_INPUT_FOCUS_POINTER_ROOT;
        auto* error = xcb_request_check (c, xcb_set_input_focus_checked (c, XCB_INPUT_FOCUS_PARENT, target, XCB_CURRENT_TIME));
        if (error != nullptr)
        {
            std::free (error);
            xcb_set_input_focus (c, XCB_INPUT_FOCUS_PARENT, XCB_INPUT_FOCUS_POINTER_ROOT, XCB_CURRENT_TIME);
        }
        xcb_flush (c);
    }

    xcb_connection_t* c = nullptr;
    xcb_window_t root = 0, clock = 0, window = 0;
    xcb_window_t returnFocus = XCB_INPUT_FOCUS_POINTER_ROOT;
    xcb_atom_t userTime = 0;
    bool embedded = false, blocked = false;
};
#else
struct QvKeyboardFocusKeeper::Connection
{
    static std::unique_ptr<Connection> open() { return {}; }
    void block() {}
    void allow() {}
    void giveBack() {}
    bool embedded = false;
};
#endif

QvKeyboardFocusKeeper::QvKeyboardFocusKeeper (juce::Component& e) : editor (e)
{
    juce::Desktop::getInstance().addGlobalMouseListener (this);
    juce::Desktop::getInstance().addFocusChangeListener (this);
    editor.addComponentListener (this);
}

QvKeyboardFocusKeeper::~QvKeyboardFocusKeeper()
{
    editor.removeComponentListener (this);
    juce::Desktop::getInstance().removeFocusChangeListener (this);
    juce::Desktop::getInstance().removeGlobalMouseListener (this);

    // The window goes with the editor: the keyboard returns to where it was, not to the host
    // window that happens to be its parent.
    if (x != nullptr && x->embedded)
        x->giveBack();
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

bool QvKeyboardFocusKeeper::isInEditor (const juce::Component* c) const
{
    return c != nullptr && (c == &editor || editor.isParentOf (c));
}

void QvKeyboardFocusKeeper::attachToWindow()
{
    auto* peer = editor.getPeer();
    if (peer == nullptr)
        return;

    if (x == nullptr)
        x = Connection::open();
    if (x == nullptr)
        return;

   #if JUCE_LINUX || JUCE_BSD
    const auto window = (xcb_window_t) (juce::pointer_sized_uint) peer->getNativeHandle();
    if (window == x->window)
        return;

    x->window = window;
    x->blocked = false;
    const auto parent = x->parentOf (window);
    x->embedded = parent != XCB_NONE && parent != x->root;
    if (x->embedded)
        x->block();
   #endif
}

void QvKeyboardFocusKeeper::componentParentHierarchyChanged (juce::Component&)
{
    attachToWindow();
}

void QvKeyboardFocusKeeper::mouseDown (const juce::MouseEvent& e)
{
    if (! isInEditor (e.originalComponent))
        return;

    attachToWindow();
    if (x == nullptr || ! x->embedded)
        return;

    // Nothing moves the keyboard in the middle of a click: a label opens its text field only on
    // the release, and the framework's focus notices of the press come in between.
    clicking = true;

    auto* field = findTextField (e.originalComponent, editor);
    if (field == nullptr)
        return;

    x->allow();
    // The framework's request on the press was stopped; a text field asks again now.
    if (auto* text = dynamic_cast<juce::TextEditor*> (field))
        if (! text->hasKeyboardFocus (false))
            text->grabKeyboardFocus();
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
    if (isInEditor (focused) && findTextField (focused, editor) != nullptr)
        return;

    // A control takes the framework's focus only while a text field held the keyboard; left with
    // it, it would be handed the focus again the next time the window gets the keyboard, over the
    // text field being opened then.
    if (isInEditor (focused))
        juce::Component::unfocusAllComponents();

    x->giveBack();
    x->block();
}
