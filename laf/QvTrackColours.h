#pragma once

#include <juce_graphics/juce_graphics.h>

// One colour per track or chainer index: tracks 1 to 3 have their own, 4 to 8 are grey; then the
// panel black, white and black that some widgets take from the same table.
constexpr juce::uint32 kTrackColours[11] = {
    0xff4897d8, 0xffffdb5c, 0xfffa6e59,
    0xff505050, 0xff505050, 0xff505050, 0xff505050, 0xff505050,
    0xff232323, 0xffffffff, 0xff000000
};

constexpr int kTrackColourCount = (int) (sizeof (kTrackColours) / sizeof (kTrackColours[0]));

// An index outside the table gets entry 8 (the dark panel colour), so a bad index shows as an
// unlit widget instead of reading past the table.
inline juce::Colour trackColour (int index)
{
    return juce::Colour (index >= 0 && index < kTrackColourCount ? kTrackColours[index] : kTrackColours[8]);
}
