/*
 * Checks two helpers from the host's types. fourCharCode prints an id as four characters when
 * every byte is printable, and as eight-digit hex otherwise. shortMessageLength gives a MIDI
 * message's byte count from its status byte.
 */
#include "HostTypes.h"

#include <gtest/gtest.h>

using namespace qvhost;

TEST (FourCharCode, PrintableIdsReadAsTheirCharacters)
{
    EXPECT_EQ (fourCharCode (0x51763237), "Qv27");
    EXPECT_EQ (fourCharCode (0x564d7262), "VMrb");
}

TEST (FourCharCode, IdsWithUnprintableBytesFallBackToHex)
{
    EXPECT_EQ (fourCharCode (0), "0x00000000");
    EXPECT_EQ (fourCharCode (0x51760a37), "0x51760a37");
    EXPECT_EQ (fourCharCode (-1), "0xffffffff");
}

struct LengthCase
{
    int status;
    int length;
};

class ShortMessageLength : public ::testing::TestWithParam<LengthCase> {};

TEST_P (ShortMessageLength, MatchesTheMidiMessageTable)
{
    EXPECT_EQ (shortMessageLength (static_cast<std::uint8_t> (GetParam().status)), GetParam().length);
}

// System exclusive (0xf0, 0xf7) and bytes below 0x80, which are not status bytes, give 0; the
// other system messages each have their own fixed length.
INSTANTIATE_TEST_SUITE_P (StatusBytes, ShortMessageLength, ::testing::Values (
    LengthCase { 0x80, 3 }, LengthCase { 0x9f, 3 }, LengthCase { 0xa3, 3 }, LengthCase { 0xb0, 3 },
    LengthCase { 0xc5, 2 }, LengthCase { 0xd0, 2 }, LengthCase { 0xef, 3 },
    LengthCase { 0xf0, 0 }, LengthCase { 0xf1, 2 }, LengthCase { 0xf2, 3 }, LengthCase { 0xf3, 2 },
    LengthCase { 0xf6, 1 }, LengthCase { 0xf7, 0 }, LengthCase { 0xf8, 1 }, LengthCase { 0xfa, 1 },
    LengthCase { 0xff, 1 }, LengthCase { 0x00, 0 }, LengthCase { 0x7f, 0 }));
