#pragma once

#include "HostTypes.h"

#include <cstdint>
#include <string>
#include <vector>

namespace qvhost
{

// Standard MIDI File, format 0: one track with a tempo and a 4/4 time
// signature, then the events at ticks derived from their sample times.
class MidiFileWriter
{
public:
    MidiFileWriter (double bpm, double sampleRate, int ticksPerQuarter = 480);

    std::int64_t ticksForSample (std::int64_t sample) const;
    std::vector<std::uint8_t> render (const std::vector<TimedMidi>& events) const;
    bool write (const std::string& path, const std::vector<TimedMidi>& events, std::string& error) const;

    static void appendVariableLength (std::vector<std::uint8_t>& out, std::uint32_t value);

private:
    double bpm;
    double sampleRate;
    int ticksPerQuarter;
};

} // namespace qvhost
