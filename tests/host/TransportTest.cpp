/*
 * Tests qvhost::Transport, the song clock a host reports to plug-ins as VstTimeInfo: bar starts,
 * valid and changed flags, tempo changes, loops, tick-rounded positions, tempo maps and locates.
 * Most tests make a transport with makeTransport, call play, then repeat framesBeforeWrap,
 * timeInfo and advance in that order, as a host cuts its blocks at a loop end. The host-model
 * cases compare each reported block with numbers worked out by hand. The combined cases compare
 * every block with TempoCurve, an integral of the tempo curve written separately here.
 */
#include "Transport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

using qvhost::TempoMap;
using qvhost::Transport;

namespace
{
    // The five flags every timeInfo must carry, checked together in the flags test.
    constexpr int allValid = vst::kVstPpqPosValid | vst::kVstTempoValid | vst::kVstTimeSigValid
                           | vst::kVstBarsValid | vst::kVstCyclePosValid;

    // A stopped transport at the given rate and tempo, located at beat 0.
    Transport makeTransport (double rate, double bpm)
    {
        Transport t;
        t.setSampleRate (rate);
        t.setTempo (bpm);
        t.locate (0.0);
        return t;
    }
}

// A position in quarter notes, a time signature, and the bar line expected at or before that
// position.
struct BarCase
{
    double ppq;
    int numerator, denominator;
    double barStart;
};

class TransportBarStart : public ::testing::TestWithParam<BarCase> {};

TEST_P (TransportBarStart, IsTheLastBarLineAtOrBeforeThePosition)
{
    const auto& c = GetParam();
    Transport t;
    t.setTimeSignature (c.numerator, c.denominator);
    t.locate (c.ppq);
    EXPECT_DOUBLE_EQ (t.timeInfo().barStartPos, c.barStart);
}

// A bar is numerator × 4 / denominator quarter notes long. 3/4 gives 3, so 5.5 falls in the bar
// from 3. 7/8 gives 3.5, so 2.0 falls in the bar from 0 and 3.5 starts the next. At -1 in 4/4 the
// bar start is -4, rounded down, not toward zero.
INSTANTIATE_TEST_SUITE_P (Signatures, TransportBarStart, ::testing::Values (
    BarCase { 0.0, 4, 4, 0.0 }, BarCase { 3.999, 4, 4, 0.0 }, BarCase { 4.0, 4, 4, 4.0 },
    BarCase { 5.5, 4, 4, 4.0 }, BarCase { 5.5, 3, 4, 3.0 }, BarCase { 7.0, 6, 8, 6.0 },
    BarCase { 2.0, 7, 8, 0.0 }, BarCase { 3.5, 7, 8, 3.5 }, BarCase { -1.0, 4, 4, -4.0 }));

TEST (Transport, ReportsRateTempoSignatureAndValidFlags)
{
    auto t = makeTransport (44100.0, 97.0);
    t.setTimeSignature (3, 4);
    const auto info = t.timeInfo();

    EXPECT_EQ (info.sampleRate, 44100.0);
    EXPECT_EQ (info.tempo, 97.0);
    EXPECT_EQ (info.timeSigNumerator, 3);
    EXPECT_EQ (info.timeSigDenominator, 4);
    // Only these five bits are checked; others, such as playing, may vary.
    EXPECT_EQ (info.flags & allValid, allValid);
}

TEST (Transport, MovesOnlyWhilePlaying)
{
    auto t = makeTransport (48000.0, 120.0);
    t.locate (2.0);
    // While stopped, 4800 frames change nothing.
    t.advance (4800);
    EXPECT_EQ (t.ppq(), 2.0);
    EXPECT_EQ (t.timeInfo().flags & vst::kVstTransportPlaying, 0);

    t.play();
    // At 120 bpm and 48 kHz a beat is 24000 samples, so 12000 frames move 2.0 to 2.5. The sample
    // position, 60000, counts from beat 0 and includes the located start.
    t.advance (12000);
    EXPECT_DOUBLE_EQ (t.ppq(), 2.5);
    EXPECT_DOUBLE_EQ (t.samplePosition(), 2.5 * 24000.0);
    EXPECT_NE (t.timeInfo().flags & vst::kVstTransportPlaying, 0);

    t.stop();
    t.advance (12000);
    EXPECT_DOUBLE_EQ (t.ppq(), 2.5);
}

TEST (Transport, ChangedFlagMarksOnlyTheFirstBlockAfterAChange)
{
    auto t = makeTransport (48000.0, 120.0);
    // The first advance clears the change left over from setting up, so the flag starts clear.
    t.advance (64);
    EXPECT_EQ (t.timeInfo().flags & vst::kVstTransportChanged, 0);

    // Checks that the change just made sets the flag in the next timeInfo and that one advance
    // clears it again.
    const auto expectChangeThenQuiet = [&t] (const char* what)
    {
        SCOPED_TRACE (what);
        EXPECT_NE (t.timeInfo().flags & vst::kVstTransportChanged, 0);
        t.advance (64);
        EXPECT_EQ (t.timeInfo().flags & vst::kVstTransportChanged, 0);
    };

    t.play();           expectChangeThenQuiet ("play");
    t.setTempo (90.0);  expectChangeThenQuiet ("tempo");
    t.locate (8.0);     expectChangeThenQuiet ("locate");
    t.setLoop (8, 12);  expectChangeThenQuiet ("loop on");
    t.clearLoop();      expectChangeThenQuiet ("loop off");
    t.stop();           expectChangeThenQuiet ("stop");

    // Tempo 90 and stopped are already the current state, so neither call sets the flag.
    t.setTempo (90.0);
    t.stop();
    EXPECT_EQ (t.timeInfo().flags & vst::kVstTransportChanged, 0) << "repeating a state is no change";
}

TEST (Transport, TempoChangeContinuesFromTheCurrentPosition)
{
    auto t = makeTransport (48000.0, 120.0);
    t.play();
    // 24000 frames at 120 bpm are one beat; after the switch to 60 bpm, 48000 frames are one more.
    t.advance (24000);
    ASSERT_DOUBLE_EQ (t.ppq(), 1.0);

    t.setTempo (60.0);
    t.advance (48000);
    EXPECT_DOUBLE_EQ (t.ppq(), 2.0);
    // 72000 is the sum of the frames played, not 2 beats × 48000 at the new tempo, so the sample
    // position keeps counting through the change.
    EXPECT_DOUBLE_EQ (t.samplePosition(), 72000.0);
}

TEST (Transport, PositionDoesNotDriftOverManySmallBlocks)
{
    auto t = makeTransport (44100.0, 133.0);
    t.play();

    // 441000 one-sample steps are ten seconds at 44.1 kHz, that is 10 × 133 / 60 ≈ 22.17 beats. A
    // small error in each step would add up past 1e-9.
    for (int i = 0; i < 441000; ++i)
        t.advance (1);

    EXPECT_NEAR (t.ppq(), 10.0 * 133.0 / 60.0, 1.0e-9);
}

// Rate, tempo, starting beat, loop points in beats, the largest block, and how many beats to play.
struct LoopCase
{
    double rate, bpm, start, loopStart, loopEnd;
    int block;
    double beatsToPlay;
};

class TransportLoop : public ::testing::TestWithParam<LoopCase> {};

// Plays like a host: blocks are cut where the cycle wraps.
TEST_P (TransportLoop, BlocksNeverCrossTheLoopEndAndWrapsLandOnTheLoopStart)
{
    const auto& c = GetParam();
    auto t = makeTransport (c.rate, c.bpm);
    t.locate (c.start);
    t.setLoop (c.loopStart, c.loopEnd);
    t.play();

    // Beats per sample, used below as a tolerance of one sample.
    const double pps = t.ppqPerSample();
    const auto total = static_cast<long long> (c.beatsToPlay * t.samplesPerBeat());
    long long done = 0;
    int wraps = 0;

    while (done < total)
    {
        // Asks for a whole block, or for what is left, and takes what framesBeforeWrap allows,
        // which ends a block at the loop end.
        const int frames = t.framesBeforeWrap (static_cast<int> (std::min<long long> (c.block, total - done)));
        ASSERT_GE (frames, 1);
        ASSERT_LE (frames, c.block);

        const auto info = t.timeInfo();
        EXPECT_NE (info.flags & vst::kVstTransportCycleActive, 0);
        EXPECT_EQ (info.cycleStartPos, c.loopStart);
        EXPECT_EQ (info.cycleEndPos, c.loopEnd);

        const double before = t.ppq();
        const double endOfBlock = before + frames * pps;

        // Only a block that starts before the loop end must stop within one sample of it.
        if (before < c.loopEnd)
        {
            ASSERT_LT (endOfBlock, c.loopEnd + pps) << "block crosses the loop end";
        }

        t.advance (frames);
        done += frames;

        // A drop in position is a wrap. It must land on the loop start within one sample, and only
        // after the block reached the loop end.
        if (t.ppq() < before)
        {
            ++wraps;
            EXPECT_GE (t.ppq(), c.loopStart);
            EXPECT_LT (t.ppq() - c.loopStart, pps) << "wrap overshoots by more than a sample";
            EXPECT_NEAR (endOfBlock, c.loopEnd, pps) << "wrapped before reaching the loop end";
        }
    }

    const double intoLoop = c.loopEnd - c.start;
    // The first wrap comes after loopEnd - start beats, then one more per loop length; the 1e-9
    // keeps an exact count from flooring down. For example, start 0, loop 0 to 4 and 9 beats: 4
    // beats to the first wrap, then (9 - 4) / 4 = 1.25, floored to 1, so 2 wraps.
    const int expectedWraps = c.beatsToPlay < intoLoop
        ? 0 : 1 + static_cast<int> (std::floor ((c.beatsToPlay - intoLoop) / (c.loopEnd - c.loopStart) + 1.0e-9));

    EXPECT_EQ (wraps, expectedWraps);
}

// The cases vary rate, tempo, where play starts in the loop and block size. One uses one-sample
// blocks on a 240-sample loop (0.01 beat at 24000 samples a beat).
INSTANTIATE_TEST_SUITE_P (Loops, TransportLoop, ::testing::Values (
    LoopCase { 48000.0, 120.0, 0.0, 0.0, 4.0, 512, 9.0 },
    LoopCase { 48000.0, 120.0, 0.3, 1.0, 2.0, 7, 3.5 },
    LoopCase { 48000.0, 120.0, 0.0, 0.0, 0.01, 1, 0.1 },
    LoopCase { 44100.0, 97.0, 0.25, 0.25, 0.75, 333, 2.2 },
    LoopCase { 96000.0, 174.0, 0.1, 0.0, 1.0 / 3.0, 4096, 1.5 }));

TEST (Transport, StartingPastTheLoopEndPlaysOn)
{
    auto t = makeTransport (48000.0, 120.0);
    // A loop behind the start position does not cut: the full 512 frames are allowed, and 48000
    // frames, two beats, reach 4.0.
    t.setLoop (0.0, 1.0);
    t.locate (2.0);
    t.play();

    EXPECT_EQ (t.framesBeforeWrap (512), 512);
    t.advance (48000);
    EXPECT_DOUBLE_EQ (t.ppq(), 4.0);
}

TEST (Transport, WholeSampleLoopsWrapExactlyOntoTheirStart)
{
    auto t = makeTransport (48000.0, 120.0);
    // Beats 1 to 1.5 are exactly 12000 samples. Requests of 700 frames give 17 blocks of 700 and a
    // last block of 100, and each of the three laps must end exactly on beat 1.0 with no error
    // carried into the next.
    t.setLoop (1.0, 1.5);
    t.locate (1.0);
    t.play();

    for (int lap = 0; lap < 3; ++lap)
    {
        int frames = 0;

        while (frames < 12000)
        {
            const int block = t.framesBeforeWrap (700);
            t.advance (block);
            frames += block;
        }

        EXPECT_EQ (frames, 12000) << "lap " << lap;
        EXPECT_EQ (t.ppq(), 1.0) << "lap " << lap;
    }
}

// A tick-based host: ppqPos and the loop points rounded or floored to the tick, samplePos exact.
TEST (Transport, ReportsPositionsAtTheGivenResolution)
{
    // Ticks per quarter note (0 leaves positions exact), whether to floor instead of round, and
    // the expected reported position and loop end.
    struct Case
    {
        double ticks;
        bool floored;
        double ppq, loopEnd;
    };
    // 37 samples are 2.96 ticks of 1/1920; the loop end, 67010 samples, 5360.8.
    const Case cases[] = {
        { 0.0, false, 37.0 / 24000.0, 67010.0 / 24000.0 },
        { 1920.0, false, 3.0 / 1920.0, 5361.0 / 1920.0 },
        { 1920.0, true, 2.0 / 1920.0, 5360.0 / 1920.0 },
        { 960.0, false, 1.0 / 960.0, 2680.0 / 960.0 },
        { 960.0, true, 1.0 / 960.0, 2680.0 / 960.0 },
    };

    for (const auto& c : cases)
    {
        auto t = makeTransport (48000.0, 120.0);
        // The loop start, 1.375, is 1320 ticks of 1/960 and 2640 of 1/1920, so rounding leaves it
        // unchanged.
        t.setLoop (1.375, 67010.0 / 24000.0);
        t.setPositionResolution (c.ticks, c.floored ? Transport::Rounding::floor : Transport::Rounding::nearest);
        t.play();
        t.advance (37);
        const auto info = t.timeInfo();

        EXPECT_DOUBLE_EQ (info.ppqPos, c.ppq) << c.ticks << (c.floored ? " floored" : " rounded");
        EXPECT_DOUBLE_EQ (info.cycleStartPos, 1.375);
        EXPECT_DOUBLE_EQ (info.cycleEndPos, c.loopEnd) << c.ticks << (c.floored ? " floored" : " rounded");
        // samplePos is never rounded.
        EXPECT_DOUBLE_EQ (info.samplePos, 37.0);
    }
}

// What hosts of each kind report, block by block: the song position, the tempo at the block's
// start, the sample position and the transport-changed flag.
struct ReportedBlock
{
    double ppq, tempo, samplePos;
    bool changed;
};

// One host model: a name for test output, rate, tempo, start beat, a setup applied before locate
// and play, the block sizes, and one expected report per block part.
struct HostModelCase
{
    const char* what;
    double rate, bpm, start;
    std::function<void (Transport&)> setup;
    std::vector<int> blocks;               // the host's block sizes; cut at a loop end unless uncut
    std::vector<ReportedBlock> reported;
};

// Lets gtest print a case by its name instead of its bytes.
void PrintTo (const HostModelCase& c, std::ostream* os)
{
    *os << c.what;
}

class TransportHostModel : public ::testing::TestWithParam<HostModelCase> {};

TEST_P (TransportHostModel, ReportsWhatSuchAHostSends)
{
    const auto& c = GetParam();
    Transport t;
    t.setSampleRate (c.rate);
    t.setTempo (c.bpm);
    c.setup (t);
    t.locate (c.start);
    t.play();

    std::vector<vst::VstTimeInfo> got;

    // Blocks are never cut at a locate. In "locate while playing", frame 2500 lies inside the
    // block from 2000 to 3000, and the next block reports beat 8000 with the changed flag.
    for (int size : c.blocks)
    {
        // Each part of a cut block gets its own report, taken before advancing. In "loop cut at
        // its end" the second block stops after 2000 frames at beat 2, and its other 8000 frames
        // report from beat 1 at sample 24000, so three blocks give four reports. Carry instead
        // runs the block across and starts the next at 1 + 8000/24000; restart starts it at 1.0.
        for (int left = size; left > 0;)
        {
            const int part = t.framesBeforeWrap (left);
            got.push_back (t.timeInfo());
            t.advance (part);
            left -= part;
        }
    }

    ASSERT_EQ (got.size(), c.reported.size());

    for (std::size_t i = 0; i < got.size(); ++i)
    {
        const auto& want = c.reported[i];
        // A relative tolerance of 1e-13, absolute below 1, so deep positions such as beat 8000 are
        // still checked closely.
        const auto near = [] (double a, double b) { return std::fabs (a - b) <= 1.0e-13 * std::max (1.0, std::fabs (b)); };
        SCOPED_TRACE ("block " + std::to_string (i));
        EXPECT_PRED2 (near, got[i].ppqPos, want.ppq);
        EXPECT_PRED2 (near, got[i].tempo, want.tempo);
        EXPECT_PRED2 (near, got[i].samplePos, want.samplePos);
        EXPECT_EQ ((got[i].flags & vst::kVstTransportChanged) != 0, want.changed);
        EXPECT_NE (got[i].flags & vst::kVstTransportPlaying, 0);
    }
}

namespace
{
    void noSetup (Transport&) {}

    // 120 to 240 bpm over beats 0 to 4 at 48 kHz: the position after n samples is
    // 4 (e^(n/96000) - 1) and the tempo there 120 e^(n/96000); beat 4 comes at 96000 ln 2.
    const std::vector<TempoMap::Point> ramp120To240 { { 0.0, 120.0, true }, { 4.0, 240.0, false } };
}

INSTANTIATE_TEST_SUITE_P (Hosts, TransportHostModel, ::testing::Values (
    HostModelCase { "tempo ramp", 48000.0, 120.0, 0.0,
        [] (Transport& transport) { transport.setTempoMap (ramp120To240); },
        { 24000, 24000, 24000, 24000 },
        { { 0.0, 120.0, 0.0, true },
          { 4.0 * (std::exp (0.25) - 1.0), 120.0 * std::exp (0.25), 24000.0, false },
          { 4.0 * (std::exp (0.5) - 1.0), 120.0 * std::exp (0.5), 48000.0, false },
          { 10.0 - 8.0 * std::log (2.0), 240.0, 72000.0, false } } },

    // 100 bpm is 26460 samples a beat at 44.1 kHz, 60 bpm 44100, 200 bpm 13230.
    HostModelCase { "tempo steps inside blocks", 44100.0, 100.0, 0.0,
        [] (Transport& transport) { transport.setTempoMap ({ { 1.3, 60.0, false }, { 2.1, 200.0, false } }); },
        { 30000, 30000, 30000, 30000 },
        { { 0.0, 100.0, 0.0, true },
          { 30000.0 / 26460.0, 100.0, 30000.0, false },
          { 1.3 + (60000.0 - 1.3 * 26460.0) / 44100.0, 60.0, 60000.0, false },
          { 2.1 + (90000.0 - 1.3 * 26460.0 - 0.8 * 44100.0) / 13230.0, 200.0, 90000.0, false } } },

    // 37 samples are 1.48 ticks of 1/960, 2.96 of 1/1920.
    HostModelCase { "ceiled to the tick", 48000.0, 120.0, 0.0,
        [] (Transport& transport) { transport.setPositionResolution (960.0, Transport::Rounding::ceil); },
        { 37, 37, 37, 37 },
        { { 0.0, 120.0, 0.0, true }, { 2.0 / 960.0, 120.0, 37.0, false },
          { 3.0 / 960.0, 120.0, 74.0, false }, { 5.0 / 960.0, 120.0, 111.0, false } } },

    HostModelCase { "ceiled and floored in turn", 48000.0, 120.0, 0.0,
        [] (Transport& transport) { transport.setPositionResolution (1920.0, Transport::Rounding::alternate); },
        { 37, 37, 37, 37 },
        { { 0.0, 120.0, 0.0, true }, { 2.0 / 1920.0, 120.0, 37.0, false },
          { 6.0 / 1920.0, 120.0, 74.0, false }, { 8.0 / 1920.0, 120.0, 111.0, false } } },

    HostModelCase { "loop cut at its end", 48000.0, 120.0, 1.5,
        [] (Transport& transport) { transport.setLoop (1.0, 2.0); },
        { 10000, 10000, 10000 },
        { { 1.5, 120.0, 36000.0, true }, { 1.5 + 10000.0 / 24000.0, 120.0, 46000.0, false },
          { 1.0, 120.0, 24000.0, false }, { 1.0 + 8000.0 / 24000.0, 120.0, 32000.0, false } } },

    HostModelCase { "loop run across, overshoot carried", 48000.0, 120.0, 1.5,
        [] (Transport& transport) { transport.setLoop (1.0, 2.0); transport.setLoopEnd (Transport::LoopEnd::carry); },
        { 10000, 10000, 10000, 10000 },
        { { 1.5, 120.0, 36000.0, true }, { 1.5 + 10000.0 / 24000.0, 120.0, 46000.0, false },
          { 1.0 + 8000.0 / 24000.0, 120.0, 32000.0, false }, { 1.75, 120.0, 42000.0, false } } },

    HostModelCase { "loop run across, restarted", 48000.0, 120.0, 1.5,
        [] (Transport& transport) { transport.setLoop (1.0, 2.0); transport.setLoopEnd (Transport::LoopEnd::restart); },
        { 10000, 10000, 10000, 10000 },
        { { 1.5, 120.0, 36000.0, true }, { 1.5 + 10000.0 / 24000.0, 120.0, 46000.0, false },
          { 1.0, 120.0, 24000.0, false }, { 1.0 + 10000.0 / 24000.0, 120.0, 34000.0, false } } },

    HostModelCase { "locate while playing", 48000.0, 120.0, 0.0,
        [] (Transport& transport) { transport.locateAfter (2500, 8000.0); },
        { 1000, 1000, 1000, 1000, 1000 },
        { { 0.0, 120.0, 0.0, true }, { 1000.0 / 24000.0, 120.0, 1000.0, false },
          { 2000.0 / 24000.0, 120.0, 2000.0, false }, { 8000.0, 120.0, 8000.0 * 24000.0, true },
          { 8000.0 + 1000.0 / 24000.0, 120.0, 8000.0 * 24000.0 + 1000.0, false } } },

    HostModelCase { "bar 2001", 192000.0, 300.0, 8000.0, noSetup,
        { 512, 512 },
        { { 8000.0, 300.0, 8000.0 * 38400.0, true }, { 8000.0 + 512.0 / 38400.0, 300.0, 8000.0 * 38400.0 + 512.0, false } } },

    // 25 samples at 180 bpm are 6 ticks of 1/3840: positions on a tick stay on it, also this deep.
    HostModelCase { "bar 2001, floored to the tick", 48000.0, 180.0, 8000.0 + 3.0 / 3840.0,
        [] (Transport& transport) { transport.setPositionResolution (3840.0, Transport::Rounding::floor); },
        { 25, 25, 25 },
        { { (8000.0 * 3840.0 + 3.0) / 3840.0, 180.0, (8000.0 + 3.0 / 3840.0) * 16000.0, true },
          { (8000.0 * 3840.0 + 9.0) / 3840.0, 180.0, (8000.0 + 3.0 / 3840.0) * 16000.0 + 25.0, false },
          { (8000.0 * 3840.0 + 15.0) / 3840.0, 180.0, (8000.0 + 3.0 / 3840.0) * 16000.0 + 50.0, false } } }),
    [] (const auto& testInfo)
    {
        std::string name = testInfo.param.what;
        // gtest names allow only letters, digits and underscores, so "bar 2001, floored to the
        // tick" becomes "bar_2001__floored_to_the_tick".
        std::replace_if (name.begin(), name.end(), [] (char ch) { return ! std::isalnum (static_cast<unsigned char> (ch)); }, '_');
        return name;
    });

// A host whose positions wobble: each block's is rounded to the tick, then off by -1, 0 or +1
// tick at random, the same for the same seed; with blocks shorter than a tick it steps back now
// and then. The loop points stay on the tick grid and the sample position stays exact.
TEST (Transport, JitteredPositionsAreWithinATickOfTheRoundedOnesAndFollowTheSeed)
{
    // Plays 400 blocks of 10 samples, a sixth of a beat, with the given seed. Returns each block's
    // offset in ticks between the reported position and the exact position rounded.
    const auto play = [] (std::uint32_t seed)
    {
        auto t = makeTransport (48000.0, 120.0);
        // Loop points just off the grid: 0.50001 × 960 = 480.0096 ticks, reported as 0.5. Play
        // stays below the loop, so nothing wraps.
        t.setLoop (0.50001, 1.50001);
        t.setPositionResolution (960.0, Transport::Rounding::jitter, seed);
        t.play();

        std::vector<int> offsets;
        int stepsBack = 0;
        double last = -1.0;

        // 10 samples are 0.4 ticks.
        for (int block = 0; block < 400; ++block)
        {
            const auto info = t.timeInfo();
            const double ticks = info.ppqPos * 960.0;
            EXPECT_EQ (info.ppqPos, std::round (ticks) / 960.0);
            // A second timeInfo in the same block repeats the position, so the random draw is made
            // once per block, not once per call.
            EXPECT_EQ (info.ppqPos, t.timeInfo().ppqPos) << "one draw per block";
            EXPECT_EQ (info.samplePos, block * 10.0);
            EXPECT_EQ (info.cycleStartPos, 0.5);
            EXPECT_EQ (info.cycleEndPos, 1.5);
            offsets.push_back (static_cast<int> (std::round (ticks - std::round (t.ppq() * 960.0))));
            // With 0.4-tick blocks, a -1 right after a +1 can land below the previous block's
            // position, and this must happen at least once.
            stepsBack += info.ppqPos < last ? 1 : 0;
            last = info.ppqPos;
            t.advance (10);
        }

        EXPECT_GT (stepsBack, 0);
        return offsets;
    };

    // The same seed repeats the offsets exactly, and another seed changes them.
    const auto offsets = play (7);
    EXPECT_EQ (offsets, play (7));
    EXPECT_NE (offsets, play (8));

    // In 400 blocks each of -1, 0 and +1 must appear more than 50 times, and no other offset may
    // appear.
    for (int offset : { -1, 0, 1 })
        EXPECT_GT (std::count (offsets.begin(), offsets.end(), offset), 50) << offset;

    EXPECT_EQ (std::count_if (offsets.begin(), offsets.end(), [] (int o) { return o < -1 || o > 1; }), 0);
}

namespace
{
    // The tempo curve and its integral written out on their own, to check the transport against.
    struct TempoCurve
    {
        double base;
        std::vector<TempoMap::Point> points;

        // The tempo at the last point at or before ppq, ramped linearly in beats toward the next
        // point when rampsToNext is set. Before the first point the tempo is base.
        double tempoAt (double ppq) const
        {
            double bpm = base;

            for (std::size_t i = 0; i < points.size() && points[i].ppq <= ppq; ++i)
            {
                bpm = points[i].bpm;

                if (points[i].rampsToNext && i + 1 < points.size() && ppq < points[i + 1].ppq)
                    bpm += (points[i + 1].bpm - bpm) * (ppq - points[i].ppq) / (points[i + 1].ppq - points[i].ppq);
            }

            return bpm;
        }

        // Samples from a to b >= a: on a piece where the tempo goes linearly from t1 to t2 they are
        // 60 rate (b - a) ln (t2 / t1) / (t2 - t1).
        double samples (double a, double b, double rate) const
        {
            double total = 0.0;

            while (a < b)
            {
                double end = b;

                // Each piece ends at the next point inside (a, end), so a piece never spans a step
                // or the end of a ramp.
                for (const auto& p : points)
                    if (p.ppq > a && p.ppq < end)
                        end = p.ppq;

                const double t1 = tempoAt (a);
                // The end tempo is read one double before end, so a step exactly at end does not
                // count, and a piece one double long is treated as constant. For example, 120 to
                // 240 bpm over 4 beats at 48 kHz gives 60 × 48000 × 4 × ln 2 / 120 = 96000 ln 2.
                const double t2 = std::nextafter (end, a) == a ? t1 : tempoAt (std::nextafter (end, a));
                total += t1 == t2 ? (end - a) * 60.0 * rate / t1 : 60.0 * rate * (end - a) * std::log (t2 / t1) / (t2 - t1);
                a = end;
            }

            return total;
        }

        double ppqAfter (double from, double frames, double rate) const
        {
            // Bisects for the beat at which the integral reaches frames. The upper bound assumes
            // no tempo above 400 bpm, more than the 300 used here, plus one beat, and 200 halvings
            // narrow the range to the spacing of doubles.
            double low = from, high = from + frames * 400.0 / (60.0 * rate) + 1.0;

            for (int i = 0; i < 200 && low < high; ++i)
            {
                const double mid = 0.5 * (low + high);
                (samples (from, mid, rate) < frames ? low : high) = mid;
            }

            return low;
        }
    };

    // Rate, base tempo, a repeating pattern of block sizes, the loop-end model, the rounding, and
    // the start beat.
    struct CombinedCase
    {
        double rate, bpm;
        std::vector<int> pattern;
        Transport::LoopEnd loopEnd;
        Transport::Rounding rounding;
        double start;
    };

    void PrintTo (const CombinedCase& c, std::ostream* os)
    {
        *os << c.rate << " Hz, " << c.bpm << " bpm, start " << c.start << ", loop end " << static_cast<int> (c.loopEnd)
            << ", rounding " << static_cast<int> (c.rounding);
    }
}

class TransportCombinedModels : public ::testing::TestWithParam<CombinedCase> {};

// Every model at once (a ramp to the other end of 40..300 bpm, a step inside a block, a loop, a
// locate, a tick rounding), at rates from 44.1 to 192 kHz with varying block sizes: each block
// reports the tempo at its start, each position is the exact integral of the tempo from the last
// one, and a loop or a locate moves it as its model says.
TEST_P (TransportCombinedModels, PositionsFollowTheTempoCurveLoopAndLocate)
{
    const auto& c = GetParam();
    // The ramp heads to the far end of the range: 300 from 40 bpm, and 40 from any tempo of 100 or
    // more.
    const double other = c.bpm < 100.0 ? 300.0 : 40.0;
    // Ramps from start to start + 3, holds that tempo, then steps back at start + 4.7. The loop
    // from start + 1 to start + 5.3 spans all three stretches.
    const TempoCurve curve { c.bpm, { { c.start, c.bpm, true }, { c.start + 3.0, other, false },
                                      { c.start + 4.7, c.bpm, false } } };
    const double loopStart = c.start + 1.0, loopEnd = c.start + 5.3, locateTo = c.start + 2.25;
    const double ticks = 960.0;
    // The locate is due 6.1 seconds in and goes to beat start + 2.25, inside the loop. Seed 3
    // fixes the jitter draws.
    const std::int64_t locateFrame = static_cast<std::int64_t> (c.rate * 6.1);

    Transport t;
    t.setSampleRate (c.rate);
    t.setTempo (c.bpm);
    t.setTempoMap (curve.points);
    t.setLoop (loopStart, loopEnd);
    t.setLoopEnd (c.loopEnd);
    t.setPositionResolution (ticks, c.rounding, 3);
    t.locate (c.start);
    t.locateAfter (locateFrame, locateTo);
    t.play();

    const double loopSamples = curve.samples (loopStart, loopEnd, c.rate);
    // The sample position counts from beat 0, and before the first point, at start, the curve
    // holds the base tempo. For example, start 8000 at 40 bpm and 44.1 kHz gives 8000 × 66150
    // samples.
    double expectedPpq = c.start, expectedSamples = curve.samples (0.0, c.start, c.rate);
    std::int64_t frames = 0;
    int wraps = 0, locates = 0;

    // Twelve seconds of audio, cycling through the block pattern.
    for (std::size_t block = 0; frames < static_cast<std::int64_t> (c.rate * 12.0); ++block)
    {
        const int size = c.pattern[block % c.pattern.size()];

        for (int left = size; left > 0;)
        {
            const int part = t.framesBeforeWrap (left);
            // Only the cut model may shorten a block.
            ASSERT_TRUE (part == left || c.loopEnd == Transport::LoopEnd::cut);

            const auto info = t.timeInfo();
            const double exact = t.ppq();
            SCOPED_TRACE ("block " + std::to_string (block) + " at frame " + std::to_string (frames));
            ASSERT_NEAR (exact, expectedPpq, 1.0e-9);
            ASSERT_NEAR (info.samplePos, expectedSamples, 1.0e-6 + 1.0e-15 * std::fabs (expectedSamples));
            ASSERT_NEAR (info.tempo, curve.tempoAt (exact), 1.0e-9);

            // Rounding error in ticks. Floor lies in (-1, 0], ceil in [0, 1), alternate within a
            // tick either way, and nearest within half a tick; jitter allows one more tick on top
            // of the half.
            const double error = (info.ppqPos - exact) * ticks;

            switch (c.rounding)
            {
                case Transport::Rounding::nearest:   ASSERT_LE (std::fabs (error), 0.5 + 1.0e-6); break;
                case Transport::Rounding::floor:     ASSERT_TRUE (error <= 1.0e-6 && error > -1.0); break;
                case Transport::Rounding::ceil:      ASSERT_TRUE (error >= -1.0e-6 && error < 1.0); break;
                case Transport::Rounding::alternate: ASSERT_TRUE (std::fabs (error) < 1.0); break;
                case Transport::Rounding::jitter:    ASSERT_LE (std::fabs (error), 1.5 + 1.0e-6); break;
            }

            t.advance (part);
            frames += part;
            left -= part;

            // What the next block must start at.
            expectedPpq = curve.ppqAfter (exact, part, c.rate);
            expectedSamples += part;

            // The part crossed the loop end, and past is its overshoot in samples, under one
            // sample for cut. Restart starts over at the loop start and drops the overshoot, while
            // carry goes that many samples into the loop. The sample position moves back by the
            // loop length, and for restart by the overshoot as well.
            if (exact < loopEnd && expectedPpq >= loopEnd - 1.0e-9)
            {
                ++wraps;
                const double past = part - curve.samples (exact, loopEnd, c.rate);
                ASSERT_TRUE (c.loopEnd != Transport::LoopEnd::cut || past < 1.0) << "cut at the first sample past the loop end";

                expectedPpq = c.loopEnd == Transport::LoopEnd::restart ? loopStart
                                                                       : curve.ppqAfter (loopStart, std::max (0.0, past), c.rate);
                expectedSamples -= loopSamples + (c.loopEnd == Transport::LoopEnd::restart ? past : 0.0);
            }

            // Any changed flag after advance is counted as the locate. It must fall in the part
            // just played, which must cover locateFrame, and it resets the expectations to
            // locateTo and to its integral from beat 0.
            if ((t.timeInfo().flags & vst::kVstTransportChanged) != 0)
            {
                ++locates;
                ASSERT_GE (frames, locateFrame);
                ASSERT_LT (frames - part, locateFrame);
                expectedPpq = locateTo;
                expectedSamples = curve.samples (0.0, locateTo, c.rate);
            }
        }
    }

    // Twelve seconds must cross the loop at least twice and hold exactly one locate.
    EXPECT_GE (wraps, 2);
    EXPECT_EQ (locates, 1);
}

// Each loop-end model and each rounding appears at least once, at 44.1 to 192 kHz, at both ends of
// the tempo range, and, with start 8000, far into a song.
INSTANTIATE_TEST_SUITE_P (RatesTemposBlocks, TransportCombinedModels, ::testing::Values (
    CombinedCase { 44100.0, 40.0, { 512 }, Transport::LoopEnd::cut, Transport::Rounding::nearest, 0.0 },
    CombinedCase { 44100.0, 300.0, { 1, 7, 1000, 333 }, Transport::LoopEnd::carry, Transport::Rounding::jitter, 8000.0 },
    CombinedCase { 48000.0, 137.0, { 64, 4096 }, Transport::LoopEnd::restart, Transport::Rounding::alternate, 3.3 },
    CombinedCase { 88200.0, 40.0, { 2048, 17 }, Transport::LoopEnd::carry, Transport::Rounding::ceil, 8000.0 },
    CombinedCase { 96000.0, 300.0, { 480, 96, 1 }, Transport::LoopEnd::cut, Transport::Rounding::floor, 0.5 },
    CombinedCase { 176400.0, 40.0, { 4096 }, Transport::LoopEnd::restart, Transport::Rounding::jitter, 8000.0 },
    CombinedCase { 192000.0, 300.0, { 333, 8192 }, Transport::LoopEnd::carry, Transport::Rounding::alternate, 0.0 },
    CombinedCase { 192000.0, 40.0, { 8192, 3 }, Transport::LoopEnd::cut, Transport::Rounding::ceil, 8000.0 }));
