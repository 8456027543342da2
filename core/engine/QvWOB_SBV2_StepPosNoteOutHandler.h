#pragma once

#include "QvWOB_PublishedPosition.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <atomic>

// A track's note output: the probability gate, the note-on, the notes that sound and the sample
// of each one's note-off. Audio thread only, except `noteNumber`.
class QvWOB_SBV2_StepPosNoteOutHandler
{
public:
    QvWOB_SBV2_StepPosNoteOutHandler();
    virtual ~QvWOB_SBV2_StepPosNoteOutHandler() = default;

    // on: plays a note at pos (unless the probability draw says no) and schedules its note-off.
    // off: ends the oldest sounding note at pos.
    void sendNote (juce::MidiBuffer& midi, bool on, int pos, float velocity, float probability,
                   float stepLength, int maxCountdown, float gate, int channel);

    bool hasSoundingNote() const noexcept { return numSounding > 0; }

    // Sample of the oldest sounding note's note-off, counted from the current block's start.
    int nextNoteOffSample() const noexcept { return sounding[oldest].dueSample; }

    // Running blocks only: the countdowns move on by one block.
    void advanceNoteOff (int numSamples) noexcept;

    // Ends every sounding note whose channel is not in the mask (bit c - 1 for channel c).
    void releaseNotesOutside (juce::MidiBuffer& midi, juce::uint32 channelMask, int pos);

    QvWOB_PublishedPosition positionValue;
    std::atomic<int> noteNumber { 0 };
    int lastStep = -1;
    juce::Random random;

private:
    static constexpr int kMaxSounding = 8;

    struct SoundingNote
    {
        int channel = 1;
        int note = 0;
        int dueSample = 0;
    };

    void addNoteOff (juce::MidiBuffer& midi, const SoundingNote& note, int pos);
    void dropOldest() noexcept;

    SoundingNote sounding[kMaxSounding];
    int oldest = 0;
    int numSounding = 0;
};
