#pragma once

#include <juce_graphics/juce_graphics.h>

// The proportional rules the panels lay their children out by. A fraction times a size is formed in
// single precision and truncated toward zero (or rounded where a rule says so); widths and heights
// never go below 0.
namespace QvLayoutRules
{
    inline int max0 (int v) noexcept { return v > 0 ? v : 0; }

    // trunc(fraction x size), the product in single precision.
    inline int part (float fraction, int size) noexcept { return (int) (fraction * (float) size); }

    // round(fraction x size), ties to even as the framework rounds.
    inline int roundedPart (float fraction, int size) noexcept { return juce::roundToInt (fraction * (float) size); }

    // A rectangle between two horizontal and two vertical edges: x and y at the smaller edge, width
    // and height the difference, 0 when the edges are the wrong way round.
    inline juce::Rectangle<int> between (int x0, int x1, int y0, int y1) noexcept
    {
        return { juce::jmin (x0, x1), juce::jmin (y0, y1), max0 (x1 - x0), max0 (y1 - y0) };
    }

    // The row of eight: every cell trunc(0.124 x width) wide and full height, side by side, the row
    // centred. Cell index 0..7; other indices continue the row outside it.
    inline juce::Rectangle<int> rowOfEight (int width, int height, int index) noexcept
    {
        const int w = max0 (part (0.124f, width));
        const int x0 = (int) ((double) (width - 8 * w) * 0.5);
        return { x0 + index * w, 0, w, max0 (height) };
    }

    // Equal columns: count columns of width trunc((1 / count) x width), the block centred; the
    // index is clamped to 0..count-1. An empty rectangle for a count below 1.
    inline juce::Rectangle<int> equalColumn (int width, int height, int count, int index) noexcept
    {
        if (count < 1)
            return {};
        const int w = max0 ((int) ((1.0f / (float) count) * (float) width));
        const int x0 = (int) ((double) (width - count * w) * 0.5);
        const int i = juce::jlimit (0, count - 1, index);
        return { x0 + i * w, 0, w, max0 (height) };
    }

    // The column under x of count equal columns across width: clamp(trunc(x / width x count), 0,
    // count - 1), both as float. -1 when there is no column (count below 1 or no width).
    inline int equalColumnAt (int x, int width, int count) noexcept
    {
        if (count < 1 || width <= 0)
            return -1;
        const int c = (int) ((float) x / (float) width * (float) count);
        return juce::jlimit (0, count - 1, c);
    }
}
