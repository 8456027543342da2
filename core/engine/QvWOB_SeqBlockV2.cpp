/*
 * Sequences one track. Parameter values reach one of its snapshot slots through setValueByKind,
 * and renderBlock walks a block sample by sample: it follows the master chainer's chain-step
 * changes, turns the phase into a step index, and drives the note calls sendNote, hasSoundingNote
 * and nextNoteOffSample. A new step only records a pending note with a delay from its shift or
 * swing; fire sends it once fireCountdown is reached, after ending the oldest note. fireCountdown
 * and the note-off samples count from the current block's start and move back by n after each
 * block.
 */
#include "QvWOB_SeqBlockV2.h"

#include "QvWOB_NumericGuard.h"
#include "QvWOB_ParamRoute.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace
{
    constexpr auto relaxed = std::memory_order_relaxed;
    // Note-offs come after half a step's length, unless maxNoteLength cuts them shorter.
    constexpr float kGate = 0.5f;
}

QvWOB_SeqBlockV2::QvWOB_SeqBlockV2 (int index)
    : trackIndex (index)
{
}

void QvWOB_SeqBlockV2::setValueByKind (int kind, int slot, float value)
{
    using G = QvWOB_NumericGuard;
    using R = QvWOB_ParamRoute;

    // Non-finite values change nothing.
    if (! G::isUsable (value))
        return;

    slot = std::clamp (slot, 0, kSnapshotSlots - 1);
    auto& s = slots[slot];

    // Kind ranges are direction 0..3, size 4..7, step on 8..39, velocity 40..71, probability
    // 72..103 and shift 104..135. Within a per-step range, k / 8 gives the block and k % 8 the
    // step, so kind 60 is the velocity of block 2, step 4.
    if (kind >= R::kTrackDirection && kind < R::kTrackSize)
        s.direction[kind - R::kTrackDirection].store (G::steppedValue (value, 0, 2), relaxed);
    else if (kind >= R::kTrackSize && kind < R::kTrackStepOn)
        s.size[kind - R::kTrackSize].store (G::steppedValue (value, 0, kStepsPerBlock - 1), relaxed);
    else if (kind >= R::kTrackStepOn && kind < R::kTrackVelocity)
    {
        const int k = kind - R::kTrackStepOn;
        s.stepOn[k / 8][k % 8].store (value > 0.0f, relaxed);
    }
    else if (kind >= R::kTrackVelocity && kind < R::kTrackProbability)
    {
        const int k = kind - R::kTrackVelocity;
        s.velocity[k / 8][k % 8].store (G::clampedUnit (value), relaxed);
    }
    else if (kind >= R::kTrackProbability && kind < R::kTrackShift)
    {
        const int k = kind - R::kTrackProbability;
        s.probability[k / 8][k % 8].store (G::clampedUnit (value), relaxed);
    }
    else if (kind >= R::kTrackShift && kind < R::kTrackNote)
    {
        const int k = kind - R::kTrackShift;
        // Shift is stored as 0..0.7 of a step.
        s.shift[k / 8][k % 8].store (G::clampedUnit (value) * 0.7f, relaxed);
    }
    else if (kind == R::kTrackNote)
        noteNumber.store (G::steppedValue (value, 0, 127), relaxed);
    else if (kind == R::kTrackSnapshot)
        activeSlot.store (G::steppedValue (value, 0, kSnapshotSlots - 1), relaxed);
    else if (kind == R::kTrackMasterChainer)
    {
        // The master chainer follows only the slot in use.
        if (slot == getActiveSlot())
            masterChainer.store (G::steppedValue (value, 0, kChainerCount - 1), relaxed);
    }
    else if (kind == R::kTrackSwingOn)
        swingOn.store (value > 0.0f, relaxed);
}

void QvWOB_SeqBlockV2::setValueById (const juce::String& id, float value)
{
    const auto route = QvWOB_ParamRoute::parse (id);
    // Routes for other tracks or other targets are dropped; this track's values go into the active
    // slot.
    if (route.target == QvWOB_ParamRoute::Target::track && route.unit == trackIndex)
        setValueByKind (route.kind, getActiveSlot(), value);
}

void QvWOB_SeqBlockV2::setSlotValueById (const juce::String& id, int slot, float value)
{
    const auto route = QvWOB_ParamRoute::parse (id);
    if (route.target == QvWOB_ParamRoute::Target::track && route.unit == trackIndex)
        setValueByKind (route.kind, slot, value);
}

void QvWOB_SeqBlockV2::reset()
{
    // Clears only the pending note and its countdown; notes already sounding are left as they are.
    notePending = false;
    fireCountdown = 0;
    random.setSeedRandomly();
}

void QvWOB_SeqBlockV2::renderBlock (juce::MidiBuffer& midi, const QvWOB_ChainStepInfo* infos, float swing,
                                    bool muted, int channel, bool run, int n)
{
    // An empty block returns before fireCountdown is moved.
    if (n <= 0)
        return;

    if (run)
    {
        // The clamp keeps the index inside infos, which must hold one entry per chainer.
        const int master = std::clamp (getMasterChainer(), 0, kChainerCount - 1);
        renderRunning (midi, infos[master], swing, muted, channel, n);
    }
    else if (notePending && fireCountdown < n)
    {
        // The waiting note still goes out at its own sample while nothing steps.
        fire (midi, std::max (fireCountdown, 0), muted, channel);
    }

    if (notePending)
        fireCountdown = fireCountdown < INT_MIN + n ? INT_MIN : fireCountdown - n;
}

void QvWOB_SeqBlockV2::renderRunning (juce::MidiBuffer& midi, const QvWOB_ChainStepInfo& info, float swing,
                                      bool muted, int channel, int n)
{
    phaseIncrement = info.phaseIncrement;

    const auto& slot = slots[std::clamp (getActiveSlot(), 0, kSnapshotSlots - 1)];
    // Swing applies only with a positive amount and this track's swing switched on.
    const StepContext context { &info, &slot, swing, swing > 0.0f && isSwingOn() };

    int nextChange = 0;
    int size = slot.size[currentBlock].load (relaxed);
    int c = -1;

    // Sample by sample in time order: chain steps, due note-offs, step starts, due notes; a
    // resting phase skips straight to the next event.
    for (int s = 0; s < n;)
    {
        // Applies every change due by sample s. Each one sets the block, phase and rest phase
        // (capped at 1) and resets lastStep to -1, so the new block's first step starts again even
        // when its index matches.
        while (nextChange < info.numChanges && info.changes[nextChange].changeSample <= s)
        {
            const auto& change = info.changes[nextChange++];
            currentBlock = std::clamp (change.blockIndex, 0, kBlocksPerTrack - 1);
            phase = change.phaseOffset;
            restPhase = std::min ((double) change.restPhase, 1.0);
            lastStep = -1;
            size = slot.size[currentBlock].load (relaxed);
        }

        // Resting until the next chain step.
        if (phase >= restPhase)
        {
            int next = n;
            if (nextChange < info.numChanges)
                next = std::min (next, info.changes[nextChange].changeSample);
            if (hasSoundingNote())
                next = std::min (next, std::max (nextNoteOffSample(), s));
            if (notePending)
                next = std::min (next, std::max (fireCountdown, s));

            if (next > s)
            {
                s = next;
                continue;
            }
        }

        // Fast path while step c holds. The bound is the phase where step c + 1 begins, shrunk by
        // 1e-6, or restPhase: for size 3 and c = 1 it is about 2 x 0.999999 / 4.00001, which is
        // roughly 0.49999. Phase grows only while the next addition stays below it and no event is
        // due. If no sample passes, the full per-sample work runs.
        if (phase < restPhase && c != -1 && c == lastStep)
        {
            // Between events, while the step cannot change, only the phase moves: the same additions
            // as sample by sample, without the rest of the per-sample work.
            int limit = n;
            if (nextChange < info.numChanges)
                limit = std::min (limit, info.changes[nextChange].changeSample);
            if (hasSoundingNote())
                limit = std::min (limit, nextNoteOffSample());
            if (notePending)
                limit = std::min (limit, fireCountdown);

            const int clampedSize = std::clamp (size, 0, kStepsPerBlock - 1);
            const double scale = (double) ((float) (clampedSize + 1) + 0.00001f);
            const double safe = std::min (restPhase, c >= clampedSize ? 1.0 : (double) (c + 1) * (1.0 - 1.0e-6) / scale);

            const int from = s;
            while (s < limit && phase + phaseIncrement < safe)
            {
                phase += phaseIncrement;
                ++s;
            }
            if (s != from)
                continue;
        }

        // Ends a due note before any new step or note at the same sample.
        if (hasSoundingNote() && nextNoteOffSample() <= s)
            sendNote (midi, false, s, 0.0f, 0.0f, 0.0f, 0, 0.0f, 0);

        if (phase < restPhase)
        {
            // The phase moves before the step is found, so the step at s reflects the phase after
            // this sample's addition.
            phase += phaseIncrement;
            if (phase >= restPhase)
            {
                c = -1;   // no step of its own where the next chain step begins
            }
            else
            {
                const int clampedSize = std::clamp (size, 0, kStepsPerBlock - 1);
                // floor(phase x (size + 1 + 1e-5)), so size 3 at phase 0.5 gives 2.000005 and step
                // 2. The clamp keeps the result within 0..size.
                const float position = std::floor ((float) phase * ((float) (clampedSize + 1) + 0.00001f));
                c = std::clamp (QvWOB_NumericGuard::saturatingInt (position), 0, clampedSize);
            }
        }

        // startStep runs only when the step index changes.
        if (c != -1 && c != lastStep)
            startStep (c, s, context);

        // A zero delay fires at the very sample the step started.
        if (notePending && fireCountdown <= s)
            fire (midi, s, muted, channel);

        ++s;
    }

    // Note-offs move on only in running blocks.
    advanceNoteOff (n);
}

void QvWOB_SeqBlockV2::startStep (int c, int sample, const StepContext& context)
{
    using G = QvWOB_NumericGuard;

    lastStep = c;

    const auto& slot = *context.slot;
    const int dir = slot.direction[currentBlock].load (relaxed);
    const int size = std::clamp (slot.size[currentBlock].load (relaxed), 0, kStepsPerBlock - 1);

    int step = c;
    // Reverse mirrors the index, so c = 0 with size 3 plays step 3. Random reseeds and picks from
    // 0..size, and any other direction plays forward.
    if (dir == 1)
        step = size - c;
    else if (dir == 2)
    {
        random.setSeedRandomly();
        step = random.nextInt (size + 1);
    }
    step = std::clamp (step, 0, kStepsPerBlock - 1);

    // An off step drops a note still waiting to fire, yet it still reports the step's position.
    if (! slot.stepOn[currentBlock][step].load (relaxed))
    {
        notePending = false;
        positionValue.write (trackPositionCode (currentBlock, step));
        return;
    }

    const float shift = slot.shift[currentBlock][step].load (relaxed);
    // Step length in samples: 24000 samples per beat across four steps gives 6000.
    const float length = context.info->samplesPerBeat / (float) (size + 1);

    notePending = true;
    noteStep = step;
    stepLength = length;
    noteVelocity = slot.velocity[currentBlock][step].load (relaxed);
    noteProbability = slot.probability[currentBlock][step].load (relaxed);

    // Products of a fraction and a length stay in single precision.
    int delay = 0;
    // Odd steps with swing active add the swing to the shift and cap the sum at 0.9, while other
    // steps use the shift alone, also capped at 0.9. With shift 0.35, swing 0.2 and length 6000,
    // the delay is 0.55 x 6000 = 3300.
    if ((c & 1) != 0 && context.swingActive)
        delay = G::saturatingInt (std::clamp (shift + context.swing, 0.0f, 0.9f) * length);
    else if (shift > 0.0f)
        delay = G::saturatingInt (std::min (shift, 0.9f) * length);

    fireCountdown = sample > INT_MAX - delay ? INT_MAX : sample + delay;

    const int li = G::saturatingInt (length);
    const long long longest = (long long) li - delay - 1;
    // The note must end before the next step: 6000 - 3300 - 1 = 2699. The result is never below 10
    // and never above the step length.
    maxNoteLength = longest < 10 ? 10 : (int) std::min<long long> (longest, li);
}

void QvWOB_SeqBlockV2::fire (juce::MidiBuffer& midi, int pos, bool muted, int channel)
{
    notePending = false;

    // Ends the oldest sounding note before the new note-on, so a muted track still silences its
    // last note.
    if (hasSoundingNote())
        sendNote (midi, false, pos, 0.0f, 0.0f, 0.0f, 0, 0.0f, 0);

    if (! muted)
        sendNote (midi, true, pos, noteVelocity, noteProbability, stepLength, maxNoteLength, kGate, channel);

    // The position updates even when muted or when the probability draw skips the note.
    positionValue.write (trackPositionCode (currentBlock, noteStep));
}
