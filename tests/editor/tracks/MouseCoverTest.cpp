/*
 * Checks MultiSlider_MouseCover, a cover component that takes the mouse events over a row of child
 * controls and applies them column by column to the control under the pointer. Two test subclasses
 * feed it: ToggleGrid paints eight toggle buttons through paintToggles, and SliderGrid steers
 * eight vertical sliders through steerSliders. Both bind their children to the processor's track
 * 1, block 1 parameters with attachments, so every effect is read back as a raw parameter value.
 * The first test checks the static column rule on its own; the others call mouseDown, mouseDrag,
 * mouseUp and the hover handlers directly with synthesised events.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "editor/common/MultiSlider_MouseCover.h"
#include "tests/common/GuiTestSupport.h"
#include "tests/params/ParamTestSupport.h"

namespace
{
    using qvtest::mouseEventAt;

    // Eight step toggles of track 1, block 1, as a grid of the clamped rule.
    class ToggleGrid : public MultiSlider_MouseCover
    {
    public:
        // The children take no clicks themselves, so every press over them reaches the cover.
        // pointers is the list handed to paintToggles, and each attachment ties toggle s to
        // parameter t1_b1_stp(s+1), the one that step(s) reads.
        explicit ToggleGrid (juce::AudioProcessorValueTreeState& state)
        {
            for (int s = 0; s < 8; ++s)
            {
                toggles[s].setClickingTogglesState (true);
                toggles[s].setInterceptsMouseClicks (false, false);
                addAndMakeVisible (toggles[s]);
                pointers[s] = &toggles[s];
                attachments[s] = std::make_unique<juce::AudioProcessorValueTreeState::ButtonAttachment> (
                    state, "t1_b1_stp" + juce::String (s + 1), toggles[s]);
            }
        }

        // The tests change the number of columns only through count, which getActiveCount returns;
        // the eight buttons stay the same.
        void handleMouse (const juce::MouseEvent& e) override { paintToggles (e, pointers, 8); }
        int getActiveCount() const override { return count; }

        int count = 8;
        juce::TextButton toggles[8];
        juce::Button* pointers[8] {};
        std::unique_ptr<juce::AudioProcessorValueTreeState::ButtonAttachment> attachments[8];
    };

    // Eight velocity sliders of track 1, block 1, spanning the grid's height.
    class SliderGrid : public MultiSlider_MouseCover
    {
    public:
        explicit SliderGrid (juce::AudioProcessorValueTreeState& state)
        {
            for (int s = 0; s < 8; ++s)
            {
                sliders[s].setSliderStyle (juce::Slider::LinearVertical);
                sliders[s].setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
                sliders[s].setInterceptsMouseClicks (false, false);
                addAndMakeVisible (sliders[s]);
                pointers[s] = &sliders[s];
                attachments[s] = std::make_unique<juce::AudioProcessorValueTreeState::SliderAttachment> (
                    state, "t1_b1_v" + juce::String (s + 1), sliders[s]);
            }
        }

        // Each slider takes one eighth of the width. At 160 pixels w is 20, so slider 2 spans x 40
        // to 59, which is also column 2 of the cover. A negative sliderHeight gives full height,
        // and zero gives sliders with no vertical extent.
        void resized() override
        {
            const int w = getWidth() / 8;
            for (int s = 0; s < 8; ++s)
                sliders[s].setBounds (s * w, 0, w, sliderHeight < 0 ? getHeight() : sliderHeight);
        }

        void handleMouse (const juce::MouseEvent& e) override { steerSliders (e, pointers, 8); }
        int getActiveCount() const override { return count; }

        int count = 8;
        int sliderHeight = -1;
        juce::Slider sliders[8];
        juce::Slider* pointers[8] {};
        std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment> attachments[8];
    };

    struct MouseCoverTest : public ::testing::Test
    {
        float raw (const juce::String& id) { return qvtest::rawValue (processor, id); }
        float step (int s) { return raw ("t1_b1_stp" + juce::String (s + 1)); }
        float velo (int s) { return raw ("t1_b1_v" + juce::String (s + 1)); }

        // A fresh processor is made for each test, so steps start off (0) and velocities start at
        // 0.79, the values the tests compare against.
        QvwobfreeAudioProcessor processor;
    };
}

// With width 160 and count 8, each column is 20 pixels wide, so x 19 is column 0 and x 20 is
// column 1. With count 3 the columns are about 53.3 wide, so x 106 (1.99) is column 1 and x 107
// (2.01) is column 2.
TEST (MouseCoverColumnRule, TableOfColumns)
{
    struct Case { int x, width, count, column; };
    const Case cases[] = {
        { 0, 160, 8, 0 },   { 19, 160, 8, 0 },  { 20, 160, 8, 1 },  { 159, 160, 8, 7 },
        { -30, 160, 8, 0 }, { 500, 160, 8, 7 }, // margins clamp to the edge columns
        { 106, 160, 3, 1 }, { 107, 160, 3, 2 }, { 0, 160, 1, 0 },   { 159, 160, 1, 0 },
        { 159, 160, 32, 7 },                     // never more than eight columns
        { 50, 160, 0, -1 }, { 50, 160, -3, -1 }, // no column without a count
        { 50, 0, 8, -1 },   { 50, -5, 8, -1 },   // nor without a width
    };
    for (const auto& c : cases)
        EXPECT_EQ (MultiSlider_MouseCover::clampedColumn (c.x, c.width, c.count), c.column)
            << "x " << c.x << " width " << c.width << " count " << c.count;
}

// Column 1 (x 25) is off, so the press paints on. The drags reach columns 2 and 3 and, clamped
// from x 300, column 7, while the jumped-over columns 4 to 6 stay off.
TEST_F (MouseCoverTest, SynthesisedPressAndDragPaintTheFirstCellsNewState)
{
    ToggleGrid grid (processor.getValueTreeState());
    grid.setSize (160, 20);

    // Held is our own flag: the framework never reports a synthesised press as held.
    grid.mouseDown (mouseEventAt (grid, { 25.0f, 10.0f }));
    EXPECT_TRUE (grid.isHeld());
    for (float x : { 45.0f, 65.0f, 300.0f })
        grid.mouseDrag (mouseEventAt (grid, { x, 10.0f }));
    grid.mouseUp (mouseEventAt (grid, { 300.0f, 10.0f }));
    EXPECT_FALSE (grid.isHeld());

    for (int s = 0; s < 8; ++s)
        EXPECT_EQ (step (s), (s >= 1 && s <= 3) || s == 7 ? 1.0f : 0.0f) << "step " << s + 1;

    // A press on an on-step turns the crossed steps off, including ones that were on.
    grid.mouseDown (mouseEventAt (grid, { 70.0f, 10.0f }));
    // Step 1 is off and steps 2 to 4 are on at this point. The drag left through x 50, 30 and 10
    // crosses columns 2, 1 and 0.
    for (float x : { 50.0f, 30.0f, 10.0f })
        grid.mouseDrag (mouseEventAt (grid, { x, 10.0f }));
    grid.mouseUp (mouseEventAt (grid, { 10.0f, 10.0f }));
    for (int s = 0; s < 4; ++s)
        EXPECT_EQ (step (s), 0.0f) << "step " << s + 1;
}

// Events with empty modifiers carry no button, and sweeping them across every column must not
// paint. In the second half, the call straight to handleMouse at x 85 (column 4) still leaves step
// 5 off once the move has ended the press.
TEST_F (MouseCoverTest, MovesEntersAndExitsChangeNothingAndEndThePress)
{
    ToggleGrid grid (processor.getValueTreeState());
    grid.setSize (160, 20);

    grid.mouseEnter (mouseEventAt (grid, { 5.0f, 10.0f }, {}));
    for (float x = 0.0f; x < 160.0f; x += 7.0f)
        grid.mouseMove (mouseEventAt (grid, { x, 10.0f }, {}));
    grid.mouseExit (mouseEventAt (grid, { 170.0f, 10.0f }, {}));
    for (int s = 0; s < 8; ++s)
        EXPECT_EQ (step (s), 0.0f);

    // A press cut short by a move (no release seen) does not keep painting.
    grid.mouseDown (mouseEventAt (grid, { 5.0f, 10.0f }));
    grid.mouseMove (mouseEventAt (grid, { 45.0f, 10.0f }, {}));
    grid.handleMouse (mouseEventAt (grid, { 85.0f, 10.0f }));
    EXPECT_EQ (step (0), 1.0f);
    EXPECT_EQ (step (2), 0.0f);
    EXPECT_EQ (step (4), 0.0f);
}

// The same grid is reused across cases. No case may change anything, so each one starts with every
// step off. A drag from x 10 to x 150 would cross columns 0 to 7 if the rule allowed any.
TEST_F (MouseCoverTest, NoCountOrNoWidthIgnoresHeldEvents)
{
    ToggleGrid grid (processor.getValueTreeState());

    struct Case { int width, count; };
    for (auto c : { Case { 0, 8 }, Case { 160, 0 }, Case { 160, -2 } })
    {
        grid.setSize (c.width, 20);
        grid.count = c.count;
        grid.mouseDown (mouseEventAt (grid, { 10.0f, 10.0f }));
        grid.mouseDrag (mouseEventAt (grid, { 150.0f, 10.0f }));
        grid.mouseUp (mouseEventAt (grid, { 150.0f, 10.0f }));

        for (int s = 0; s < 8; ++s)
            EXPECT_EQ (step (s), 0.0f) << "width " << c.width << " count " << c.count << " step " << s + 1;
    }
}

// With a 100-pixel height, y 0 is the top of slider 0, y 99 the bottom of slider 1 and y 50 the
// middle of slider 2. Sliders 3 to 7 are never crossed.
TEST_F (MouseCoverTest, SteeringTakesTheHeightAndEndsEachGestureBeforeTheNext)
{
    SliderGrid grid (processor.getValueTreeState());
    grid.setSize (160, 100);

    // The top of a slider is near 1, its bottom near 0.
    grid.mouseDown (mouseEventAt (grid, { 5.0f, 0.0f }));
    grid.mouseDrag (mouseEventAt (grid, { 25.0f, 99.0f }));
    grid.mouseDrag (mouseEventAt (grid, { 45.0f, 50.0f }));
    grid.mouseUp (mouseEventAt (grid, { 45.0f, 50.0f }));

    EXPECT_GT (velo (0), 0.9f);
    EXPECT_LT (velo (1), 0.1f);
    EXPECT_NEAR (velo (2), 0.5f, 0.1f);
    for (int s = 3; s < 8; ++s)
        EXPECT_FLOAT_EQ (velo (s), 0.79f) << "untouched slider " << s + 1;

    // Hovering steers nothing.
    grid.mouseMove (mouseEventAt (grid, { 105.0f, 10.0f }, {}));
    // x 105 lies over slider 5 (column 5), which must keep its default.
    EXPECT_FLOAT_EQ (velo (5), 0.79f);
}

// Only sliders 1 and 2 are watched. The press on slider 1 opens one gesture. Dragging into column
// 1 closes it and opens slider 2's, and the release closes the second, giving two ends.
TEST_F (MouseCoverTest, EachSteeredSliderIsItsOwnGesture)
{
    SliderGrid grid (processor.getValueTreeState());
    grid.setSize (160, 100);

    struct GestureCounter : juce::AudioProcessorParameter::Listener
    {
        void parameterValueChanged (int, float) override {}
        void parameterGestureChanged (int index, bool starting) override
        {
            (starting ? starts : ends).push_back (index);
        }
        std::vector<int> starts, ends;
    } counter;

    auto* p1 = processor.getValueTreeState().getParameter ("t1_b1_v1");
    auto* p2 = processor.getValueTreeState().getParameter ("t1_b1_v2");
    p1->addListener (&counter);
    p2->addListener (&counter);

    grid.mouseDown (mouseEventAt (grid, { 5.0f, 30.0f }));
    EXPECT_EQ (counter.starts.size(), 1u);
    grid.mouseDrag (mouseEventAt (grid, { 25.0f, 30.0f }));
    // Slider 1's gesture ended before slider 2's began.
    ASSERT_EQ (counter.ends.size(), 1u);
    EXPECT_EQ (counter.ends[0], p1->getParameterIndex());
    ASSERT_EQ (counter.starts.size(), 2u);
    EXPECT_EQ (counter.starts[1], p2->getParameterIndex());
    grid.mouseUp (mouseEventAt (grid, { 25.0f, 30.0f }));
    EXPECT_EQ (counter.ends.size(), 2u);

    // The listener is a local, so it is taken off before the test body ends, while the fixture's
    // processor still holds the parameters.
    p1->removeListener (&counter);
    p2->removeListener (&counter);
}

// A sliderHeight of 0 gives every slider zero height while the cover keeps 100 pixels. The presses
// at y 0 therefore fall on sliders with no region to map into a value, and both touched velocities
// must stay finite and at 0.79.
TEST_F (MouseCoverTest, PressOnASliderWithoutRegionLeavesTheParameterFinite)
{
    SliderGrid grid (processor.getValueTreeState());
    grid.sliderHeight = 0;
    grid.setSize (160, 100);

    grid.mouseDown (mouseEventAt (grid, { 5.0f, 0.0f }));
    grid.mouseDrag (mouseEventAt (grid, { 25.0f, 0.0f }));
    grid.mouseUp (mouseEventAt (grid, { 25.0f, 0.0f }));

    EXPECT_TRUE (std::isfinite (velo (0)));
    EXPECT_FLOAT_EQ (velo (0), 0.79f);
    EXPECT_FLOAT_EQ (velo (1), 0.79f);
}
