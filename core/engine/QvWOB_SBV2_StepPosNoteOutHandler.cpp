/*
 * Turns note requests into raw three-byte MIDI and tracks what sounds in a ring of at most eight
 * notes, each with the sample of its note-off. sendNote either ends the oldest note or applies the
 * probability draw, writes a note-on and stores the note with its due sample. Due samples are
 * counted from the current block's start, so advanceNoteOff must move them back by each running
 * block's length. releaseNotesOutside ends the notes on channels outside a mask and rebuilds the
 * ring from index 0.
 */
#include "QvWOB_SBV2_StepPosNoteOutHandler.h"

#include "QvWOB_NumericGuard.h"

#include <algorithm>

namespace
{
    juce::uint8 statusByte (int status, int channel) noexcept
    {
        // The channel is clamped to 1..16 and goes into the low nibble, so 0x90 on channel 10
        // gives 0x99 and channel 0 acts as channel 1.
        return (juce::uint8) (status | (std::clamp (channel, 1, 16) - 1));
    }
}

QvWOB_SBV2_StepPosNoteOutHandler::QvWOB_SBV2_StepPosNoteOutHandler()
{
    // Each instance gets its own seed for its probability draws.
    random.setSeedRandomly();
}

void QvWOB_SBV2_StepPosNoteOutHandler::addNoteOff (juce::MidiBuffer& midi, const SoundingNote& note, int pos)
{
    const juce::uint8 bytes[3] = { statusByte (0x80, note.channel), (juce::uint8) (note.note & 0x7f), 0 };
    midi.addEvent (bytes, 3, pos);
}

void QvWOB_SBV2_StepPosNoteOutHandler::dropOldest() noexcept
{
    // Wraps at kMaxSounding, so index 7 moves on to 0.
    oldest = (oldest + 1) % kMaxSounding;
    --numSounding;
}

void QvWOB_SBV2_StepPosNoteOutHandler::sendNote (juce::MidiBuffer& midi, bool on, int pos, float velocity,
                                                 float probability, float stepLength, int maxCountdown,
                                                 float gate, int channel)
{
    // The note-off request ignores every other argument and ends only the oldest sounding note;
    // with none sounding it writes nothing.
    if (! on)
    {
        if (numSounding > 0)
        {
            addNoteOff (midi, sounding[oldest], pos);
            dropOldest();
        }
        return;
    }

    // A probability of exactly 1 plays without drawing. Otherwise the note plays when probability
    // exceeds a draw in [0, 1), so 0 and NaN never play.
    if (probability != 1.0f && ! (probability > random.nextFloat()))
        return;

    // Never more notes than the ring holds: the oldest makes room.
    if (numSounding == kMaxSounding)
    {
        addNoteOff (midi, sounding[oldest], pos);
        dropOldest();
    }

    const int note = noteNumber.load (std::memory_order_relaxed) & 0x7f;
    // For example, velocity 0.79 gives 0.79 x 127 = 100.33, which rounds to 100.
    const int velocityByte = std::clamp (juce::roundToInt (velocity * 127.0f), 0, 127);
    const juce::uint8 bytes[3] = { statusByte (0x90, channel), (juce::uint8) note, (juce::uint8) velocityByte };
    midi.addEvent (bytes, 3, pos);

    // The note-off follows gate x L after the note-on, counted as a countdown that starts on the
    // sample after it, and never later than the longest length the step allows.
    const int length = QvWOB_NumericGuard::saturatingInt (stepLength * gate);
    // For example, a step length of 6000 with gate 0.5 gives 3000 and maxCountdown 2699 gives
    // longest 2700, so the note-off comes 2700 samples after the note-on. A delay is never below
    // 1.
    const int longest = maxCountdown < INT_MAX ? maxCountdown + 1 : INT_MAX;
    const int delay = std::clamp (length, 1, std::max (1, longest));

    // The free slot right after the newest note; room exists because a full ring was drained
    // above.
    auto& entry = sounding[(oldest + numSounding) % kMaxSounding];
    entry.channel = std::clamp (channel, 1, 16);
    entry.note = note;
    entry.dueSample = pos > INT_MAX - delay ? INT_MAX : pos + delay;
    ++numSounding;
}

void QvWOB_SBV2_StepPosNoteOutHandler::advanceNoteOff (int numSamples) noexcept
{
    for (int i = 0; i < numSounding; ++i)
    {
        auto& due = sounding[(oldest + i) % kMaxSounding].dueSample;
        // Saturates at INT_MIN; a note already overdue stays at or below any sample, so the next
        // check ends it.
        due = due < INT_MIN + numSamples ? INT_MIN : due - numSamples;
    }
}

void QvWOB_SBV2_StepPosNoteOutHandler::releaseNotesOutside (juce::MidiBuffer& midi, juce::uint32 channelMask, int pos)
{
    int kept = 0;
    // Kept notes are copied out in their old order and then written back from index 0. Channels
    // are always 1..16 here, so the shift stays within 0..15.
    SoundingNote keep[kMaxSounding];

    for (int i = 0; i < numSounding; ++i)
    {
        const auto& note = sounding[(oldest + i) % kMaxSounding];
        if ((channelMask & (1u << (note.channel - 1))) == 0)
            addNoteOff (midi, note, pos);
        else
            keep[kept++] = note;
    }

    oldest = 0;
    numSounding = kept;
    for (int i = 0; i < kept; ++i)
        sounding[i] = keep[i];
}
