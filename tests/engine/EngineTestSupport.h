#pragma once

#include "core/engine/QvWOB_MainEngine.h"
#include "core/plugin/QvParamTable.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>
#include <ostream>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace qvtest
{
    // One MIDI event at an absolute sample of the run.
    struct Event
    {
        juce::int64 sample = 0;
        int b0 = 0, b1 = 0, b2 = 0;

        bool operator== (const Event& o) const
        {
            return sample == o.sample && b0 == o.b0 && b1 == o.b1 && b2 == o.b2;
        }
        bool operator!= (const Event& o) const { return ! (*this == o); }
    };

    inline std::ostream& operator<< (std::ostream& os, const Event& e)
    {
        char text[64];
        std::snprintf (text, sizeof (text), "{%lld, %02X %d %d}", (long long) e.sample, e.b0, e.b1, e.b2);
        return os << text;
    }

    // Short spellings for expectation tables: channel 1..16, note, velocity byte.
    inline Event on (juce::int64 s, int note, int velocity = 100, int channel = 1) { return { s, 0x90 | (channel - 1), note, velocity }; }
    inline Event off (juce::int64 s, int note, int channel = 1) { return { s, 0x80 | (channel - 1), note, 0 }; }
    inline Event cc123 (juce::int64 s, int channel = 1) { return { s, 0xB0 | (channel - 1), 123, 0 }; }

    // A play head whose answer the test scripts block by block.
    class FakePlayHead : public juce::AudioPlayHead
    {
    public:
        juce::Optional<PositionInfo> getPosition() const override { return answer; }
        juce::Optional<PositionInfo> answer;
    };

    // What the host does over a run. Times are absolute samples; the host acts at block starts.
    struct HostSetup
    {
        double sampleRate = 48000.0;
        std::vector<int> blocks { 512 };      // block sizes, cycled
        double tempo = 120.0;                 // the host's own clock
        bool reportsTempo = true;
        std::optional<double> reportedTempo;  // what it reports, when not its clock
        bool reportsPosition = true;
        double startPpq = 0.0;
        bool looping = false;
        double loopStart = 0.0, loopEnd = 0.0;
        juce::int64 stopAt = -1;              // stopped from the first block starting at or after this
        juce::int64 resumeAt = -1;            // playing again from the first block starting at or after this
        std::optional<double> resumePpq;      // where it resumes; else where it stopped
        juce::int64 stopAgainAt = -1;         // a second stop, for good
        juce::int64 bypassFrom = -1, bypassTo = -1;   // blocks starting in [from, to) are bypassed
        double positionTicks = 0.0;           // ticks per quarter the reported positions are rounded to; 0: exact
        bool floorPosition = false;           // with positionTicks: floored instead of rounded to the nearest tick
        bool ceilPosition = false;            // with positionTicks: ceiled
        bool alternateRounding = false;       // with positionTicks: ceiled and floored in turn, block by block
        bool jitter = false;                  // with positionTicks: rounded, then a tick off or not at random
        unsigned jitterSeed = 1;
        double positionNoise = 0.0;           // added to every reported position, sign alternating per block
        bool cutAtLoopEnd = false;            // a block that reaches the loop end ends there; the rest plays from the loop start
        bool loopRestartsAtStart = false;     // not cut: the block after the loop end starts at the loop start itself
        // The host's tempo curve, reported at each block's start, the position its exact integral:
        // a ramp from `tempo` to `rampTo` over `rampSamples`, and steps at given samples.
        double rampTo = 0.0;
        juce::int64 rampSamples = 0;
        std::vector<std::pair<juce::int64, double>> tempoSteps;
        // Locates while playing: from the first block starting at or after the sample, at the position.
        std::vector<std::pair<juce::int64, double>> locates;

        bool tempoVaries() const { return rampSamples > 0 || ! tempoSteps.empty(); }

        double tempoAt (juce::int64 sample) const
        {
            double bpm = tempo;
            if (rampSamples > 0)
                bpm = tempo + (rampTo - tempo) * (double) std::min (sample, rampSamples) / (double) rampSamples;
            for (const auto& [at, value] : tempoSteps)
                if (sample >= at)
                    bpm = value;
            return bpm;
        }
    };

    using Overrides = std::vector<std::pair<std::string, float>>;

    // A parameter change made before the first block that starts at or after `sample`.
    struct TimedChange
    {
        juce::int64 sample;
        std::string id;
        float value;
    };

    inline const QvParamTable& table()
    {
        static const QvParamTable t;
        return t;
    }

    // Drives an engine the way the processor does.
    class EngineRig
    {
    public:
        explicit EngineRig (const HostSetup& h, const Overrides& overrides = {}, bool startAlignment = false)
            : host (h)
        {
            const auto& t = table();
            juce::StringArray ids;
            juce::Array<float> scales;
            for (int i = 0; i < t.getNumParameters(); ++i)
            {
                engine.onParameterChanged (t.getId (i), t.getDefault (i));
                ids.add (t.getId (i));
                scales.add (t.getRangeEnd (i));
            }
            engine.setParameterIds (ids);
            engine.setScaleOfIndex (scales);
            engine.setSnapshotCounts (137, 35);
            if (startAlignment)
                engine.enableStartAlignment();

            for (const auto& [id, value] : overrides)
                engine.onParameterChanged (juce::String (id), value);

            engine.prepareToPlay (host.sampleRate, maxBlock());
            engine.setPlayHead (&playHead);
            midi.ensureSize ((size_t) engine.getMaxMidiBytesPerBlock());
            ppq = host.startPpq;
            jitterRng.seed (host.jitterSeed);
        }

        int maxBlock() const
        {
            int m = 1;
            for (int b : host.blocks)
                m = std::max (m, b);
            return m;
        }

        // Runs whole blocks until at least `samples` have passed since the last call's end.
        std::vector<Event> run (juce::int64 samples)
        {
            std::vector<Event> events;
            const juce::int64 end = now + samples;
            while (now < end)
            {
                // A host that cuts its cycle at the loop end splits the block there.
                for (int n = nextBlockSize(); n > 0;)
                {
                    const int part = framesBeforeLoopEnd (n);
                    runBlock (part, events);
                    n -= part;
                }
            }
            return events;
        }

        int framesBeforeLoopEnd (int n) const
        {
            if (! host.cutAtLoopEnd || ! host.looping || ppq >= host.loopEnd)
                return n;
            const double frames = std::ceil ((host.loopEnd - ppq) * 60.0 * host.sampleRate / host.tempoAt (now) - 1.0e-7);
            return (int) std::clamp (frames, 1.0, (double) n);
        }

        // The position as the host reports it: exact, or on its tick, plus noise. `jitterTicks` is
        // this block's jitter.
        double reported (double exact) const
        {
            double p = exact;
            if (host.positionTicks > 0.0)
            {
                const double t = exact * host.positionTicks;
                const bool up = host.ceilPosition || (host.alternateRounding && (blockCounter & 1) != 0);
                const bool down = host.floorPosition || (host.alternateRounding && (blockCounter & 1) == 0);
                p = (up ? std::ceil (t - 1.0e-6) : down ? std::floor (t + 1.0e-6) : std::round (t)) / host.positionTicks;
                p += jitterTicks / host.positionTicks;
            }
            return p + ((blockCounter & 1) != 0 ? host.positionNoise : -host.positionNoise);
        }

        void runBlock (int n, std::vector<Event>& events)
        {
            for (auto& c : changes)
                if (! c.second && now >= c.first.sample)
                {
                    engine.onParameterChanged (juce::String (c.first.id), c.first.value);
                    c.second = true;
                }

            const bool stopped = (host.stopAt >= 0 && now >= host.stopAt && (host.resumeAt < 0 || now < host.resumeAt))
                                 || (host.stopAgainAt >= 0 && now >= host.stopAgainAt);
            if (wasStopped && ! stopped && host.resumePpq.has_value())
                ppq = *host.resumePpq;
            wasStopped = stopped;

            for (auto& [at, target] : locates)
                if (at >= 0 && now >= at)
                {
                    ppq = target;
                    at = -1;
                }

            jitterTicks = host.jitter ? (double) std::uniform_int_distribution<int> (-1, 1) (jitterRng) : 0.0;

            juce::AudioPlayHead::PositionInfo info;
            info.setIsPlaying (! stopped);
            info.setPpqPosition (reported (ppq));
            if (host.reportsTempo)
                info.setBpm (host.reportedTempo.value_or (host.tempoAt (now)));
            info.setIsLooping (host.looping);
            if (host.looping)
            {
                // Loop points lie on the host's grid; they carry no jitter.
                const double jitterNow = jitterTicks;
                jitterTicks = 0.0;
                info.setLoopPoints (juce::AudioPlayHead::LoopPoints { reported (host.loopStart), reported (host.loopEnd) });
                jitterTicks = jitterNow;
            }
            if (host.reportsPosition)
                playHead.answer = info;
            else
                playHead.answer = {};

            midi.clear();
            const bool bypassed = host.bypassFrom >= 0 && now >= host.bypassFrom && now < host.bypassTo;
            if (bypassed)
                engine.processBypassedBlock (midi, n);
            else
                engine.processMidiBlock (midi, n, false);

            for (const auto meta : midi)
            {
                Event e;
                e.sample = now + meta.samplePosition;
                e.b0 = meta.data[0];
                e.b1 = meta.numBytes > 1 ? meta.data[1] : 0;
                e.b2 = meta.numBytes > 2 ? meta.data[2] : 0;
                events.push_back (e);
            }

            if (! stopped)
            {
                if (host.tempoVaries())
                    for (int i = 0; i < n; ++i)
                        ppq += host.tempoAt (now + i) / 60.0 / host.sampleRate;
                else
                    ppq += n * host.tempo / 60.0 / host.sampleRate;

                if (host.cutAtLoopEnd && host.looping && ppq >= host.loopEnd - 1.0e-9)
                    ppq = host.loopStart + std::max (0.0, ppq - host.loopEnd);
                else if (host.loopRestartsAtStart && host.looping && ppq >= host.loopEnd - 1.0e-9)
                    ppq = host.loopStart;
                else if (host.looping && host.loopEnd > host.loopStart)
                    while (ppq >= host.loopEnd - 1.0e-9)
                        ppq -= host.loopEnd - host.loopStart;
            }
            now += n;
        }

        int nextBlockSize()
        {
            const int n = host.blocks[blockCounter % host.blocks.size()];
            ++blockCounter;
            return n;
        }

        void schedule (const std::vector<TimedChange>& timed)
        {
            for (const auto& c : timed)
                changes.emplace_back (c, false);
        }

        HostSetup host;
        std::vector<std::pair<juce::int64, double>> locates = host.locates;
        std::vector<std::pair<TimedChange, bool>> changes;
        QvWOB_MainEngine engine;
        FakePlayHead playHead;
        juce::MidiBuffer midi;
        juce::int64 now = 0;
        double ppq = 0.0;
        bool wasStopped = false;
        size_t blockCounter = 0;
        std::mt19937 jitterRng;
        double jitterTicks = 0.0;
    };

    // Events whose first byte matches (status & 0xF0) or all when 0.
    inline std::vector<Event> only (const std::vector<Event>& events, int statusHigh)
    {
        std::vector<Event> out;
        for (const auto& e : events)
            if (statusHigh == 0 || (e.b0 & 0xF0) == statusHigh)
                out.push_back (e);
        return out;
    }

    // Empty when no two note-ons of one note come closer than `gap` samples.
    inline std::string noDoubles (const std::vector<Event>& noteOns, double gap)
    {
        for (size_t i = 1; i < noteOns.size(); ++i)
            for (size_t j = i; j-- > 0 && (double) (noteOns[i].sample - noteOns[j].sample) < gap;)
                if (noteOns[j].b0 == noteOns[i].b0 && noteOns[j].b1 == noteOns[i].b1)
                    return "note-ons at " + std::to_string (noteOns[j].sample) + " and " + std::to_string (noteOns[i].sample);
        return {};
    }

    // Blocks of one step each, step 1 on, velocities 0.2 / 0.4 / 0.6 / 0.8: bytes 25, 51, 76, 102.
    inline Overrides oneStepBlocksWithVelocities()
    {
        Overrides o;
        const float v[] = { 0.2f, 0.4f, 0.6f, 0.8f };
        for (int b = 1; b <= 4; ++b)
        {
            const auto prefix = "t1_b" + std::to_string (b);
            o.emplace_back (prefix + "_siz", 0.0f);
            o.emplace_back (prefix + "_stp1", 1.0f);
            o.emplace_back (prefix + "_v1", v[b - 1]);
        }
        return o;
    }
}
