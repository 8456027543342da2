#pragma once

#include <juce_core/juce_core.h>

#if JUCE_LINUX || JUCE_BSD
 #include <xcb/xcb.h>

// A connection of the plug-in's own to the X server, with the root window of its screen. XCB
// reports a failed request to its caller and never ends the process, whatever error handler the
// host installed, so a window that has gone costs nothing.
class QvXcbConnection
{
public:
    QvXcbConnection() = default;
    virtual ~QvXcbConnection();

    xcb_connection_t* c = nullptr;
    xcb_window_t root = 0;

protected:
    // False when there is no display, or no connection to it.
    bool connect();

    JUCE_DECLARE_NON_COPYABLE (QvXcbConnection)
};
#endif
