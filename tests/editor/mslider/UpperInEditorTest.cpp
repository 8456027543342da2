// The upper area inside the editor: track-row clicks choose the multi-slider track and the chainer
// unit, the engine's chain steps reach the grids, block sizes reach the multi-slider blocks, and the
// multi-slider buttons and knobs reach the block operations through the editor's dispatch.
#include "editor/frame/EditorTestSupport.h"
#include "editor/frame/QvWOB_GuiMain.h"
#include "editor/frame/QvWOB_UpperPanelMain.h"

using namespace qvtest;

namespace
{
    // Opens the processor's editor at 1260 by 470 and reaches the main panel, the multi-slider
    // window and the chainer area through the panels' getters.
    class UpperInEditor : public EditorFixture
    {
    protected:
        void SetUp() override
        {
            editor->setSize (1260, 470);
            pumpMessages (30);
        }

        QvWOB_GuiMain& main() { return *editor->getMainPanel(); }
        QvWOB_MsliderMain& window() { return *main().getUpperPanel()->getMultiSliderWindow(); }
        QvWOB_ChainerLfoMain& area() { return *main().getUpperPanel()->getBlockChainerArea(); }
        float value (const juce::String& id) { return parameterValue (*processor, id); }

        // Returns the last visible of the eight chainer units, or -1; unlike the window test's
        // helper, it does not check that only one is visible.
        int shownChainerUnit()
        {
            int shown = -1;
            for (int i = 0; i < 8; ++i)
                if (area().getChainerHolder()->getUnit (i)->isVisible())
                    shown = i;
            return shown;
        }

        std::unique_ptr<QvwobfreeAudioProcessorEditor> editor = openEditor();
    };
}

TEST_F (UpperInEditor, TrackRowClicksChooseTrackAndMasterChainer)
{
    EXPECT_EQ (window().getShownTrack(), 0);
    EXPECT_EQ (shownChainerUnit(), 0);
    EXPECT_EQ (main().getUpperPanel()->getMultiSliderTrack(), 0);

    // Track 2's master chainer is chainer 2 by default.
    main().mouseDown (mouseEventAt (*main().getTrackPanel (1), { 10.0f, 10.0f }));
    // The track click updates three things in turn: the track parameter, the window's shown track,
    // and the chainer selection, each of which has to be waited for.
    ASSERT_TRUE (pumpUntil ([&] { return value ("msldr_trk") == 1.0f; }));
    ASSERT_TRUE (pumpUntil ([&] { return window().getShownTrack() == 1; }));
    ASSERT_TRUE (pumpUntil ([&] { return value ("bc_sel") == 1.0f && shownChainerUnit() == 1; }));
    EXPECT_TRUE (window().getTrackUnit (1)->isVisible());

    // Track 3's master chainer is set to index 0, so clicking its row must select chainer unit 0
    // rather than unit 2.
    setParameter (*processor, "trk3_mc", 0.0f);
    main().mouseDown (mouseEventAt (*main().getTrackPanel (2), { 10.0f, 10.0f }));
    ASSERT_TRUE (pumpUntil ([&] { return window().getShownTrack() == 2; }));
    ASSERT_TRUE (pumpUntil ([&] { return value ("bc_sel") == 0.0f && shownChainerUnit() == 0; }));
}

TEST_F (UpperInEditor, EngineChainStepsLightTheShownGrid)
{
    auto* grid = area().getChainerHolder()->getUnit (0)->getGrid();
    // The position value is written directly, as the engine would write it; the grid follows
    // asynchronously, which is why the test waits for it.
    processor->getChainerPositionValue (0) = 4;
    ASSERT_TRUE (pumpUntil ([&] { return grid->getCurrentStep() == 4; }));
    processor->getChainerPositionValue (0) = 5;
    ASSERT_TRUE (pumpUntil ([&] { return grid->getCurrentStep() == 5; }));
    // Only the current step's indicator stays lit; the previous step's indicator goes fully
    // transparent.
    EXPECT_FLOAT_EQ (grid->getIndicator (4).getAlpha(), 0.0f);
    EXPECT_FLOAT_EQ (grid->getIndicator (5).getAlpha(), 1.0f);
}

TEST_F (UpperInEditor, BlockSizesReachTheMultiSliderBlocks)
{
    auto* block = window().getTrackUnit (0)->getBlockUnit (1);
    EXPECT_EQ (block->getSliderUnit (0)->getStepCount(), 4);

    setParameter (*processor, "t1_b2_siz", 4.0f);   // "Size 5"
    // All three slider units follow the size parameter, and the read-outs show labels 0 to 4 but
    // not 5.
    ASSERT_TRUE (pumpUntil ([&] { return block->getSliderUnit (0)->getStepCount() == 5; }));
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ (block->getSliderUnit (k)->getStepCount(), 5);
    EXPECT_TRUE (block->getReadout (2).getLabel (4).isVisible());
    EXPECT_FALSE (block->getReadout (2).getLabel (5).isVisible());
}

TEST_F (UpperInEditor, ControlButtonsAndKnobsReachTheBlockOperations)
{
    auto* block = window().getTrackUnit (0)->getBlockUnit (0);
    setParameter (*processor, "t1_b1_v1", 0.2f);
    setParameter (*processor, "t1_b1_v2", 0.3f);
    // Settling timers before each click keeps pending parameter updates from overwriting the
    // values the operation writes.
    settleTimers (*processor);

    // "C" clears the shown attribute of the block's used steps.
    block->getButton (5).triggerClick();
    // 0.79 is the value the other tests read on untouched velocity parameters, and it is what
    // clear writes here.
    ASSERT_TRUE (pumpUntil ([&] { return std::abs (value ("t1_b1_v1") - 0.79f) < 1.0e-6f; }));
    EXPECT_NEAR (value ("t1_b1_v2"), 0.79f, 1.0e-6f);
    settleTimers (*processor);

    // "2" rotates the block's steps right by one.
    setParameter (*processor, "t1_b1_v1", 0.5f);
    settleTimers (*processor);
    block->getButton (1).triggerClick();
    // After rotation, the 0.5 that was in step 1 is found in step 2.
    ASSERT_TRUE (pumpUntil ([&] { return std::abs (value ("t1_b1_v2") - 0.5f) < 1.0e-6f; }));
    settleTimers (*processor);

    // The window's set-all knob writes its value into the shown attribute of the track's blocks.
    auto& knob = window().getSetAllKnob();
    knob.setValue (0.25, juce::dontSendNotification);
    // Calling the editor's listener directly skips the knob's release-only reporting, so the write
    // is synchronous and needs no pumping before step 1 of every block is checked.
    editor->sliderValueChanged (&knob);
    for (int b = 1; b <= 4; ++b)
        EXPECT_NEAR (value ("t1_b" + juce::String (b) + "_v1"), 0.25f, 1.0e-6f) << b;
    settleTimers (*processor);

    // "C" of the window clears them again.
    window().getClearButton().triggerClick();
    ASSERT_TRUE (pumpUntil ([&] { return std::abs (value ("t1_b4_v1") - 0.79f) < 1.0e-6f; }));
    settleTimers (*processor);

    // With the randomise range at 0, "R" leaves the values where they are; at 1 it moves them.
    auto usedVelocitiesAtDefault = [&]
    {
        for (int b = 1; b <= 4; ++b)
            for (int s = 1; s <= 4; ++s)
                if (std::abs (value ("t1_b" + juce::String (b) + "_v" + juce::String (s)) - 0.79f) > 1.0e-6f)
                    return false;
        return true;
    };
    window().getRangeKnob().setValue (0.0, juce::sendNotificationSync);
    EXPECT_EQ (value ("msldr_rndrange"), 0.0f);
    block->getButton (4).triggerClick();
    window().getRandomiseButton().triggerClick();
    // A fixed pump is used instead of a wait, because the expected result is that nothing changes.
    pumpMessages (50);
    EXPECT_TRUE (usedVelocitiesAtDefault());

    window().getRangeKnob().setValue (1.0, juce::sendNotificationSync);
    window().getRandomiseButton().triggerClick();
    // At range 1, at least one used velocity has to leave 0.79.
    ASSERT_TRUE (pumpUntil ([&] { return ! usedVelocitiesAtDefault(); }));
}

TEST_F (UpperInEditor, PictureOfTheEditorWithTheUpperArea)
{
    // Step 2 is lit so the images show a grid indicator; the 2 and 3 passed below are render
    // scales.
    processor->getChainerPositionValue (0) = 2;
    pumpMessages (50);
    ASSERT_TRUE (writePng (renderComponent (*editor), "editor-upper-area.png"));
    ASSERT_TRUE (writePng (renderComponent (*main().getUpperPanel()), "upper-panel.png"));
    ASSERT_TRUE (writePng (renderComponent (area(), 2.0f), "upper-chainer-area-2x.png"));
    ASSERT_TRUE (writePng (renderComponent (*window().getTrackUnit (0)->getBlockUnit (0), 3.0f), "upper-mslider-block-3x.png"));
}

// The container's routes take any index: outside the panels' ranges they change nothing.
TEST_F (UpperInEditor, ContainerRoutesIgnoreIndicesOutsideThePanels)
{
    auto* upper = main().getUpperPanel();
    for (int bad : { -1, 8, 99 })
    {
        // Each route is tried with -1, 8 and 99; afterwards, the track and chainer parameters are
        // still 0 and block 1 of track 1 still has its default of four steps.
        upper->selectMultiSliderTrack (bad);
        upper->showChainerUnit (bad);
        upper->setMultiSliderBlockStepCount (bad, 0, 2);
        upper->setMultiSliderBlockStepCount (0, bad, 2);
        upper->bindChainerStep (bad, juce::Value (juce::var (3)));
    }
    pumpMessages (50);
    EXPECT_EQ (value ("msldr_trk"), 0.0f);
    EXPECT_EQ (value ("bc_sel"), 0.0f);
    EXPECT_EQ (window().getTrackUnit (0)->getBlockUnit (0)->getSliderUnit (0)->getStepCount(), 4);

    // In range they act.
    upper->selectMultiSliderTrack (2);
    ASSERT_TRUE (pumpUntil ([&] { return value ("msldr_trk") == 2.0f && upper->getMultiSliderTrack() == 2; }));
    upper->showChainerUnit (1);
    ASSERT_TRUE (pumpUntil ([&] { return value ("bc_sel") == 1.0f; }));
    // The step count arrives without pumping, and it reaches slider unit 2 as well as the first.
    upper->setMultiSliderBlockStepCount (0, 3, 7);
    EXPECT_EQ (window().getTrackUnit (0)->getBlockUnit (3)->getSliderUnit (2)->getStepCount(), 7);
}
