#pragma once

#include <map>
#include <string>
#include <vector>

namespace hosttest
{

// One run of the qvhost executable, its output parsed.
struct CliRun
{
    struct Param
    {
        int index = -1;
        std::string name;
        double value = 0.0;
        std::string display;
        std::string label;
        bool automatable = true;
    };

    struct Midi
    {
        double beats = 0.0;
        long long sample = 0;
        int channel = 0;
        std::string type;
        int number = 0;
        int value = 0;
    };

    int exitCode = -1;
    std::string output;
    std::string errors;                          // stderr
    std::map<std::string, std::string> fields;   // "name: value" lines, first pass only
    std::vector<Param> params;
    std::vector<Midi> midi;
    std::vector<std::string> lines;

    std::string field (const std::string& key) const;
    long long number (const std::string& key) const;
    double real (const std::string& key) const;
    int countLinesStartingWith (const std::string& prefix) const;
};

// Runs `executable` with `args` (no shell involved) and parses its stdout.
CliRun runCli (const std::string& executable, const std::vector<std::string>& args);

} // namespace hosttest
