/*
 * Runs a command-line executable in a child process, collects its stdout and stderr through two
 * pipes, then parses stdout into a CliRun. Lines starting "param\t" become Param records, "midi "
 * lines become Midi records, and other "key: value" lines become fields, but only up to the second
 * "pass: " line. Every line is kept in lines regardless of where it falls. The accessors read the
 * parsed fields and throw through std::stoll or std::stod when a value is missing or not a number.
 */
#include "CliRun.h"

#include <cerrno>
#include <cstdlib>
#include <sstream>
#include <stdexcept>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace hosttest
{

namespace
{
    // Splits at every tab and keeps empty parts: "a\t\tb" gives "a", "", "b", and a trailing tab
    // adds an empty last part.
    std::vector<std::string> splitTabs (const std::string& line)
    {
        std::vector<std::string> parts;
        std::string::size_type from = 0;

        for (;;)
        {
            const auto at = line.find ('\t', from);
            parts.push_back (line.substr (from, at == std::string::npos ? std::string::npos : at - from));

            if (at == std::string::npos)
                return parts;

            from = at + 1;
        }
    }

    void parse (CliRun& run)
    {
        std::istringstream in (run.output);
        std::string line;
        int passes = 0;

        while (std::getline (in, line))
        {
            run.lines.push_back (line);

            // The first "pass: " line makes passes 1 and is still parsed as a field; the second
            // makes it 2, and from then on lines are only recorded.
            if (line.rfind ("pass: ", 0) == 0 && ++passes > 1)
                continue;

            if (passes > 1)
                continue;

            if (line.rfind ("param\t", 0) == 0)
            {
                const auto parts = splitTabs (line);

                if (parts.size() != 7)
                    throw std::runtime_error ("bad param line: " + line);

                CliRun::Param p;
                p.index = std::stoi (parts[1]);
                p.name = parts[2];
                p.value = std::stod (parts[3]);
                p.display = parts[4];
                p.label = parts[5];
                // Any text other than "0" counts as automatable.
                p.automatable = parts[6] != "0";
                run.params.push_back (p);
            }
            else if (line.rfind ("midi ", 0) == 0)
            {
                std::istringstream fields (line.substr (5));
                CliRun::Midi m;

                if (! (fields >> m.beats >> m.sample >> m.channel >> m.type >> m.number >> m.value))
                    throw std::runtime_error ("bad midi line: " + line);

                run.midi.push_back (m);
            }
            else if (const auto colon = line.find (": "); colon != std::string::npos)
            {
                // emplace keeps the first value when a key repeats.
                run.fields.emplace (line.substr (0, colon), line.substr (colon + 2));
            }
        }
    }
}

std::string CliRun::field (const std::string& key) const
{
    const auto found = fields.find (key);
    return found != fields.end() ? found->second : std::string();
}

long long CliRun::number (const std::string& key) const
{
    // Base 0 accepts decimal, octal and 0x-prefixed hex, so "0x10" gives 16; a missing field is
    // empty, and stoll then throws.
    return std::stoll (field (key), nullptr, 0);
}

double CliRun::real (const std::string& key) const
{
    return std::stod (field (key));
}

int CliRun::countLinesStartingWith (const std::string& prefix) const
{
    int count = 0;

    for (const auto& line : lines)
        if (line.rfind (prefix, 0) == 0)
            ++count;

    return count;
}

CliRun runCli (const std::string& executable, const std::vector<std::string>& args)
{
    int out[2], err[2];

    if (::pipe (out) != 0 || ::pipe (err) != 0)
        throw std::runtime_error ("pipe failed");

    const pid_t child = ::fork();

    if (child < 0)
        throw std::runtime_error ("fork failed");

    if (child == 0)
    {
        ::dup2 (out[1], STDOUT_FILENO);
        ::dup2 (err[1], STDERR_FILENO);

        // After dup2, closing every original pipe end leaves only stdout and stderr open on the
        // pipes, so the parent sees end-of-file once the child exits.
        for (int fd : { out[0], out[1], err[0], err[1] })
            ::close (fd);

        std::vector<char*> argv;
        argv.push_back (const_cast<char*> (executable.c_str()));

        for (const auto& a : args)
            argv.push_back (const_cast<char*> (a.c_str()));

        argv.push_back (nullptr);
        ::execv (executable.c_str(), argv.data());
        ::_exit (127);
    }

    ::close (out[1]);
    ::close (err[1]);

    CliRun run;
    pollfd fds[2] = { { out[0], POLLIN, 0 }, { err[0], POLLIN, 0 } };
    std::string* sinks[2] = { &run.output, &run.errors };
    int open = 2;

    // Both pipes at once: a child blocked on a full stderr would never finish stdout.
    while (open > 0)
    {
        if (::poll (fds, 2, -1) < 0)
        {
            if (errno == EINTR)
                continue;

            // Any poll failure other than an interrupt ends the loop, leaving the remaining pipes
            // open.
            break;
        }

        for (int i = 0; i < 2; ++i)
        {
            // Closed pipes are marked -1; poll ignores negative descriptors, and this check skips
            // them.
            if (fds[i].fd < 0 || fds[i].revents == 0)
                continue;

            char buffer[4096];
            const auto got = ::read (fds[i].fd, buffer, sizeof (buffer));

            if (got > 0)
            {
                sinks[i]->append (buffer, static_cast<std::size_t> (got));
            }
            else if (got == 0 || errno != EINTR)
            {
                ::close (fds[i].fd);
                // End-of-file, or a read error other than an interrupt, retires this pipe; an
                // interrupted read is retried on the next poll.
                fds[i].fd = -1;
                --open;
            }
        }
    }

    int status = 0;
    ::waitpid (child, &status, 0);
    // A child killed by a signal reports 128 plus the signal number, so SIGKILL (9) gives 137.
    run.exitCode = WIFEXITED (status) ? WEXITSTATUS (status) : 128 + WTERMSIG (status);
    parse (run);
    return run;
}

} // namespace hosttest
