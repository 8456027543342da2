#include "Transport.h"

#include <cmath>

namespace qvhost
{

void Transport::reanchor (double ppq, double samples)
{
    anchorPpq = position = ppq;
    anchorSamples = timelineSamples = samples;
    anchorFrames = 0;
}

void Transport::setSampleRate (double newRate)
{
    rate = newRate;
    reanchor (position, position * samplesPerBeat());
}

void Transport::setTempo (double newBpm)
{
    if (newBpm != bpm)
        changed = true;

    bpm = newBpm;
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
    reanchor (newPpq, newPpq * samplesPerBeat());
    changed = true;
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
    looping = endPpq > startPpq;
    changed = true;
}

void Transport::clearLoop()
{
    changed = changed || looping;
    looping = false;
}

void Transport::setPositionResolution (double ticksPerQuarter, bool floored)
{
    ticks = ticksPerQuarter > 0.0 ? ticksPerQuarter : 0.0;
    floorTicks = floored;
}

double Transport::reported (double ppq) const
{
    if (ticks <= 0.0)
        return ppq;

    // The small allowance keeps a position that lies on a tick from flooring to the one before.
    return (floorTicks ? std::floor (ppq * ticks + 1.0e-9) : std::round (ppq * ticks)) / ticks;
}

double Transport::ppqPerSample() const
{
    return bpm / (60.0 * rate);
}

double Transport::samplesPerBeat() const
{
    return 60.0 * rate / bpm;
}

double Transport::barStart() const
{
    const double beatsPerBar = sigNumerator * 4.0 / sigDenominator;
    return std::floor (position / beatsPerBar + 1.0e-9) * beatsPerBar;
}

int Transport::framesBeforeWrap (int maxFrames) const
{
    if (! playing || ! looping || position >= cycleEnd)
        return maxFrames;

    const double exact = (cycleEnd - position) / ppqPerSample();
    const double frames = std::ceil (exact - 1.0e-7);

    if (frames < 1.0)
        return 1;

    return frames < maxFrames ? static_cast<int> (frames) : maxFrames;
}

vst::VstTimeInfo Transport::timeInfo() const
{
    vst::VstTimeInfo info {};
    info.samplePos = timelineSamples;
    info.sampleRate = rate;
    info.ppqPos = reported (position);
    info.tempo = bpm;
    info.barStartPos = barStart();
    info.cycleStartPos = reported (cycleStart);
    info.cycleEndPos = reported (looping ? cycleEnd : cycleStart);
    info.timeSigNumerator = sigNumerator;
    info.timeSigDenominator = sigDenominator;
    info.flags = vst::kVstPpqPosValid | vst::kVstTempoValid | vst::kVstTimeSigValid
               | vst::kVstBarsValid | vst::kVstCyclePosValid;

    if (playing)  info.flags |= vst::kVstTransportPlaying;
    if (looping)  info.flags |= vst::kVstTransportCycleActive;
    if (changed)  info.flags |= vst::kVstTransportChanged;

    return info;
}

void Transport::advance (int frames)
{
    changed = false;

    if (! playing)
        return;

    const double before = position;
    anchorFrames += frames;
    position = anchorPpq + static_cast<double> (anchorFrames) * bpm / (60.0 * rate);
    timelineSamples = anchorSamples + static_cast<double> (anchorFrames);

    if (looping && before < cycleEnd && position >= cycleEnd - 1.0e-9)
    {
        // A loop of whole samples wraps to exactly its start.
        double overshoot = position - cycleEnd;

        if (overshoot < 1.0e-7)
            overshoot = 0.0;

        const double length = cycleEnd - cycleStart;
        reanchor (cycleStart + overshoot, timelineSamples - length * samplesPerBeat());
    }
}

} // namespace qvhost
