#pragma once

#include <juce_core/juce_core.h>

// MIDI note names as the editor shows them: "C-2" for note 0 up to "G8" for 127, sharps with "#".
namespace QvNoteNames
{
    inline juce::String nameOf (int note)
    {
        static const char* const names[] = { "C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B" };
        if (! juce::isPositiveAndBelow (note, 128))
            return {};
        return juce::String (names[note % 12]) + juce::String (note / 12 - 2);
    }
}
