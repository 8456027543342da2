/*
 * Sets up X once per process (thread support and an error handler that counts errors, keeps the
 * last one's text and prints the first five). It then hosts a plug-in editor in a window on a
 * connection of its own. open creates a top-level window, and optionally a small key child with a
 * separate editor parent under it, then calls effEditOpen and sizes the windows to the editor.
 * pump, called on the same thread after open, drains X events, idles the editor, applies resize
 * requests and answers focus offers until the time runs out. close closes the editor, destroys the
 * windows and closes the connection.
 */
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
    // Counts every X error, including those no longer printed.
    std::atomic<int> xErrors { 0 };
    std::mutex lastErrorLock;
    std::string lastErrorText;

   #if QVHOST_HAVE_X11
    // Plug-ins issue requests that fail (BadAtom under a bare Xvfb, say): log
    // them instead of letting Xlib's default handler exit the host.
    int onXError (Display* d, XErrorEvent* e)
    {
        // One byte is kept back so the text stays null-terminated.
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

        // Only the first five errors get here: the post-increment compares the old count, so
        // errors 0 to 4 are printed and later ones are only counted.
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
    // An empty DISPLAY counts as no display.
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

    // The initialiser runs once per process, thread-safely by the rules for static locals.
    // XInitThreads comes first so the several connections can be used from different threads.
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

// w and h keep their old values when the plug-in returns no rectangle.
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
    // The window starts at 300×200 when the plug-in reports no usable size yet.
    topLevel = XCreateSimpleWindow (d, RootWindow (d, screen), 0, 0,
                                    static_cast<unsigned> (w > 0 ? w : 300), static_cast<unsigned> (h > 0 ? h : 200), 0,
                                    BlackPixel (d, screen), BlackPixel (d, screen));
    // window is the parent handed to the plug-in. It equals topLevel unless a key child is made,
    // in which case createKeyChild replaces it.
    window = topLevel;
    XStoreName (d, topLevel, "qvhost editor");
    XSelectInput (d, topLevel, StructureNotifyMask | ExposureMask | KeyPressMask);
    applyFocusModel();
    if (keyChildWanted)
        createKeyChild (w > 0 ? w : 300, h > 0 ? h : 200);
    XMapWindow (d, topLevel);
    // The plug-in talks to the server over its own connection: the window must exist there first.
    XSync (d, False);

    seenResize = plugin.editorResizeSerial();
    // Unlike EditorThread, no Display pointer is passed; only the parent window is.
    plugin.dispatch (vst::effEditOpen, 0, 0, reinterpret_cast<void*> (static_cast<std::uintptr_t> (window)));
    opened = true;

    // The size is read again because an editor may report its real size only once it is open.
    readEditorRect (w, h);

    if (w > 0 && h > 0)
    {
        resizeHostWindows (w, h);
        XSync (d, False);
    }

    currentWidth = w;
    currentHeight = h;
    // Applies any resize the plug-in asked for during effEditOpen.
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
        resizeHostWindows (w, h);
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

    // A do-while, so even a zero-millisecond pump makes one full pass.
    do
    {
        while (XPending (asDisplay (display)) > 0)
        {
            XEvent event;
            XNextEvent (asDisplay (display), &event);
            handleHostEvent (&event);
        }

        plugin.dispatch (vst::effEditIdle);
        applyResizeRequest();

        if (takeFocusPending)
        {
            // The toolkit gives the focus to its own focus widget, with the window manager's time.
            takeFocusPending = false;
            XSetInputFocus (asDisplay (display), keyChild != 0 ? keyChild : topLevel, RevertToParent, takeFocusTime);
            XFlush (asDisplay (display));
        }
        std::this_thread::sleep_for (std::chrono::milliseconds (15));
    }
    while (std::chrono::steady_clock::now() < end);
   #else
    (void) milliseconds;
   #endif
}

// The windows and the connection stay, so reopenEditor can open the editor again in the same
// parent.
void EditorWindow::closeEditorKeepingWindows()
{
    if (opened)
    {
        plugin.dispatch (vst::effEditClose);
        opened = false;
    }
}

void EditorWindow::reopenEditor()
{
    if (! opened && window != 0)
    {
        plugin.dispatch (vst::effEditOpen, 0, 0, reinterpret_cast<void*> (static_cast<std::uintptr_t> (window)));
        opened = true;
    }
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
        // Destroying the top-level window also destroys the key child and the editor parent
        // beneath it.
        if (topLevel != 0)
            XDestroyWindow (asDisplay (display), topLevel);

        XCloseDisplay (asDisplay (display));
        display = nullptr;
        window = topLevel = keyChild = 0;
    }
   #endif
}

void EditorWindow::resizeHostWindows (int w, int h)
{
   #if QVHOST_HAVE_X11
    XResizeWindow (asDisplay (display), topLevel, static_cast<unsigned> (w), static_cast<unsigned> (h));
    // With a key child, the separate editor parent has to follow the top-level size too.
    if (window != topLevel)
        XResizeWindow (asDisplay (display), window, static_cast<unsigned> (w), static_cast<unsigned> (h));
   #else
    (void) w;
    (void) h;
   #endif
}

void EditorWindow::applyFocusModel()
{
   #if QVHOST_HAVE_X11
    // In the toolkit model, the input hint is False and WM_TAKE_FOCUS is listed. The window
    // manager then offers focus through a ClientMessage instead of setting it; handleHostEvent and
    // pump answer that message.
    if (focusModel != FocusModel::toolkit)
        return;

    auto* d = asDisplay (display);
    XWMHints hints {};
    hints.flags = InputHint;
    hints.input = False;
    XSetWMHints (d, topLevel, &hints);
    Atom protocols[] = { XInternAtom (d, "WM_TAKE_FOCUS", False), XInternAtom (d, "WM_DELETE_WINDOW", False) };
    XSetWMProtocols (d, topLevel, protocols, 2);
   #endif
}

void EditorWindow::createKeyChild (int w, int h)
{
   #if QVHOST_HAVE_X11
    // The key child lies under the holder, which covers the whole top-level window.
    auto* d = asDisplay (display);
    const int screen = DefaultScreen (d);
    // The 8×8 key child is created first. The full-size editor parent created after it stacks
    // above it and hides it, yet it can still take the focus.
    keyChild = XCreateSimpleWindow (d, topLevel, 0, 0, 8, 8, 0, BlackPixel (d, screen), BlackPixel (d, screen));
    XSelectInput (d, keyChild, KeyPressMask);
    window = XCreateSimpleWindow (d, topLevel, 0, 0, static_cast<unsigned> (w), static_cast<unsigned> (h), 0,
                                  BlackPixel (d, screen), BlackPixel (d, screen));
    XMapWindow (d, keyChild);
    XMapWindow (d, window);
   #else
    (void) w;
    (void) h;
   #endif
}

void EditorWindow::handleHostEvent (void* e)
{
   #if QVHOST_HAVE_X11
    auto& event = *static_cast<XEvent*> (e);
    if (event.type == KeyPress)
        ++keyPresses;

    // With only_if_exists set to True, XInternAtom returns None for an atom the server does not
    // know, so such a message does not match.
    if (event.type == ClientMessage && focusModel == FocusModel::toolkit
        && event.xclient.message_type == XInternAtom (asDisplay (display), "WM_PROTOCOLS", True)
        && (Atom) event.xclient.data.l[0] == XInternAtom (asDisplay (display), "WM_TAKE_FOCUS", True))
    {
        takeFocusPending = true;
        // The window manager's timestamp is kept so pump can pass it to XSetInputFocus.
        takeFocusTime = (unsigned long) event.xclient.data.l[1];
    }
   #else
    (void) e;
   #endif
}

} // namespace qvhost
