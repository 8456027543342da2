#include "QvMenuWatch.h"

#include "editor/common/QvXcbConnection.h"

#if JUCE_LINUX || JUCE_BSD
 #include <X11/extensions/XI2.h>
 #include <sys/uio.h>
 #include <xcb/xcb.h>
 #include <xcb/xcbext.h>
#endif

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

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
// A connection of our own, for the watch's queries and the raw presses.
struct QvMenuWatch::Connection : public QvXcbConnection
{
    using Windows = std::vector<xcb_window_t>;

    static std::unique_ptr<Connection> open()
    {
        auto x = std::make_unique<Connection>();
        if (! x->connect())
            return {};
        x->rawEvents = x->askForRawEvents();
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

    // The server's raw button presses reach a client that asks for them on the root window as
    // events, wherever the press lands and whoever holds the pointer: a press and release too
    // quick to be seen held are seen too. Only while a popup is open.
    void selectPresses (bool on)
    {
        if (! rawEvents)
            return;

        struct Request
        {
            uint8_t major = 0, minor = 0;
            uint16_t length = 0;
            uint32_t window = 0;
            uint16_t maskCount = 1, pad = 0;
            uint16_t device = XIAllMasterDevices, maskLength = 1;
            uint32_t mask = 0;
        } request;
        static_assert (sizeof (Request) == 20, "the request's layout is the protocol's");
        request.window = root;
        request.mask = on ? (uint32_t) XI_RawButtonPressMask : 0u;

        const xcb_protocol_request_t kind { 1, &inputExtension, kSelectEvents, 1 };
        iovec parts[3] {};
        parts[2] = { &request, sizeof (request) };
        const xcb_void_cookie_t cookie { xcb_send_request (c, XCB_REQUEST_CHECKED, parts + 2, &kind) };
        std::free (xcb_request_check (c, cookie));
        // Presses from before this selection (or the last one) are none of this popup's.
        takeEvents();
    }

    // True when a button was pressed since the last look and the pointer is over none of the
    // given windows (nor a window inside them).
    bool wasPressedOutside (const Windows& ours)
    {
        if (! takeEvents())
            return false;
        for (auto w : windowsUnderPointer())
            if (std::find (ours.begin(), ours.end(), w) != ours.end())
                return false;
        return true;
    }

private:
    static constexpr uint8_t kQueryVersion = 47, kSelectEvents = 46;
    static inline xcb_extension_t inputExtension { "XInputExtension", 0 };

    // Raw events from the input extension's version 2.1 on come during other clients' grabs too.
    bool askForRawEvents()
    {
        const auto* extension = xcb_get_extension_data (c, &inputExtension);
        if (extension == nullptr || extension->present == 0)
            return false;
        opcode = extension->major_opcode;

        struct Request
        {
            uint8_t major = 0, minor = 0;
            uint16_t length = 0;
            uint16_t majorVersion = 2, minorVersion = 2;
        } request;
        static_assert (sizeof (Request) == 8, "the request's layout is the protocol's");

        const xcb_protocol_request_t kind { 1, &inputExtension, kQueryVersion, 0 };
        iovec parts[3] {};
        parts[2] = { &request, sizeof (request) };
        const auto sequence = xcb_send_request (c, XCB_REQUEST_CHECKED, parts + 2, &kind);
        xcb_generic_error_t* error = nullptr;
        auto* reply = static_cast<uint8_t*> (xcb_wait_for_reply (c, sequence, &error));
        uint16_t version[2] {};
        if (reply != nullptr)
            std::memcpy (version, reply + 8, sizeof (version));
        std::free (reply);
        std::free (error);
        return version[0] > 2 || (version[0] == 2 && version[1] >= 1);
    }

    // True when a button (not the wheel) was pressed among the events waiting.
    bool takeEvents()
    {
        bool pressed = false;
        while (auto* event = xcb_poll_for_event (c))
        {
            const auto* generic = reinterpret_cast<const xcb_ge_generic_event_t*> (event);
            if ((event->response_type & 0x7f) == XCB_GE_GENERIC && generic->extension == opcode
                && generic->event_type == XI_RawButtonPress)
            {
                uint32_t button = 0;
                std::memcpy (&button, reinterpret_cast<const uint8_t*> (event) + 12, sizeof (button));
                pressed = pressed || button < 4 || button > 7;
            }
            std::free (event);
        }
        return pressed;
    }

    // The windows under the pointer, from the top-level one down to the innermost.
    Windows windowsUnderPointer()
    {
        Windows chain;
        for (xcb_window_t w = root; chain.size() < 64;)
        {
            auto* reply = xcb_query_pointer_reply (c, xcb_query_pointer (c, w), nullptr);
            const xcb_window_t child = reply != nullptr && reply->same_screen != 0 ? reply->child : (xcb_window_t) XCB_NONE;
            std::free (reply);
            if (child == XCB_NONE)
                break;
            chain.push_back (child);
            w = child;
        }
        return chain;
    }

    uint8_t opcode = 0;
    bool rawEvents = false;
};
#else
struct QvMenuWatch::Connection
{
    using Windows = std::vector<unsigned long>;
    static std::unique_ptr<Connection> open() { return {}; }
    bool isViewable (unsigned long) { return true; }
    void selectPresses (bool) {}
    bool wasPressedOutside (const Windows&) { return false; }
};
#endif

namespace
{
    // Every window of the plug-in: the editor's, its popups', its dialogs'.
    template <typename Windows>
    Windows windowsOfOurs()
    {
        Windows windows;
        for (int i = juce::ComponentPeer::getNumPeers(); --i >= 0;)
            if (auto* peer = juce::ComponentPeer::getPeer (i))
                windows.push_back ((typename Windows::value_type) (juce::pointer_sized_uint) peer->getNativeHandle());
        return windows;
    }
}

QvMenuWatch::QvMenuWatch() = default;

QvMenuWatch::~QvMenuWatch()
{
    stop();
}

void QvMenuWatch::start (juce::Component& e)
{
    editor = &e;
    if (sink == nullptr)
        sink = std::make_unique<KeySink> (e);
    if (x == nullptr)
        x = Connection::open();
    if (x != nullptr && ! isTimerRunning())
        x->selectPresses (true);
    startTimer (30);
}

void QvMenuWatch::stop()
{
    if (x != nullptr && isTimerRunning())
        x->selectPresses (false);
    stopTimer();
    sink.reset();
}

void QvMenuWatch::dismiss()
{
    stop();
    // The popups' answers (0) arrive later, from the message loop.
    juce::PopupMenu::dismissAllActiveMenus();
}

bool QvMenuWatch::isEditorWindowShown()
{
    auto* peer = editor != nullptr ? editor->getPeer() : nullptr;
    if (peer == nullptr)
        return false;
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

    // A press in a window of the plug-in is the framework's menu's to answer.
    const bool pressedElsewhere = x != nullptr && x->wasPressedOutside (windowsOfOurs<Connection::Windows>());

    if (pressedElsewhere || ! isEditorWindowShown())
    {
        dismiss();
        return;
    }

    // The click that opened the popup can take the keyboard back to the host as it ends: asked
    // again while the popup is open.
    if (sink != nullptr && ! sink->hasKeyboardFocus (false) && juce::Component::getCurrentlyFocusedComponent() == nullptr)
        sink->grabKeyboardFocus();
}
