#include "EditorTestSupport.h"

#include "editor/frame/QvPluginMenuPanel.h"
#include "editor/frame/QvWOB_GuiMain.h"
#include "editor/frame/QvWOB_UpperPanelMain.h"
#include "editor/mslider/QvWOB_MsliderMain.h"
#include "editor/tracks/QvChainerSeqMode_GridUnit.h"
#include "editor/tracks/QvWOB_TrkPanelMain.h"

using namespace qvtest;

class MainPanel : public EditorFixture
{
protected:
    void SetUp() override { editor->setSize (1260, 470); }

    void pressIn (juce::Component& c, juce::Point<float> pos)
    {
        main().mouseDown (mouseEventAt (c, pos));
    }

    QvWOB_GuiMain& main() { return *editor->getMainPanel(); }

    std::unique_ptr<QvwobfreeAudioProcessorEditor> editor = openEditor();
};

TEST_F (MainPanel, RowsCarryTheirTrackIds)
{
    ASSERT_EQ (main().getNumTrackPanels(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ (main().getTrackPanel (i)->getComponentID(), "trk" + juce::String (i + 1));
    EXPECT_EQ (main().getSelectedTrack(), -1);
}

// A press in a row (or in any control inside it) selects that row's track; a press above the rows
// only schedules the chainer-area step.
TEST_F (MainPanel, PressesSelectTheRowUnderThePointer)
{
    using T = QvWOB_GuiMain;
    pressIn (main(), { 600.0f, 100.0f });  // the upper area
    EXPECT_EQ (main().getSelectedTrack(), -1);
    EXPECT_TRUE (main().isTimerRunning (T::kTimerShowMasterChainer));

    pressIn (*main().getTrackPanel (1), { 10.0f, 10.0f });  // middle row: track 2
    EXPECT_EQ (main().getSelectedTrack(), 1);

    pressIn (*main().getTrackPanel (2), { 400.0f, 52.0f });  // top row, last pixel: track 3
    EXPECT_EQ (main().getSelectedTrack(), 2);

    pressIn (main(), { 600.0f, 381.0f });  // the gap above the bottom row counts for the row above
    EXPECT_EQ (main().getSelectedTrack(), 1);

    pressIn (main(), { 600.0f, 460.0f });  // below the last row: track 1
    EXPECT_EQ (main().getSelectedTrack(), 0);

    // The update and the 200 ms step run and end.
    ASSERT_TRUE (pumpUntil ([&] { return ! main().isTimerRunning (T::kTimerShowMasterChainer); }));
    EXPECT_EQ (main().getSelectedTrack(), 0);
}

TEST_F (MainPanel, PositionValuesBeyondTheRowsAreIgnored)
{
    juce::Value v (juce::var (12));
    for (int i = -1; i <= 9; ++i)
    {
        main().bindTrackPosition (i, v);
        main().bindChainerStep (i, v);
    }
    main().setInstrumentNames ({ "a" });
    SUCCEED();
}

TEST_F (MainPanel, TopBarFollowsThePresetName)
{
    auto* bar = main().getTopBar();
    ASSERT_NE (bar, nullptr);
    auto& preset = bar->getBarButton (QvPluginMenuPanel::presetButton);
    EXPECT_EQ (preset.getButtonText(), processor->getPresetName().isEmpty() ? "Preset" : processor->getPresetName());

    processor->presetNameValue = "init*";
    ASSERT_TRUE (pumpUntil ([&] { return preset.getButtonText() == "init*"; }));
    processor->presetNameValue = "";
    pumpMessages (20);
    EXPECT_EQ (preset.getButtonText(), "init*") << "an empty name keeps the last text";
}

TEST_F (MainPanel, TopBarButtonsAndLayout)
{
    auto* bar = main().getTopBar();
    auto& undo = bar->getHistoryButton (QvPluginMenuPanel::undoButton);
    auto& redo = bar->getHistoryButton (QvPluginMenuPanel::redoButton);
    // Colour groups: the bar's buttons on 0xff080808 with text 0xfff1f1f1, Undo and Redo on
    // 0xff232323 with text 0xfff0f0f0.
    struct Case { juce::TextButton& b; const char* text; const char* id; const char* tooltip; juce::uint32 off, textOff; };
    const Case cases[] = {
        { bar->getBarButton (QvPluginMenuPanel::versionLabel), "ver 1.1.5", "", "", 0xff080808, 0xfff1f1f1 },
        { bar->getBarButton (QvPluginMenuPanel::menuButton), "Menu", "menu", "plugin menu", 0xff080808, 0xfff1f1f1 },
        { bar->getBarButton (QvPluginMenuPanel::presetButton), nullptr, "preset", "loading preset", 0xff080808, 0xfff1f1f1 },
        { bar->getBarButton (QvPluginMenuPanel::previousButton), "<", "preset_left", "changing preset", 0xff080808, 0xfff1f1f1 },
        { bar->getBarButton (QvPluginMenuPanel::nextButton), ">", "preset_right", "changing preset", 0xff080808, 0xfff1f1f1 },
        { undo, "Undo", "undo", "undo", 0xff232323, 0xfff0f0f0 },
        { redo, "Redo", "redo", "redo", 0xff232323, 0xfff0f0f0 },
    };
    for (const auto& c : cases)
    {
        if (c.text != nullptr)
        {
            EXPECT_EQ (c.b.getButtonText(), c.text);
        }
        EXPECT_EQ (c.b.getComponentID(), c.id) << c.id;
        EXPECT_EQ (c.b.getTooltip(), c.tooltip) << c.id;
        EXPECT_FALSE (c.b.getClickingTogglesState()) << c.id;
        EXPECT_EQ (c.b.findColour (juce::TextButton::buttonColourId), juce::Colour (c.off)) << c.id;
        EXPECT_EQ (c.b.findColour (juce::TextButton::textColourOffId), juce::Colour (c.textOff)) << c.id;
        EXPECT_EQ (c.b.findColour (juce::TextButton::buttonOnColourId), juce::Colour (0xddffffff)) << c.id;
        EXPECT_EQ (c.b.findColour (juce::TextButton::textColourOnId), juce::Colour (0xff121212)) << c.id;
    }

    auto& version = bar->getBarButton (QvPluginMenuPanel::versionLabel);
    bool self = true, children = true;
    version.getInterceptsMouseClicks (self, children);
    EXPECT_FALSE (self);
    EXPECT_TRUE (version.getComponentID().isEmpty());

    // The bar at 1000 x 30: tenths, gaps g1 = 6 and g2 = 4.
    bar->setSize (1000, 30);
    EXPECT_EQ (version.getBounds(), juce::Rectangle<int> (100, 1, 100, 28));
    EXPECT_EQ (bar->getBarButton (QvPluginMenuPanel::menuButton).getBounds(), juce::Rectangle<int> (312, 1, 70, 28));
    EXPECT_EQ (bar->getBarButton (QvPluginMenuPanel::presetButton).getBounds(), juce::Rectangle<int> (388, 1, 280, 28));
    EXPECT_EQ (bar->getBarButton (QvPluginMenuPanel::previousButton).getBounds(), juce::Rectangle<int> (672, 1, 21, 28));
    EXPECT_EQ (bar->getBarButton (QvPluginMenuPanel::nextButton).getBounds(), juce::Rectangle<int> (697, 1, 21, 28));
    EXPECT_EQ (bar->getHistoryButton (QvPluginMenuPanel::undoButton).getBounds(), juce::Rectangle<int> (788, 2, 58, 27));
    EXPECT_EQ (bar->getHistoryButton (QvPluginMenuPanel::redoButton).getBounds(), juce::Rectangle<int> (852, 2, 58, 27));
    // The next button is mirrored about its centre (697 + 10).
    EXPECT_EQ (juce::Point<float> (700.0f, 5.0f).transformedBy (bar->getBarButton (QvPluginMenuPanel::nextButton).getTransform()),
               juce::Point<float> (714.0f, 5.0f));
}

TEST_F (MainPanel, TopBarButtonsReachTheEditor)
{
    auto* bar = main().getTopBar();
    setParameter (*processor, "t1_b1_siz", 7.0f);
    setParameter (*processor, "t1_b1_stp1", 1.0f);
    settleTimers (*processor);
    juce::TextButton b;
    b.setComponentID ("rst_trk1_blk1");
    editor->buttonClicked (&b);
    EXPECT_EQ (parameterValue (*processor, "t1_b1_stp1"), 0.0f);
    settleTimers (*processor);

    bar->getHistoryButton (QvPluginMenuPanel::undoButton).triggerClick();
    ASSERT_TRUE (pumpUntil ([&] { return parameterValue (*processor, "t1_b1_stp1") == 1.0f; }));
}

using qvtest::findDescendant;

// Choosing "Size 5" in the size box of track 3, block 2: the box's own parameter changes and the
// main panel carries the count to that block's step grid.
TEST_F (MainPanel, BlockSizeReachesTheStepGrid)
{
    auto* box = findDescendant<juce::ComboBox> (main(), [] (juce::ComboBox& b) { return b.getName() == "trk3block2"; });
    ASSERT_NE (box, nullptr);
    auto* grid = findDescendant<QvChainerSeqMode_GridUnit> (*box->getParentComponent(), [] (auto&) { return true; });
    ASSERT_NE (grid, nullptr);

    box->setSelectedId (5, juce::sendNotificationSync);
    EXPECT_EQ (parameterValue (*processor, "t3_b2_siz"), 4.0f);
    EXPECT_EQ (grid->getStepCount(), 5);
    EXPECT_EQ (main().getTrackPanel (2)->getBlockStepCount (1), 5);
    EXPECT_EQ (main().getTrackPanel (1)->getBlockStepCount (1), main().getTrackPanel (1)->getBlockStepCount (0))
        << "another track's block is untouched";
}

TEST_F (MainPanel, PressOnAControlInsideARowSelectsItsTrack)
{
    auto& selector = main().getTrackPanel (1)->getMasterChainerSelector();
    pressIn (*selector.getButton (0), { 2.0f, 2.0f });
    EXPECT_EQ (main().getSelectedTrack(), 1);
}

namespace
{
    QvChainerSeqMode_MsliderUnit* multiSliderUnit (QvWOB_GuiMain& main, int track, int block)
    {
        auto* window = main.getUpperPanel()->getMultiSliderWindow();
        auto* trackUnit = window != nullptr ? window->getTrackUnit (track) : nullptr;
        auto* blockUnit = trackUnit != nullptr ? trackUnit->getBlockUnit (block) : nullptr;
        return blockUnit != nullptr ? blockUnit->getSliderUnit (0) : nullptr;
    }
}

// A press in the track 2 row shows track 2 in the multi-slider window at once (asynchronously)
// and, 200 ms later, track 2's master chainer in the block-chainer area; a second press in the
// same row repeats only the chainer step.
TEST_F (MainPanel, PressInARowShowsItsTrackAndThenItsMasterChainer)
{
    setParameter (*processor, "trk2_mc", 2.0f);  // track 2 driven by chainer 3
    pumpMessages (50);
    ASSERT_EQ (parameterValue (*processor, "msldr_trk"), 0.0f);
    ASSERT_EQ (parameterValue (*processor, "bc_sel"), 0.0f);

    pressIn (*main().getTrackPanel (1), { 5.0f, 5.0f });
    ASSERT_TRUE (pumpUntil ([&] { return parameterValue (*processor, "msldr_trk") == 1.0f; }));
    ASSERT_TRUE (pumpUntil ([&] { return parameterValue (*processor, "bc_sel") == 2.0f; }));

    // Elsewhere the window is switched back and the chainer area moved on; the same row again.
    setParameter (*processor, "msldr_trk", 0.0f);
    setParameter (*processor, "bc_sel", 0.0f);
    // No message-loop turn before the press: the window's once-a-second follow step cannot run.
    pressIn (*main().getTrackPanel (1), { 5.0f, 5.0f });
    ASSERT_TRUE (pumpUntil ([&] { return parameterValue (*processor, "bc_sel") == 2.0f; }));
    EXPECT_EQ (parameterValue (*processor, "msldr_trk"), 0.0f) << "the multi-slider window is not touched";
}

TEST_F (MainPanel, BlockSizeReachesTheMultiSliderBlock)
{
    auto* unit = multiSliderUnit (main(), 2, 1);
    ASSERT_NE (unit, nullptr);
    EXPECT_EQ (unit->getStepCount(), main().getTrackPanel (2)->getBlockStepCount (1)) << "set from the size box at construction";

    auto* box = findDescendant<juce::ComboBox> (main(), [] (juce::ComboBox& b) { return b.getName() == "trk3block2"; });
    ASSERT_NE (box, nullptr);
    box->setSelectedId (5, juce::sendNotificationSync);
    EXPECT_EQ (unit->getStepCount(), 5);
    EXPECT_EQ (multiSliderUnit (main(), 2, 0)->getStepCount(), main().getTrackPanel (2)->getBlockStepCount (0));
}

// The construction's counts come from the stored sizes.
TEST (MainPanelStored, MultiSliderBlocksStartAtTheStoredSizes)
{
    qvtest::EditorSettingsFolder settings;
    QvwobfreeAudioProcessor processor;
    setParameter (processor, "t2_b3_siz", 6.0f);  // seven steps
    std::unique_ptr<QvwobfreeAudioProcessorEditor> editor (static_cast<QvwobfreeAudioProcessorEditor*> (processor.createEditor()));
    auto* unit = multiSliderUnit (*editor->getMainPanel(), 1, 2);
    ASSERT_NE (unit, nullptr);
    EXPECT_EQ (unit->getStepCount(), 7);
}

// A name that is not a block's (an unknown name must not read as track 1, block 1) moves no step
// grid and no multi-slider block.
TEST_F (MainPanel, OnlyBlockSizeBoxesAreRouted)
{
    auto counts = [this]
    {
        std::vector<int> v;
        for (int t = 1; t <= 3; ++t)
            for (int b = 1; b <= 4; ++b)
            {
                const auto name = "trk" + juce::String (t) + "block" + juce::String (b);
                auto* box = findDescendant<juce::ComboBox> (main(), [&] (juce::ComboBox& c) { return c.getName() == name; });
                auto* grid = box != nullptr ? findDescendant<QvChainerSeqMode_GridUnit> (*box->getParentComponent(), [] (auto&) { return true; }) : nullptr;
                auto* unit = multiSliderUnit (main(), t - 1, b - 1);
                v.push_back (grid != nullptr ? grid->getStepCount() : -1);
                v.push_back (unit != nullptr ? unit->getStepCount() : -1);
            }
        return v;
    };

    struct Case { const char* name; int track, block; };
    const Case cases[] = {
        { "trk4block1", -1, -1 }, { "trk1block5", -1, -1 }, { "trk0block1", -1, -1 }, { "", -1, -1 },
        { "size", -1, -1 }, { "trk1block1", 0, 0 }, { "trk3block4", 2, 3 },
    };
    for (const auto& c : cases)
    {
        auto expected = counts();
        const int n = expected[0] % 8 + 1;  // a count that track 1, block 1 does not show
        if (c.track >= 0)
        {
            const auto at = (size_t) (2 * (4 * c.track + c.block));
            expected[at] = expected[at + 1] = n;
        }

        juce::ComboBox box (c.name);
        box.addItem ("Size " + juce::String (n), n);
        box.setSelectedId (n, juce::dontSendNotification);
        main().comboBoxChanged (&box);
        EXPECT_EQ (counts(), expected) << "\"" << c.name << "\"";
    }
    main().comboBoxChanged (nullptr);
}
