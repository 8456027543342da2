#include "QvWOB_BlockChainerV2.h"

#include "QvWOB_NumericGuard.h"
#include "QvWOB_ParamRoute.h"

#include <algorithm>
#include <cmath>

QvWOB_BlockChainerV2::QvWOB_BlockChainerV2 (int index)
    : chainerIndex (index)
{
}

void QvWOB_BlockChainerV2::updateRate()
{
    const int speed = std::clamp (slots[getActiveSlot()].speed.load (std::memory_order_relaxed), 0, 3);
    const double factor = speedFactors[speed];

    if (sampleRate > 0.0 && tempo > 0.0 && std::isfinite (sampleRate))
    {
        phaseIncrement = 1.0 / ((60.0 / tempo) * 4.0 * factor) / sampleRate;
        samplesPerBeat = sampleRate * 60.0 / tempo;
    }
    else
    {
        phaseIncrement = 0.0;
        samplesPerBeat = 0.0;
    }
}

void QvWOB_BlockChainerV2::refreshRateIfSpeedChanged()
{
    if (speedChanged.exchange (false, std::memory_order_acquire))
        updateRate();
}

void QvWOB_BlockChainerV2::setValueByKind (int kind, int slot, float value)
{
    using G = QvWOB_NumericGuard;
    using R = QvWOB_ParamRoute;

    if (! G::isUsable (value))
        return;

    slot = std::clamp (slot, 0, kSnapshotSlots - 1);
    auto& s = slots[slot];
    constexpr auto relaxed = std::memory_order_relaxed;

    if (kind == R::kChainerDirection)
        s.direction.store (G::steppedValue (value, 0, 4), relaxed);
    else if (kind == R::kChainerSpeed)
    {
        s.speed.store (G::steppedValue (value, 0, 3), relaxed);
        speedChanged.store (true, std::memory_order_release);
    }
    else if (kind == R::kChainerSize)
        s.size.store (G::steppedValue (value, 0, kChainEntries - 1), relaxed);
    else if (kind == R::kChainerSnapshot)
        activeSlot.store (G::steppedValue (value, 0, kSnapshotSlots - 1), relaxed);
    else if (kind >= R::kChainerEntry && kind < R::kChainerEntry + kChainEntries)
        s.stepBlock[kind - R::kChainerEntry].store (G::steppedValue (value, 0, kBlocksPerTrack - 1), relaxed);
}

void QvWOB_BlockChainerV2::setValueById (const juce::String& id, float value)
{
    const auto route = QvWOB_ParamRoute::parse (id);
    if (route.target == QvWOB_ParamRoute::Target::chainer && route.unit == chainerIndex)
        setValueByKind (route.kind, getActiveSlot(), value);
}

void QvWOB_BlockChainerV2::setSlotValueById (const juce::String& id, int slot, float value)
{
    const auto route = QvWOB_ParamRoute::parse (id);
    if (route.target == QvWOB_ParamRoute::Target::chainer && route.unit == chainerIndex)
        setValueByKind (route.kind, slot, value);
}

void QvWOB_BlockChainerV2::resetForStop()
{
    restart = true;
    wrapPending = false;
    chainCounter = 0;
    phase = 0.0;
}

double QvWOB_BlockChainerV2::stepQuarters() const noexcept
{
    const double quartersPerSample = phaseIncrement * samplesPerBeat;
    return quartersPerSample > 0.0 && std::isfinite (quartersPerSample) ? 1.0 / quartersPerSample : 0.0;
}

long long QvWOB_BlockChainerV2::stepAt (double ppq, double quarters) noexcept
{
    const double step = std::floor (ppq / quarters + kFloatNoise);
    return (long long) std::clamp (step, -1.0e15, 1.0e15);
}

double QvWOB_BlockChainerV2::snapped (double ppq, double quarters) noexcept
{
    const double next = (double) (stepAt (ppq, quarters) + 1) * quarters;
    return next - ppq <= kStartSnap ? next : ppq;
}

void QvWOB_BlockChainerV2::rebaseCounter (double ppq, double quarters) noexcept
{
    chainCounter = (int) std::fmod (snapped (ppq, quarters), 4.0);
}

float QvWOB_BlockChainerV2::restPhaseFor (float offset, double ppq, double quarters, const Loop& loop) const noexcept
{
    // Where the next chain step or the loop end comes, whichever is first.
    double stop = (double) (stepAt (ppq, quarters) + 1) * quarters;
    if (loop.on && ppq < loop.end)
        stop = std::min (stop, loop.end - loop.shift);
    // A step of its own within the host's rounding and jitter before it would come just before the
    // chain step that replaces it, or not, as the host rounds.
    return (float) std::min (1.0, (double) offset + (stop - ppq - 2.0 * kCoarseTick) / quarters);
}

int QvWOB_BlockChainerV2::nextChainBlock (int numSamples)
{
    const auto& s = slots[getActiveSlot()];
    constexpr auto relaxed = std::memory_order_relaxed;

    const int index = chainIndexFor (chainCounter, s.size.load (relaxed), s.direction.load (relaxed));

    if (numSamples > 0)
        chainStepValue.write (index);

    const int block = std::clamp (s.stepBlock[index].load (relaxed), 0, kBlocksPerTrack - 1);
    ++chainCounter;
    return block;
}

void QvWOB_BlockChainerV2::report (QvWOB_ChainStepInfo& info, int sample, float offset, float restPhase, int n)
{
    if (info.numChanges >= kMaxChainChangesPerBlock)
        return;

    sample = std::clamp (std::max (sample, lastChangeSample), 0, std::max (n - 1, 0));
    lastChangeSample = sample;

    auto& c = info.changes[info.numChanges++];
    c.changeSample = sample;
    c.blockIndex = nextChainBlock (n);
    c.phaseOffset = offset;
    c.restPhase = restPhase;
}

void QvWOB_BlockChainerV2::reportLoopStart (QvWOB_ChainStepInfo& info, int sample, double quarters, const Loop& loop, int n)
{
    rebaseCounter (loop.start, quarters);
    const double at = snapped (loop.start, quarters);
    lastStep = stepAt (at, quarters);
    report (info, sample, loop.startOffset, restPhaseFor (loop.startOffset, at, quarters, loop), n);
}

void QvWOB_BlockChainerV2::reportCrossings (QvWOB_ChainStepInfo& info, double from, double ppq, double limit,
                                            double beatsPerSample, double quarters, const Loop& loop, int n)
{
    // Steps the host skipped (a jump) are not played one by one: only the one it is in.
    long long k = std::max (lastStep + 1, stepAt (ppq, quarters));

    for (int guard = 0; guard < kMaxChainChangesPerBlock; ++guard, ++k)
    {
        // The step begins a sample after the host's position reaches it.
        const double boundary = (double) k * quarters;
        const double sample = std::ceil (from + (boundary - ppq) / beatsPerSample) + 1.0;
        if (sample >= limit)
            return;

        // A step the host is already in begins at once, its phase as far on as the host is.
        const float offset = sample < 0.0 ? (float) (-sample * phaseIncrement) : 0.0f;
        lastStep = k;
        report (info, (int) std::max (sample, 0.0), offset,
                restPhaseFor (offset, boundary + offset * quarters, quarters, loop), n);
    }
}

void QvWOB_BlockChainerV2::advance (const QvWOB_PlayPosition& position, QvWOB_ChainStepInfo& info,
                                    double beatsPerSample, int n)
{
    info.samplesPerBeat = (float) samplesPerBeat;
    info.phaseIncrement = (float) phaseIncrement;
    info.numChanges = 0;
    lastChangeSample = 0;

    const double quarters = stepQuarters();
    // A host that gives no usable tempo: the chain runs on at the last tempo from where it started.
    const double p = position.tempoFromHost || restart ? position.ppqPosition : expectedPpq;

    // The loop points move with the position's start offset, so the loop wraps where the host does.
    Loop loop;
    loop.start = position.loopStart + position.startOffset;
    loop.end = position.loopEnd + position.startOffset;
    loop.shift = position.startOffset;
    // A loop start a hair before its beat (float noise, a flooring host) starts the blocks on the beat.
    const double beatOffset = position.loopStart - std::floor (position.loopStart);
    loop.startOffset = 1.0 - beatOffset <= kCoarseTick ? 0.0f : (float) beatOffset;
    loop.on = position.loopActive && loop.end - loop.start > 2.0 * kHostSlack;

    if (quarters <= 0.0 || ! (beatsPerSample > 0.0) || ! std::isfinite (beatsPerSample) || n <= 0)
    {
        // Without a tempo only a start names a chain step.
        if (restart)
        {
            chainCounter = (int) std::fmod (p, 4.0);
            restart = false;
            report (info, 0, loop.startOffset, 1.0f, n);
        }
    }
    else
    {
        // A new speed counts the steps in other lengths: the host's place is the last one reported.
        if (! restart && quarters != lastQuarters)
            lastStep = stepAt (expectedPpq, quarters);
        lastQuarters = quarters;

        // The loop end was wrapped already and the host, rather than going back, still reports
        // positions at it (its rounding or jitter put the wrap early): nothing more until it goes back.
        const bool stillAtLoopEnd = wrapPending && loop.on && std::abs (p - loop.end) <= kHostSlack
                                    && std::abs (p - expectedPpq) > kHostSlack;
        wrapPending = wrapPending && stillAtLoopEnd;

        if (restart)
        {
            // Start: the chain re-bases on the host's beat and its first step begins at once.
            const double at = snapped (p, quarters);
            rebaseCounter (p, quarters);
            restart = false;
            lastStep = stepAt (at, quarters);
            report (info, 0, loop.startOffset, restPhaseFor (loop.startOffset, at, quarters, loop), n);
        }
        else if (std::abs (p - expectedPpq) > kHostSlack && ! stillAtLoopEnd)
        {
            // Not where the last block ended, beyond any host's rounding: the host went back from the
            // loop end, or jumped.
            if (loop.on && p < expectedPpq && expectedPpq >= loop.end - kHostSlack
                && p >= loop.start - kHostSlack && p < loop.end)
            {
                reportLoopStart (info, 0, quarters, loop, n);
            }
            else
            {
                // The chain step the host lands in begins at once, unless it is the one playing.
                const long long landing = stepAt (snapped (p, quarters), quarters);
                if (landing != lastStep)
                    lastStep = landing - 1;
            }
        }

        double from = 0.0, at = p;

        // A loop end inside the block (a host that does not cut its block there, perhaps more than
        // once), or up to a tick before its start, wraps on the last sample before it; one past the
        // block's end waits for the host to go back.
        bool pastLoopEnd = false;
        for (int pass = 0; loop.on && pass < kMaxChainChangesPerBlock; ++pass)
        {
            if (at < loop.start - kHostSlack || at > loop.end + kHostSlack)
                break;

            const double loopEndSample = from + (loop.end - at) / beatsPerSample;
            if (loopEndSample >= n)
                break;

            const double wrapSample = std::clamp (std::ceil (loopEndSample - 1.0e-4) - 1.0, std::max (from, 0.0), n - 1.0);
            if (! stillAtLoopEnd || pastLoopEnd)
            {
                reportCrossings (info, from, at, wrapSample, beatsPerSample, quarters, loop, n);
                reportLoopStart (info, (int) wrapSample, quarters, loop, n);
                wrapPending = true;
            }
            pastLoopEnd = true;
            from = loopEndSample;
            at = loop.start;
        }

        if (stillAtLoopEnd && ! pastLoopEnd)
        {
            expectedPpq += n * beatsPerSample;   // the wrap's timeline, which the host will go back to
            wrapPending = true;
        }
        else
        {
            reportCrossings (info, from, at, (double) n, beatsPerSample, quarters, loop, n);
            expectedPpq = at + (n - from) * beatsPerSample;
        }
    }

    if (info.numChanges > 0)
    {
        info.phaseOffset = info.changes[0].phaseOffset;
        info.changeSample = info.changes[0].changeSample;
        info.blockIndex = info.changes[0].blockIndex;
        info.blockChanged = true;
    }
    else
    {
        info.phaseOffset = 0.0f;
        info.changeSample = 0;
        info.blockIndex = -1;
        info.blockChanged = false;
    }
}
