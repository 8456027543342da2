#pragma once

#include "TempoMap.h"
#include "VstAbi.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace qvhost
{

// The host's musical clock. A block is described by timeInfo() before it is
// processed and the clock moves on with advance() afterwards. A running cycle
// wraps only at a block boundary: callers cut blocks with framesBeforeWrap(),
// unless the loop is set to run across its end.
class Transport
{
public:
    // How ppqPos is brought to the host's tick. alternate: ceiled in one block, floored in the
    // next; jitter: rounded, then off by -1, 0 or +1 tick at random (seeded) in each block.
    enum class Rounding { nearest, floor, ceil, alternate, jitter };
    // What a loop does at its end. cut: the block ends there; carry: the block runs across it and
    // the next one starts past the loop start by the overshoot; restart: the block runs across it
    // and the next one starts exactly at the loop start.
    enum class LoopEnd { cut, carry, restart };

    void setSampleRate (double rate);
    // The tempo before the tempo map's first point (everywhere without points).
    void setTempo (double bpm);
    // Tempo steps and ramps along the song; the tempo reported is the one at the block's start.
    void setTempoMap (std::vector<TempoMap::Point> points);
    void setTimeSignature (int numerator, int denominator);
    void locate (double ppq);
    // Locates to ppq (transport-changed set) before the first block that starts at least
    // `frames` frames from now.
    void locateAfter (std::int64_t frames, double ppq);
    void play();
    void stop();
    void setLoop (double startPpq, double endPpq);
    void clearLoop();
    void setLoopEnd (LoopEnd mode);
    // Reports song positions (ppqPos and the loop points) at the given resolution, as hosts with a
    // tick-based timeline do; the sample position stays exact. 0 ticks: exact. The loop points lie
    // on the tick grid: floored, ceiled or else rounded.
    void setPositionResolution (double ticksPerQuarter, Rounding rounding, std::uint32_t seed = 1);

    double sampleRate() const { return rate; }
    double tempo() const { return tempoMap.tempoAt (position); }
    double ppq() const { return position; }
    double samplePosition() const { return timelineSamples; }
    bool isPlaying() const { return playing; }
    bool isLooping() const { return looping; }
    double loopStart() const { return cycleStart; }
    double loopEnd() const { return cycleEnd; }
    double ppqPerSample() const;
    double samplesPerBeat() const;
    double barStart() const;
    // Samples that `beats` beats take from `from` on along the tempo map (loops aside).
    double samplesFor (double from, double beats) const;

    // How many of maxFrames can be processed before the loop must wrap (>= 1).
    int framesBeforeWrap (int maxFrames) const;

    vst::VstTimeInfo timeInfo() const;

    void advance (int frames);

private:
    void reanchor (double ppq, double samples);
    void wrap();
    double reported (double ppq, Rounding rounding) const;
    Rounding loopPointRounding() const;

    double rate = 48000.0;
    TempoMap tempoMap;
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
    LoopEnd loopEndMode = LoopEnd::cut;
    double ticks = 0.0;
    Rounding tickRounding = Rounding::nearest;
    std::uint32_t jitterSeed = 1;
    std::uint64_t blockIndex = 0;
    std::int64_t framesRun = 0;
    std::vector<std::pair<std::int64_t, double>> pendingLocates;   // by frame, in order
};

} // namespace qvhost
