#include "Transport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using qvhost::Transport;

namespace
{
    constexpr int allValid = vst::kVstPpqPosValid | vst::kVstTempoValid | vst::kVstTimeSigValid
                           | vst::kVstBarsValid | vst::kVstCyclePosValid;

    Transport makeTransport (double rate, double bpm)
    {
        Transport t;
        t.setSampleRate (rate);
        t.setTempo (bpm);
        t.locate (0.0);
        return t;
    }
}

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
    EXPECT_EQ (info.flags & allValid, allValid);
}

TEST (Transport, MovesOnlyWhilePlaying)
{
    auto t = makeTransport (48000.0, 120.0);
    t.locate (2.0);
    t.advance (4800);
    EXPECT_EQ (t.ppq(), 2.0);
    EXPECT_EQ (t.timeInfo().flags & vst::kVstTransportPlaying, 0);

    t.play();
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
    t.advance (64);
    EXPECT_EQ (t.timeInfo().flags & vst::kVstTransportChanged, 0);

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

    t.setTempo (90.0);
    t.stop();
    EXPECT_EQ (t.timeInfo().flags & vst::kVstTransportChanged, 0) << "repeating a state is no change";
}

TEST (Transport, TempoChangeContinuesFromTheCurrentPosition)
{
    auto t = makeTransport (48000.0, 120.0);
    t.play();
    t.advance (24000);
    ASSERT_DOUBLE_EQ (t.ppq(), 1.0);

    t.setTempo (60.0);
    t.advance (48000);
    EXPECT_DOUBLE_EQ (t.ppq(), 2.0);
    EXPECT_DOUBLE_EQ (t.samplePosition(), 72000.0);
}

TEST (Transport, PositionDoesNotDriftOverManySmallBlocks)
{
    auto t = makeTransport (44100.0, 133.0);
    t.play();

    for (int i = 0; i < 441000; ++i)
        t.advance (1);

    EXPECT_NEAR (t.ppq(), 10.0 * 133.0 / 60.0, 1.0e-9);
}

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

    const double pps = t.ppqPerSample();
    const auto total = static_cast<long long> (c.beatsToPlay * t.samplesPerBeat());
    long long done = 0;
    int wraps = 0;

    while (done < total)
    {
        const int frames = t.framesBeforeWrap (static_cast<int> (std::min<long long> (c.block, total - done)));
        ASSERT_GE (frames, 1);
        ASSERT_LE (frames, c.block);

        const auto info = t.timeInfo();
        EXPECT_NE (info.flags & vst::kVstTransportCycleActive, 0);
        EXPECT_EQ (info.cycleStartPos, c.loopStart);
        EXPECT_EQ (info.cycleEndPos, c.loopEnd);

        const double before = t.ppq();
        const double endOfBlock = before + frames * pps;

        if (before < c.loopEnd)
        {
            ASSERT_LT (endOfBlock, c.loopEnd + pps) << "block crosses the loop end";
        }

        t.advance (frames);
        done += frames;

        if (t.ppq() < before)
        {
            ++wraps;
            EXPECT_GE (t.ppq(), c.loopStart);
            EXPECT_LT (t.ppq() - c.loopStart, pps) << "wrap overshoots by more than a sample";
            EXPECT_NEAR (endOfBlock, c.loopEnd, pps) << "wrapped before reaching the loop end";
        }
    }

    const double intoLoop = c.loopEnd - c.start;
    const int expectedWraps = c.beatsToPlay < intoLoop
        ? 0 : 1 + static_cast<int> (std::floor ((c.beatsToPlay - intoLoop) / (c.loopEnd - c.loopStart) + 1.0e-9));

    EXPECT_EQ (wraps, expectedWraps);
}

INSTANTIATE_TEST_SUITE_P (Loops, TransportLoop, ::testing::Values (
    LoopCase { 48000.0, 120.0, 0.0, 0.0, 4.0, 512, 9.0 },
    LoopCase { 48000.0, 120.0, 0.3, 1.0, 2.0, 7, 3.5 },
    LoopCase { 48000.0, 120.0, 0.0, 0.0, 0.01, 1, 0.1 },
    LoopCase { 44100.0, 97.0, 0.25, 0.25, 0.75, 333, 2.2 },
    LoopCase { 96000.0, 174.0, 0.1, 0.0, 1.0 / 3.0, 4096, 1.5 }));

TEST (Transport, StartingPastTheLoopEndPlaysOn)
{
    auto t = makeTransport (48000.0, 120.0);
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
        t.setLoop (1.375, 67010.0 / 24000.0);
        t.setPositionResolution (c.ticks, c.floored);
        t.play();
        t.advance (37);
        const auto info = t.timeInfo();

        EXPECT_DOUBLE_EQ (info.ppqPos, c.ppq) << c.ticks << (c.floored ? " floored" : " rounded");
        EXPECT_DOUBLE_EQ (info.cycleStartPos, 1.375);
        EXPECT_DOUBLE_EQ (info.cycleEndPos, c.loopEnd) << c.ticks << (c.floored ? " floored" : " rounded");
        EXPECT_DOUBLE_EQ (info.samplePos, 37.0);
    }
}
