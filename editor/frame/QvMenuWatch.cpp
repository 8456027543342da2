#include "QvMenuWatch.h"

#if JUCE_LINUX || JUCE_BSD
 #include <xcb/xcb.h>
#endif

#include <cstdlib>

// A component of the editor that takes the keys while a menu is open; the framework hands every
// key of a window that a modal menu blocks to that menu.
class QvMenuWatch::KeySink : public juce::Component
{
public:
    explicit KeySink (juce::Component& editor) : owner (&editor)
    {
        getProperties().set ("qvTakesKeys", true);
        setWantsKeyboardFocus (true);
        setInterceptsMouseClicks (false, false);
        editor.addAndMakeVisible (this);
        grabKeyboardFocus();
    }

    ~KeySink() override
    {
        if (owner != nullptr)
            owner->removeChildComponent (this);
    }

private:
    juce::Component::SafePointer<juce::Component> owner;
};

#if JUCE_LINUX || JUCE_BSD
// A connection of our own: a window that has gone gives its error to us, never to the host's
// error handler.
struct QvMenuWatch::Connection
{
    ~Connection() { xcb_disconnect (c); }

    static std::unique_ptr<Connection> open()
    {
        if (std::getenv ("DISPLAY") == nullptr)
            return {};
        auto* connection = xcb_connect (nullptr, nullptr);
        if (connection == nullptr || xcb_connection_has_error (connection) != 0)
        {
            if (connection != nullptr)
                xcb_disconnect (connection);
            return {};
        }
        auto x = std::make_unique<Connection>();
        x->c = connection;
        return x;
    }

    // False when the window is unmapped, or inside a window that is (or is gone).
    bool isViewable (xcb_window_t w)
    {
        auto* reply = xcb_get_window_attributes_reply (c, xcb_get_window_attributes (c, w), nullptr);
        const bool viewable = reply != nullptr && reply->map_state == XCB_MAP_STATE_VIEWABLE;
        std::free (reply);
        return viewable;
    }

    xcb_connection_t* c = nullptr;
};
#else
struct QvMenuWatch::Connection
{
    static std::unique_ptr<Connection> open() { return {}; }
    bool isViewable (unsigned long) { return true; }
};
#endif

QvMenuWatch::QvMenuWatch() = default;

QvMenuWatch::~QvMenuWatch()
{
    stop();
}

void QvMenuWatch::start (juce::Component& e)
{
    editor = &e;
    // The press that opened the menu may still be held.
    buttonWasDown = true;
    if (sink == nullptr)
        sink = std::make_unique<KeySink> (e);
    startTimer (30);
}

void QvMenuWatch::stop()
{
    stopTimer();
    sink.reset();
}

void QvMenuWatch::dismiss()
{
    stop();
    // The menus' answers (0) arrive later, from the message loop.
    juce::PopupMenu::dismissAllActiveMenus();
}

bool QvMenuWatch::isOverAWindowOfOurs (juce::Point<int> position) const
{
    for (int i = juce::ComponentPeer::getNumPeers(); --i >= 0;)
        if (auto* peer = juce::ComponentPeer::getPeer (i))
            if (peer->getComponent().isShowing() && peer->getComponent().getScreenBounds().contains (position))
                return true;
    return false;
}

bool QvMenuWatch::isEditorWindowShown()
{
    auto* peer = editor != nullptr ? editor->getPeer() : nullptr;
    if (peer == nullptr)
        return false;
    if (x == nullptr)
        x = Connection::open();
    if (x == nullptr)
        return true;
    return x->isViewable ((unsigned int) (juce::pointer_sized_uint) peer->getNativeHandle());
}

void QvMenuWatch::timerCallback()
{
    if (editor == nullptr)
    {
        dismiss();
        return;
    }

    // A press of its own: the framework's menu answers presses in the plug-in's windows itself.
    const bool down = juce::ComponentPeer::getCurrentModifiersRealtime().isAnyMouseButtonDown();
    const bool pressedElsewhere = down && ! buttonWasDown
                                  && ! isOverAWindowOfOurs (juce::Desktop::getMousePosition());
    buttonWasDown = down;

    if (pressedElsewhere || ! isEditorWindowShown())
    {
        dismiss();
        return;
    }

    // The click that opened the menu can take the keyboard back to the host as it ends: asked
    // again while the menu is open.
    if (sink != nullptr && ! sink->hasKeyboardFocus (false) && juce::Component::getCurrentlyFocusedComponent() == nullptr)
        sink->grabKeyboardFocus();
}
