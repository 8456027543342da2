#include <gtest/gtest.h>

#include "core/engine/QvWOB_MainEngine.h"
#include "StateTestSupport.h"

using namespace qvstate;

namespace
{
    constexpr int kTrack1 = 0, kTrack2 = 1;

    // Three parameters of one track that a slot carries, with values no default has.
    void editTrack1 (QvwobfreeAudioProcessor& p, float velocity)
    {
        set (p, "t1_b1_stp1", 1.0f);
        set (p, "t1_b2_siz", 6.0f / 7.0f);
        set (p, "t1_b1_v1", velocity);
    }
}

TEST (QvPatternSnapshotHandler, FreshSlotsHoldTheDefaults)
{
    QvwobfreeAudioProcessor p;
    const auto& tracks = p.getTrackSnapshots();

    for (int slot = 0; slot < 8; ++slot)
    {
        EXPECT_NEAR (stored (tracks, kTrack1, slot, "t1_b1_v1"), 0.79, 1e-6);
        EXPECT_NEAR (stored (tracks, kTrack1, slot, "t1_b1_siz"), 3.0 / 7.0, 1e-6);
        EXPECT_NEAR (stored (tracks, kTrack2, slot, "trk2_mc"), 1.0 / 7.0, 1e-6);
        EXPECT_NEAR (stored (p.getChainerSnapshots(), 3, slot, "bc4_stp8"), 1.0, 1e-6);
        EXPECT_EQ ((double) p.getGlobalSnapshots().getChild (slot)["trk5_ss"], 0.0);
    }

    EXPECT_EQ (tracks.getChild (kTrack1).getChild (0).getNumProperties(), 137);
    EXPECT_EQ (p.getChainerSnapshots().getChild (0).getChild (0).getNumProperties(), 35);
}

TEST (QvPatternSnapshotHandler, SwitchingSlotsKeepsEachSlotsValues)
{
    QvwobfreeAudioProcessor p;
    editTrack1 (p, 0.25f);

    select (p, "trk1_ss", 3);
    EXPECT_EQ (get (p, "t1_b1_stp1"), 0.0f);
    EXPECT_NEAR (get (p, "t1_b1_v1"), 0.79f, 1e-6);
    set (p, "t1_b1_v1", 0.5f);

    select (p, "trk1_ss", 0);
    EXPECT_EQ (get (p, "t1_b1_stp1"), 1.0f);
    EXPECT_NEAR (get (p, "t1_b2_siz"), 6.0f / 7.0f, 1e-6);
    EXPECT_NEAR (get (p, "t1_b1_v1"), 0.25f, 1e-6);

    select (p, "trk1_ss", 3);
    EXPECT_NEAR (get (p, "t1_b1_v1"), 0.5f, 1e-6);
    EXPECT_EQ (p.getTrackSnapshotSlot (kTrack1), 3);
}

TEST (QvPatternSnapshotHandler, ChainerSlotsSwitchLikeTrackSlots)
{
    QvwobfreeAudioProcessor p;
    set (p, "bc2_stp5", 3.0f / 3.0f);

    select (p, "bc2_ss", 6);
    EXPECT_EQ (get (p, "bc2_stp5"), 0.0f);

    select (p, "bc2_ss", 0);
    EXPECT_EQ (get (p, "bc2_stp5"), 1.0f);
    EXPECT_EQ (stored (p.getChainerSnapshots(), 1, 6, "bc2_stp5"), 0.0);
}

TEST (QvPatternSnapshotHandler, GlobalSnapshotSelectsEveryTracksSlot)
{
    QvwobfreeAudioProcessor p;
    select (p, "trk1_ss", 2);
    select (p, "trk2_ss", 5);
    editTrack1 (p, 0.3f);

    // Global slot 0 keeps the selection being left; the fresh slot 2 selects slot 0 everywhere.
    set (p, "g_trk_snap", 2.0f / 7.0f);
    EXPECT_EQ (p.getGlobalSnapshotSlot(), 2);
    EXPECT_EQ (selected (p, "trk1_ss"), 0);
    EXPECT_EQ (selected (p, "trk2_ss"), 0);
    EXPECT_EQ (get (p, "t1_b1_stp1"), 0.0f);

    set (p, "g_trk_snap", 0.0f);
    EXPECT_EQ (selected (p, "trk1_ss"), 2);
    EXPECT_EQ (selected (p, "trk2_ss"), 5);
    EXPECT_NEAR (get (p, "t1_b1_v1"), 0.3f, 1e-6);
}

TEST (QvPatternSnapshotHandler, PasteTakesTheSourcesCurrentValuesIntoTheTargetsSlot)
{
    QvwobfreeAudioProcessor p;
    editTrack1 (p, 0.4f);
    select (p, "trk2_ss", 2);

    p.copyPasteTrackSnapshot (kTrack1, 0);
    p.copyPasteTrackSnapshot (kTrack2, 1);

    EXPECT_EQ (get (p, "t2_b1_stp1"), 1.0f);
    EXPECT_NEAR (get (p, "t2_b1_v1"), 0.4f, 1e-6);
    EXPECT_NEAR (stored (p.getTrackSnapshots(), kTrack2, 2, "t2_b1_v1"), 0.4, 1e-6);
    EXPECT_NEAR (stored (p.getTrackSnapshots(), kTrack1, 0, "t1_b1_v1"), 0.4, 1e-6);
    // The master chainer travels with the track's values.
    EXPECT_NEAR (get (p, "trk2_mc"), 0.0f, 1e-6);
}

TEST (QvPatternSnapshotHandler, PasteIntoTheSameSlotReturnsToTheStoredValues)
{
    QvwobfreeAudioProcessor p;
    editTrack1 (p, 0.4f);
    p.copyPasteTrackSnapshot (kTrack1, 0);
    p.copyPasteTrackSnapshot (kTrack1, 1);

    EXPECT_EQ (get (p, "t1_b1_stp1"), 0.0f);
    EXPECT_NEAR (get (p, "t1_b1_v1"), 0.79f, 1e-6);
}

TEST (QvPatternSnapshotHandler, ChainerPasteCopiesTheChain)
{
    QvwobfreeAudioProcessor p;
    set (p, "bc1_siz", 15.0f / 31.0f);
    set (p, "bc1_stp2", 0.0f);

    p.copyPasteChainerSnapshot (0, 0);
    p.copyPasteChainerSnapshot (4, 1);

    EXPECT_NEAR (get (p, "bc5_siz"), 15.0f / 31.0f, 1e-6);
    EXPECT_EQ (get (p, "bc5_stp2"), 0.0f);
    EXPECT_NEAR (stored (p.getChainerSnapshots(), 4, 0, "bc5_siz"), 15.0 / 31.0, 1e-6);
}

TEST (QvPatternSnapshotHandler, PasteBeforeAnyCopyDoesNothing)
{
    QvwobfreeAudioProcessor p;
    editTrack1 (p, 0.4f);
    p.copyPasteTrackSnapshot (kTrack2, 1);
    p.copyPasteChainerSnapshot (1, 1);

    EXPECT_EQ (get (p, "t2_b1_stp1"), 0.0f);
    EXPECT_NEAR (get (p, "t2_b1_v1"), 0.79f, 1e-6);
}

TEST (QvPatternSnapshotHandler, SavingRightAfterARecallWritesTheNewSlot)
{
    QvwobfreeAudioProcessor p;
    select (p, "trk1_ss", 4);
    set (p, "t1_b3_p2", 0.125f);

    const auto state = p.createStateXml();
    const auto* trackTree = state->getChildElement (0);
    const auto* slot5 = trackTree->getChildElement (0)->getChildByName ("snap5");
    ASSERT_NE (slot5, nullptr);
    EXPECT_NEAR (slot5->getDoubleAttribute ("t1_b3_p2"), 0.125, 1e-6);
    EXPECT_NEAR (state->getChildElement (2)->getChildElement (0)->getDoubleAttribute ("trk1_ss"), 4.0 / 7.0, 1e-6);
}

// Mended: a copy taken before the source switched slots pastes what the copied slot stored, and
// leaves that slot as it was.
TEST (QvPatternSnapshotHandler, PasteAfterTheSourceSwitchedTakesTheCopiedSlot)
{
    QvwobfreeAudioProcessor p;
    editTrack1 (p, 0.4f);
    p.copyPasteTrackSnapshot (kTrack1, 0);

    select (p, "trk1_ss", 5);
    set (p, "t1_b1_v1", 0.9f);

    p.copyPasteTrackSnapshot (kTrack2, 1);

    EXPECT_NEAR (get (p, "t2_b1_v1"), 0.4f, 1e-6);
    EXPECT_EQ (get (p, "t2_b1_stp1"), 1.0f);
    EXPECT_NEAR (stored (p.getTrackSnapshots(), kTrack1, 0, "t1_b1_v1"), 0.4, 1e-6);
    EXPECT_NEAR (get (p, "t1_b1_v1"), 0.9f, 1e-6);
}

// Mended: initialising resets the selectors without a recall, so the track ends at its defaults
// and the stored slots stay.
TEST (QvPatternSnapshotHandler, InitialiseLeavesTheSlotsAndEndsAtTheDefaults)
{
    QvwobfreeAudioProcessor p;
    set (p, "g_trk_snap", 1.0f / 7.0f);
    editTrack1 (p, 0.6f);
    select (p, "trk1_ss", 2);
    editTrack1 (p, 0.2f);
    select (p, "bc1_ss", 3);
    const auto treesBefore = p.getTrackSnapshots().createCopy();

    p.initializeAllParameters();

    EXPECT_EQ (get (p, "t1_b1_stp1"), 0.0f);
    EXPECT_NEAR (get (p, "t1_b1_v1"), 0.79f, 1e-6);
    EXPECT_EQ (p.getTrackSnapshotSlot (kTrack1), 0);
    EXPECT_EQ (p.getChainerSnapshotSlot (0), 0);
    EXPECT_EQ (p.getGlobalSnapshotSlot(), 0);
    EXPECT_TRUE (p.getTrackSnapshots().isEquivalentTo (treesBefore));

    // The engine plays what the parameters show, in its newly active slot.
    const auto& block = p.getEngine()->getBlock (kTrack1);
    EXPECT_EQ (block.getActiveSlot(), 0);
    EXPECT_FALSE (block.getSlot (0).stepOn[0][0].load());
    EXPECT_NEAR (block.getSlot (0).velocity[0][0].load(), 0.79f, 1e-6);
}

// Mended: undo and redo replay the values themselves; the recall of the replayed selector only
// records the slot, so neither slot is overwritten.
TEST (QvPatternSnapshotHandler, UndoAndRedoOfASwitchKeepBothSlots)
{
    QvwobfreeAudioProcessor p;
    editTrack1 (p, 0.3f);
    closeUndoStep (p);
    select (p, "trk1_ss", 4);
    closeUndoStep (p);
    set (p, "t1_b1_v1", 0.7f);
    closeUndoStep (p);
    select (p, "trk1_ss", 0);
    closeUndoStep (p);

    p.undo();
    EXPECT_EQ (selected (p, "trk1_ss"), 4);
    EXPECT_NEAR (get (p, "t1_b1_v1"), 0.7f, 1e-6);
    EXPECT_NEAR (stored (p.getTrackSnapshots(), kTrack1, 0, "t1_b1_v1"), 0.3, 1e-6);

    p.redo();
    EXPECT_EQ (selected (p, "trk1_ss"), 0);
    EXPECT_NEAR (get (p, "t1_b1_v1"), 0.3f, 1e-6);
    EXPECT_NEAR (stored (p.getTrackSnapshots(), kTrack1, 4, "t1_b1_v1"), 0.7, 1e-6);

    select (p, "trk1_ss", 4);
    EXPECT_NEAR (get (p, "t1_b1_v1"), 0.7f, 1e-6);
    select (p, "trk1_ss", 0);
    EXPECT_NEAR (get (p, "t1_b1_v1"), 0.3f, 1e-6);
    EXPECT_EQ (get (p, "t1_b1_stp1"), 1.0f);
}

// Mended: a selector moved by the host or an editor attachment reaches the value tree late; the
// flush before a new undo step keeps it in the step of the values it loaded.
TEST (QvPatternSnapshotHandler, AHostSwitchUndoesInOneStep)
{
    QvwobfreeAudioProcessor p;
    editTrack1 (p, 0.3f);
    closeUndoStep (p);

    auto* selector = p.getParameters()[indexOf (p, "trk1_ss")];
    selector->setValueNotifyingHost (3.0f / 7.0f);
    EXPECT_NEAR (get (p, "t1_b1_v1"), 0.79f, 1e-6);

    // The undo timer fires before the parameter state's own flush has run; then that flush writes
    // the selector into the value tree.
    p.timerCallback (QvParamBase::kTimerUndoTransaction);
    const auto selectorNode = p.getValueTreeState().state.getChildWithProperty ("id", "trk1_ss");
    ASSERT_TRUE (selectorNode.isValid());
    EXPECT_TRUE (qvtest::pumpUntil ([&] { return juce::roundToInt ((double) selectorNode["value"]) == 3; }))
        << "the selector never reached the value tree";

    p.undo();
    EXPECT_EQ (selected (p, "trk1_ss"), 0);
    EXPECT_NEAR (get (p, "t1_b1_v1"), 0.3f, 1e-6);
    EXPECT_EQ (get (p, "t1_b1_stp1"), 1.0f);
}
