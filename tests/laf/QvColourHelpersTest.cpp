/*
 * Checks that a fraction becomes an alpha byte by truncation, with values below 0, NaN and values
 * above 1 pinned to 0 or 255, and that trackColour maps indices 0 to 10 to a fixed table and every
 * other index to 0xff232323, the same colour as entry 8.
 */
#include <gtest/gtest.h>

#include "laf/QvAlpha.h"
#include "laf/QvTrackColours.h"

#include <limits>

TEST (QvAlpha, FractionToByteTruncates)
{
    struct Case { float f; int byte; };
    // Each byte is the fraction times 255 with the decimals dropped: 0.12 gives 30.6, so 30
    // (0x1e), and 0.35 gives 89.25, so 89.
    const Case cases[] = {
        { 0.12f, 0x1e },    // rounding would give 0x1f
        { 0.5f, 127 },      // rounding would give 128
        { 0.35f, 89 },
        { 0.13f, 33 },
        { 0.9f, 230 },
        { 0.8f, 204 },
        { 1.0f, 255 },
        { 1.5f, 255 },
        { 0.0f, 0 },
        { -0.2f, 0 },
        { std::numeric_limits<float>::quiet_NaN(), 0 },
    };

    for (auto& c : cases)
    {
        EXPECT_EQ ((int) qvAlphaByte (c.f), c.byte) << c.f;
        const auto colour = withAlphaFraction (juce::Colour (0x80123456), c.f);
        EXPECT_EQ (colour.getAlpha(), c.byte) << c.f;
        EXPECT_EQ (colour.getARGB() & 0xffffffu, 0x123456u) << c.f;   // only the alpha changes
    }

    // What the framework's own float version does, for the record: it is not this formula.
    EXPECT_EQ (juce::Colour (0xff000000).withAlpha (0.12f).getAlpha(), 0x1f);
}

TEST (QvTrackColours, TableAndOutOfRangeIndex)
{
    const juce::uint32 expected[11] = { 0xff4897d8, 0xffffdb5c, 0xfffa6e59, 0xff505050, 0xff505050, 0xff505050,
                                        0xff505050, 0xff505050, 0xff232323, 0xffffffff, 0xff000000 };
    static_assert (kTrackColourCount == 11, "eleven entries");

    for (int i = 0; i < 11; ++i)
        EXPECT_EQ (trackColour (i).getARGB(), expected[i]) << i;

    // The int minimum is included so that a negative index is tested at its extreme.
    for (int i : { -1, 11, 1000, std::numeric_limits<int>::min() })
        EXPECT_EQ (trackColour (i).getARGB(), 0xff232323u) << i;
}
