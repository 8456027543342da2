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

void QvWOB_BlockChainerV2::rephase (double ppqPosition)
{
    const float x = (float) (phaseIncrement * samplesPerBeat * ppqPosition);
    const float frac = x - std::floor (x);

    // A host whose positions stray from where the blocks before put them, by more than float
    // noise and less than a jump, rounds them.
    if (hasLastPosition)
    {
        const double stray = std::abs (ppqPosition - lastBlockEnd);
        if (stray > kHostNoise && stray <= kRoundingMargin)
            hostRounds = true;
    }

    // A host that rounds its position (to a tick of its timeline) reports each block up to a tick
    // off. Within that rounding the phase runs on from the start: taking every rounded position
    // would move the chain steps back and forth against the steps of the blocks, which run on
    // their own from the start, so a step could sound just before the chain step that restarts
    // its block, or a boundary be passed unplayed.
    if (! restart && hostRounds)
    {
        double offset = (double) frac - phase;
        offset -= std::round (offset);
        if (std::abs (offset) <= kRoundingMargin * phaseIncrement * samplesPerBeat)
            return;
    }

    // In the last tenth of a chain step the phase runs on and crosses the boundary by itself.
    if (frac < 0.9f)
        phase = frac;
    else if (restart)
        phase = frac - 1.0;   // a start there lets the boundary ahead pass, as short blocks do, however long the block
}

void QvWOB_BlockChainerV2::resetForStop()
{
    restart = true;
    chainCounter = 0;
    phase = 0.0;
    carriedChange = false;
    wrapDone = false;
    hasLastPosition = false;
    hostRounds = false;
}

int QvWOB_BlockChainerV2::samplesPastBoundary() const noexcept
{
    const float samplesPerStep = (float) (1.0 / phaseIncrement);
    return QvWOB_NumericGuard::saturatingInt (std::floor (samplesPerStep * ((float) phase - 1.0f)));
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

void QvWOB_BlockChainerV2::addChange (QvWOB_ChainStepInfo& info, int sample, int block, float offset) const noexcept
{
    if (info.numChanges >= kMaxChainChangesPerBlock)
        return;

    auto& c = info.changes[info.numChanges++];
    c.changeSample = sample;
    c.blockIndex = block;
    c.phaseOffset = offset;
}

void QvWOB_BlockChainerV2::advance (const QvWOB_PlayPosition& position, QvWOB_ChainStepInfo& info,
                                    double beatsPerSample, int n)
{
    info.samplesPerBeat = (float) samplesPerBeat;
    info.phaseIncrement = (float) phaseIncrement;
    info.numChanges = 0;

    // The host went back from the loop end: a new pass, which may have its wrap.
    const bool wentBack = hasLastPosition && position.ppqPosition + kBackwardsTolerance < lastPpq;
    const bool lateWrap = wentBack && lastAtLoopEnd && position.isLooping && ! wrapDone && ! restart;
    const double blockEnd = position.ppqPosition + (double) n * beatsPerSample;
    const double distanceToLoopEnd = std::abs (blockEnd - position.loopEnd);
    if (wentBack || distanceToLoopEnd > kRoundingMargin)
        wrapDone = false;
    lastAtLoopEnd = position.loopActive && distanceToLoopEnd <= kRoundingMargin;
    hasLastPosition = true;
    lastPpq = position.ppqPosition;
    lastBlockEnd = blockEnd;

    // The block that reaches the loop end wraps, once a pass. A host that rounds its position can
    // show the block before as reaching it too (the wrap then comes up to a tick early), or the
    // last one as not reaching it: then the wrap comes at the start of the pass's first block.
    const bool wrap = position.isLooping && ! wrapDone
                      && ((double) (n + 1) * beatsPerSample + position.ppqPosition > position.loopEnd);
    if (wrap)
        wrapDone = true;

    // A boundary in a block that ends at the loop end within the host's rounding may be the loop
    // end itself: it waits, and a wrap, on time or late, takes its place.
    const bool maybeLoopEnd = position.loopActive && hostRounds
                              && distanceToLoopEnd <= kCoarsestHostTick + beatsPerSample;

    if (lateWrap)
    {
        // Where an on-time wrap and the re-phase after it would have left the phase.
        const double x = phaseIncrement * samplesPerBeat * position.ppqPosition;
        const double frac = x - std::floor (x);
        phase = frac < 0.9 ? frac : 0.0;
    }

    phase += n * phaseIncrement;

    const float phaseOffset = (restart || wrap)
                                ? (float) (position.loopStart - std::floor (position.loopStart))
                                : 0.0f;

    // A chain step found at the very end of the previous block.
    if (carriedChange)
    {
        if (lateWrap || (carriedAtLoopEnd && wrap))
        {
            carriedChange = false;
        }
        else if (carriedAtLoopEnd && maybeLoopEnd)
        {
            carriedSample = 0;
        }
        else if (carriedSample < n)
        {
            carriedChange = false;
            addChange (info, carriedSample, carriedBlock, 0.0f);
        }
        else if (wrap)
        {
            carriedChange = false;   // it lies past the loop end: the wrap's step takes its place
        }
        else
        {
            carriedSample -= n;
        }
    }

    if (wrap)
    {
        // Loop wrap: one chain step, re-based on the loop start.
        int changeSample = 0;

        if (phase > kStepThreshold)
        {
            const int excess = std::max (samplesPastBoundary(), 0);
            changeSample = std::max (n - excess, 0) + 1;
            if (changeSample >= n)
                changeSample = n - 1;

            phase = std::max (phase - kStepThreshold, 0.0);
        }
        else
        {
            phase = 0.0;
            changeSample = n - 1;
        }

        chainCounter = (int) std::fmod ((float) position.loopStart, 4.0f);

        if (restart)
        {
            chainCounter = (int) std::fmod ((float) position.ppqPosition, 4.0f);
            restart = false;
            phase = 0.0;
        }

        addChange (info, std::max (changeSample, 0), nextChainBlock (n), phaseOffset);
    }
    else
    {
        if (lateWrap)
        {
            chainCounter = (int) std::fmod ((float) position.loopStart, 4.0f);
            addChange (info, 0, nextChainBlock (n), (float) (position.loopStart - std::floor (position.loopStart)));
        }

        if (restart)
        {
            // Start: the chain re-bases on the host's beat and its first step begins at once. The
            // phase stays on the host's position, so the next boundary comes where the host has it,
            // whether or not the next block may re-phase.
            chainCounter = (int) std::fmod ((float) position.ppqPosition, 4.0f);
            restart = false;
            addChange (info, 0, nextChainBlock (n), phaseOffset);
        }

        // Every boundary crossed in this block starts its chain step at its own sample; one that
        // falls just past the block's end is carried into the next block rather than pulled early.
        // The phase keeps its exact place past the boundary (a whole step off, not 0.99995): when the
        // next block starts in the chain step's last tenth, no re-phase takes a surplus away again.
        for (int guard = 0; phase > kStepThreshold && phaseIncrement > 0.0 && guard < kMaxChainChangesPerBlock; ++guard)
        {
            const int changeSample = std::max (n - samplesPastBoundary(), 0) + 1;
            phase -= 1.0;
            const int block = nextChainBlock (n);

            if (changeSample < n && ! maybeLoopEnd)
            {
                addChange (info, changeSample, block, 0.0f);
                continue;
            }

            carriedChange = true;
            carriedAtLoopEnd = maybeLoopEnd;
            carriedSample = std::max (changeSample - n, 0);
            carriedBlock = block;
            break;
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
