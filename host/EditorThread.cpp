/*
 * Runs a plug-in editor on a worker thread that owns its own X connection. Other threads queue
 * work through call, which blocks on a promise until the worker has run it. The worker wakes on
 * new tasks or every 40 ms. It runs all queued tasks, or, when there were none, reads X events and
 * sends effEditIdle. start must succeed before open or close do anything. The editor state is
 * written only on the worker and read elsewhere only while a caller waits.
 */
#include "EditorThread.h"

#include "EditorWindow.h"
#include "HostedPlugin.h"

#include <chrono>
#include <cstdint>
#include <future>

#if QVHOST_HAVE_X11
 #include <X11/Xlib.h>
#endif

namespace qvhost
{

EditorThread::EditorThread (HostedPlugin& p) : plugin (p)
{
}

EditorThread::~EditorThread()
{
    // The worker must be joined before the connection closes, since idleOnThread reads from it.
    stop();
   #if QVHOST_HAVE_X11
    // The holder of an editor the host never closed goes with the connection, here at the end.
    if (display != nullptr)
        XCloseDisplay (static_cast<Display*> (display));
    display = nullptr;
   #endif
}

bool EditorThread::start (std::string& error)
{
   #if QVHOST_HAVE_X11
    // A second start while the thread runs is a no-op that reports success.
    if (worker.joinable())
        return true;
    if (! EditorWindow::prepareDisplay())
    {
        error = "no X display";
        return false;
    }

    auto* d = XOpenDisplay (nullptr);
    if (d == nullptr)
    {
        error = "cannot open the X display";
        return false;
    }
    display = d;
    quit = false;
    worker = std::thread ([this] { run(); });
    return true;
   #else
    error = "built without X11";
    return false;
   #endif
}

void EditorThread::call (const std::function<void()>& f)
{
    // Without a running worker, f is never run and call returns at once.
    if (! worker.joinable())
        return;

    std::promise<void> done;
    auto finished = done.get_future();
    {
        std::lock_guard<std::mutex> l (lock);
        // Capturing f and done by reference is fine because this function does not return until
        // the task has set done.
        tasks.push_back ([&] { f(); done.set_value(); });
    }
    wake.notify_all();
    finished.wait();
}

bool EditorThread::open (std::string& error)
{
    bool ok = false;
    if (! worker.joinable())
    {
        error = "the editor thread does not run";
        return false;
    }
    // ok and error are written on the worker; call's wait makes them visible here.
    call ([&] { openOnThread (error, ok); });
    return ok;
}

void EditorThread::close (bool destroyHolder)
{
    call ([&] { closeOnThread (destroyHolder); });
}

void EditorThread::stop()
{
    if (! worker.joinable())
        return;

    {
        std::lock_guard<std::mutex> l (lock);
        quit = true;
    }
    wake.notify_all();
    worker.join();
}

void EditorThread::pump (int milliseconds)
{
    std::this_thread::sleep_for (std::chrono::milliseconds (milliseconds));
}

void EditorThread::run()
{
    for (;;)
    {
        std::deque<std::function<void()>> now;
        {
            std::unique_lock<std::mutex> l (lock);
            // The predicate guards against spurious wakeups. Without a task, the wait ends after
            // 40 ms, which sets the idle interval.
            wake.wait_for (l, std::chrono::milliseconds (40), [this] { return quit || ! tasks.empty(); });
            if (quit)
                break;
            // The queue is swapped out so tasks run without the lock, letting other threads queue
            // more work meanwhile.
            now.swap (tasks);
        }

        for (auto& task : now)
            task();

        // Idle work happens only on a pass that ran no task, so a queued call never runs during an
        // idle call.
        if (now.empty())
            idleOnThread();
    }
}

void EditorThread::openOnThread (std::string& error, bool& ok)
{
   #if QVHOST_HAVE_X11
    auto* d = static_cast<Display*> (display);
    // A repeated open leaves the open editor as it is and reports success.
    if (opened)
    {
        ok = true;
        return;
    }
    if (plugin.aeffect() == nullptr || (plugin.aeffect()->flags & vst::effFlagsHasEditor) == 0)
    {
        error = "the plug-in has no editor";
        return;
    }

    const int screen = DefaultScreen (d);
    holder = XCreateSimpleWindow (d, RootWindow (d, screen), 0, 0, 300, 200, 0, BlackPixel (d, screen), BlackPixel (d, screen));
    XStoreName (d, holder, "qvhost editor thread");
    // When following a child, the substructure events of the holder are needed to see the
    // plug-in's window being reparented into it and configured.
    XSelectInput (d, holder, followChild ? StructureNotifyMask | SubstructureNotifyMask : StructureNotifyMask);
    XMapWindow (d, holder);
    XSync (d, False);

    // The resize serial is taken before effEditOpen, so a size the plug-in requests during the
    // open is applied by the next idle.
    seenResize = plugin.editorResizeSerial();
    // The thread's Display pointer goes in the value argument and the holder window in the pointer
    // argument.
    plugin.dispatch (vst::effEditOpen, 0, reinterpret_cast<vst::VstIntPtr> (d), reinterpret_cast<void*> (static_cast<std::uintptr_t> (holder)));
    opened = true;

    vst::ERect* rect = nullptr;
    plugin.dispatch (vst::effEditGetRect, 0, 0, &rect);
    if (rect != nullptr)
    {
        currentWidth = rect->right - rect->left;
        currentHeight = rect->bottom - rect->top;
        if (currentWidth > 0 && currentHeight > 0)
            XResizeWindow (d, holder, static_cast<unsigned> (currentWidth), static_cast<unsigned> (currentHeight));
    }
    XSync (d, False);
    ok = true;
   #else
    error = "built without X11";
    (void) ok;
   #endif
}

void EditorThread::closeOnThread (bool destroyHolder)
{
   #if QVHOST_HAVE_X11
    auto* d = static_cast<Display*> (display);
    if (opened)
    {
        plugin.dispatch (vst::effEditClose);
        opened = false;
    }
    if (destroyHolder && holder != 0)
    {
        XDestroyWindow (d, holder);
        XSync (d, False);
        holder = 0;
    }
   #else
    (void) destroyHolder;
   #endif
}

void EditorThread::idleOnThread()
{
   #if QVHOST_HAVE_X11
    auto* d = static_cast<Display*> (display);
    // Events are drained even while no editor is open, so a followed child keeps being tracked
    // after a close.
    while (XPending (d) > 0)
    {
        XEvent event;
        XNextEvent (d, &event);
        if (followChild)
            followChildOn (&event);
    }

    if (! opened)
        return;

    plugin.dispatch (vst::effEditIdle);

    const auto serial = plugin.editorResizeSerial();
    // The plug-in bumps the serial on each resize request; only a new serial with a positive size
    // resizes the holder.
    if (serial != seenResize)
    {
        seenResize = serial;
        int w = 0, h = 0;
        plugin.requestedEditorSize (w, h);
        if (w > 0 && h > 0 && holder != 0)
        {
            XResizeWindow (d, holder, static_cast<unsigned> (w), static_cast<unsigned> (h));
            XFlush (d);
            currentWidth = w;
            currentHeight = h;
        }
    }
   #endif
}

void EditorThread::followChildOn (void* e)
{
   #if QVHOST_HAVE_X11
    auto* d = static_cast<Display*> (display);
    const auto& event = *static_cast<XEvent*> (e);
    if (holder == 0)
        return;

    if (event.type == ReparentNotify && event.xreparent.parent == holder)
    {
        child = event.xreparent.window;
        return;
    }
    if (event.type != ConfigureNotify || child == 0)
        return;

    // When the holder itself is configured, the child is resized to the holder's full size at its
    // origin and raised.
    if (event.xconfigure.window == holder)
    {
        XMoveResizeWindow (d, child, 0, 0, static_cast<unsigned> (event.xconfigure.width), static_cast<unsigned> (event.xconfigure.height));
        XMapRaised (d, child);
    }
    else if (event.xconfigure.event == holder)
    {
        XMoveWindow (d, child, 0, 0);
    }
    // Any error shows at once, in this idle call.
    XSync (d, False);
   #else
    (void) e;
   #endif
}

} // namespace qvhost
