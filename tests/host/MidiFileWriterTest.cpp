/*
 * Checks MidiFileWriter against a small reader written here. Variable-length numbers are tested
 * alone, then rendered files are parsed back to format, tempo, events at absolute ticks and track
 * length. At 480 ticks per quarter, the expected figures show sample times rounded to the nearest
 * tick and equal times kept in input order. The last test compares the file on disk with render
 * and checks that a path which cannot be opened fails with a message.
 */
#include "MidiFileWriter.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>

using qvhost::MidiFileWriter;
using qvhost::TimedMidi;
using Bytes = std::vector<std::uint8_t>;

struct VarLenCase
{
    std::uint32_t value;
    Bytes encoded;
};

class MidiVariableLength : public ::testing::TestWithParam<VarLenCase> {};

TEST_P (MidiVariableLength, EncodesSevenBitGroupsMostSignificantFirst)
{
    Bytes out;
    MidiFileWriter::appendVariableLength (out, GetParam().value);
    EXPECT_EQ (out, GetParam().encoded);
}

// For example 0x80 splits into the 7-bit groups 1 and 0; every group but the last gets the high
// bit, giving 0x81 0x00.
INSTANTIATE_TEST_SUITE_P (Values, MidiVariableLength, ::testing::Values (
    VarLenCase { 0x00, { 0x00 } }, VarLenCase { 0x40, { 0x40 } }, VarLenCase { 0x7f, { 0x7f } },
    VarLenCase { 0x80, { 0x81, 0x00 } }, VarLenCase { 0x2000, { 0xc0, 0x00 } },
    VarLenCase { 0x3fff, { 0xff, 0x7f } }, VarLenCase { 0x4000, { 0x81, 0x80, 0x00 } },
    VarLenCase { 0x1fffff, { 0xff, 0xff, 0x7f } }, VarLenCase { 0x200000, { 0x81, 0x80, 0x80, 0x00 } },
    VarLenCase { 0x0fffffff, { 0xff, 0xff, 0xff, 0x7f } }));

namespace
{
    // A minimal reader for what the writer produces: enough to check it independently.
    struct ParsedFile
    {
        int format = -1, tracks = -1, division = -1;
        std::uint32_t microsPerQuarter = 0;
        std::vector<std::pair<long long, Bytes>> events;   // absolute tick, message
        bool endOfTrack = false;
        bool trackLengthMatches = false;
    };

    // Reads n bytes as a big-endian number; at() throws on a short file instead of reading past
    // it.
    std::uint32_t readBig (const Bytes& b, std::size_t at, int n)
    {
        std::uint32_t v = 0;

        for (int i = 0; i < n; ++i)
            v = (v << 8) | b.at (at + static_cast<std::size_t> (i));

        return v;
    }

    std::uint32_t readVarLen (const Bytes& b, std::size_t& at)
    {
        std::uint32_t v = 0;

        for (;;)
        {
            const auto byte = b.at (at++);
            // Each byte adds its 7 low bits; a clear high bit marks the last byte.
            v = (v << 7) | (byte & 0x7fu);

            if ((byte & 0x80u) == 0)
                return v;
        }
    }

    ParsedFile parse (const Bytes& b)
    {
        ParsedFile f;
        EXPECT_EQ (Bytes (b.begin(), b.begin() + 4), (Bytes { 'M', 'T', 'h', 'd' }));
        EXPECT_EQ (readBig (b, 4, 4), 6u);
        f.format = static_cast<int> (readBig (b, 8, 2));
        f.tracks = static_cast<int> (readBig (b, 10, 2));
        f.division = static_cast<int> (readBig (b, 12, 2));
        EXPECT_EQ (Bytes (b.begin() + 14, b.begin() + 18), (Bytes { 'M', 'T', 'r', 'k' }));
        const auto length = readBig (b, 18, 4);
        // The track data starts at byte 22, after the 14-byte header chunk and the 8-byte MTrk tag
        // and length, so the declared length must equal all remaining bytes.
        f.trackLengthMatches = length == b.size() - 22;

        std::size_t at = 22;
        long long tick = 0;

        while (at < b.size() && ! f.endOfTrack)
        {
            tick += readVarLen (b, at);
            const auto status = b.at (at);

            if (status == 0xff)
            {
                const auto type = b.at (at + 1);
                at += 2;
                const auto len = readVarLen (b, at);

                // 0x51 is the tempo meta event, whose 3 bytes are microseconds per quarter note;
                // 0x2f ends the track and the loop.
                if (type == 0x51)
                    f.microsPerQuarter = readBig (b, at, 3);

                f.endOfTrack = type == 0x2f;
                at += len;
            }
            else if (status == 0xf0)
            {
                ++at;
                const auto len = readVarLen (b, at);
                Bytes message { 0xf0 };
                // The reader expects the bytes after 0xf0 behind a length; the status byte is put
                // back in front so the message compares equal to what was sent.
                message.insert (message.end(), b.begin() + static_cast<long> (at), b.begin() + static_cast<long> (at + len));
                f.events.emplace_back (tick, message);
                at += len;
            }
            else
            {
                // The reader has no running status, so every channel message must carry its own
                // status byte; program change (0xc0) and channel pressure (0xd0) are 2 bytes, the
                // rest 3.
                const std::size_t len = (status & 0xf0) == 0xc0 || (status & 0xf0) == 0xd0 ? 2 : 3;
                f.events.emplace_back (tick, Bytes (b.begin() + static_cast<long> (at), b.begin() + static_cast<long> (at + len)));
                at += len;
            }
        }

        EXPECT_EQ (at, b.size()) << "bytes after the end of the track";
        return f;
    }

    TimedMidi midi (std::int64_t sample, Bytes bytes)
    {
        TimedMidi m;
        m.sample = sample;
        m.bytes = std::move (bytes);
        return m;
    }
}

TEST (MidiFileWriter, WritesFormatZeroWithTempoAndEndOfTrack)
{
    const auto f = parse (MidiFileWriter (120.0, 48000.0).render ({}));

    EXPECT_EQ (f.format, 0);
    EXPECT_EQ (f.tracks, 1);
    EXPECT_EQ (f.division, 480);
    // At 120 bpm a quarter note lasts 60,000,000 / 120 = 500000 microseconds.
    EXPECT_EQ (f.microsPerQuarter, 500000u);
    EXPECT_TRUE (f.endOfTrack);
    EXPECT_TRUE (f.trackLengthMatches);
    EXPECT_TRUE (f.events.empty());
}

TEST (MidiFileWriter, PlacesEventsAtTicksOfTheirSampleTimes)
{
    // 90 bpm at 44100 Hz: a beat is 29400 samples, a tick 61.25.
    const std::vector<TimedMidi> events {
        midi (29400, { 0x80, 60, 0 }),
        midi (0, { 0x90, 60, 100 }),
        midi (29400, { 0x91, 62, 90 }),
        midi (44100, { 0xb0, 7, 64 }),
        midi (44161, { 0xc2, 5 }),
        midi (1000000, { 0xf0, 0x7e, 0x01, 0xf7 }) };

    const auto f = parse (MidiFileWriter (90.0, 44100.0).render (events));

    EXPECT_EQ (f.microsPerQuarter, 666667u);
    ASSERT_EQ (f.events.size(), 6u);
    EXPECT_EQ (f.events[0], std::make_pair (0LL, Bytes { 0x90, 60, 100 }));
    // Both 29400-sample events land on tick 480 and stay in input order, with the note-off still
    // first; the note-on at sample 0 moves ahead of them.
    EXPECT_EQ (f.events[1], std::make_pair (480LL, Bytes { 0x80, 60, 0 })) << "equal times keep their order";
    EXPECT_EQ (f.events[2], std::make_pair (480LL, Bytes { 0x91, 62, 90 }));
    EXPECT_EQ (f.events[3], std::make_pair (720LL, Bytes { 0xb0, 7, 64 }));
    // 44161 / 61.25 = 720.99 becomes 721, so ticks are rounded to nearest, not cut off; likewise
    // 1000000 / 61.25 = 16326.5 gives 16327.
    EXPECT_EQ (f.events[4], std::make_pair (721LL, Bytes { 0xc2, 5 }));
    EXPECT_EQ (f.events[5], std::make_pair (16327LL, Bytes { 0xf0, 0x7e, 0x01, 0xf7 }));
    EXPECT_TRUE (f.trackLengthMatches);
}

TEST (MidiFileWriter, WriteStoresTheRenderedBytes)
{
    const std::vector<TimedMidi> events { midi (12000, { 0x90, 64, 1 }) };
    const MidiFileWriter writer (120.0, 48000.0);
    const std::string path = ::testing::TempDir() + "qvhost_writer_test.mid";
    std::string error;

    ASSERT_TRUE (writer.write (path, events, error)) << error;

    std::ifstream in (path, std::ios::binary);
    const Bytes onDisk ((std::istreambuf_iterator<char> (in)), std::istreambuf_iterator<char>());
    EXPECT_EQ (onDisk, writer.render (events));
    std::remove (path.c_str());

    // A directory that does not exist makes the write fail, and the error text must then be
    // filled.
    EXPECT_FALSE (writer.write ("/nonexistent-dir/x.mid", events, error));
    EXPECT_FALSE (error.empty());
}
