#pragma once

#include <juce_graphics/juce_graphics.h>
#include <cmath>

// Alpha given as a fraction: the byte is trunc(f x 255.996), 0 at or below 0 (and for NaN),
// 255 at or above 1. juce::Colour::withAlpha(float) rounds f x 255 instead, which is one step off
// for many fractions (0.12 gives 0x1f there, 0x1e here).
inline juce::uint8 qvAlphaByte (float f)
{
    if (! (f > 0.0f))
        return 0;
    if (f >= 1.0f)
        return 255;
    return (juce::uint8) (int) (f * 255.996f);
}

inline juce::Colour withAlphaFraction (juce::Colour c, float f)
{
    return c.withAlpha (qvAlphaByte (f));
}
