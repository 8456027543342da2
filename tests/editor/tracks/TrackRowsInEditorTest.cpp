/*
 * Tests for the editor's three track rows, driven through a fully opened editor. Each test sets
 * parameters on the processor, settles its timers and pumps messages, then presses buttons, edits
 * a label or sends mouse events to a grid. It then reads the step parameters or the row state
 * back. SetUp sets every block of every track to size 7 (eight steps) before the editor opens, so
 * the eight-step sums below hold.
 */
#include "tests/editor/frame/EditorTestSupport.h"

#include "editor/frame/QvWOB_GuiMain.h"

using namespace qvtest;

namespace
{
    // Track, block and step are all counted from 1 here; for example (1, 2, 3) gives "t1_b2_stp3".
    juce::String stepId (int track, int block, int s)
    {
        return "t" + juce::String (track) + "_b" + juce::String (block) + "_stp" + juce::String (s);
    }
}

// The three rows inside the editor: their controls reach the editor's dispatch, and the main
// panel carries sizes and positions to them.
class TrackRowsInEditor : public EditorFixture
{
protected:
    void SetUp() override
    {
        for (int t = 1; t <= 3; ++t)
            for (int b = 1; b <= 4; ++b)
                setParameter (*processor, "t" + juce::String (t) + "_b" + juce::String (b) + "_siz", 7.0f);
        settleTimers (*processor);
        editor = openEditor();
        pumpMessages (20);
    }

    void TearDown() override { editor.reset(); }

    // Unlike stepId, the track and block indices here start at 0: row (0) is track 1, and block
    // (0, 1) is its second block ("t1_b2").
    QvWOB_TrkPanelMain& row (int track) { return *editor->getMainPanel()->getTrackPanel (track); }
    QvWOB_ChainerSeqMode_BlockUnitPanel& block (int track, int b) { return *row (track).getSeqPanel()->getBlock (b); }

    float sumOfSteps (int track, int b)
    {
        float sum = 0.0f;
        // Each step is 0 or 1, so a full eight-step block sums to 8.
        for (int s = 1; s <= 8; ++s)
            sum += parameterValue (*processor, stepId (track, b, s));
        return sum;
    }

    void setSteps (int track, int b, float v)
    {
        for (int s = 1; s <= 8; ++s)
            setParameter (*processor, stepId (track, b, s), v);
    }

    void click (juce::Button& b)
    {
        // Pumping after each click lets the work queued by the press run before the test reads any
        // parameter.
        b.triggerClick();
        pumpMessages (20);
    }

    std::unique_ptr<QvwobfreeAudioProcessorEditor> editor;
};

TEST_F (TrackRowsInEditor, RowsStandInTheirPlaces)
{
    editor->setSize (editor->baseWidth, editor->baseHeight);
    auto& main = *editor->getMainPanel();
    ASSERT_EQ (main.getNumTrackPanels(), 3);
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ (row (i).getTrackIndex(), i);
        // The rows stack in reverse: row i fills row area 2 - i.
        EXPECT_EQ (row (i).getBounds(), main.getTrackRowArea (2 - i)) << "track 1 in the bottom row";
        EXPECT_EQ (row (i).getWidth(), 1242);
        EXPECT_EQ (row (i).getHeight(), 53);
    }
    EXPECT_TRUE (writePng (renderComponent (*editor), "tracks-in-editor.png"));
}

TEST_F (TrackRowsInEditor, ClearAndRandomiseButtonsActOnTheSteps)
{
    for (int b = 1; b <= 4; ++b)
        setSteps (1, b, 1.0f);
    settleTimers (*processor);

    // Block index 1 is "b2": only that block is emptied, and block 1 keeps its 8.
    click (block (0, 1).getRndRstPair().getClearButton());
    EXPECT_EQ (sumOfSteps (1, 2), 0.0f);
    EXPECT_EQ (sumOfSteps (1, 1), 8.0f);

    // Strip button 1 empties all four blocks of the track at once.
    click (row (0).getRndRstStrip().getButton (1));
    for (int b = 1; b <= 4; ++b)
        EXPECT_EQ (sumOfSteps (1, b), 0.0f) << "block " << b;

    // Randomising draws the block anew; over a few draws some step comes on.
    float drawn = 0.0f;
    // A single random draw may leave every step off, so the test tries up to eight times and stops
    // at the first step that comes on.
    for (int i = 0; i < 8 && drawn == 0.0f; ++i)
    {
        click (block (0, 3).getRndRstPair().getRandomiseButton());
        drawn = sumOfSteps (1, 4);
    }
    EXPECT_GT (drawn, 0.0f);
    EXPECT_EQ (sumOfSteps (1, 1), 0.0f);
}

TEST_F (TrackRowsInEditor, CopyAndPasteBetweenRows)
{
    setParameter (*processor, stepId (1, 1, 3), 1.0f);
    settleTimers (*processor);
    click (row (0).getSnapshotPanel().getCopyButton());
    EXPECT_EQ (parameterValue (*processor, stepId (2, 1, 3)), 0.0f);
    click (row (1).getSnapshotPanel().getPasteButton());
    EXPECT_EQ (parameterValue (*processor, stepId (2, 1, 3)), 1.0f);
}

TEST_F (TrackRowsInEditor, InstrumentNameEditReachesTheProcessor)
{
    auto& label = row (1).getInstrumentLabel();
    // A finished edit ends in the same notified text change (the text editor itself needs a desktop).
    label.setText ("Bass", juce::sendNotificationSync);
    EXPECT_EQ (processor->getInstrumentName (1), "Bass");
}

TEST_F (TrackRowsInEditor, PaintingAGridInTheEditorWritesTheSteps)
{
    setSteps (3, 2, 0.0f);
    settleTimers (*processor);
    auto& grid = *block (2, 1).getGrid();
    const float w = (float) grid.getWidth();
    // One press, two drags and a release along a line at y 5 paint three steps, including steps 1
    // and 3.
    grid.mouseDown (mouseEventAt (grid, { 0.1f * w, 5.0f }));
    grid.mouseDrag (mouseEventAt (grid, { 0.2f * w, 5.0f }));
    grid.mouseDrag (mouseEventAt (grid, { 0.3f * w, 5.0f }));
    grid.mouseUp (mouseEventAt (grid, { 0.3f * w, 5.0f }));
    EXPECT_EQ (sumOfSteps (3, 2), 3.0f);
    EXPECT_EQ (parameterValue (*processor, stepId (3, 2, 1)), 1.0f);
    EXPECT_EQ (parameterValue (*processor, stepId (3, 2, 3)), 1.0f);
}

TEST_F (TrackRowsInEditor, HostSizesAndEnginePositionsReachTheRows)
{
    // The size value is the step count minus one: 4 gives a five-step grid.
    setParameter (*processor, "t2_b3_siz", 4.0f);
    ASSERT_TRUE (pumpUntil ([&] { return block (1, 2).getGrid()->getStepCount() == 5; }, 2000));
    EXPECT_EQ (editor->getMainPanel()->getTrackPanel (1)->getBlockStepCount (2), 5);

    processor->getSeqBlockPositionValue (2).setValue (23);
    ASSERT_TRUE (pumpUntil ([&] { return block (2, 2).getGrid()->getCurrentStep() == 3; }, 2000));
    EXPECT_EQ (row (2).getSeqPanel()->getCurrentBlock(), 2);
    EXPECT_EQ (block (2, 2).getGrid()->getIndicator (3).getAlpha(), 1.0f);
    // Track index 1 has the same block number, but it must not follow track index 2's position.
    EXPECT_NE (block (1, 2).getGrid()->getCurrentStep(), 3) << "another track's value";
}
