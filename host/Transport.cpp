/*
 * Keeps the song position, sample position, loop and tempo for the host's blocks. Each jump in
 * position stores an anchor through reanchor. advance() then derives the position from the anchor
 * plus the frames run since it, wraps the loop in wrap() and applies locates that have come due.
 * timeInfo() reports the state, passing song positions through reported() for tick resolution.
 * `changed` is cleared at each advance, so a change shows only in the next block's time info.
 */
#include "Transport.h"

#include <algorithm>
#include <cmath>

namespace qvhost
{

void Transport::reanchor (double ppq, double samples)
{
    anchorPpq = position = ppq;
    anchorSamples = timelineSamples = samples;
    // Counting frames from zero again makes later positions single integrals from this anchor.
    anchorFrames = 0;
}

void Transport::setSampleRate (double newRate)
{
    rate = newRate;
    // The sample position is recomputed at the new rate as the samples from song position 0.
    reanchor (position, samplesFor (0.0, position));
}

void Transport::setTempo (double newBpm)
{
    // Only a real change of the base tempo sets the changed flag; the sample position is kept, so
    // the song position does not jump.
    if (newBpm != tempoMap.baseTempo())
        changed = true;

    tempoMap.setBaseTempo (newBpm);
    reanchor (position, timelineSamples);
}

void Transport::setTempoMap (std::vector<TempoMap::Point> points)
{
    tempoMap.setPoints (std::move (points));
    reanchor (position, timelineSamples);
}

void Transport::setTimeSignature (int numerator, int denominator)
{
    if (numerator != sigNumerator || denominator != sigDenominator)
        changed = true;

    sigNumerator = numerator;
    sigDenominator = denominator;
}

void Transport::locate (double newPpq)
{
    // The timeline sample follows the tempo map from position 0 and is negative for positions
    // before 0.
    reanchor (newPpq, samplesFor (0.0, newPpq));
    changed = true;
}

void Transport::locateAfter (std::int64_t frames, double newPpq)
{
    if (frames <= 0)
    {
        locate (newPpq);
        return;
    }

    const auto due = framesRun + frames;
    // upper_bound places the new entry after others due at the same frame, so those run first and
    // the last one given wins.
    const auto at = std::upper_bound (pendingLocates.begin(), pendingLocates.end(), due,
                                      [] (std::int64_t f, const auto& p) { return f < p.first; });
    pendingLocates.insert (at, { due, newPpq });
}

void Transport::play()
{
    changed = changed || ! playing;
    playing = true;
}

void Transport::stop()
{
    changed = changed || playing;
    playing = false;
}

void Transport::setLoop (double startPpq, double endPpq)
{
    cycleStart = startPpq;
    cycleEnd = endPpq;
    // A loop whose end is not after its start is stored but stays inactive.
    looping = endPpq > startPpq;
    changed = true;
}

void Transport::clearLoop()
{
    changed = changed || looping;
    looping = false;
}

void Transport::setLoopEnd (LoopEnd mode)
{
    loopEndMode = mode;
}

void Transport::setPositionResolution (double ticksPerQuarter, Rounding rounding, std::uint32_t seed)
{
    ticks = ticksPerQuarter > 0.0 ? ticksPerQuarter : 0.0;
    tickRounding = rounding;
    jitterSeed = seed;
}

Transport::Rounding Transport::loopPointRounding() const
{
    // Alternate and jitter would move the loop points from block to block, so the loop points are
    // rounded to nearest instead.
    return tickRounding == Rounding::floor || tickRounding == Rounding::ceil ? tickRounding : Rounding::nearest;
}

double Transport::reported (double ppq, Rounding rounding) const
{
    if (ticks <= 0.0)
        return ppq;

    // A position that lies on a tick but for rounding errors (which grow with the position) stays on it.
    const double allowance = 1.0e-6;
    const double t = ppq * ticks;

    if (rounding == Rounding::alternate)
        rounding = blockIndex % 2 == 0 ? Rounding::ceil : Rounding::floor;

    switch (rounding)
    {
        case Rounding::floor: return std::floor (t + allowance) / ticks;
        case Rounding::ceil:  return std::ceil (t - allowance) / ticks;
        case Rounding::jitter:
        {
            // One draw per block, the same however often the block's time is asked for.
            auto z = (static_cast<std::uint64_t> (jitterSeed) << 32) + blockIndex * 0x9e3779b97f4a7c15ull;
            z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
            z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
            z ^= z >> 31;
            return (std::round (t) + static_cast<double> (z % 3) - 1.0) / ticks;
        }
        case Rounding::nearest:
        case Rounding::alternate:
        default:
            return std::round (t) / ticks;
    }
}

double Transport::ppqPerSample() const
{
    return tempo() / (60.0 * rate);
}

double Transport::samplesPerBeat() const
{
    return 60.0 * rate / tempo();
}

double Transport::samplesFor (double from, double beats) const
{
    return tempoMap.samplesFor (from, beats, rate);
}

double Transport::barStart() const
{
    const double beatsPerBar = sigNumerator * 4.0 / sigDenominator;
    // beatsPerBar is in quarters, so 6/8 gives 3; the epsilon keeps a position a hair below a bar
    // line from falling into the previous bar.
    return std::floor (position / beatsPerBar + 1.0e-9) * beatsPerBar;
}

int Transport::framesBeforeWrap (int maxFrames) const
{
    // Only a playing, cut-mode loop that has not yet reached its end limits the block.
    if (! playing || ! looping || position >= cycleEnd || loopEndMode != LoopEnd::cut)
        return maxFrames;

    const double exact = samplesFor (position, cycleEnd - position);
    // At 120 bpm and 48000 Hz, 3.9 to 4.0 is 2400 samples; the tolerance keeps a result a rounding
    // error above 2400 from becoming 2401.
    const double frames = std::ceil (exact - 1.0e-7);

    // At least one frame, so the caller always makes progress.
    if (frames < 1.0)
        return 1;

    return frames < maxFrames ? static_cast<int> (frames) : maxFrames;
}

vst::VstTimeInfo Transport::timeInfo() const
{
    vst::VstTimeInfo info {};
    info.samplePos = timelineSamples;
    info.sampleRate = rate;
    info.ppqPos = reported (position, tickRounding);
    info.tempo = tempo();
    info.barStartPos = barStart();
    info.cycleStartPos = reported (cycleStart, loopPointRounding());
    // Without an active loop, both cycle points report the loop start.
    info.cycleEndPos = reported (looping ? cycleEnd : cycleStart, loopPointRounding());
    info.timeSigNumerator = sigNumerator;
    info.timeSigDenominator = sigDenominator;
    info.flags = vst::kVstPpqPosValid | vst::kVstTempoValid | vst::kVstTimeSigValid
               | vst::kVstBarsValid | vst::kVstCyclePosValid;

    if (playing)  info.flags |= vst::kVstTransportPlaying;
    if (looping)  info.flags |= vst::kVstTransportCycleActive;
    if (changed)  info.flags |= vst::kVstTransportChanged;

    return info;
}

void Transport::wrap()
{
    const double loopSamples = samplesFor (cycleStart, cycleEnd - cycleStart);
    // What was played past the loop end; none when the block was cut there.
    double past = 0.0;

    // past counts the frames of this anchor's run that lie beyond the loop end.
    if (position - cycleEnd >= 1.0e-7)
        past = std::max (0.0, static_cast<double> (anchorFrames) - samplesFor (anchorPpq, cycleEnd - anchorPpq));

    double laps = 0.0;

    // A block longer than the loop can cross it several times; removing whole laps puts the new
    // position within one loop.
    if (past >= loopSamples && loopSamples > 0.0)
    {
        laps = std::floor (past / loopSamples);
        past -= laps * loopSamples;
    }

    // For a loop from 0 to 4 at 120 bpm and 48000 Hz (loopSamples 96000) overshot by 1000 frames,
    // carry gives ppq ≈ 0.0417 and takes 96000 off the sample position, while restart gives ppq 0
    // and takes off 97000.
    if (loopEndMode == LoopEnd::restart)
        reanchor (cycleStart, timelineSamples - past - (laps + 1.0) * loopSamples);
    else
        reanchor (tempoMap.ppqAfter (cycleStart, past, rate), timelineSamples - (laps + 1.0) * loopSamples);
}

void Transport::advance (int frames)
{
    // Cleared first, so the flag covers only the block just described; a locate below sets it
    // again for the next block.
    changed = false;
    ++blockIndex;
    framesRun += frames;

    if (playing)
    {
        const double before = position;
        anchorFrames += frames;
        position = tempoMap.ppqAfter (anchorPpq, static_cast<double> (anchorFrames), rate);
        timelineSamples = anchorSamples + static_cast<double> (anchorFrames);

        // Requiring before < cycleEnd keeps a position already past the loop end, such as after a
        // locate, from wrapping.
        if (looping && before < cycleEnd && position >= cycleEnd - 1.0e-9)
            wrap();
    }

    // A pending locate applies after the block in which its frame is reached, so it describes the
    // next block.
    while (! pendingLocates.empty() && pendingLocates.front().first <= framesRun)
    {
        locate (pendingLocates.front().second);
        pendingLocates.erase (pendingLocates.begin());
    }
}

} // namespace qvhost
