#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace qvhost
{

class HostedPlugin;

// Hosts a plug-in's editor as some Linux hosts do: a thread of its own, with an X connection of its
// own, creates the holder window, opens the editor in it and calls effEditIdle every 40 ms; on a
// close it calls effEditClose and destroys the holder at once, with whatever is still inside. The
// host's other calls (state, unload) come from other threads meanwhile.
class EditorThread
{
public:
    explicit EditorThread (HostedPlugin& plugin);
    // Stops the thread; the editor, if still open, is left as it is, and its holder goes with the
    // thread's X connection.
    ~EditorThread();

    EditorThread (const EditorThread&) = delete;
    EditorThread& operator= (const EditorThread&) = delete;

    // Before start(): follow the holder's child as some hosts (Ardour) do. The window named by the
    // last ReparentNotify into the holder is remembered, also after a close, until another one is
    // reparented into a holder; whenever a child of the holder is configured it is moved to the
    // holder's corner, and whenever the host sizes its holder it is sized and mapped.
    void followReparentedChild() { followChild = true; }
    // The window followed; 0 before any.
    unsigned long followedChild() const { return child; }

    // Starts the thread; false without an X display.
    bool start (std::string& error);
    // A new holder window, effEditOpen in it; waits until the editor is open.
    bool open (std::string& error);
    // effEditClose, then the holder destroyed at once, or kept as some hosts keep their container.
    void close (bool destroyHolder = true);
    // No idle call after this: the thread ends (the editor, if open, stays open in its holder).
    void stop();

    // Runs f on the editor thread, between two idle calls, and waits for it.
    void call (const std::function<void()>& f);
    // Waits while the thread goes on idling the editor.
    void pump (int milliseconds);

    bool isRunning() const { return worker.joinable(); }
    bool isOpen() const { return opened; }
    // The holder window; 0 when there is none.
    unsigned long nativeWindow() const { return holder; }
    int width() const { return currentWidth; }
    int height() const { return currentHeight; }

private:
    void run();
    void openOnThread (std::string& error, bool& ok);
    void closeOnThread (bool destroyHolder);
    void idleOnThread();
    void followChildOn (void* event);

    HostedPlugin& plugin;
    std::thread worker;
    std::mutex lock;
    std::condition_variable wake;
    std::deque<std::function<void()>> tasks;
    bool quit = false;

    // Used on the editor thread only, read by others while it waits.
    void* display = nullptr;
    unsigned long holder = 0;
    bool followChild = false;
    unsigned long child = 0;
    bool opened = false;
    int currentWidth = 0, currentHeight = 0;
    unsigned long long seenResize = 0;
};

} // namespace qvhost
