#pragma once

#include <cstddef>
#include <vector>

namespace qvhost
{

// The song's tempo along its position, as a host's tempo track holds it: a base tempo, then
// points where the tempo steps to a new value or from which it ramps linearly (in beats) to the
// next point's. Conversions between beats and samples are the exact integrals of that curve.
class TempoMap
{
public:
    struct Point
    {
        double ppq = 0.0;
        double bpm = 120.0;
        bool rampsToNext = false;   // a point with no next one holds its tempo
    };

    // The tempo before the first point (everywhere without points).
    void setBaseTempo (double bpm);
    // Points in rising order of ppq, every tempo > 0.
    void setPoints (std::vector<Point> points);

    double baseTempo() const { return base; }
    double tempoAt (double ppq) const;

    // The song position `samples` (>= 0) samples after `from`.
    double ppqAfter (double from, double samples, double rate) const;
    // Samples that `beats` beats take from `from` on (negative for negative beats).
    double samplesFor (double from, double beats, double rate) const;

private:
    struct Segment
    {
        double start, bpm, slope;   // slope in bpm per beat
    };

    static double tempoIn (const Segment& s, double ppq);
    static double advanceIn (const Segment& s, double ppq, double samples, double rate);
    static double samplesIn (const Segment& s, double ppq, double beats, double rate);

    std::size_t segmentAt (double ppq) const;
    double segmentEnd (std::size_t index) const;

    double base = 120.0;
    std::vector<Segment> segments { { 0.0, 120.0, 0.0 } };   // the first one reaches back for ever
};

} // namespace qvhost
