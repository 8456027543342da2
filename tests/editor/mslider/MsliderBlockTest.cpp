// A multi-slider block: bars steered by press-and-drag in each window, read-outs, visible count,
// control-button IDs and the guards for bad windows, zero sizes and empty slider regions.
#include <cmath>

#include "editor/chainer/UpperTestSupport.h"
#include "editor/mslider/QvWOB_MsliderBlockUnit.h"

using qvtest::UpperFixture;

namespace
{
    // Block 2 of track 1 at the size the multi-slider window gives a block at the base size.
    struct MsliderBlockTest : public UpperFixture
    {
        std::unique_ptr<QvWOB_MsliderBlockUnit> block;

        void SetUp() override
        {
            block = std::make_unique<QvWOB_MsliderBlockUnit> (state(), nullptr, 0, 1);
            block->setSize (190, 178);
            qvtest::pumpMessages (10);
        }

        static juce::String id (int window, int step)
        {
            const char* letters[] = { "_v", "_p", "_s" };
            return "t1_b2" + juce::String (letters[window]) + juce::String (step);
        }

        juce::String readout (int window, int stepIndex) { return block->getReadout (window).getLabel (stepIndex).getText(); }
    };

    // Column centres of a 190-wide unit with four steps: columns 47 wide from x = 1.
    float centreOf (int column) { return 1.0f + 47.0f * (float) column + 23.0f; }
}

TEST_F (MsliderBlockTest, LayoutAtTheBaseSize)
{
    auto* unit = block->getSliderUnit (0);
    EXPECT_EQ (unit->getBounds(), juce::Rectangle<int> (0, 0, 190, 89));
    EXPECT_EQ (unit->getSlider (1).getBounds(), juce::Rectangle<int> (48, 0, 47, 89));
    EXPECT_FALSE (unit->getSlider (4).isVisible());
    EXPECT_EQ (block->getReadout (0).getBounds(), juce::Rectangle<int> (0, 95, 190, 19));
    EXPECT_EQ (block->getReadout (2).getBounds(), juce::Rectangle<int> (0, 137, 190, 19));
    EXPECT_EQ (block->getButton (0).getBounds(), juce::Rectangle<int> (2, 161, 31, 17));
    EXPECT_EQ (block->getButton (5).getBounds(), juce::Rectangle<int> (2 + 5 * 31, 161, 31, 17));
    EXPECT_EQ (unit->getCaption().getText(), "VELO");
    EXPECT_EQ (block->getSliderUnit (2)->getCaption().getText(), "SHIFT");
}

// In each window a press and a drag across three bars sets each to the pointer's height, one
// gesture per bar in order, and the read-outs follow.
TEST_F (MsliderBlockTest, DragAcrossBarsInEachWindow)
{
    for (int window = 0; window < 3; ++window)
    {
        block->setWindow (window);
        auto* unit = block->getSliderUnit (window);
        ASSERT_TRUE (unit->isVisible() && unit->isEnabled());
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ (block->getSliderUnit (k)->isVisible(), k == window);

        qvtest::GestureRecorder rec (state(), { id (window, 1), id (window, 2), id (window, 3) });
        const juce::Point<float> start (centreOf (0), 12.0f);   // top of the drag region
        press (*unit, start);
        drag (*unit, { centreOf (1), 44.5f }, start);           // middle
        drag (*unit, { centreOf (2), 88.0f }, start);           // bottom
        release (*unit, { centreOf (2), 88.0f });

        EXPECT_FLOAT_EQ (raw (id (window, 1)), 1.0f) << window;
        EXPECT_NEAR (raw (id (window, 2)), 0.5f, 0.01f) << window;
        EXPECT_FLOAT_EQ (raw (id (window, 3)), 0.0f) << window;

        const juce::StringArray expected { "begin " + id (window, 1), "end " + id (window, 1),
                                           "begin " + id (window, 2), "end " + id (window, 2),
                                           "begin " + id (window, 3), "end " + id (window, 3) };
        EXPECT_EQ (rec.gestures(), expected) << rec.gestures().joinIntoString (", ").toStdString();

        EXPECT_EQ (readout (window, 0), window == 0 ? "127" : "100");
        EXPECT_EQ (readout (window, 2), "0");
        const float mid = raw (id (window, 2));
        EXPECT_EQ (readout (window, 1), juce::String ((int) std::floor (mid * (window == 0 ? 127.0f : 100.0f))));
    }
}

TEST_F (MsliderBlockTest, EdgesAndOutsideKeepTheEdgeColumns)
{
    auto* unit = block->getSliderUnit (0);
    const juce::Point<float> start (-30.0f, 40.0f);
    press (*unit, start);                               // left of the unit: column 0
    drag (*unit, { 400.0f, -20.0f }, start);            // far right and above: last column, to 1
    release (*unit, { 400.0f, -20.0f });
    EXPECT_NEAR (raw ("t1_b2_v1"), 0.57f, 0.02f);
    EXPECT_FLOAT_EQ (raw ("t1_b2_v4"), 1.0f);
    EXPECT_FLOAT_EQ (raw ("t1_b2_v5"), 0.79f);          // beyond the size: untouched
}

TEST_F (MsliderBlockTest, HoveringChangesNothing)
{
    auto* unit = block->getSliderUnit (0);
    for (float x = 0.0f; x < 190.0f; x += 9.0f)
        move (*unit, { x, 20.0f });
    for (int s = 1; s <= 8; ++s)
        EXPECT_FLOAT_EQ (raw (id (0, s)), 0.79f) << s;
}

TEST_F (MsliderBlockTest, ReadoutsFollowTheParametersInSinglePrecision)
{
    EXPECT_EQ (readout (0, 0), "100");   // velocity 0.79
    EXPECT_EQ (readout (1, 7), "100");   // probability 1
    EXPECT_EQ (readout (2, 3), "0");     // shift 0

    setRaw ("t1_b2_v3", 1.0f);
    setRaw ("t1_b2_p2", 0.29f);
    setRaw ("t1_b2_p5", 0.0f);
    EXPECT_EQ (readout (0, 2), "127");
    EXPECT_EQ (readout (1, 1), "29");
    EXPECT_EQ (readout (1, 4), "0");
    // Only the changed numbers moved.
    EXPECT_EQ (readout (0, 1), "100");
    EXPECT_EQ (readout (1, 0), "100");
    EXPECT_EQ (readout (1, 2), "100");

    EXPECT_EQ (QvWOB_MsliderBlockUnit::readoutText (0, 0.79f), "100");
    EXPECT_EQ (QvWOB_MsliderBlockUnit::readoutText (1, 0.29f), "29");
    EXPECT_EQ (QvWOB_MsliderBlockUnit::readoutText (2, 1.0), "100");
}

// Values stored before the block is built reach the read-outs through the deferred refresh; the
// attachments report while the slider units are still being built.
TEST_F (MsliderBlockTest, ConstructionWithStoredValues)
{
    setRaw ("t2_b3_v1", 0.5f);
    setRaw ("t2_b3_s8", 0.25f);
    QvWOB_MsliderBlockUnit other (state(), nullptr, 1, 2);
    qvtest::pumpMessages (20);
    EXPECT_EQ (other.getReadout (0).getLabel (0).getText(), "63");
    EXPECT_EQ (other.getReadout (2).getLabel (7).getText(), "25");

    // A slider that is none of the block's reports nothing.
    juce::Slider stranger;
    stranger.setComponentID ("t9_b9_v9");
    other.sliderValueChanged (&stranger);
    other.sliderValueChanged (nullptr);
}

TEST_F (MsliderBlockTest, VisibleCountFollowsTheBlockSize)
{
    for (int n : { 1, 3, 8, 4 })
    {
        block->setStepCount (n);
        for (int k = 0; k < 3; ++k)
            for (int i = 0; i < 8; ++i)
            {
                EXPECT_EQ (block->getSliderUnit (k)->getSlider (i).isVisible(), i < n) << n << " " << k << " " << i;
                EXPECT_EQ (block->getReadout (k).getLabel (i).isVisible(), i < n) << n << " " << k << " " << i;
            }
        const int c = (int) ((1.0f / (float) n) * 190.0f);
        EXPECT_EQ (block->getSliderUnit (0)->getSlider (n - 1).getWidth(), c);
        EXPECT_EQ (block->getReadout (1).getLabel (n - 1).getBounds(), block->getSliderUnit (1)->getSlider (n - 1).getBounds().withHeight (19));
    }

    // A block of size 1: every press sets the one column.
    block->setStepCount (1);
    auto* unit = block->getSliderUnit (0);
    for (float x : { 0.0f, 95.0f, 189.0f })
    {
        setRaw ("t1_b2_v1", 0.0f);
        press (*unit, { x, 12.0f });
        release (*unit, { x, 12.0f });
        EXPECT_FLOAT_EQ (raw ("t1_b2_v1"), 1.0f) << x;
    }
    EXPECT_FLOAT_EQ (raw ("t1_b2_v2"), 0.79f);
}

TEST_F (MsliderBlockTest, ControlButtonsCarryTheirActions)
{
    struct Recorder : juce::Button::Listener
    {
        juce::StringArray ids;
        void buttonClicked (juce::Button* b) override { ids.add (b->getComponentID()); }
    } recorder;
    QvWOB_MsliderBlockUnit b4 (state(), &recorder, 1, 3);

    const char* texts[] = { "1", "2", "3", "4", "R", "C" };
    for (int k = 0; k < 6; ++k)
    {
        EXPECT_EQ (b4.getButton (k).getButtonText(), texts[k]);
        b4.getButton (k).triggerClick();
    }
    qvtest::pumpUntil ([&] { return recorder.ids.size() == 6; }, 3000);
    const juce::StringArray expected { "msldrCtrl_trk2_blk4_0", "msldrCtrl_trk2_blk4_1", "msldrCtrl_trk2_blk4_2",
                                       "msldrCtrl_trk2_blk4_3", "msldrCtrl_trk2_blk4_4", "msldrCtrl_trk2_blk4_5" };
    EXPECT_EQ (recorder.ids, expected);
    EXPECT_EQ (b4.getButton (5).getTooltip(), "clear slider values of this block");
    EXPECT_EQ (b4.getButton (1).getConnectedEdgeFlags(), juce::Button::ConnectedOnLeft | juce::Button::ConnectedOnRight);
}

// Windows other than velocity, probability and shift leave the block as it is.
TEST_F (MsliderBlockTest, WindowOutsideTheThreeDoesNothing)
{
    block->setWindow (1);
    for (int bad : { 3, -1, 7 })
    {
        block->setWindow (bad);
        EXPECT_EQ (block->getWindow(), 1) << bad;
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ (block->getSliderUnit (k)->isVisible(), k == 1) << bad;
    }
}

// Before the first layout, at zero width or with no visible step there is no column rule.
TEST_F (MsliderBlockTest, ZeroWidthAndZeroCountIgnoreHeldEvents)
{
    QvWOB_MsliderBlockUnit fresh (state(), nullptr, 2, 0);
    auto* unit = fresh.getSliderUnit (0);
    const juce::Point<float> p (3.0f, 0.0f);
    press (*unit, p);
    drag (*unit, { 0.0f, 0.0f }, p);
    release (*unit, p);

    fresh.setSize (190, 178);
    unit->setSize (0, 89);
    press (*unit, p);
    release (*unit, p);

    unit->setSize (190, 89);
    unit->setStepCount (0);
    press (*unit, { 50.0f, 20.0f });
    release (*unit, { 50.0f, 20.0f });

    for (int s = 1; s <= 8; ++s)
        EXPECT_FLOAT_EQ (raw ("t3_b1_v" + juce::String (s)), 0.79f) << s;
}

// Bars too low for a drag region: a press at the region's start would be 0/0.
TEST_F (MsliderBlockTest, EmptySliderRegionSkipsThePress)
{
    auto* unit = block->getSliderUnit (0);
    unit->setSize (190, 10);   // bars 47 wide: thumb radius 12, no region
    for (float y : { 10.0f, 0.0f, 5.0f })
    {
        press (*unit, { centreOf (1), y });
        release (*unit, { centreOf (1), y });
    }
    EXPECT_FLOAT_EQ (raw ("t1_b2_v2"), 0.79f);
}
