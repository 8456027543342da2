/*
 * Turns timed MIDI events into a format 0 Standard MIDI File. render() drops events with no bytes
 * and sorts the rest by sample. It converts each sample time to a tick at one fixed tempo and
 * writes the gaps as variable-length delta times. write() renders the events and saves the bytes.
 * appendVariableLength and appendBigEndian build every multi-byte field, and the track chunk is
 * assembled before the header because the header carries its length.
 */
#include "MidiFileWriter.h"

#include <algorithm>
#include <cmath>
#include <fstream>

namespace qvhost
{

namespace
{
    // Writes the low `bytes` bytes of value, most significant first, so 500000 with bytes 3 gives
    // 0x07 0xa1 0x20.
    void appendBigEndian (std::vector<std::uint8_t>& out, std::uint32_t value, int bytes)
    {
        for (int shift = (bytes - 1) * 8; shift >= 0; shift -= 8)
            out.push_back (static_cast<std::uint8_t> ((value >> shift) & 0xffu));
    }
}

MidiFileWriter::MidiFileWriter (double tempo, double rate, int ticks)
    : bpm (tempo), sampleRate (rate), ticksPerQuarter (ticks)
{
}

std::int64_t MidiFileWriter::ticksForSample (std::int64_t sample) const
{
    // Quarters are samples * bpm / (60 * rate), and multiplying by ticksPerQuarter gives ticks:
    // sample 48000 at 120 bpm, 48000 Hz and 480 ticks gives 960.
    return std::llround (static_cast<double> (sample) * bpm * ticksPerQuarter / (60.0 * sampleRate));
}

void MidiFileWriter::appendVariableLength (std::vector<std::uint8_t>& out, std::uint32_t value)
{
    std::uint8_t groups[5];
    int count = 0;

    // Collects 7-bit groups, least significant first; a 32-bit value needs at most five groups,
    // and zero still yields one.
    do
    {
        groups[count++] = static_cast<std::uint8_t> (value & 0x7fu);
        value >>= 7;
    }
    while (value != 0);

    // Emits the groups in reverse and sets the top bit on all but the last, so 200 becomes 0x81
    // 0x48 (1 * 128 + 72).
    while (count > 1)
        out.push_back (static_cast<std::uint8_t> (groups[--count] | 0x80u));

    out.push_back (groups[0]);
}

std::vector<std::uint8_t> MidiFileWriter::render (const std::vector<TimedMidi>& events) const
{
    std::vector<const TimedMidi*> ordered;

    for (const auto& e : events)
        if (! e.bytes.empty())
            ordered.push_back (&e);

    // stable_sort keeps events that share a sample in the order they were given, e.g. a note-off
    // before a note-on at the same time.
    std::stable_sort (ordered.begin(), ordered.end(),
                      [] (const TimedMidi* a, const TimedMidi* b) { return a->sample < b->sample; });

    std::vector<std::uint8_t> track;

    // The tempo event's microseconds per quarter: 120 bpm gives 500000.
    const auto microsPerQuarter = static_cast<std::uint32_t> (std::lround (60000000.0 / bpm));
    track.insert (track.end(), { 0x00, 0xff, 0x51, 0x03 });
    appendBigEndian (track, microsPerQuarter, 3);
    track.insert (track.end(), { 0x00, 0xff, 0x58, 0x04, 0x04, 0x02, 0x18, 0x08 });

    std::int64_t lastTick = 0;

    for (const auto* e : ordered)
    {
        // Clamping to the previous tick keeps every delta non-negative; an event at a negative
        // sample lands at tick 0.
        const auto tick = std::max<std::int64_t> (ticksForSample (e->sample), lastTick);
        appendVariableLength (track, static_cast<std::uint32_t> (tick - lastTick));
        lastTick = tick;

        // Sysex is stored as 0xf0, then the count of the bytes after it, then those bytes; other
        // messages are copied as given, with no running status.
        if (e->bytes[0] == 0xf0)
        {
            track.push_back (0xf0);
            appendVariableLength (track, static_cast<std::uint32_t> (e->bytes.size() - 1));
            track.insert (track.end(), e->bytes.begin() + 1, e->bytes.end());
        }
        else
        {
            track.insert (track.end(), e->bytes.begin(), e->bytes.end());
        }
    }

    track.insert (track.end(), { 0x00, 0xff, 0x2f, 0x00 });

    // Header chunk: length 6, format 0, one track, then the division in ticks per quarter.
    std::vector<std::uint8_t> file { 'M', 'T', 'h', 'd' };
    appendBigEndian (file, 6, 4);
    appendBigEndian (file, 0, 2);
    appendBigEndian (file, 1, 2);
    appendBigEndian (file, static_cast<std::uint32_t> (ticksPerQuarter), 2);
    file.insert (file.end(), { 'M', 'T', 'r', 'k' });
    appendBigEndian (file, static_cast<std::uint32_t> (track.size()), 4);
    file.insert (file.end(), track.begin(), track.end());
    return file;
}

bool MidiFileWriter::write (const std::string& path, const std::vector<TimedMidi>& events, std::string& error) const
{
    const auto bytes = render (events);
    std::ofstream out (path, std::ios::binary | std::ios::trunc);

    // A stream that failed to open or failed while writing leaves out false, and the path is
    // reported.
    if (out)
        out.write (reinterpret_cast<const char*> (bytes.data()), static_cast<std::streamsize> (bytes.size()));

    if (! out)
    {
        error = "cannot write " + path;
        return false;
    }

    return true;
}

} // namespace qvhost
