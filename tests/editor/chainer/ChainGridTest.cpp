// The chain grid of a block-chainer unit: press-and-drag steering, size and direction, the
// playing-step indicator, and the guards against bad positions, zero sizes and copied values.
#include <cmath>

#include "editor/chainer/QvWOB_BlockChainerUnit.h"
#include "editor/chainer/UpperTestSupport.h"
#include "laf/QvCLAF_Main.h"
#include "laf/QvDefaultLookAndFeelScope.h"

using qvtest::UpperFixture;

namespace
{
    // A unit at the size the block-chainer area gives it in the editor's base size.
    struct ChainGridTest : public UpperFixture
    {
        std::unique_ptr<QvWOB_BlockChainerUnit> unit;
        QvBlockChainer_GridUnit* grid = nullptr;

        void SetUp() override
        {
            unit = std::make_unique<QvWOB_BlockChainerUnit> (state(), 0, nullptr);
            unit->setSize (392, 160);
            grid = unit->getGrid();
            ASSERT_NE (grid, nullptr);
        }

        // Grid x of the middle of column i.
        float columnCentre (int i) const { return (float) grid->getColumnX (i) + 5.0f; }
        float entry (int k) { return raw ("bc1_stp" + juce::String (k)); }

        void setSize (int entries) { setRaw ("bc1_siz", (float) (entries - 1)); }
        void setAllEntries (float v)
        {
            for (int k = 1; k <= 32; ++k)
                setRaw ("bc1_stp" + juce::String (k), v);
        }
    };
}

TEST_F (ChainGridTest, LayoutAtTheBaseSize)
{
    EXPECT_EQ (grid->getBounds(), juce::Rectangle<int> (9, 19, 379, 86));
    EXPECT_EQ (grid->getColumnX (0), 13);
    EXPECT_EQ (grid->getColumnX (31), 13 + 31 * 11);
    EXPECT_EQ (grid->getSlider (7).getBounds(), juce::Rectangle<int> (13 + 7 * 11, 0, 11, 86));
    EXPECT_EQ (grid->getIndicator (7).getBounds(), grid->getSlider (7).getBounds());
}

// The kit draws four bars at y 1, 22, 43 and 64 (20 high): a press at a bar's centre, or at the
// outer edge of the top or bottom bar, gives that bar's block.
TEST_F (ChainGridTest, PressHeightsGiveTheBarsBlocks)
{
    setSize (32);
    struct Case { int column; float y; float expected; };
    const Case cases[] = {
        { 6, 11.0f, 3.0f }, { 6, 32.0f, 2.0f }, { 6, 53.0f, 1.0f }, { 6, 74.0f, 0.0f },
        { 6, 0.0f, 3.0f },  { 6, 1.0f, 3.0f },  { 6, 83.0f, 0.0f }, { 6, 85.0f, 0.0f },
        { 0, 32.0f, 2.0f }, { 31, 53.0f, 1.0f }, { 20, 11.0f, 3.0f },
    };
    for (const auto& c : cases)
    {
        setAllEntries (c.expected == 0.0f ? 3.0f : 0.0f);
        const juce::Point<float> p (columnCentre (c.column), c.y);
        press (*grid, p);
        release (*grid, p);
        EXPECT_EQ (entry (c.column + 1), c.expected) << "column " << c.column << " y " << c.y;
        // Only the pressed column changes.
        EXPECT_EQ (entry (c.column == 0 ? 2 : c.column), c.expected == 0.0f ? 3.0f : 0.0f);
    }
}

TEST_F (ChainGridTest, DragSetsEachColumnItCrossesWithOneGestureAtATime)
{
    setSize (8);
    setAllEntries (0.0f);
    qvtest::GestureRecorder rec (state(), { "bc1_stp2", "bc1_stp3", "bc1_stp4" });

    const juce::Point<float> start (columnCentre (1), 11.0f);
    press (*grid, start);
    drag (*grid, { columnCentre (1) + 2.0f, 32.0f }, start);   // same column, new height
    drag (*grid, { columnCentre (2), 53.0f }, start);
    drag (*grid, { columnCentre (3), 11.0f }, start);
    release (*grid, { columnCentre (3), 11.0f });

    EXPECT_EQ (entry (2), 2.0f);
    EXPECT_EQ (entry (3), 1.0f);
    EXPECT_EQ (entry (4), 3.0f);
    EXPECT_EQ (entry (5), 0.0f);

    // Every press on a column is its own gesture, and a column's gesture ends before the next
    // column's begins.
    const juce::StringArray expected { "begin bc1_stp2", "end bc1_stp2", "begin bc1_stp2", "end bc1_stp2",
                                       "begin bc1_stp3", "end bc1_stp3", "begin bc1_stp4", "end bc1_stp4" };
    EXPECT_EQ (rec.gestures(), expected) << rec.gestures().joinIntoString (", ").toStdString();
}

TEST_F (ChainGridTest, MarginsActOnTheEdgeColumnsOfTheRule)
{
    setSize (32);
    setAllEntries (0.0f);
    press (*grid, { 2.0f, 11.0f });           // left of the first column
    release (*grid, { 2.0f, 11.0f });
    press (*grid, { 377.0f, 32.0f });         // right of the last one
    drag (*grid, { 420.0f, 32.0f }, { 377.0f, 32.0f });   // out of the grid sideways
    release (*grid, { 420.0f, 32.0f });
    EXPECT_EQ (entry (1), 3.0f);
    EXPECT_EQ (entry (32), 2.0f);

    // At the default size of 4, column 31 is inactive: the right margin changes nothing.
    setSize (4);
    press (*grid, { 377.0f, 11.0f });
    release (*grid, { 377.0f, 11.0f });
    EXPECT_EQ (entry (32), 2.0f);
}

TEST_F (ChainGridTest, ColumnsBeyondTheSizeAreDimmedDisabledAndUntouched)
{
    setAllEntries (0.0f);
    setSize (5);
    EXPECT_EQ (unit->getSizeBox().getText(), "Size 5");
    EXPECT_EQ (grid->getActiveCount(), 5);
    for (int i = 0; i < 32; ++i)
    {
        EXPECT_EQ (grid->getSlider (i).isEnabled(), i < 5) << i;
        EXPECT_FLOAT_EQ (grid->getSlider (i).getAlpha(), i < 5 ? 1.0f : 0.2f) << i;
    }

    const juce::Point<float> start (2.0f, 11.0f);
    press (*grid, start);
    for (float x = 2.0f; x < 379.0f; x += 5.0f)
        drag (*grid, { x, 11.0f }, start);
    release (*grid, { 378.0f, 11.0f });
    for (int k = 1; k <= 32; ++k)
        EXPECT_EQ (entry (k), k <= 5 ? 3.0f : 0.0f) << k;
}

TEST_F (ChainGridTest, HoveringChangesNothing)
{
    setSize (32);
    setAllEntries (1.0f);
    for (float x = 0.0f; x < 379.0f; x += 7.0f)
        move (*grid, { x, 5.0f });
    for (int k = 1; k <= 32; ++k)
        EXPECT_EQ (entry (k), 1.0f) << k;
}

TEST_F (ChainGridTest, SizeAndDirectionFollowTheHost)
{
    setSize (17);
    EXPECT_EQ (grid->getActiveCount(), 17);
    EXPECT_EQ (unit->getSizeBox().getSelectedId(), 17);

    setRaw ("bc1_dir", 4.0f);
    auto& dir = unit->getDirectionSelector();
    ASSERT_TRUE (qvtest::pumpUntil ([&] { return dir.getButton (4)->getToggleState(); }, 3000));
    for (int i = 0; i < 4; ++i)
        EXPECT_FALSE (dir.getButton (i)->getToggleState()) << i;
    EXPECT_EQ (raw ("bc1_dir"), 4.0f);

    // A click on "><2" writes 3 once.
    dir.getButton (3)->triggerClick();
    ASSERT_TRUE (qvtest::pumpUntil ([&] { return raw ("bc1_dir") == 3.0f; }, 3000));
    EXPECT_TRUE (dir.getButton (3)->getToggleState());
}

TEST_F (ChainGridTest, IndicatorFollowsTheEnginesChainStep)
{
    unit->bindChainerPositionValue (processor.getChainerPositionValue (0));
    auto engineValue = processor.getChainerPositionValue (0);

    for (int step : { 0, 1, 2, 31, 5 })
    {
        engineValue = step;
        ASSERT_TRUE (qvtest::pumpUntil ([&] { return grid->getCurrentStep() == step; }, 3000)) << step;
        for (int i = 0; i < 32; ++i)
            EXPECT_FLOAT_EQ (grid->getIndicator (i).getAlpha(), i == step ? 1.0f : 0.0f) << step << " " << i;
    }
}

TEST_F (ChainGridTest, ADisabledGridKeepsItsIndicatorUntilShownAndMovedAgain)
{
    juce::Value position;
    unit->bindChainerPositionValue (position);
    position = 3;
    ASSERT_TRUE (qvtest::pumpUntil ([&] { return grid->getCurrentStep() == 3; }, 3000));

    unit->setEnabled (false);
    position = 9;
    qvtest::pumpMessages (30);
    EXPECT_EQ (grid->getCurrentStep(), 3);

    unit->setEnabled (true);
    position = 10;
    ASSERT_TRUE (qvtest::pumpUntil ([&] { return grid->getCurrentStep() == 10; }, 3000));
}

// Chain positions that are no chain entry leave the indicator where it is.
TEST_F (ChainGridTest, PositionsOutsideTheChainChangeNothing)
{
    juce::Value position;
    unit->bindChainerPositionValue (position);
    position = 4;
    ASSERT_TRUE (qvtest::pumpUntil ([&] { return grid->getCurrentStep() == 4; }, 3000));

    const juce::var bad[] = { 32, 40, -1, 1.0e9, juce::String ("nan"), juce::String ("inf"),
                              juce::String ("-inf"), std::nan (""), 32.0, 31.999999999 };
    for (const auto& v : bad)
    {
        position = 4;
        position = v;
        qvtest::pumpMessages (20);
        EXPECT_EQ (grid->getCurrentStep(), 4) << v.toString();
        for (int i = 0; i < 32; ++i)
            EXPECT_FLOAT_EQ (grid->getIndicator (i).getAlpha(), i == 4 ? 1.0f : 0.0f);
    }

    position = 31.9;   // still entry 31
    ASSERT_TRUE (qvtest::pumpUntil ([&] { return grid->getCurrentStep() == 31; }, 3000));
}

// The grid listens on its own value, so a temporary copy of the engine's value works, and nothing
// stays registered on the engine's value once the unit is gone.
TEST_F (ChainGridTest, PositionValueHandedOverByCopy)
{
    unit->bindChainerPositionValue (juce::Value (processor.getChainerPositionValue (0)));
    processor.getChainerPositionValue (0) = 6;
    ASSERT_TRUE (qvtest::pumpUntil ([&] { return grid->getCurrentStep() == 6; }, 3000));

    unit.reset();
    processor.getChainerPositionValue (0) = 7;
    qvtest::pumpMessages (20);
}

// Before the first layout or at zero width there is no column rule: held events change nothing.
TEST_F (ChainGridTest, ZeroWidthIgnoresHeldEvents)
{
    QvWOB_BlockChainerUnit fresh (state(), 1, nullptr);
    setRaw ("bc2_siz", 31.0f);
    for (int k = 1; k <= 32; ++k)
        setRaw ("bc2_stp" + juce::String (k), 1.0f);

    auto* g = fresh.getGrid();
    for (const juce::Point<float> p : { juce::Point<float> (0.0f, 0.0f), juce::Point<float> (5.0f, 3.0f) })
    {
        press (*g, p);
        drag (*g, p + juce::Point<float> (1.0f, 1.0f), p);
        release (*g, p);
    }
    fresh.setSize (0, 0);
    press (*g, { 0.0f, 0.0f });
    release (*g, { 0.0f, 0.0f });
    for (int k = 1; k <= 32; ++k)
        EXPECT_EQ (raw ("bc2_stp" + juce::String (k)), 1.0f) << k;
    EXPECT_EQ (g->getColumnAt (3), -1);
}

// A grid too low for its sliders to have a drag region: a press at the region's start would be
// 0/0, a value that must not reach the parameter.
TEST_F (ChainGridTest, EmptySliderRegionSkipsThePress)
{
    setSize (32);
    setAllEntries (1.0f);
    grid->setSize (379, 10);   // columns 11 wide: thumb radius 5, no region left
    for (float y : { 5.0f, 0.0f, 9.0f })
    {
        press (*grid, { columnCentre (3), y });
        release (*grid, { columnCentre (3), y });
    }
    EXPECT_EQ (entry (4), 1.0f);
    EXPECT_FALSE (std::isnan (entry (4)));
}

TEST_F (ChainGridTest, StepNumbersAndColoursOfAnInactiveChainer)
{
    QvWOB_BlockChainerUnit sixth (state(), 5, nullptr);
    sixth.setSize (392, 160);
    EXPECT_EQ (sixth.getGrid()->getSlider (0).findColour (juce::Slider::trackColourId), juce::Colour (0xff505050));
    EXPECT_EQ (sixth.getCopyButton().getComponentID(), "copy_bc6");
    EXPECT_EQ (sixth.getPasteButton().getComponentID(), "paste_bc6");
    EXPECT_EQ (sixth.getSpeedBox().getNumItems(), 4);
    EXPECT_EQ (sixth.getSizeBox().getNumItems(), 32);
    EXPECT_EQ (unit->getGrid()->getSlider (0).findColour (juce::Slider::trackColourId), juce::Colour (0xff4897d8));
    EXPECT_EQ (unit->getSpeedBox().getText(), "Spd x1");

    // Every colour of the sixth unit is derived from the grey where the first's is from the blue.
    const juce::Colour blue (0xff4897d8), grey (0xff505050);
    auto* dir6 = sixth.getDirectionSelector().getButton (2);
    auto* dir1 = unit->getDirectionSelector().getButton (2);
    EXPECT_EQ (dir6->findColour (juce::TextButton::buttonColourId), grey);
    EXPECT_EQ (dir1->findColour (juce::TextButton::buttonColourId), blue);
    EXPECT_EQ (dir6->findColour (juce::TextButton::buttonOnColourId), grey.brighter (0.2f));
    EXPECT_EQ (dir6->findColour (juce::TextButton::textColourOffId), grey.withAlpha ((juce::uint8) 0x7f));
    EXPECT_EQ (sixth.getSizeBox().findColour (juce::ComboBox::outlineColourId), grey.withAlpha ((juce::uint8) 0x66));
    EXPECT_EQ (unit->getSizeBox().findColour (juce::ComboBox::textColourId), blue.brighter (0.2f));
    EXPECT_EQ (sixth.getCopyButton().findColour (juce::TextButton::buttonOnColourId), grey);
    EXPECT_EQ (sixth.getCopyButton().findColour (juce::TextButton::buttonColourId), grey.darker (0.2f).withAlpha ((juce::uint8) 0x33));
    EXPECT_EQ (sixth.getSnapshotSelector().getButton (0)->findColour (juce::TextButton::buttonColourId), grey);
}

// Step numbers 1, 5, 9, ... 29 are drawn strong, the others faint.
TEST_F (ChainGridTest, EveryFourthStepNumberIsStrong)
{
    QvCLAF_Main kit;
    QvDefaultLookAndFeelScope kitScope (kit);
    const auto image = qvtest::renderComponent (*unit, 2.0f);

    // The brightest blue in the middle of the number box of step k (band y 0..15, box 11 wide at
    // the column; two-digit numbers reach the box edges, where a neighbour's glyph may touch).
    auto brightest = [&] (int k)
    {
        int best = 0;
        const int x0 = 9 + grid->getColumnX (k);
        for (int y = 0; y < 2 * 16; ++y)
            for (int x = 2 * x0 + 6; x < 2 * (x0 + 11) - 6; ++x)
                best = juce::jmax (best, (int) image.getPixelAt (x, y).getBlue());
        return best;
    };
    for (int k = 0; k < 32; ++k)
    {
        const int b = brightest (k);
        if (k % 4 == 0)
            EXPECT_GT (b, 150) << "step " << k + 1;
        else
            EXPECT_LT (b, 100) << "step " << k + 1;
    }
}
