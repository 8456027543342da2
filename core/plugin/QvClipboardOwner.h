#pragma once

#include <juce_core/juce_core.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

struct xcb_connection_t;
struct xcb_property_notify_event_t;
struct xcb_selection_request_event_t;
struct xcb_selection_clear_event_t;

// Holds copied text as the X CLIPBOARD selection and answers other clients from a thread and an X
// connection of its own.
//
// On Linux the framework's clipboard makes its message window the owner and answers requests only
// while the host pumps effEditIdle; a host whose GUI thread asks the new owner synchronously (as a
// Qt host does on each change) then waits on us while we wait on it. Its XSetSelectionOwner also
// stays unflushed until the editor handles its next event. So copied text is held here instead;
// without an X display the framework's clipboard still serves.
//
// One per process (a juce::SharedResourcePointer held by each processor): the text stays on the
// clipboard after the editor closes, and goes with the last instance. Nothing connects to the X
// server before the first copy. Never used from the audio thread.
class QvClipboardOwner
{
public:
    // Texts larger than largestProperty reach a requestor in pieces of that size (the INCR protocol);
    // 0 takes a quarter of the server's largest request.
    explicit QvClipboardOwner (size_t largestProperty = 0);
    ~QvClipboardOwner();

    // Copy and paste as the editor offers them: ours where X allows, else the framework's.
    void copyText (const juce::String& text);
    juce::String pasteText();

    // Makes text the CLIPBOARD's contents with this object as owner; the server has it when this
    // returns true. False without an X display or when another client holds a later claim.
    bool takeSelection (const juce::String& text);
    // The text while this object holds the CLIPBOARD; false once another client has taken it.
    bool getHeldText (juce::String& text) const;

private:
    using Clock = std::chrono::steady_clock;
    using Text = std::shared_ptr<const std::string>;

    // A text larger than one property, going to one requestor piece by piece.
    struct Transfer
    {
        uint32_t requestor = 0, property = 0, type = 0;
        Text data;
        size_t sent = 0;
        Clock::time_point lastStep;
    };

    bool start();
    void run();
    void wake();
    void askForTimestamp();
    void takeOwnership (uint32_t time);
    void answer (const xcb_selection_request_event_t& request);
    void startTransfer (uint32_t requestor, uint32_t property, uint32_t type, Text data);
    void onPropertyChange (const xcb_property_notify_event_t& event);
    void onSelectionClear (const xcb_selection_clear_event_t& event);
    void forgetRequestor (uint32_t window, bool windowExists);
    void dropStalledTransfers();
    int millisecondsUntilStall() const;

    const size_t requestedLargestProperty;

    // Set up once by the first copy, before the thread starts; afterwards only the thread uses the
    // connection.
    std::mutex startLock;
    bool startTried = false;
    xcb_connection_t* connection = nullptr;
    uint32_t window = 0;
    size_t largestProperty = 0;
    int wakeRead = -1, wakeWrite = -1;
    std::thread thread;

    struct Atoms
    {
        uint32_t clipboard = 0, targets = 0, timestamp = 0, multiple = 0, utf8 = 0, text = 0, incr = 0, stamp = 0;
    } atoms;

    // Shared between the callers and the thread.
    mutable std::mutex lock;
    std::condition_variable changed;
    Text pending, held;
    uint32_t heldSince = 0;
    uint64_t copiesAsked = 0, copiesDone = 0;
    bool timestampAsked = false, quit = false, stopped = false;

    // The thread's own.
    std::vector<Transfer> transfers;

    JUCE_DECLARE_NON_COPYABLE (QvClipboardOwner)
};
