#include "EditorWindow.h"

#include "HostedPlugin.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>

#if QVHOST_HAVE_X11
 #include <X11/Xlib.h>
 #include <X11/Xutil.h>
#endif

namespace qvhost
{

namespace
{
    std::atomic<int> xErrors { 0 };
    std::mutex lastErrorLock;
    std::string lastErrorText;

   #if QVHOST_HAVE_X11
    // Plug-ins issue requests that fail (BadAtom under a bare Xvfb, say): log
    // them instead of letting Xlib's default handler exit the host.
    int onXError (Display* d, XErrorEvent* e)
    {
        char text[256] = {};
        XGetErrorText (d, e->error_code, text, sizeof (text) - 1);
        char line[400] = {};
        std::snprintf (line, sizeof (line), "X error %d (%s), request %d.%d, resource 0x%lx",
                       e->error_code, text, e->request_code, e->minor_code, e->resourceid);
        {
            std::lock_guard<std::mutex> l (lastErrorLock);
            lastErrorText = line;
        }

        // A bare Xvfb produces the same error over and over: the first few say it all.
        if (xErrors++ >= 5)
            return 0;

        std::fprintf (stderr, "qvhost: %s\n", line);
        return 0;
    }

    Display* asDisplay (void* d) { return static_cast<Display*> (d); }
   #endif
}

bool EditorWindow::displayAvailable()
{
   #if QVHOST_HAVE_X11
    const char* name = std::getenv ("DISPLAY");
    return name != nullptr && name[0] != 0;
   #else
    return false;
   #endif
}

bool EditorWindow::prepareDisplay()
{
   #if QVHOST_HAVE_X11
    if (! displayAvailable())
        return false;

    static const bool ready = []
    {
        XInitThreads();
        XSetErrorHandler (onXError);
        return true;
    }();

    return ready;
   #else
    return false;
   #endif
}

int EditorWindow::errorCount()
{
    return xErrors.load();
}

std::string EditorWindow::lastError()
{
    std::lock_guard<std::mutex> l (lastErrorLock);
    return lastErrorText;
}

EditorWindow::EditorWindow (HostedPlugin& p) : plugin (p)
{
}

EditorWindow::~EditorWindow()
{
    close();
}

void EditorWindow::readEditorRect (int& w, int& h)
{
    vst::ERect* rect = nullptr;
    plugin.dispatch (vst::effEditGetRect, 0, 0, &rect);

    if (rect != nullptr)
    {
        w = rect->right - rect->left;
        h = rect->bottom - rect->top;
    }
}

bool EditorWindow::open (std::string& error)
{
   #if QVHOST_HAVE_X11
    if (opened)
        return true;

    if (plugin.aeffect() == nullptr || (plugin.aeffect()->flags & vst::effFlagsHasEditor) == 0)
    {
        error = "the plug-in has no editor";
        return false;
    }

    if (! prepareDisplay())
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

    int w = 0, h = 0;
    readEditorRect (w, h);

    const int screen = DefaultScreen (d);
    window = XCreateSimpleWindow (d, RootWindow (d, screen), 0, 0,
                                  static_cast<unsigned> (w > 0 ? w : 300), static_cast<unsigned> (h > 0 ? h : 200), 0,
                                  BlackPixel (d, screen), BlackPixel (d, screen));
    XStoreName (d, window, "qvhost editor");
    XSelectInput (d, window, StructureNotifyMask | ExposureMask);
    XMapWindow (d, window);
    // The plug-in talks to the server over its own connection: the window must exist there first.
    XSync (d, False);

    seenResize = plugin.editorResizeSerial();
    plugin.dispatch (vst::effEditOpen, 0, 0, reinterpret_cast<void*> (static_cast<std::uintptr_t> (window)));
    opened = true;

    readEditorRect (w, h);

    if (w > 0 && h > 0)
    {
        XResizeWindow (d, window, static_cast<unsigned> (w), static_cast<unsigned> (h));
        XSync (d, False);
    }

    currentWidth = w;
    currentHeight = h;
    applyResizeRequest();
    return true;
   #else
    error = "built without X11";
    return false;
   #endif
}

void EditorWindow::applyResizeRequest()
{
   #if QVHOST_HAVE_X11
    const auto serial = plugin.editorResizeSerial();

    if (serial == seenResize || display == nullptr)
        return;

    seenResize = serial;
    int w = 0, h = 0;
    plugin.requestedEditorSize (w, h);

    if (w > 0 && h > 0)
    {
        XResizeWindow (asDisplay (display), window, static_cast<unsigned> (w), static_cast<unsigned> (h));
        XFlush (asDisplay (display));
        currentWidth = w;
        currentHeight = h;
    }
   #endif
}

void EditorWindow::pump (int milliseconds)
{
   #if QVHOST_HAVE_X11
    if (! opened)
        return;

    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds (milliseconds);

    do
    {
        while (XPending (asDisplay (display)) > 0)
        {
            XEvent event;
            XNextEvent (asDisplay (display), &event);
        }

        plugin.dispatch (vst::effEditIdle);
        applyResizeRequest();
        std::this_thread::sleep_for (std::chrono::milliseconds (15));
    }
    while (std::chrono::steady_clock::now() < end);
   #else
    (void) milliseconds;
   #endif
}

void EditorWindow::close()
{
   #if QVHOST_HAVE_X11
    if (opened)
    {
        plugin.dispatch (vst::effEditClose);
        opened = false;
    }

    if (display != nullptr)
    {
        if (window != 0)
            XDestroyWindow (asDisplay (display), window);

        XCloseDisplay (asDisplay (display));
        display = nullptr;
        window = 0;
    }
   #endif
}

} // namespace qvhost
