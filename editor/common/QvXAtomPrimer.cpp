#include "editor/common/QvXAtomPrimer.h"

#include <juce_core/juce_core.h>

#if JUCE_LINUX || JUCE_BSD
 #include <xcb/xcb.h>
#endif

#include <cstdlib>
#include <cstring>
#include <iterator>

bool QvXAtomPrimer::prime()
{
   #if JUCE_LINUX || JUCE_BSD
    static const char* const names[] = {
        "WM_PROTOCOLS", "WM_TAKE_FOCUS", "WM_DELETE_WINDOW", "_NET_WM_PING", "WM_CHANGE_STATE",
        "WM_STATE", "_NET_WM_WINDOW_TYPE", "_NET_WM_STATE", "_NET_WM_STATE_HIDDEN"
    };

    const char* display = std::getenv ("DISPLAY");
    if (display == nullptr || display[0] == 0)
        return false;

    // A connection of our own: XCB reports a failure to its caller and never to an error handler.
    auto* c = xcb_connect (nullptr, nullptr);
    bool ok = c != nullptr && xcb_connection_has_error (c) == 0;
    if (ok)
    {
        xcb_intern_atom_cookie_t cookies[std::size (names)];
        for (size_t i = 0; i < std::size (names); ++i)
            cookies[i] = xcb_intern_atom (c, 0, (uint16_t) std::strlen (names[i]), names[i]);

        for (auto cookie : cookies)
        {
            auto* reply = xcb_intern_atom_reply (c, cookie, nullptr);
            ok = ok && reply != nullptr && reply->atom != XCB_ATOM_NONE;
            std::free (reply);
        }
    }
    if (c != nullptr)
        xcb_disconnect (c);
    return ok;
   #else
    return false;
   #endif
}

namespace
{
    // At load: the framework's message thread starts, and looks the atoms up, before any code of
    // the plug-in's own runs.
    const bool primedAtLoad = QvXAtomPrimer::prime();
}

bool QvXAtomPrimer::wasPrimedAtLoad()
{
    return primedAtLoad;
}
