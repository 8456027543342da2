#pragma once

#include "VstAbi.h"

namespace qvhost
{

// The host's musical clock. A block is described by timeInfo() before it is
// processed and the clock moves on with advance() afterwards. A running cycle
// wraps only at a block boundary: callers cut blocks with framesBeforeWrap().
class Transport
{
public:
    void setSampleRate (double rate);
    void setTempo (double bpm);
    void setTimeSignature (int numerator, int denominator);
    void locate (double ppq);
    void play();
    void stop();
    void setLoop (double startPpq, double endPpq);
    void clearLoop();
    // Reports song positions (ppqPos and the loop points) rounded to the nearest tick, or floored,
    // as hosts with a tick-based timeline do; the sample position stays exact. 0 ticks: exact.
    void setPositionResolution (double ticksPerQuarter, bool floored);

    double sampleRate() const { return rate; }
    double tempo() const { return bpm; }
    double ppq() const { return position; }
    double samplePosition() const { return timelineSamples; }
    bool isPlaying() const { return playing; }
    bool isLooping() const { return looping; }
    double loopStart() const { return cycleStart; }
    double loopEnd() const { return cycleEnd; }
    double ppqPerSample() const;
    double samplesPerBeat() const;
    double barStart() const;

    // How many of maxFrames can be processed before the loop must wrap (>= 1).
    int framesBeforeWrap (int maxFrames) const;

    vst::VstTimeInfo timeInfo() const;

    void advance (int frames);

private:
    void reanchor (double ppq, double samples);
    double reported (double ppq) const;

    double rate = 48000.0;
    double bpm = 120.0;
    int sigNumerator = 4;
    int sigDenominator = 4;
    // Positions are computed from the last anchor (locate, tempo change, loop
    // wrap) rather than summed per block, so they do not drift.
    double anchorPpq = 0.0;
    double anchorSamples = 0.0;
    long long anchorFrames = 0;
    double position = 0.0;
    double timelineSamples = 0.0;
    double cycleStart = 0.0;
    double cycleEnd = 0.0;
    bool playing = false;
    bool looping = false;
    bool changed = true;
    double ticks = 0.0;
    bool floorTicks = false;
};

} // namespace qvhost
