/*
 * Points descriptor 2 at a mkstemp file and keeps a duplicate of the old one. stop restores it,
 * reads and deletes the file, echoes the text and returns it. With savedFd at -1, after a failed
 * mkstemp or an earlier stop, stop returns empty.
 */
#include "StderrCapture.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <unistd.h>

namespace hosttest
{

StderrCapture::StderrCapture()
{
    char name[] = "/tmp/qvhost_stderr_XXXXXX";
    const int fd = ::mkstemp (name);

    if (fd < 0)
        return;

    path = name;
    std::fflush (stderr);
    savedFd = ::dup (STDERR_FILENO);
    ::dup2 (fd, STDERR_FILENO);
    ::close (fd);
}

StderrCapture::~StderrCapture()
{
    stop();
}

std::string StderrCapture::stop()
{
    if (savedFd < 0)
        return {};

    std::fflush (stderr);
    ::dup2 (savedFd, STDERR_FILENO);
    ::close (savedFd);
    savedFd = -1;

    std::ifstream in (path, std::ios::binary);
    const std::string text ((std::istreambuf_iterator<char> (in)), std::istreambuf_iterator<char>());
    ::unlink (path.c_str());
    std::fputs (text.c_str(), stderr);
    return text;
}

} // namespace hosttest
