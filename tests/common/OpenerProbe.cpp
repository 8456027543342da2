// Stands in for the desktop's opener: writes what it was started with into the file that
// QV_OPENER_PROBE_LOG names (through a temporary file, so that a reader sees all or nothing):
// one line "fd N TARGET" per open descriptor, then the SigBlk and SigIgn lines of /proc/self/status.

#include <dirent.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

int main()
{
    const char* log = std::getenv ("QV_OPENER_PROBE_LOG");
    if (log == nullptr)
        return 2;

    // Read before anything else is opened; the listing's own descriptor is left out.
    std::vector<std::string> lines;
    if (DIR* dir = opendir ("/proc/self/fd"))
    {
        const int own = dirfd (dir);
        while (const dirent* entry = readdir (dir))
        {
            const std::string name = entry->d_name;
            if (name == "." || name == ".." || std::atoi (name.c_str()) == own)
                continue;

            char target[4096] {};
            const auto n = readlink (("/proc/self/fd/" + name).c_str(), target, sizeof (target) - 1);
            lines.push_back ("fd " + name + " " + std::string (target, n > 0 ? (size_t) n : 0));
        }
        closedir (dir);
    }

    std::ifstream status ("/proc/self/status");
    for (std::string line; std::getline (status, line);)
        if (line.rfind ("SigBlk:", 0) == 0 || line.rfind ("SigIgn:", 0) == 0)
            lines.push_back (line);

    const std::string part = std::string (log) + ".part";
    {
        std::ofstream out (part);
        for (const auto& line : lines)
            out << line << '\n';
    }
    return std::rename (part.c_str(), log) == 0 ? 0 : 1;
}
