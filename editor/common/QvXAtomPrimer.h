#pragma once

// Interns the window-manager atoms that the framework looks up once, as it starts, only if they
// exist, and then uses without checking. On a server where no window manager or desktop has
// interned them yet (a bare X server, a host without a window manager) every editor opening and
// every poll of the window's state would otherwise send requests naming atom 0, and each fails
// with BadAtom. Xlib has one error handler per process: such an error reaches the host's, and a
// GTK host ends the process on it.
//
// The atoms are interned when the plug-in's library loads, before the framework's first look.
class QvXAtomPrimer
{
public:
    // The names interned; true when the server has them all (false without a display).
    static bool prime();
    // What the interning at load gave; the editor asks, which also links it in.
    static bool wasPrimedAtLoad();
};
