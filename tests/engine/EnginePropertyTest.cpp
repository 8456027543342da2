// Properties over random patterns and random block sizes, and the statistics of the random parts.
// QVSEEDS=n in the environment runs n random patterns per property instead of 40 (a longer soak).
#include "EngineTestSupport.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <set>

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
