// Hosts report their song position at different resolutions: exact, rounded to the nearest tick
// (1/1920 quarter is common), floored to a tick, or with float noise. Whatever the resolution, the
// engine must play the notes it plays with exact positions: as many, each within one tick.
#include "EngineTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

using namespace qvtest;

namespace
{
    struct Resolution
    {
        const char* name;
        double ticks;
        bool floor;
        double noise;
    };

    const Resolution resolutions[] = {
        { "rounded to 1/1920", 1920.0, false, 0.0 },
        { "floored to 1/1920", 1920.0, true, 0.0 },
        { "rounded to 1/960", 960.0, false, 0.0 },
        { "floored to 1/960", 960.0, true, 0.0 },
        { "float noise", 0.0, false, 1.0e-7 },
    };

    // Every step of track 1's four blocks on: a note on every step of the grid.
    Overrides allStepsOn()
    {
        Overrides o;
        for (int b = 1; b <= 4; ++b)
            for (int s = 1; s <= 8; ++s)
                o.emplace_back ("t1_b" + std::to_string (b) + "_stp" + std::to_string (s), 1.0f);
        return o;
    }

    std::vector<juce::int64> noteOns (HostSetup h, juce::int64 length)
    {
        EngineRig rig (h, allStepsOn());
        std::vector<juce::int64> out;
        for (const auto& e : only (rig.run (length), 0x90))
            if (e.sample < length)
                out.push_back (e.sample);
        return out;
    }

    // Empty when `actual` has as many note-ons as `expected`, each within `tolerance` samples.
    std::string compare (const std::vector<juce::int64>& expected, const std::vector<juce::int64>& actual, double tolerance)
    {
        std::ostringstream why;
        if (actual.size() != expected.size())
        {
            why << actual.size() << " note-ons instead of " << expected.size();
            for (size_t i = 0; i < std::min (actual.size(), expected.size()); ++i)
                if (std::abs ((double) (actual[i] - expected[i])) > tolerance)
                {
                    why << ", first difference at note " << i << ": " << actual[i] << " instead of " << expected[i];
                    break;
                }
            return why.str();
        }
        for (size_t i = 0; i < expected.size(); ++i)
            if (std::abs ((double) (actual[i] - expected[i])) > tolerance)
            {
                why << "note " << i << " at " << actual[i] << " instead of " << expected[i];
                return why.str();
            }
        return {};
    }

    // Each resolution against exact positions, for one host set-up; failures name the case.
    void expectSameNotesAtEveryResolution (HostSetup h, juce::int64 length, const std::string& label)
    {
        const auto exact = noteOns (h, length);
        ASSERT_GT (exact.size(), 4u) << label;

        for (const auto& r : resolutions)
        {
            auto rounded = h;
            rounded.positionTicks = r.ticks;
            rounded.floorPosition = r.floor;
            rounded.positionNoise = r.noise;

            const double samplesPerBeat = 60.0 * h.sampleRate / h.tempo;
            const double tolerance = r.ticks > 0.0 ? std::ceil (samplesPerBeat / r.ticks) + 1.0 : 1.0;
            const auto why = compare (exact, noteOns (rounded, length), tolerance);
            EXPECT_TRUE (why.empty()) << label << ", " << r.name << ": " << why;
        }
    }

    class EnginePositionResolution : public ::testing::TestWithParam<double> {};
}

TEST_P (EnginePositionResolution, SameNotesAsExactPositionsForEveryBlockSizeAndTempo)
{
    const double rate = GetParam();

    for (const double tempo : { 60.0, 90.0, 100.0, 120.0, 133.0, 140.0 })
    {
        for (const int block : { 1, 32, 37, 64, 100, 128, 256, 333, 1024, 4096 })
        {
            // Single samples are slow to run: two tempos there.
            if (block == 1 && tempo != 90.0 && tempo != 120.0)
                continue;

            HostSetup h;
            h.sampleRate = rate;
            h.tempo = tempo;
            h.blocks = { block };
            const double beats = block == 1 ? 4.3 : 8.3;
            const auto length = (juce::int64) (beats * 60.0 * rate / tempo);

            std::ostringstream label;
            label << rate << " Hz, " << tempo << " bpm, blocks of " << block;
            expectSameNotesAtEveryResolution (h, length, label.str());
        }
    }
}

// Loops whose ends fall off the beat and inside a block, cut at the loop end as hosts cut their
// cycle, over several passes.
TEST_P (EnginePositionResolution, SameNotesInLoopsOverSeveralPasses)
{
    const double rate = GetParam();

    struct Loop
    {
        double start, end;
    };
    // 1.375..2.7917 is 33000..67000 samples at 48 kHz and 120 bpm.
    const Loop loops[] = { { 1.375, 67000.0 / 24000.0 }, { 0.3, 1.9 }, { 4.0, 8.0 }, { 5.55, 7.1 } };

    for (const double tempo : { 90.0, 120.0, 133.0 })
    {
        for (const int block : { 1, 64, 128, 333, 1024 })
        {
            // Single samples are slow to run: one tempo there.
            if (block == 1 && tempo != 120.0)
                continue;

            for (const auto& loop : loops)
            {
                HostSetup h;
                h.sampleRate = rate;
                h.tempo = tempo;
                h.blocks = { block };
                h.looping = true;
                h.cutAtLoopEnd = true;
                h.loopStart = loop.start;
                h.loopEnd = loop.end;
                h.startPpq = loop.start;
                // Several passes and a bit: the run does not end on a note.
                const double passes = block == 1 ? 2.3 : 5.3;
                const auto length = (juce::int64) (passes * (loop.end - loop.start) * 60.0 * rate / tempo);

                std::ostringstream label;
                label << rate << " Hz, " << tempo << " bpm, blocks of " << block << ", loop " << loop.start << ".." << loop.end;
                expectSameNotesAtEveryResolution (h, length, label.str());
            }
        }
    }
}

// Starts on the grid, between its steps and just before a beat: the first block after a start.
TEST_P (EnginePositionResolution, SameNotesAfterStartsOffTheBeat)
{
    const double rate = GetParam();

    for (const double tempo : { 90.0, 120.0, 133.0 })
    {
        for (const int block : { 1, 64, 128, 333, 1024 })
        {
            if (block == 1 && tempo != 120.0)
                continue;

            for (const double start : { 0.999, 1.0, 2.5, 3.9999 })
            {
                HostSetup h;
                h.sampleRate = rate;
                h.tempo = tempo;
                h.blocks = { block };
                h.startPpq = start;
                const auto length = (juce::int64) ((block == 1 ? 3.1 : 6.1) * 60.0 * rate / tempo);

                std::ostringstream label;
                label << rate << " Hz, " << tempo << " bpm, blocks of " << block << ", start at " << start;
                expectSameNotesAtEveryResolution (h, length, label.str());
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P (Rates, EnginePositionResolution, ::testing::Values (44100.0, 48000.0, 96000.0),
                          [] (const ::testing::TestParamInfo<double>& rate) { return std::to_string ((int) rate.param); });

namespace
{
    // Every step of one block a chain step: each note is a chain step, on the host's beats. Blocks
    // tell themselves apart by velocity (bytes 25, 51, 76, 102 for blocks 1 to 4).
    Overrides oneNoteABeat()
    {
        auto o = oneStepBlocksWithVelocities();
        o.emplace_back ("bc1_spd", 1.0f);
        return o;
    }

    // Track 1's four blocks of four steps, all on: one step a sixteenth at a beat a chain step.
    Overrides sixteenthsAllOn()
    {
        Overrides o;
        for (int b = 1; b <= 4; ++b)
        {
            for (int s = 1; s <= 4; ++s)
                o.emplace_back ("t1_b" + std::to_string (b) + "_stp" + std::to_string (s), 1.0f);
            o.emplace_back ("t1_b" + std::to_string (b) + "_siz", 3.0f);
        }
        return o;
    }

    struct Run
    {
        std::vector<Event> noteOns;
        std::vector<double> beatSamples;   // where the host's exact position crosses each beat
        double blockMove = 0.0;            // the most a tempo change inside one block moves its end, in samples
    };

    Run runHost (const HostSetup& h, const Overrides& overrides, juce::int64 length)
    {
        EngineRig rig (h, overrides);
        Run r;
        std::vector<Event> events;
        while (rig.now < length)
        {
            for (int n = rig.nextBlockSize(); n > 0;)
            {
                const int part = rig.framesBeforeLoopEnd (n);

                // Where the host's exact position crosses a beat in this part, and how far the block's
                // end lies from where its start's tempo puts it.
                auto at = rig.ppq;
                for (const auto& [when, target] : rig.locates)
                    if (when >= 0 && rig.now >= when)
                        at = target;
                const double start = at, startBps = h.tempoAt (rig.now) / 60.0 / h.sampleRate;
                for (int i = 0; i < part; ++i)
                {
                    const double next = at + h.tempoAt (rig.now + i) / 60.0 / h.sampleRate;
                    if (std::floor (next) > std::floor (at))
                        r.beatSamples.push_back ((double) (rig.now + i) + (std::floor (next) - at) / (next - at));
                    at = next;
                }
                r.blockMove = std::max (r.blockMove, std::abs (at - (start + part * startBps)) / startBps);

                rig.runBlock (part, events);
                n -= part;
            }
        }
        for (const auto& e : only (events, 0x90))
            if (e.sample < length)
                r.noteOns.push_back (e);
        return r;
    }

    // Empty when, from sample `from` on, every beat the host crosses has a note-on within `tolerance`
    // and no more than `others` note-ons lie off its beats (the first step of a start or a locate).
    std::string notesOnTheHostsBeats (const Run& r, double tolerance, double from, int others)
    {
        std::ostringstream why;
        for (const double beat : r.beatSamples)
            if (beat >= from && std::none_of (r.noteOns.begin(), r.noteOns.end(), [&] (const Event& e)
                                              { return std::abs ((double) e.sample - beat) <= tolerance; }))
                why << "the beat at " << beat << " has no note-on; ";

        for (const auto& e : r.noteOns)
            if ((double) e.sample >= from && std::none_of (r.beatSamples.begin(), r.beatSamples.end(), [&] (double beat)
                                                           { return std::abs ((double) e.sample - beat) <= tolerance; }))
                if (--others < 0)
                    why << "a note-on off the beats at " << e.sample << "; ";
        return why.str();
    }

}

// Hosts as they are met: what went wrong with one kind of host or another, each on its own.
TEST (EngineHostCases, LoopsPlayTheirStartOnceAPass)
{
    struct Case
    {
        const char* name;
        double start, end;
        int block;
        bool cut, restart;
        double ticks;
        bool alternate;
        int passes;
    };
    const Case cases[] = {
        { "a loop shorter than a block, cut at its end", 1.0, 1.1, 4096, true, false, 0.0, false, 8 },
        { "the same, rounded to 1/960", 1.0, 1.1, 4096, true, false, 960.0, false, 8 },
        { "the same, not cut, carried over", 1.0, 1.1, 4096, false, false, 0.0, false, 8 },
        { "the same, not cut, each pass from the loop start", 1.0, 1.1, 4096, false, true, 0.0, false, 8 },
        { "a loop of one sixteenth", 1.0, 1.25, 512, true, false, 0.0, false, 6 },
        { "a loop of two sixteenths", 1.0, 1.5, 333, true, false, 0.0, false, 6 },
        { "one beat, not cut, rounding up and down in turn", 2.0, 3.0, 512, false, false, 960.0, true, 5 },
        { "one beat inside a chain step of four beats, from a start before it", 1.0, 2.0, 512, true, false, 0.0, false, 5 },
    };

    for (const auto& c : cases)
    {
        HostSetup h;
        h.blocks = { c.block };
        h.startPpq = h.loopStart = c.start;
        h.loopEnd = c.end;
        h.looping = true;
        h.cutAtLoopEnd = c.cut;
        // A start before the loop, in a chain step of four beats that holds the whole loop.
        const bool before = std::string (c.name).find ("before") != std::string::npos;
        if (before)
            h.startPpq = 0.0;
        h.loopRestartsAtStart = c.restart;
        h.positionTicks = c.ticks;
        h.alternateRounding = c.alternate;
        // A host that restarts each pass at the loop start plays a whole block a pass.
        const double passSamples = c.restart ? (double) c.block : (c.end - c.start) * 24000.0;
        const auto length = (juce::int64) ((c.passes + (before ? 1 : 0)) * passSamples) - 50;

        // A pass plays the sixteenths it holds, the first at its start.
        auto all = sixteenthsAllOn();
        all.emplace_back ("bc1_spd", before ? 3.0f : 1.0f);
        const double stepsPerBeat = before ? 1.0 : 4.0;

        EngineRig rig (h, all);
        std::vector<Event> noteOns;
        for (const auto& e : only (rig.run (length), 0x90))
            if (e.sample < length)
                noteOns.push_back (e);
        const int perPass = std::max (1, (int) std::ceil ((c.end - c.start) * stepsPerBeat - 1.0e-9));
        // A host that restarts each pass plays the first pass's end inside the first block too; a
        // start before the loop plays its step at 0 first.
        EXPECT_EQ ((int) noteOns.size(), (c.passes + (c.restart ? 1 : 0)) * perPass + (before ? 1 : 0)) << c.name;
        EXPECT_EQ (noDoubles (noteOns, 0.2 * 6000.0), "") << c.name;
    }
}

TEST (EngineHostCases, TempoRampsAndLocatesStayOnTheHostsBeats)
{
    struct Case
    {
        const char* name;
        double rate, tempo, rampTo;
        int block;
        double locateTicks;   // a locate while playing, forward, in 1/1920 quarters
        double ticks;
        bool floor;
    };
    const Case cases[] = {
        { "a slow ramp at 96 kHz, blocks of 2048", 96000.0, 60.0, 66.0, 2048, 0.0, 0.0, false },
        { "a ramp from 120 to 180 bpm, blocks of 256", 48000.0, 120.0, 180.0, 256, 0.0, 0.0, false },
        { "the same, floored to 1/1920", 48000.0, 120.0, 180.0, 256, 0.0, 1920.0, true },
        { "a locate of 7 ticks", 48000.0, 120.0, 0.0, 512, 7.0, 0.0, false },
        { "a locate of 9 ticks", 48000.0, 120.0, 0.0, 512, 9.0, 0.0, false },
        { "a locate of 23 ticks", 44100.0, 97.0, 0.0, 100, 23.0, 0.0, false },
        { "a locate of 40 ticks", 48000.0, 120.0, 0.0, 64, 40.0, 0.0, false },
        { "a locate of 40 ticks, rounded to 1/960", 48000.0, 133.0, 0.0, 1024, 40.0, 960.0, false },
    };

    for (const auto& c : cases)
    {
        HostSetup h;
        h.sampleRate = c.rate;
        h.tempo = c.tempo;
        h.blocks = { c.block };
        h.positionTicks = c.ticks;
        h.floorPosition = c.floor;
        const auto length = (juce::int64) (12.0 * 60.0 * c.rate / c.tempo);
        if (c.rampTo > 0.0)
        {
            h.rampTo = c.rampTo;
            h.rampSamples = length;
        }
        // A locate forward from just before a beat's last tenth, by a few ticks: into it, or not.
        const double samplesPerBeat = 60.0 * c.rate / c.tempo;
        const auto locateAt = (juce::int64) std::ceil (3.885 * samplesPerBeat / c.block) * c.block;
        if (c.locateTicks > 0.0)
            h.locates.emplace_back (locateAt, (double) locateAt / samplesPerBeat + c.locateTicks / 1920.0);

        const auto run = runHost (h, oneNoteABeat(), length);
        const double tick = 60.0 * c.rate / std::min (c.tempo, c.rampTo > 0.0 ? c.rampTo : c.tempo) / 1920.0;
        const double from = c.locateTicks > 0.0 ? (double) locateAt : 0.0;
        EXPECT_EQ (notesOnTheHostsBeats (run, tick + run.blockMove + 2.0, from, 1), "") << c.name;
    }
}

TEST (EngineHostCases, NotesDeepInTheSongAreThoseOfBarTwo)
{
    struct Case
    {
        const char* name;
        double start, end;   // the loop, from bar 2
        bool cut;
    };
    const Case cases[] = {
        { "a loop whose end lies a tick after a bar line", 2.0, 8.0 + 1.0 / 1920.0, true },
        { "a one-beat loop, not cut", 5.0, 6.0, false },
        { "no loop", 4.0, 0.0, false },
    };

    for (const auto& c : cases)
        for (const double bar : { 54.0, 500.0, 2000.0 })
        {
            auto play = [&] (double offset)
            {
                HostSetup h;
                h.blocks = { 512 };
                h.startPpq = c.start + offset;
                h.looping = c.end > 0.0;
                h.loopStart = c.start + offset;
                h.loopEnd = c.end + offset;
                h.cutAtLoopEnd = c.cut;
                EngineRig rig (h, oneNoteABeat());
                return only (rig.run (24000 * 16), 0x90);
            };
            const auto atBar2 = play (0.0), deep = play (4.0 * (bar - 2.0));
            ASSERT_EQ (deep.size(), atBar2.size()) << c.name << ", bar " << bar;
            for (size_t i = 0; i < deep.size(); ++i)
                EXPECT_TRUE (std::abs (deep[i].sample - atBar2[i].sample) <= 1 && deep[i].b2 == atBar2[i].b2)
                    << c.name << ", bar " << bar << ", note-on " << i << ": " << deep[i] << " instead of " << atBar2[i];
        }
}

TEST (EngineHostCases, StartJustBeforeABeatPlaysThatBeatsBlock)
{
    for (const bool floored : { false, true })
    {
        HostSetup h;
        h.startPpq = 3.9999;
        h.positionTicks = floored ? 1920.0 : 0.0;
        h.floorPosition = floored;
        EngineRig rig (h, oneNoteABeat());
        const auto noteOns = only (rig.run (30000), 0x90);
        ASSERT_FALSE (noteOns.empty());
        EXPECT_EQ (noteOns[0].b2, 25) << "beat 4 names chain entry 0, block 1" << (floored ? ", floored" : "");
        EXPECT_EQ (noteOns.size(), 2u) << "beat 4 at once, beat 5 a beat later";
    }
}

TEST (EngineHostCases, BeatsBeforeTheLoopEndAndJitterNearItPlayAsWithExactPositions)
{
    struct Case
    {
        const char* name;
        double rate, tempo, start, end;
        int block;
        double ticks;
        bool floor, jitter;
    };
    const Case cases[] = {
        { "a beat 500 samples before the loop end, rounded to 1/960, blocks of 1024", 48000.0, 120.0, 1.0, 3.0 + 500.0 / 24000.0, 1024, 960.0, false, false },
        { "a beat 1000 samples before the loop end, floored to 1/960, blocks of 2048", 48000.0, 120.0, 1.0, 3.0 + 1000.0 / 24000.0, 2048, 960.0, true, false },
        { "a beat 80 samples before the loop end, floored to 1/1920, blocks of 1024", 48000.0, 120.0, 0.5, 2.0 + 80.0 / 24000.0, 1024, 1920.0, true, false },
        { "a pass starting below the loop start, floored, 44.1 kHz, 180 bpm", 44100.0, 180.0, 1.375, 2.79, 128, 1920.0, true, false },
        { "a tick of jitter, blocks of 16", 48000.0, 120.0, 1.0, 2.0, 16, 1920.0, false, true },
    };

    for (const auto& c : cases)
    {
        HostSetup h;
        h.sampleRate = c.rate;
        h.tempo = c.tempo;
        h.blocks = { c.block };
        h.startPpq = h.loopStart = c.start;
        h.loopEnd = c.end;
        h.looping = true;
        h.cutAtLoopEnd = true;
        const auto all = sixteenthsAllOn();

        const auto length = (juce::int64) (5.5 * (c.end - c.start) * 60.0 * c.rate / c.tempo);
        EngineRig exactRig (h, all);
        const auto exact = only (exactRig.run (length), 0x90);

        h.positionTicks = c.ticks;
        h.floorPosition = c.floor;
        h.jitter = c.jitter;
        EngineRig rig (h, all);
        const auto got = only (rig.run (length), 0x90);

        const double tolerance = std::ceil (60.0 * c.rate / c.tempo / c.ticks * (c.jitter ? 2.0 : 1.0)) + 2.0;
        ASSERT_EQ (got.size(), exact.size()) << c.name;
        for (size_t i = 0; i < got.size(); ++i)
            EXPECT_LE (std::abs ((double) (got[i].sample - exact[i].sample)), tolerance) << c.name << ", note-on " << i;
    }
}
