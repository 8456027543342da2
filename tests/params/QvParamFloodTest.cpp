// A host thread that changes the snapshot selectors without pause: the message thread applies only
// the last value of each, the undo step the stream keeps open stays bounded, and once the stream
// ends the layer stands on the selectors' last values.

#include "ParamTestSupport.h"

#include <random>
#include <thread>

#include "tests/common/ProcessorTimers.h"

using namespace qvtest;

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
