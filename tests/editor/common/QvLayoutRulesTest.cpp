/*
 * Table-driven checks of the QvLayoutRules helpers: a centred row of eight cells, equal columns
 * with a clamped index, the column under an x position, and edge helpers that never give a
 * negative size. Each case streams its inputs on failure, so the failing row can be told apart.
 */
#include <gtest/gtest.h>

#include "editor/common/QvLayoutRules.h"

using namespace QvLayoutRules;

TEST (QvLayoutRules, RowOfEightIsCentredAndTruncated)
{
    struct Case { int width, height, index; juce::Rectangle<int> expected; };
    // Cells are truncated to whole pixels and the leftover width is split on both sides. For width
    // 100, eight cells of 12 take 96, so index 7 starts at 2 + 7 * 12 = 86. For width 50, cells of
    // 6 take 48, so index 1 starts at 1 + 6.
    const Case cases[] = {
        { 100, 20, 0, { 2, 0, 12, 20 } },      // 12.4 -> 12; (100 - 96) / 2 = 2
        { 100, 20, 7, { 86, 0, 12, 20 } },
        { 1260, 30, 3, { 474, 0, 156, 30 } },  // 156.24 -> 156; (1260 - 1248) / 2 = 6
        { 7, 5, 4, { 3, 0, 0, 5 } },           // too narrow for a pixel per cell
        { 0, 0, 0, { 0, 0, 0, 0 } },
        { 50, -4, 1, { 1 + 6, 0, 6, 0 } },     // a negative height is clamped
    };
    for (const auto& c : cases)
        EXPECT_EQ (rowOfEight (c.width, c.height, c.index), c.expected) << c.width << " " << c.index;
}

TEST (QvLayoutRules, EqualColumnsClampTheirIndex)
{
    struct Case { int width, count, index; juce::Rectangle<int> expected; };
    // With count 3 and width 100, index 5 is clamped to the last column, which starts at 2 * 33 =
    // 66. A count of zero gives an empty rectangle.
    const Case cases[] = {
        { 100, 3, 0, { 0, 0, 33, 10 } },   // (1/3 in float) x 100 = 33.33 -> 33
        { 100, 3, 5, { 66, 0, 33, 10 } },  // clamped to the last column
        { 100, 3, -2, { 0, 0, 33, 10 } },
        { 101, 8, 1, { 14, 0, 12, 10 } },  // 12.625 -> 12; (101 - 96) / 2 = 2
        { 100, 0, 0, {} },
    };
    for (const auto& c : cases)
        EXPECT_EQ (equalColumn (c.width, 10, c.count, c.index), c.expected) << c.width << " " << c.count << " " << c.index;
}

TEST (QvLayoutRules, ColumnUnderThePointerStaysInsideTheColumns)
{
    struct Case { int x, width, count, expected; };
    // Columns of 80 / 8 = 10: x 9 falls in column 0 and x 10 in column 1. An x outside the width
    // clamps to the first or last column, and a zero width or count gives -1.
    const Case cases[] = {
        { 0, 80, 8, 0 },   { 9, 80, 8, 0 },    { 10, 80, 8, 1 },  { 79, 80, 8, 7 },
        { 200, 80, 8, 7 }, { -30, 80, 8, 0 },  { 40, 80, 1, 0 },  { 5, 0, 8, -1 },
        { 5, 80, 0, -1 },  { 33, 100, 3, 0 },  { 34, 100, 3, 1 },
    };
    for (const auto& c : cases)
        EXPECT_EQ (equalColumnAt (c.x, c.width, c.count), c.expected) << c.x << " " << c.width << " " << c.count;
}

TEST (QvLayoutRules, EdgesGiveNoNegativeSizes)
{
    EXPECT_EQ (between (10, 30, 5, 8), juce::Rectangle<int> (10, 5, 20, 3));
    EXPECT_EQ (between (30, 10, 8, 5), juce::Rectangle<int> (10, 5, 0, 0));
    // part truncates (0.957 * 470 = 449.79 gives 449), while roundedPart rounds to nearest (0.069
    // * 470 = 32.43 gives 32, and 0.048 * 470 = 22.56 gives 23).
    EXPECT_EQ (part (0.957f, 470), 449);
    EXPECT_EQ (roundedPart (0.069f, 470), 32);
    EXPECT_EQ (roundedPart (0.048f, 470), 23);
    EXPECT_EQ (max0 (-3), 0);
}
