/*
 * Formats plug-in IDs for display and gives the length of short MIDI messages from their status
 * byte.
 */
#include "HostTypes.h"

#include <cstdio>

namespace qvhost
{

// Bytes are taken most significant first; a single unprintable byte turns the whole ID into eight
// hex digits.
std::string fourCharCode (std::int32_t id)
{
    const auto u = static_cast<std::uint32_t> (id);
    std::string s;

    for (int shift = 24; shift >= 0; shift -= 8)
    {
        const auto c = static_cast<char> ((u >> shift) & 0xffu);

        if (c < 0x20 || c > 0x7e)
        {
            char hex[16];
            std::snprintf (hex, sizeof (hex), "0x%08x", u);
            return hex;
        }

        s += c;
    }

    return s;
}

int shortMessageLength (std::uint8_t status)
{
    // Channel messages are sized by the high nibble; bytes below 0x80 are data, not status, and
    // give 0.
    switch (status & 0xf0)
    {
        case 0x80: case 0x90: case 0xa0: case 0xb0: case 0xe0: return 3;
        case 0xc0: case 0xd0: return 2;
        case 0xf0: break;
        default: return 0;
    }

    // System messages: sysex start and end, 0xf4 and 0xf5 give 0, everything else one byte.
    switch (status)
    {
        case 0xf1: case 0xf3: return 2;
        case 0xf2: return 3;
        case 0xf0: case 0xf4: case 0xf5: case 0xf7: return 0;
        default: return 1;
    }
}

} // namespace qvhost
