/*
 * Connects to the X server and finds the root window of the default screen.
 */
#include "QvXcbConnection.h"

#if JUCE_LINUX || JUCE_BSD
#include <cstdlib>

QvXcbConnection::~QvXcbConnection()
{
    if (c != nullptr)
        xcb_disconnect (c);
}

bool QvXcbConnection::connect()
{
    if (std::getenv ("DISPLAY") == nullptr)
        return false;

    int screenIndex = 0;
    c = xcb_connect (nullptr, &screenIndex);
    // A connection that failed stays in c, and the destructor disconnects it.
    if (xcb_connection_has_error (c) != 0)
        return false;

    auto screens = xcb_setup_roots_iterator (xcb_get_setup (c));
    // Walks the screen list to the index that xcb_connect reported; fewer screens means failure.
    for (int i = 0; i < screenIndex && screens.rem > 0; ++i)
        xcb_screen_next (&screens);
    if (screens.rem <= 0)
        return false;
    root = screens.data->root;
    return true;
}
#endif
