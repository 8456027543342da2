#pragma once

#include <string>

namespace hosttest
{

// Redirects this process's stderr into a file until stop(); for catching what
// a plug-in prints (JUCE's assertion and leak reports) while it is loaded here.
class StderrCapture
{
public:
    StderrCapture();
    ~StderrCapture();

    StderrCapture (const StderrCapture&) = delete;
    StderrCapture& operator= (const StderrCapture&) = delete;

    // Restores stderr, echoes what was captured to it and returns it.
    std::string stop();

private:
    int savedFd = -1;
    std::string path;
};

} // namespace hosttest
