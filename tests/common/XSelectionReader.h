// Another X client asking for the CLIPBOARD the way a program does (ICCCM, large texts in pieces
// by INCR), on a connection of its own. Plain Xlib, for the host's tests and the plug-in's alike.
// Use one reader from one thread at a time.

#pragma once

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <chrono>
#include <string>
#include <sys/select.h>

namespace qvtest
{
class XSelectionReader
{
public:
    XSelectionReader() : display (XOpenDisplay (nullptr))
    {
        if (display != nullptr)
            makeWindow();
    }

    ~XSelectionReader()
    {
        if (display != nullptr)
            XCloseDisplay (display);
    }

    XSelectionReader (const XSelectionReader&) = delete;
    XSelectionReader& operator= (const XSelectionReader&) = delete;

    bool ok() const { return display != nullptr; }

    struct Result
    {
        bool answered = false;   // a SelectionNotify came
        bool refused = false;    // ... naming no property
        bool incremental = false;
        std::string type;
        std::string data;        // format 32 items as the server sends them (longs)
        double seconds = 0;      // from the request to the last piece
    };

    // Asks for the CLIPBOARD as target and reads the answer. With vanishAfterPieces >= 0 the
    // window goes after that many INCR pieces, as a requestor that dies in the middle does.
    Result read (const char* target = "UTF8_STRING", double timeoutSeconds = 5.0, int vanishAfterPieces = -1)
    {
        Result r;
        const auto start = Clock::now();
        const auto deadline = start + std::chrono::duration_cast<Clock::duration> (std::chrono::duration<double> (timeoutSeconds));
        const Atom property = atom ("QV_TEST_SELECTION");
        XDeleteProperty (display, window, property);
        XConvertSelection (display, atom ("CLIPBOARD"), atom (target), property, window, CurrentTime);
        XFlush (display);

        XEvent e;
        if (! next (e, deadline, [&] (const XEvent& x) { return x.type == SelectionNotify; }))
            return r;

        r.answered = true;
        if (e.xselection.property == None)
        {
            r.refused = true;
            return r;
        }

        Atom type = None;
        r.data = take (property, type);
        r.type = name (type);

        if (type == atom ("INCR"))
        {
            r.incremental = true;
            r.data.clear();
            for (int pieces = 0;; ++pieces)
            {
                if (pieces == vanishAfterPieces)
                {
                    XDestroyWindow (display, window);
                    makeWindow();
                    return r;
                }

                if (! next (e, deadline, [&] (const XEvent& x)
                            { return x.type == PropertyNotify && x.xproperty.atom == property && x.xproperty.state == PropertyNewValue; }))
                    return r;

                const auto piece = take (property, type);
                if (piece.empty())
                    break;
                r.data += piece;
                r.type = name (type);
            }
        }

        r.seconds = std::chrono::duration<double> (Clock::now() - start).count();
        return r;
    }

    Window owner() { return XGetSelectionOwner (display, atom ("CLIPBOARD")); }

    // Claims the CLIPBOARD for this client (it answers nothing).
    void takeClipboard()
    {
        XSetSelectionOwner (display, atom ("CLIPBOARD"), window, CurrentTime);
        XSync (display, False);
    }

    Atom atom (const char* n) { return XInternAtom (display, n, False); }

    std::string name (Atom a)
    {
        if (a == None)
            return {};
        char* text = XGetAtomName (display, a);
        std::string s (text != nullptr ? text : "");
        XFree (text);
        return s;
    }

private:
    using Clock = std::chrono::steady_clock;

    void makeWindow()
    {
        window = XCreateSimpleWindow (display, DefaultRootWindow (display), 0, 0, 1, 1, 0, 0, 0);
        XSelectInput (display, window, PropertyChangeMask);
        XSync (display, False);
    }

    // Reads and deletes the property (the deletion asks an INCR owner for the next piece).
    std::string take (Atom property, Atom& type)
    {
        int format = 0;
        unsigned long items = 0, after = 0;
        unsigned char* bytes = nullptr;
        std::string out;
        if (XGetWindowProperty (display, window, property, 0, 0x4000000, True, AnyPropertyType, &type, &format,
                                &items, &after, &bytes) == Success && bytes != nullptr)
        {
            const size_t unit = format == 8 ? 1 : format == 16 ? sizeof (short) : sizeof (long);
            out.assign (reinterpret_cast<const char*> (bytes), items * unit);
        }
        if (bytes != nullptr)
            XFree (bytes);
        return out;
    }

    template <typename Match>
    bool next (XEvent& e, Clock::time_point deadline, Match match)
    {
        for (;;)
        {
            while (XPending (display) > 0)
            {
                XNextEvent (display, &e);
                if (e.xany.window == window && match (e))
                    return true;
            }

            const auto left = std::chrono::duration_cast<std::chrono::microseconds> (deadline - Clock::now()).count();
            if (left <= 0)
                return false;

            fd_set fds;
            FD_ZERO (&fds);
            FD_SET (ConnectionNumber (display), &fds);
            timeval tv { (time_t) (left / 1000000), (suseconds_t) (left % 1000000) };
            select (ConnectionNumber (display) + 1, &fds, nullptr, nullptr, &tv);
        }
    }

    Display* display;
    Window window = 0;
};
} // namespace qvtest
