#include "QvClipboardOwner.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

// Plain XCB rather than Xlib: a protocol error (a requestor gone in the middle of a transfer, say)
// comes back as an event on this connection instead of reaching the process-wide Xlib error handler,
// and the connection needs no XInitThreads.

namespace
{
    // A requestor that stops taking pieces is given up after this long.
    constexpr auto kStallLimit = std::chrono::seconds (10);
    // How long a copy waits for the thread to take the selection.
    constexpr auto kCopyWait = std::chrono::seconds (2);
    constexpr uint8_t kBadWindow = 3;

    uint32_t internAtom (xcb_connection_t* c, const char* name)
    {
        auto* reply = xcb_intern_atom_reply (c, xcb_intern_atom (c, 0, (uint16_t) std::strlen (name), name), nullptr);
        const uint32_t atom = reply != nullptr ? reply->atom : (uint32_t) XCB_ATOM_NONE;
        std::free (reply);
        return atom;
    }

    void changeProperty (xcb_connection_t* c, uint32_t window, uint32_t property, uint32_t type, uint8_t format,
                         size_t count, const void* data)
    {
        xcb_change_property (c, XCB_PROP_MODE_REPLACE, window, property, type, format, (uint32_t) count, data);
    }

    // ICCCM's STRING is Latin-1.
    std::string toLatin1 (const std::string& utf8)
    {
        std::string out;
        out.reserve (utf8.size());
        for (auto p = juce::CharPointer_UTF8 (utf8.c_str()); ! p.isEmpty();)
        {
            const auto c = p.getAndAdvance();
            out.push_back (c < 256 ? (char) c : '?');
        }
        return out;
    }

    // True when an X time is earlier than another (they wrap after 49 days).
    bool isEarlier (uint32_t a, uint32_t b) { return (int32_t) (a - b) < 0; }
}

QvClipboardOwner::QvClipboardOwner (size_t largest) : requestedLargestProperty (largest) {}

QvClipboardOwner::~QvClipboardOwner()
{
    if (thread.joinable())
    {
        {
            const std::lock_guard<std::mutex> l (lock);
            quit = true;
        }
        wake();
        thread.join();
    }

    // Closing the connection ends the ownership and destroys the window.
    if (connection != nullptr)
        xcb_disconnect (connection);

    for (int fd : { wakeRead, wakeWrite })
        if (fd >= 0)
            ::close (fd);
}

void QvClipboardOwner::copyText (const juce::String& text)
{
    if (! takeSelection (text))
        juce::SystemClipboard::copyTextToClipboard (text);
}

juce::String QvClipboardOwner::pasteText()
{
    juce::String text;
    if (getHeldText (text))
        return text;

    return juce::SystemClipboard::getTextFromClipboard();
}

bool QvClipboardOwner::takeSelection (const juce::String& text)
{
    if (! start())
        return false;

    std::unique_lock<std::mutex> l (lock);
    pending = std::make_shared<const std::string> (text.toStdString());
    const auto ticket = ++copiesAsked;
    l.unlock();
    wake();

    // The server's time of the claim comes back as an event, which the thread handles.
    l.lock();
    changed.wait_for (l, kCopyWait, [&] { return copiesDone >= ticket || stopped; });
    return copiesDone >= ticket && held != nullptr;
}

bool QvClipboardOwner::getHeldText (juce::String& text) const
{
    const std::lock_guard<std::mutex> l (lock);
    if (held == nullptr)
        return false;

    text = juce::String::fromUTF8 (held->data(), (int) held->size());
    return true;
}

bool QvClipboardOwner::start()
{
    const std::lock_guard<std::mutex> l (startLock);
    if (startTried)
        return thread.joinable();

    startTried = true;
    const char* display = std::getenv ("DISPLAY");
    if (display == nullptr || display[0] == 0)
        return false;

    int screenNumber = 0;
    connection = xcb_connect (nullptr, &screenNumber);
    if (xcb_connection_has_error (connection) != 0)
    {
        xcb_disconnect (connection);
        connection = nullptr;
        return false;
    }

    auto screens = xcb_setup_roots_iterator (xcb_get_setup (connection));
    for (int i = 0; i < screenNumber && screens.rem > 1; ++i)
        xcb_screen_next (&screens);

    // In 4-byte units, with the big-requests extension when the server has it.
    const size_t largestRequest = (size_t) xcb_get_maximum_request_length (connection) * 4;
    largestProperty = requestedLargestProperty > 0 ? requestedLargestProperty : largestRequest / 4;

    atoms.clipboard = internAtom (connection, "CLIPBOARD");
    atoms.targets = internAtom (connection, "TARGETS");
    atoms.timestamp = internAtom (connection, "TIMESTAMP");
    atoms.multiple = internAtom (connection, "MULTIPLE");
    atoms.utf8 = internAtom (connection, "UTF8_STRING");
    atoms.text = internAtom (connection, "TEXT");
    atoms.incr = internAtom (connection, "INCR");
    atoms.stamp = internAtom (connection, "_QV_WOB_CLIPBOARD_TIME");

    // Never mapped; it only names the owner and receives the events.
    window = xcb_generate_id (connection);
    const uint32_t eventMask = XCB_EVENT_MASK_PROPERTY_CHANGE;
    auto* failed = xcb_request_check (connection,
                                      xcb_create_window_checked (connection, 0, window, screens.data->root, -1, -1, 1, 1, 0,
                                                                 XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT,
                                                                 XCB_CW_EVENT_MASK, &eventMask));
    int fds[2] = { -1, -1 };
    if (failed != nullptr || atoms.clipboard == XCB_ATOM_NONE || ::pipe2 (fds, O_CLOEXEC | O_NONBLOCK) != 0)
    {
        std::free (failed);
        xcb_disconnect (connection);
        connection = nullptr;
        return false;
    }

    wakeRead = fds[0];
    wakeWrite = fds[1];
    thread = std::thread ([this] { run(); });
    return true;
}

void QvClipboardOwner::wake()
{
    if (wakeWrite < 0)
        return;

    const char byte = 1;
    // A full pipe already wakes the thread.
    [[maybe_unused]] const auto written = ::write (wakeWrite, &byte, 1);
}

void QvClipboardOwner::run()
{
    pollfd fds[2] = { { xcb_get_file_descriptor (connection), POLLIN, 0 }, { wakeRead, POLLIN, 0 } };

    for (;;)
    {
        // Requests made while handling go out before the wait; events read in meanwhile are
        // handled first, or the wait would sleep on them.
        for (;;)
        {
            xcb_flush (connection);
            auto* event = xcb_poll_for_event (connection);
            if (event == nullptr)
                break;

            switch (event->response_type & 0x7f)
            {
                case 0:
                {
                    const auto* error = reinterpret_cast<const xcb_generic_error_t*> (event);
                    if (error->error_code == kBadWindow)
                        forgetRequestor (error->resource_id, false);
                    break;
                }
                case XCB_PROPERTY_NOTIFY:    onPropertyChange (*reinterpret_cast<xcb_property_notify_event_t*> (event)); break;
                case XCB_SELECTION_REQUEST:  answer (*reinterpret_cast<xcb_selection_request_event_t*> (event)); break;
                case XCB_SELECTION_CLEAR:    onSelectionClear (*reinterpret_cast<xcb_selection_clear_event_t*> (event)); break;
                case XCB_DESTROY_NOTIFY:
                    forgetRequestor (reinterpret_cast<xcb_destroy_notify_event_t*> (event)->window, false);
                    break;
                default: break;
            }
            std::free (event);
        }

        if (xcb_connection_has_error (connection) != 0)
            break;

        ::poll (fds, 2, millisecondsUntilStall());

        char drain[64];
        while (::read (wakeRead, drain, sizeof (drain)) > 0) {}

        bool askTime = false;
        {
            const std::lock_guard<std::mutex> l (lock);
            if (quit)
                break;

            askTime = pending != nullptr && ! timestampAsked;
            timestampAsked = timestampAsked || askTime;
        }

        if (askTime)
            askForTimestamp();

        dropStalledTransfers();
    }

    const std::lock_guard<std::mutex> l (lock);
    stopped = true;
    changed.notify_all();
}

void QvClipboardOwner::askForTimestamp()
{
    // Appending nothing to a property of our own window still gives a PropertyNotify, which carries
    // the server's time; ICCCM wants that time, not CurrentTime, for the claim.
    xcb_change_property (connection, XCB_PROP_MODE_APPEND, window, atoms.stamp, XCB_ATOM_STRING, 8, 0, nullptr);
}

void QvClipboardOwner::takeOwnership (uint32_t time)
{
    Text text;
    uint64_t ticket = 0;
    {
        const std::lock_guard<std::mutex> l (lock);
        text = std::move (pending);
        pending = nullptr;
        ticket = copiesAsked;
        timestampAsked = false;
    }

    bool owns = false;
    if (text != nullptr)
    {
        xcb_set_selection_owner (connection, window, atoms.clipboard, time);
        auto* reply = xcb_get_selection_owner_reply (connection, xcb_get_selection_owner (connection, atoms.clipboard), nullptr);
        owns = reply != nullptr && reply->owner == window;
        std::free (reply);
    }

    const std::lock_guard<std::mutex> l (lock);
    if (text != nullptr)
    {
        held = owns ? text : nullptr;
        heldSince = time;
    }
    copiesDone = std::max (copiesDone, ticket);
    changed.notify_all();
}

void QvClipboardOwner::answer (const xcb_selection_request_event_t& request)
{
    Text text;
    uint32_t since = 0;
    {
        const std::lock_guard<std::mutex> l (lock);
        text = held;
        since = heldSince;
    }

    // Requests made before our claim, and for anything but the clipboard, are refused.
    const bool ours = request.selection == atoms.clipboard && text != nullptr
                      && (request.time == XCB_CURRENT_TIME || ! isEarlier (request.time, since));
    // Clients older than ICCCM 2 name no property: the target's name is used.
    uint32_t property = request.property != XCB_ATOM_NONE ? request.property : request.target;

    if (! ours)
    {
        property = XCB_ATOM_NONE;
    }
    else if (request.target == atoms.targets)
    {
        const uint32_t offered[] = { atoms.targets, atoms.timestamp, atoms.utf8, XCB_ATOM_STRING, atoms.text };
        changeProperty (connection, request.requestor, property, XCB_ATOM_ATOM, 32, std::size (offered), offered);
    }
    else if (request.target == atoms.timestamp)
    {
        changeProperty (connection, request.requestor, property, XCB_ATOM_INTEGER, 32, 1, &since);
    }
    else if (request.target == atoms.utf8 || request.target == atoms.text || request.target == XCB_ATOM_STRING)
    {
        uint32_t type = atoms.utf8;
        if (request.target == XCB_ATOM_STRING)
        {
            text = std::make_shared<const std::string> (toLatin1 (*text));
            type = XCB_ATOM_STRING;
        }

        if (text->size() <= largestProperty)
            changeProperty (connection, request.requestor, property, type, 8, text->size(), text->data());
        else
            startTransfer (request.requestor, property, type, text);
    }
    else
    {
        // MULTIPLE included.
        property = XCB_ATOM_NONE;
    }

    // The event is sent as 32 bytes, more than the notify structure holds.
    char buffer[32] = {};
    auto* notify = reinterpret_cast<xcb_selection_notify_event_t*> (buffer);
    notify->response_type = XCB_SELECTION_NOTIFY;
    notify->time = request.time;
    notify->requestor = request.requestor;
    notify->selection = request.selection;
    notify->target = request.target;
    notify->property = property;
    xcb_send_event (connection, 0, request.requestor, XCB_EVENT_MASK_NO_EVENT, buffer);
}

void QvClipboardOwner::startTransfer (uint32_t requestor, uint32_t property, uint32_t type, Text data)
{
    // A repeated request for the same property starts over.
    transfers.erase (std::remove_if (transfers.begin(), transfers.end(),
                                     [&] (const Transfer& t) { return t.requestor == requestor && t.property == property; }),
                     transfers.end());

    // Before the INCR marker goes out, so that the requestor's first deletion is seen; its
    // destruction ends the transfer.
    const uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE | XCB_EVENT_MASK_STRUCTURE_NOTIFY;
    xcb_change_window_attributes (connection, requestor, XCB_CW_EVENT_MASK, &mask);

    const auto size = (uint32_t) std::min (data->size(), (size_t) UINT32_MAX);
    changeProperty (connection, requestor, property, atoms.incr, 32, 1, &size);
    transfers.push_back ({ requestor, property, type, std::move (data), 0, Clock::now() });
}

void QvClipboardOwner::onPropertyChange (const xcb_property_notify_event_t& event)
{
    if (event.window == window)
    {
        if (event.atom == atoms.stamp)
            takeOwnership (event.time);
        return;
    }

    // Each deletion by the requestor asks for the next piece; an empty piece ends the transfer.
    if (event.state != XCB_PROPERTY_DELETE)
        return;

    auto t = std::find_if (transfers.begin(), transfers.end(),
                           [&] (const Transfer& x) { return x.requestor == event.window && x.property == event.atom; });
    if (t == transfers.end())
        return;

    const size_t piece = std::min (largestProperty, t->data->size() - t->sent);
    changeProperty (connection, t->requestor, t->property, t->type, 8, piece, t->data->data() + t->sent);
    t->sent += piece;
    t->lastStep = Clock::now();

    if (piece == 0)
    {
        const auto requestor = t->requestor;
        transfers.erase (t);
        const bool more = std::any_of (transfers.begin(), transfers.end(),
                                       [&] (const Transfer& x) { return x.requestor == requestor; });
        if (! more)
        {
            const uint32_t none = XCB_EVENT_MASK_NO_EVENT;
            xcb_change_window_attributes (connection, requestor, XCB_CW_EVENT_MASK, &none);
        }
    }
}

void QvClipboardOwner::onSelectionClear (const xcb_selection_clear_event_t& event)
{
    if (event.selection != atoms.clipboard)
        return;

    // Another client took it: its text is the clipboard's now. A clear older than our latest claim
    // is stale.
    const std::lock_guard<std::mutex> l (lock);
    if (! isEarlier (event.time, heldSince))
        held = nullptr;
}

void QvClipboardOwner::forgetRequestor (uint32_t requestor, bool windowExists)
{
    const auto before = transfers.size();
    transfers.erase (std::remove_if (transfers.begin(), transfers.end(),
                                     [&] (const Transfer& t) { return t.requestor == requestor; }),
                     transfers.end());

    if (windowExists && transfers.size() != before)
    {
        const uint32_t none = XCB_EVENT_MASK_NO_EVENT;
        xcb_change_window_attributes (connection, requestor, XCB_CW_EVENT_MASK, &none);
    }
}

void QvClipboardOwner::dropStalledTransfers()
{
    const auto now = Clock::now();
    std::vector<uint32_t> stalled;
    for (const auto& t : transfers)
        if (now - t.lastStep >= kStallLimit)
            stalled.push_back (t.requestor);

    for (auto requestor : stalled)
        forgetRequestor (requestor, true);
}

int QvClipboardOwner::millisecondsUntilStall() const
{
    if (transfers.empty())
        return -1;

    auto first = transfers.front().lastStep;
    for (const auto& t : transfers)
        first = std::min (first, t.lastStep);

    const auto left = std::chrono::duration_cast<std::chrono::milliseconds> (first + kStallLimit - Clock::now()).count();
    return (int) std::max<decltype (left)> (left, 0) + 1;
}
