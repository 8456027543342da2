#pragma once

// What the framework prints on stderr (assertions, leaks) while a test runs, kept for the test
// to read: the framework only prints its assertions, it does not fail on them.

#include <cstdio>
#include <string>
#include <unistd.h>

namespace qvtest
{
    class StderrCapture
    {
    public:
        StderrCapture() : file (std::tmpfile())
        {
            std::fflush (stderr);
            saved = dup (2);
            dup2 (fileno (file), 2);
        }

        ~StderrCapture()
        {
            restore();
            std::fclose (file);
        }

        StderrCapture (const StderrCapture&) = delete;
        StderrCapture& operator= (const StderrCapture&) = delete;

        // Gives stderr back and returns what was printed meanwhile; with echo, prints it again
        // so that it still shows in the test's log.
        std::string text (bool echo = false)
        {
            restore();
            std::string out;
            std::rewind (file);
            char buffer[512];
            for (size_t n; (n = std::fread (buffer, 1, sizeof (buffer), file)) > 0;)
                out.append (buffer, n);
            if (echo)
                std::fputs (out.c_str(), stderr);
            return out;
        }

    private:
        void restore()
        {
            if (saved < 0)
                return;
            std::fflush (stderr);
            dup2 (saved, 2);
            close (saved);
            saved = -1;
        }

        std::FILE* file;
        int saved = -1;
    };
}
