/*
 * Converts between song position in quarters and samples along a piecewise tempo curve. Each
 * segment holds a start, a tempo and a slope. segmentAt finds the segment covering a position.
 * ppqAfter and samplesFor then walk forward segment by segment, using a closed form for a constant
 * or ramping tempo within each one.
 */
#include "TempoMap.h"

#include <cmath>
#include <limits>

namespace qvhost
{

double TempoMap::tempoIn (const Segment& s, double ppq)
{
    return s.slope == 0.0 ? s.bpm : s.bpm + s.slope * (ppq - s.start);
}

// On a ramp the tempo grows with the position, so the position grows exponentially in time.
double TempoMap::advanceIn (const Segment& s, double ppq, double samples, double rate)
{
    const double bpm = tempoIn (s, ppq);

    if (s.slope == 0.0)
        return ppq + samples * bpm / (60.0 * rate);

    // With tempo b + k·(p − p0), the position solves dp/dn = tempo/(60·rate), giving p0 +
    // b/k·(e^(k·n/(60·rate)) − 1); expm1 keeps precision when k is small.
    return ppq + bpm / s.slope * std::expm1 (s.slope * samples / (60.0 * rate));
}

double TempoMap::samplesIn (const Segment& s, double ppq, double beats, double rate)
{
    const double bpm = tempoIn (s, ppq);

    // At a constant 120 bpm and 48000 Hz, one beat takes 60·48000/120 = 24000 samples.
    if (s.slope == 0.0)
        return beats * (60.0 * rate / bpm);

    // The inverse of advanceIn: n = 60·rate/k·ln(1 + k·beats/b).
    return 60.0 * rate / s.slope * std::log1p (s.slope * beats / bpm);
}

void TempoMap::setBaseTempo (double bpm)
{
    base = bpm;
    // Only the segment before the points changes; the points keep their own tempos.
    segments.front().bpm = bpm;
}

void TempoMap::setPoints (std::vector<Point> points)
{
    // Rebuilt from the current base tempo, so every earlier point is discarded.
    segments.assign (1, { 0.0, base, 0.0 });

    for (std::size_t i = 0; i < points.size(); ++i)
    {
        const auto& p = points[i];
        double slope = 0.0;

        // A ramp's slope comes from the next point: 100 bpm at 8 to 140 bpm at 12 gives 10 bpm per
        // beat. The last point always holds its tempo.
        if (p.rampsToNext && i + 1 < points.size())
            slope = (points[i + 1].bpm - p.bpm) / (points[i + 1].ppq - p.ppq);

        segments.push_back ({ p.ppq, p.bpm, slope });
    }
}

std::size_t TempoMap::segmentAt (double ppq) const
{
    // Scans back for the last segment that starts at or before ppq; index 0 is never tested, so
    // positions before every point fall to the base segment.
    std::size_t i = segments.size() - 1;

    while (i > 0 && segments[i].start > ppq)
        --i;

    return i;
}

double TempoMap::segmentEnd (std::size_t index) const
{
    return index + 1 < segments.size() ? segments[index + 1].start : std::numeric_limits<double>::infinity();
}

double TempoMap::tempoAt (double ppq) const
{
    return tempoIn (segments[segmentAt (ppq)], ppq);
}

double TempoMap::ppqAfter (double from, double samples, double rate) const
{
    auto i = segmentAt (from);
    double ppq = from;

    for (;;)
    {
        const auto& s = segments[i];
        const double end = segmentEnd (i);

        if (std::isfinite (end))
        {
            const double needed = samplesIn (s, ppq, end - ppq, rate);

            // A remainder that exactly fills the segment moves on to the next one, where advanceIn
            // then adds nothing.
            if (needed <= samples)
            {
                samples -= needed;
                ppq = end;
                ++i;
                continue;
            }
        }

        return advanceIn (s, ppq, samples, rate);
    }
}

double TempoMap::samplesFor (double from, double beats, double rate) const
{
    // Backward beats are measured forward from the earlier position, and the result is negated.
    if (beats < 0.0)
        return -samplesFor (from + beats, -beats, rate);

    auto i = segmentAt (from);
    double ppq = from;
    double total = 0.0;

    for (;;)
    {
        const auto& s = segments[i];
        const double end = segmentEnd (i);

        if (std::isfinite (end) && beats > end - ppq)
        {
            total += samplesIn (s, ppq, end - ppq, rate);
            beats -= end - ppq;
            ppq = end;
            ++i;
            continue;
        }

        return total + samplesIn (s, ppq, beats, rate);
    }
}

} // namespace qvhost
