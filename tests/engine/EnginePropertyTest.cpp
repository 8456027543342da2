// Properties over random patterns and random block sizes, and the statistics of the random parts.
// QVSEEDS=n in the environment runs n random patterns per property instead of 40 (a longer soak).
#include "EngineTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <map>
#include <random>
#include <set>
#include <sstream>

using namespace qvtest;

namespace
{
    struct Pattern
    {
        Overrides overrides;
        double startPpq = 0.0;
        double tempo = 120.0;
    };

    // A random pattern for tracks 1..3 with notes and channels that tell the tracks apart. With
    // `deterministic` no probability or direction draws a random number.
    Pattern randomPattern (std::mt19937& rng, bool deterministic)
    {
        auto uni = [&rng] (int lo, int hi) { return std::uniform_int_distribution<int> (lo, hi) (rng); };
        auto real = [&rng] (float lo, float hi) { return std::uniform_real_distribution<float> (lo, hi) (rng); };
        auto chance = [&rng] (double p) { return std::bernoulli_distribution (p) (rng); };

        Pattern p;
        auto& o = p.overrides;
        const double tempos[] = { 80.0, 120.0, 200.0 };
        const double starts[] = { 0.0, 1.25, 3.5, 6.0 };
        p.tempo = tempos[uni (0, 2)];
        p.startPpq = starts[uni (0, 3)];

        o.emplace_back ("swg_amt", chance (0.5) ? 0.0f : real (0.0f, 1.0f));
        for (int t = 1; t <= 3; ++t)
        {
            const auto trk = "trk" + std::to_string (t);
            o.emplace_back (trk + "_mc", (float) uni (0, 2));
            o.emplace_back (trk + "_ch", (float) (t - 1));
            o.emplace_back (trk + "_nt", (float) (60 + t));
            o.emplace_back ("swg_onoff" + std::to_string (t), (float) uni (0, 1));

            for (int b = 1; b <= 4; ++b)
            {
                const auto blk = "t" + std::to_string (t) + "_b" + std::to_string (b);
                o.emplace_back (blk + "_siz", (float) uni (0, 7));
                o.emplace_back (blk + "_dir", (float) (deterministic ? uni (0, 1) : uni (0, 2)));
                for (int s = 1; s <= 8; ++s)
                {
                    const auto ss = std::to_string (s);
                    o.emplace_back (blk + "_stp" + ss, chance (0.6) ? 1.0f : 0.0f);
                    o.emplace_back (blk + "_v" + ss, real (0.0f, 1.0f));
                    o.emplace_back (blk + "_p" + ss, deterministic ? (chance (0.85) ? 1.0f : 0.0f) : real (0.0f, 1.0f));
                    o.emplace_back (blk + "_s" + ss, chance (0.3) ? real (0.0f, 1.0f) : 0.0f);
                }
            }

            const auto bc = "bc" + std::to_string (t);
            o.emplace_back (bc + "_dir", (float) (deterministic ? uni (0, 3) : uni (0, 4)));
            o.emplace_back (bc + "_spd", (float) uni (0, 3));
            o.emplace_back (bc + "_siz", (float) uni (0, 7));
            for (int k = 1; k <= 8; ++k)
                o.emplace_back (bc + "_stp" + std::to_string (k), (float) uni (0, 3));
        }
        return p;
    }

    std::vector<int> randomBlocks (std::mt19937& rng, int lo, int hi)
    {
        std::vector<int> sizes;
        for (int i = 0; i < 97; ++i)
            sizes.push_back (std::uniform_int_distribution<int> (lo, hi) (rng));
        return sizes;
    }

    std::vector<Event> render (const Pattern& p, std::vector<int> blocks, juce::int64 length, HostSetup h = {})
    {
        h.blocks = std::move (blocks);
        h.tempo = p.tempo;
        h.startPpq = p.startPpq;
        EngineRig rig (h, p.overrides);
        std::vector<Event> out;
        for (const auto& e : rig.run (length))
            if (e.sample < length)
                out.push_back (e);
        return out;
    }

    // Note-on/note-off pairing per (channel, note). An All Notes Off on a channel ends its notes; a
    // note-off that comes after one for a note it already ended is the harmless late one.
    ::testing::AssertionResult notesPair (const std::vector<Event>& events)
    {
        std::map<int, juce::int64> sounding;           // key -> sample of its note-on
        std::map<int, bool> endedByAllOff;
        std::set<int> everOn;

        for (const auto& e : events)
        {
            const int kind = e.b0 & 0xF0, channel = e.b0 & 0x0F;
            const int key = channel * 128 + e.b1;

            if (kind == 0x90)
            {
                if (sounding.count (key) != 0)
                    return ::testing::AssertionFailure() << "note-on at " << e.sample << " while the one from "
                                                         << sounding[key] << " never got its note-off";
                sounding[key] = e.sample;
                everOn.insert (key);
                endedByAllOff[key] = false;
            }
            else if (kind == 0x80)
            {
                if (everOn.count (key) == 0)
                    return ::testing::AssertionFailure() << "note-off at " << e.sample << " before any note-on of it";
                if (sounding.count (key) == 0 && ! endedByAllOff[key])
                    return ::testing::AssertionFailure() << "second note-off at " << e.sample;
                sounding.erase (key);
                endedByAllOff[key] = false;
            }
            else if (kind == 0xB0 && e.b1 == 123)
            {
                for (auto it = sounding.begin(); it != sounding.end();)
                {
                    if (it->first / 128 == channel)
                    {
                        endedByAllOff[it->first] = true;
                        it = sounding.erase (it);
                    }
                    else
                        ++it;
                }
            }
        }

        if (! sounding.empty())
            return ::testing::AssertionFailure() << sounding.size() << " note(s) never ended, first from " << sounding.begin()->second;
        return ::testing::AssertionSuccess();
    }
}

// The same pattern over the same stretch of time gives the same events whatever the host's block sizes.
TEST (EngineProperties, OutputIndependentOfBlockSizes)
{
    for (unsigned seed = 1; seed <= (unsigned) juce::SystemStats::getEnvironmentVariable ("QVSEEDS", "40").getIntValue(); ++seed)
    {
        std::mt19937 rng (seed);
        const auto pattern = randomPattern (rng, true);
        const juce::int64 length = (juce::int64) (16.0 * 60.0 / pattern.tempo * 48000.0);

        const auto reference = render (pattern, { 512 }, length);
        ASSERT_FALSE (reference.empty()) << "seed " << seed;
        EXPECT_EQ (render (pattern, randomBlocks (rng, 1, 4096), length), reference) << "seed " << seed << ", blocks of 1..4096";
        EXPECT_EQ (render (pattern, randomBlocks (rng, 1, 64), length), reference) << "seed " << seed << ", blocks of 1..64";
        EXPECT_EQ (render (pattern, { 8192 }, length), reference) << "seed " << seed << ", blocks of 8192";
    }
}

// With draws, stops, restarts, loops and mute changes: every note-on gets its note-off (or the All
// Notes Off of the final stop), and no note-off comes before its note-on.
TEST (EngineProperties, EveryNoteEndsAndNoNoteOffPrecedesItsNote)
{
    for (unsigned seed = 100; seed < 100 + (unsigned) juce::SystemStats::getEnvironmentVariable ("QVSEEDS", "40").getIntValue(); ++seed)
    {
        std::mt19937 rng (seed);
        const auto pattern = randomPattern (rng, false);
        const juce::int64 length = 48000 * 12;

        HostSetup h;
        h.stopAt = std::uniform_int_distribution<juce::int64> (48000, 48000 * 4) (rng);
        h.resumeAt = h.stopAt + std::uniform_int_distribution<juce::int64> (1, 48000) (rng);
        if (seed % 3 == 0)
            h.resumePpq = 0.5;
        if (seed % 4 == 0)
        {
            h.looping = true;
            h.loopStart = 2.0 + 0.25 * (seed % 5);
            h.loopEnd = h.loopStart + 3.0;
            h.startPpq = h.loopStart;
        }
        h.stopAgainAt = length - 4096 * 3;
        h.blocks = randomBlocks (rng, 1, 4096);

        EngineRig rig (h, pattern.overrides);
        rig.schedule ({ { 48000 * 5, "trk1_mt", 1.0f }, { 48000 * 6, "trk1_mt", 0.0f }, { 48000 * 7, "trk2_ch", 5.0f } });
        const auto events = rig.run (length);
        EXPECT_TRUE (notesPair (events)) << "seed " << seed;
    }
}

namespace
{
    Overrides allStepsOfBlock1 (const std::string& extraKey = {}, float extraValue = 0.0f)
    {
        Overrides o;
        for (int s = 1; s <= 4; ++s)
            o.emplace_back ("t1_b1_stp" + std::to_string (s), 1.0f);
        if (! extraKey.empty())
            for (int s = 1; s <= 4; ++s)
                o.emplace_back ("t1_b1_" + extraKey + std::to_string (s), extraValue);
        return o;
    }
}

// Probability 0.5: about half of the due notes play (here 400 due notes; bounds are 5 sigma wide).
TEST (EngineStatistics, ProbabilityHalfPlaysAboutHalf)
{
    HostSetup h;
    h.blocks = { 480 };
    // Chain size 1 keeps block 1 playing; 100 beats of four steps each.
    auto o = allStepsOfBlock1 ("p", 0.5f);
    o.emplace_back ("bc1_siz", 0.0f);
    EngineRig rig (h, o);
    const auto ons = only (rig.run (24000 * 100), 0x90).size();
    EXPECT_GT (ons, 150u);
    EXPECT_LT (ons, 250u);
}

// Random block direction: every step of the block comes up, and repeats happen.
TEST (EngineStatistics, RandomBlockDirectionDrawsEveryStepWithRepeats)
{
    HostSetup h;
    auto o = allStepsOfBlock1();
    o.emplace_back ("bc1_siz", 0.0f);
    o.emplace_back ("t1_b1_dir", 2.0f);
    const float v[] = { 0.2f, 0.4f, 0.6f, 0.8f };   // 25, 51, 76, 102
    for (int s = 1; s <= 4; ++s)
        o.emplace_back ("t1_b1_v" + std::to_string (s), v[s - 1]);

    EngineRig rig (h, o);
    std::map<int, int> seen;
    int repeats = 0, last = -1;
    for (const auto& e : only (rig.run (24000 * 50), 0x90))
    {
        ++seen[e.b2];
        repeats += e.b2 == last ? 1 : 0;
        last = e.b2;
    }
    EXPECT_EQ (seen.size(), 4u);
    for (const auto& [velocity, count] : seen)
        EXPECT_GT (count, 20) << velocity;   // 200 draws, 50 expected each
    EXPECT_GT (repeats, 10);
}

// Random chain direction: every entry of a four-entry chain comes up, and successions come up that
// no ordered direction gives: repeats, and jumps by two entries (each expected in a quarter of the
// 199 successions, about 50; the bounds are 5 sigma below).
TEST (EngineStatistics, RandomChainDirectionVisitsEveryEntry)
{
    HostSetup h;
    Overrides o = oneStepBlocksWithVelocities();
    o.emplace_back ("bc1_dir", 4.0f);
    o.emplace_back ("bc1_spd", 0.0f);

    EngineRig rig (h, o);
    const std::map<int, int> entryOfVelocity { { 25, 0 }, { 51, 1 }, { 76, 2 }, { 102, 3 } };
    std::map<int, int> seen;
    int repeats = 0, jumpsByTwo = 0, last = -1;
    for (const auto& e : only (rig.run (12000 * 200), 0x90))
    {
        ++seen[e.b2];
        ASSERT_EQ (entryOfVelocity.count (e.b2), 1u) << e.b2;
        const int entry = entryOfVelocity.at (e.b2);
        if (last >= 0)
        {
            repeats += entry == last ? 1 : 0;
            jumpsByTwo += (entry - last + 4) % 4 == 2 ? 1 : 0;
        }
        last = entry;
    }
    EXPECT_EQ (seen.size(), 4u);
    for (const auto& [velocity, count] : seen)
        EXPECT_GT (count, 20) << velocity;
    EXPECT_GT (repeats, 20);
    EXPECT_GT (jumpsByTwo, 20);
}

namespace
{
    // How a host reports its song position: on a tick of its timeline (rounded, floored, ceiled, in
    // turn, or with a tick of jitter), or with float noise.
    struct HostModel
    {
        const char* name;
        double ticks;
        bool floor, ceil, alternate, jitter;
        double noise;
    };

    const HostModel hostModels[] = {
        { "rounded to 1/1920", 1920.0, false, false, false, false, 0.0 },
        { "floored to 1/1920", 1920.0, true, false, false, false, 0.0 },
        { "ceiled to 1/1920", 1920.0, false, true, false, false, 0.0 },
        { "rounded to 1/960", 960.0, false, false, false, false, 0.0 },
        { "floored to 1/960", 960.0, true, false, false, false, 0.0 },
        { "ceiled to 1/960", 960.0, false, true, false, false, 0.0 },
        { "ceiled and floored in turn to 1/960", 960.0, false, false, true, false, 0.0 },
        { "a tick of jitter at 1/1920", 1920.0, false, false, false, true, 0.0 },
        { "a tick of jitter at 1/960", 960.0, false, false, false, true, 0.0 },
        { "float noise", 0.0, false, false, false, false, 1.0e-7 },
    };

    HostSetup reportingAs (HostSetup h, const HostModel& m, unsigned seed)
    {
        h.positionTicks = m.ticks;
        h.floorPosition = m.floor;
        h.ceilPosition = m.ceil;
        h.alternateRounding = m.alternate;
        h.jitter = m.jitter;
        h.jitterSeed = seed;
        h.positionNoise = m.noise;
        return h;
    }

    // Empty when `actual` has the note-ons of `expected`, note by note (channel and key), each within
    // `tolerance` samples; else the first difference with the note-ons around it.
    // Only note-ons before `end` count; one a tick from it may fall on either side.
    std::string sameNoteOns (const std::vector<Event>& expected, const std::vector<Event>& actual, double tolerance,
                             juce::int64 end = std::numeric_limits<juce::int64>::max())
    {
        std::map<int, std::vector<Event>> e, a;
        for (const auto& x : only (expected, 0x90))
            if ((double) x.sample < (double) end + tolerance)
                e[x.b0 * 128 + x.b1].push_back (x);
        for (const auto& x : only (actual, 0x90))
            if ((double) x.sample < (double) end + tolerance)
                a[x.b0 * 128 + x.b1].push_back (x);
        for (auto& [key, list] : e)
        {
            auto& other = a[key];
            auto& longer = list.size() > other.size() ? list : other;
            if (list.size() != other.size() && (double) longer.back().sample >= (double) end - tolerance)
                longer.pop_back();
        }

        std::ostringstream why;
        auto around = [&why] (const char* name, const std::vector<Event>& list, size_t i)
        {
            why << " " << name << ":";
            for (size_t j = i < 3 ? 0 : i - 3; j < std::min (list.size(), i + 4); ++j)
                why << " " << list[j];
        };

        std::set<int> keys;
        for (const auto& [key, list] : e)
            keys.insert (key);
        for (const auto& [key, list] : a)
            keys.insert (key);

        for (const int key : keys)
        {
            const auto& ek = e[key];
            const auto& ak = a[key];
            for (size_t i = 0; i < std::max (ek.size(), ak.size()); ++i)
                if (i >= ek.size() || i >= ak.size() || ek[i].b2 != ak[i].b2
                    || std::abs ((double) (ak[i].sample - ek[i].sample)) > tolerance)
                {
                    why << ak.size() << " note-ons of " << std::hex << (key >> 7) << " " << std::dec << (key & 127)
                        << " instead of " << ek.size() << ", first difference at " << i << ";";
                    around ("expected", ek, i);
                    around ("got", ak, i);
                    return why.str();
                }
        }
        return {};
    }

    // A random host around a pattern: rate, tempo curve, block sizes varying from block to block,
    // where in the song it starts, a loop cut at its end or not, a locate while playing.
    HostSetup randomHost (std::mt19937& rng, const Pattern& p, juce::int64& length, std::string& label)
    {
        auto uni = [&rng] (int lo, int hi) { return std::uniform_int_distribution<int> (lo, hi) (rng); };
        auto grid = [&uni] (double from, double to) { return uni ((int) (from * 960.0), (int) (to * 960.0)) / 960.0; };
        std::ostringstream text;

        HostSetup h;
        const double rates[] = { 44100.0, 48000.0, 96000.0, 192000.0 };
        h.sampleRate = rates[uni (0, 3)];
        h.tempo = uni (40, 300);
        const double starts[] = { p.startPpq, grid (0.0, 16.0), 2000.0 + grid (0.0, 4.0), 8000.0 + grid (0.0, 4.0) };
        h.startPpq = starts[uni (0, 3)];
        const int largest[] = { 64, 1024, 8192 };
        h.blocks = randomBlocks (rng, 1, largest[uni (0, 2)]);
        length = (juce::int64) (10.0 * 60.0 * h.sampleRate / h.tempo);
        text << h.sampleRate << " Hz, " << h.tempo << " bpm, blocks up to " << *std::max_element (h.blocks.begin(), h.blocks.end())
             << ", start " << h.startPpq;

        switch (uni (0, 4))
        {
            case 1:
                h.rampTo = uni (40, 300);
                h.rampSamples = length;
                text << ", ramp to " << h.rampTo;
                break;
            case 2:
                for (int i = 0; i < 3; ++i)
                    h.tempoSteps.emplace_back ((juce::int64) uni (1, (int) length), (double) uni (40, 300));
                std::sort (h.tempoSteps.begin(), h.tempoSteps.end());
                text << ", tempo steps";
                break;
            default:
                break;
        }

        const int loopKind = uni (0, 5);
        if (loopKind <= 2)
        {
            // Loops shorter than a block, of whole sixteenths, of a few beats; some end a little after a beat.
            const double lengths[] = { uni (30, 120) / 960.0, uni (1, 8) * 0.25, grid (0.05, 6.0) };
            const double loopLength = lengths[uni (0, 2)];
            h.looping = true;
            h.loopStart = std::max (0.0, h.startPpq - std::floor (uni (0, 9) * loopLength * 96.0) / 960.0);
            h.loopEnd = h.loopStart + loopLength;
            if (uni (0, 2) == 0 && loopLength > 0.5)
                h.loopEnd = std::floor (h.loopEnd) + uni (1, 40) / 960.0;
            // A start a tick before the loop end plays its own note and the loop start's, or one.
            h.loopEnd = std::max (h.loopEnd, h.startPpq + 1.0 / 32.0);
            h.cutAtLoopEnd = loopKind == 0;
            h.loopRestartsAtStart = loopKind == 2;
            const char* kinds[] = { "cut", "carried over", "restarting" };
            text << ", loop " << h.loopStart << ".." << h.loopEnd << " " << kinds[loopKind];
        }
        else if (loopKind == 3)
        {
            // From and to the middle of a half beat, away from any chain step's start, which a tick
            // of rounding would put before or after the locate; short blocks keep it there.
            h.blocks = randomBlocks (rng, 1, 64);
            const double base = std::floor (h.startPpq * 2.0) / 2.0 + 0.25;
            const double from = base + 0.5 * uni (1, 12), to = base + 0.5 * uni (-4, 12) + uni (-40, 40) / 1920.0;
            h.locates.emplace_back ((juce::int64) ((from - h.startPpq) * 60.0 * h.sampleRate / h.tempo), to);
            text << ", locate at " << h.locates[0].first << " to " << h.locates[0].second;
        }

        h.stopAt = length;
        label = text.str();
        return h;
    }
}

// Whatever a host does to the positions it reports, the notes are those of exact positions: as
// many, each within a tick of the host (two with jitter), every one ended, for random patterns and
// hosts: tempo ramps and steps, blocks of 1 to 8192 samples, rates to 192 kHz, deep in the song,
// in loops cut at their end or not, after a locate.
TEST (EngineHostModels, SameNotesAsExactPositionsForRandomPatternsAndHosts)
{
    const int runs = std::getenv ("QVSEEDS") != nullptr ? std::atoi (std::getenv ("QVSEEDS")) : 40;
    const int first = std::getenv ("QVSEED") != nullptr ? std::atoi (std::getenv ("QVSEED")) : 1;

    for (int seed = first; seed < first + runs; ++seed)
    {
        std::mt19937 rng ((unsigned) seed * 7919u);
        auto pattern = randomPattern (rng, true);
        juce::int64 length = 0;
        std::string label;
        const auto host = randomHost (rng, pattern, length, label);
        pattern.tempo = host.tempo;
        pattern.startPpq = host.startPpq;

        // A note that shift or swing delays to within a tick of the next chain step or the loop end
        // sounds or not as that comes a tick earlier or later: delays stay clear of the chain steps
        // here, and loops have none.
        for (auto& [id, value] : pattern.overrides)
            if (id == "swg_amt" || (id.size() > 3 && id.compare (id.size() - 3, 2, "_s") == 0))
                value = host.looping ? 0.0f : std::min (value, id == "swg_amt" ? 0.4f : 0.2f);
        // A tail after the stop for the All Notes Off, two blocks later.
        const auto tail = 3 * (juce::int64) *std::max_element (host.blocks.begin(), host.blocks.end());

        // Exact positions at a steady tempo play the same whatever the blocks and wherever a block
        // ends against the loop end: the reference then has short blocks and, for a loop, a host
        // that cuts its block there. Otherwise it has the host's own blocks.
        auto exactHost = host;
        const bool steady = ! host.tempoVaries() && host.locates.empty() && ! host.loopRestartsAtStart;
        if (steady)
        {
            exactHost.blocks = { 64 };
            exactHost.cutAtLoopEnd = host.looping;
        }
        const auto exact = render (pattern, exactHost.blocks, length + tail, exactHost);

        // The same wherever the song is.
        if (steady && host.startPpq < 16.0)
        {
            for (const double bars : { 500.0, 2000.0 })
            {
                auto deep = exactHost;
                auto deepPattern = pattern;
                deep.loopStart += 4.0 * bars;
                deep.loopEnd += 4.0 * bars;
                deepPattern.startPpq += 4.0 * bars;
                const auto why = sameNoteOns (exact, render (deepPattern, deep.blocks, length + tail, deep), 1.0);
                EXPECT_TRUE (why.empty()) << "seed " << seed << ", " << label << ", " << bars << " bars on: " << why;
            }
        }

        const double slowest = std::min ({ host.tempo, host.rampSamples > 0 ? host.rampTo : host.tempo,
                                           host.tempoSteps.empty() ? host.tempo : std::min_element (host.tempoSteps.begin(), host.tempoSteps.end(),
                                               [] (auto& x, auto& y) { return x.second < y.second; })->second });

        for (const auto& model : hostModels)
        {
            // Not covered: jitter in a host that plays a block past the loop end and then restarts
            // at the loop start (a delayed note near the wrap may sound or not there).
            if (model.jitter && host.loopRestartsAtStart)
                continue;
            const auto h = reportingAs (host, model, (unsigned) seed);
            const auto events = render (pattern, h.blocks, length + tail, h);
            const double tick = model.ticks > 0.0 ? 60.0 * h.sampleRate / slowest / model.ticks : 0.0;
            const double tolerance = std::ceil (tick * (model.jitter ? 2.0 : 1.0)) + 2.0;

            // Under a changing tempo a block's own steps run at each block's starting tempo, so one
            // that falls a tick from its next chain step may sound or not: there only every note ends.
            if (! host.tempoVaries())
            {
                // Up to the stop, which comes at the first block from `length` on; a step of a
                // block's own within a tick of a locate sounds before it or not.
                auto awayFromLocates = [&] (std::vector<Event> list)
                {
                    for (const auto& [at, to] : host.locates)
                        list.erase (std::remove_if (list.begin(), list.end(), [&, at = at] (const Event& e)
                                                    { return (double) e.sample > (double) at - 2.0 * tolerance && (double) e.sample < (double) at + 64.0 + tolerance; }),
                                    list.end());
                    return list;
                };
                const auto why = sameNoteOns (awayFromLocates (exact), awayFromLocates (events), tolerance, length);
                EXPECT_TRUE (why.empty()) << "seed " << seed << ", " << label << ", " << model.name << ": " << why;
            }
            EXPECT_TRUE (notesPair (events)) << "seed " << seed << ", " << label << ", " << model.name;
            if (! host.tempoVaries())
            {
                EXPECT_EQ (noDoubles (only (events, 0x90), 4.0), "") << "seed " << seed << ", " << label << ", " << model.name;
            }
        }
    }
}
