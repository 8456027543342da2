// A host thread that changes the snapshot selectors without pause: the message thread applies only
// the last value of each, the undo step the stream keeps open stays bounded, and once the stream
// ends the layer stands on the selectors' last values. A stream that outlasts the undo timer has its
// step closed at the cap, and a user action inside such a step is not cut by it.

#include "ParamTestSupport.h"

#include <functional>
#include <random>
#include <thread>

#include "tests/common/ProcessorTimers.h"

using namespace qvtest;

namespace
{
    constexpr int kMaxActions = QvParamBase::kMaxActionsPerUndoStep;

    // A host stream with one round per tick of timer 1, which the test runs itself: the message
    // loop does not run, so the 60 ms undo timer never closes the step the stream keeps open.
    struct HostStream
    {
        // The randomise range brings the tick's layer action, which takes it and seven velocities
        // into the value tree: eight undo actions a round, which never merge. The cap is a multiple
        // of eight, so that the step passes through exactly the cap's size.
        static constexpr int kActionsPerRound = 8;
        static constexpr int kVelocities = kActionsPerRound - 1;
        static_assert (kMaxActions % kActionsPerRound == 0);

        explicit HostStream (QvwobfreeAudioProcessor& processor)
            : p (processor), range (indexOf (p, "msldr_rndrange")), firstVelocity (indexOf (p, "t8_b4_v1"))
        {
        }

        bool isStreamed (int index) const
        {
            return index == range || (index >= firstVelocity && index < firstVelocity + kVelocities);
        }

        void round()
        {
            const float value = (rounds++ % 2 == 0) ? 0.25f : 0.75f;
            std::vector<std::pair<int, float>> changes { { range, value } };
            for (int i = 0; i < kVelocities; ++i)
                changes.emplace_back (firstVelocity + i, value);
            changeFromHostThread (p, changes);
            p.timerCallback (QvParamBase::kTimerParameterQueue);
        }

        QvwobfreeAudioProcessor& p;
        const int range, firstVelocity;
        int rounds = 0;
    };
}

TEST (QvParamFlood, ContinuousSelectorStreamKeepsUndoStepsBoundedAndEndsOnTheLastValues)
{
    QvwobfreeAudioProcessor p;
    settleTimers (p);

    // Other values in every slot, so that each recall really writes its parameters.
    for (int slot = 0; slot < 8; ++slot)
    {
        p.setParameterByIndex (141, (float) slot / 7.0f);
        for (int i = 0; i < 137; ++i)
            p.setParameterByIndex (i, (float) ((i * 7 + slot * 13) % 100) / 100.0f);
    }
    settleTimers (p);

    ChangeRecorder recorder (p);
    std::atomic<bool> running { true };
    std::thread host ([&]
    {
        std::mt19937 random (3);
        std::vector<juce::RangedAudioParameter*> selectors;
        for (int n = 1; n <= 8; ++n)
        {
            selectors.push_back (p.getValueTreeState().getParameter ("trk" + juce::String (n) + "_ss"));
            selectors.push_back (p.getValueTreeState().getParameter ("bc" + juce::String (n) + "_ss"));
        }
        auto* global = p.getValueTreeState().getParameter ("g_trk_snap");

        while (running)
        {
            for (auto* selector : selectors)
                selector->setValueNotifyingHost ((float) (random() % 8) / 7.0f);
            if (random() % 16 == 0)
                global->setValueNotifyingHost ((float) (random() % 8) / 7.0f);
            std::this_thread::yield();
        }
    });

    // Until the message thread has applied several undo steps' worth of recalls.
    size_t applied = 0;
    int largestStep = 0;
    pumpUntil ([&]
    {
        applied += recorder.take().size();
        largestStep = std::max (largestStep, p.getUndoManager().getNumActionsInCurrentTransaction());
        return applied > 4 * (size_t) QvParamBase::kMaxActionsPerUndoStep;
    }, 60000);

    running = false;
    host.join();
    EXPECT_GT (applied, 4 * (size_t) QvParamBase::kMaxActionsPerUndoStep) << "the stream was not applied";
    // One tick may add a few recalls past the bound before the step closes.
    EXPECT_LT (largestStep, 2 * QvParamBase::kMaxActionsPerUndoStep);

    settleTimers (p);
    EXPECT_EQ (p.getTrackSnapshotSlot (0), juce::roundToInt (p.getParameterByIndex (141) * 7.0f));
    EXPECT_EQ (p.getGlobalSnapshotSlot(), (int) rawValue (p, "g_trk_snap"));
    const auto slot = p.getTrackSnapshots().getChild (0).getChild (p.getTrackSnapshotSlot (0));
    for (int i = 0; i < 137; ++i)
        EXPECT_NEAR (p.getParameterByIndex (i), (float) slot.getProperty (p.getParameterIds()[i]).toString().getDoubleValue(), 1.0e-6f)
            << p.getParameterIds()[i];
}

// The step grows by a round's actions, holds exactly the cap after one tick and is closed by the next,
// twice.
TEST (QvParamFlood, StreamThatOutlastsTheUndoTimerHasItsStepClosedAtTheCap)
{
    QvwobfreeAudioProcessor p;
    settleTimers (p);
    auto& undo = p.getUndoManager();
    ASSERT_EQ (undo.getNumActionsInCurrentTransaction(), 0);

    HostStream stream (p);
    int open = 0, closed = 0;
    while (closed < 2)
    {
        stream.round();
        open += HostStream::kActionsPerRound;
        if (open > kMaxActions)
        {
            open = 0;
            ++closed;
        }
        ASSERT_EQ (undo.getNumActionsInCurrentTransaction(), open) << "round " << stream.rounds;
    }
}

// Beside it: a user action far under the cap, made while the stream holds its step a round short of
// the cap, is still one undo step: the cap closes the step after the action, never inside it.
TEST (QvParamFlood, UserActionInAStepAtTheCapUndoesWhole)
{
    juce::MemoryBlock otherState;
    {
        QvwobfreeAudioProcessor q;
        for (int i = 0; i < 137; ++i)
            q.setParameterByIndex (QvParamTable::kRowsPerTrack + i, (float) ((i * 37) % 100) / 100.0f);
        q.getStateInformation (otherState);
    }

    struct Case { const char* name; std::function<void (QvwobfreeAudioProcessor&)> act; };
    const Case cases[] = {
        { "block operation", [] (auto& p) { p.setAllBlocksToValue (0.5f); } },
        { "state load", [&] (auto& p) { p.setStateInformation (otherState.getData(), (int) otherState.getSize()); } },
    };

    for (const auto& c : cases)
    {
        QvwobfreeAudioProcessor p;
        settleTimers (p);
        auto& undo = p.getUndoManager();

        HostStream stream (p);
        while (undo.getNumActionsInCurrentTransaction() + HostStream::kActionsPerRound < kMaxActions)
            stream.round();

        std::vector<float> before;
        for (int i = 0; i < QvParamTable::kNumParameters; ++i)
            before.push_back (p.getParameterByIndex (i));

        // The cap falls inside the action: each value it changes is an undo action.
        const int open = undo.getNumActionsInCurrentTransaction();
        c.act (p);
        int changed = 0;
        for (int i = 0; i < QvParamTable::kNumParameters; ++i)
            changed += p.getParameterByIndex (i) != before[(size_t) i] && ! stream.isStreamed (i) ? 1 : 0;
        ASSERT_GT (open + changed, kMaxActions) << c.name;

        stream.round();
        EXPECT_EQ (undo.getNumActionsInCurrentTransaction(), 0) << c.name << ": the step was not closed";

        p.undo();
        for (int i = 0; i < QvParamTable::kNumParameters; ++i)
        {
            if (stream.isStreamed (i))
                continue;
            EXPECT_EQ (p.getParameterByIndex (i), before[(size_t) i]) << c.name << ": " << p.getParameterIds()[i];
        }
    }
}
