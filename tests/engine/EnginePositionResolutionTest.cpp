// Hosts report their song position at different resolutions: exact, rounded to the nearest tick
// (1/1920 quarter is common), floored to a tick, or with float noise. Whatever the resolution, the
// engine must play the notes it plays with exact positions: as many, each within one tick.
#include "EngineTestSupport.h"

#include <gtest/gtest.h>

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
