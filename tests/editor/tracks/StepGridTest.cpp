/*
 * Checks the step grid of a track row (QvChainerSeqMode_GridUnit) on a TrackRowFixture. It covers
 * column layout for each size, the press-and-drag painting rule, one parameter gesture per painted
 * cell, size changes coming from the host, and presses ignored when the grid has no steps or no
 * width. Helpers read and write a block's eight step parameters as a bitmask and change a block's
 * size through its _siz parameter, then pump the message loop until the grid has caught up.
 */
#include "TrackTestSupport.h"

using namespace qvtracks;
using qvtest::mouseEventAt;

namespace
{
    class StepGridTest : public TrackRowFixture
    {
    protected:
        juce::String stepId (int block, int step)
        {
            // Both arguments are 0-based and the IDs are 1-based: block 0, step 0 is t1_b1_stp1.
            return "t1_b" + juce::String (block + 1) + "_stp" + juce::String (step + 1);
        }

        // Steps 1..8 of a block as bits 0..7.
        unsigned stepBits (int block)
        {
            // A value above 0.5 counts as on; steps 1 and 8 on gives 0x81.
            unsigned bits = 0;
            for (int s = 0; s < 8; ++s)
                if (parameterValue (state, stepId (block, s)) > 0.5f)
                    bits |= 1u << s;
            return bits;
        }

        void setStepBits (int block, unsigned bits)
        {
            for (int s = 0; s < 8; ++s)
                setParameter (state, stepId (block, s), (bits >> s) & 1u ? 1.0f : 0.0f);
            // Pumping lets queued updates run, so the toggles hold the written values before the
            // next event reads them.
            qvtest::pumpMessages (5);
        }

        void setSize (int block, int n)
        {
            // The parameter holds the size minus one, so a size of 8 writes 7. The wait ends once
            // the grid reports n steps.
            setParameter (state, "t1_b" + juce::String (block + 1) + "_siz", (float) (n - 1));
            qvtest::pumpUntil ([&] { return grid (block).getStepCount() == n; }, 2000);
        }

        // The x of the middle of column c of n, or any x given directly as pixels.
        float columnX (int c, int n) { return ((float) c + 0.5f) * (float) grid (0).getWidth() / (float) n; }
    };
}

TEST_F (StepGridTest, SizesLayOutEqualCentredColumns)
{
    auto& g = grid (0);
    const int W = g.getWidth(), H = g.getHeight();
    ASSERT_GT (W, 0);
    // Toggles are inset vertically by 12 percent of the height, at least one pixel. Columns are cw
    // wide, and the spare width is split on both sides. For a 194 x 26 grid the inset is 3, and
    // size 3 gives cw 64 and x0 1, so toggle 0 is (1, 3, 64, 20).
    const int inset = juce::jmax (1, juce::roundToInt (0.12f * (float) H));

    for (int n = 1; n <= 8; ++n)
    {
        setSize (0, n);
        ASSERT_EQ (g.getStepCount(), n);
        const int cw = (int) ((1.0f / (float) n) * (float) W);
        const int x0 = (int) ((float) (W - n * cw) * 0.5f);
        for (int i = 0; i < 8; ++i)
        {
            EXPECT_EQ (g.getToggle (i).isVisible(), i < n) << "size " << n << " toggle " << i;
            if (i < n)
            {
                EXPECT_EQ (g.getToggle (i).getBounds(), juce::Rectangle<int> (x0 + i * cw, inset, cw, H - 2 * inset))
                    << "size " << n << " toggle " << i;
                EXPECT_EQ (g.getIndicator (i).getBounds(), g.getToggle (i).getBounds());
            }
        }
    }
}

// Fractions map to columns by the clamped rule. Size 4 turns -0.2 into column 0 and 1.3 into
// column 3 (0x09). Size 3 puts 0.7 in column 2 (0x04), and size 5 puts both 0.95 and 2.0 in column
// 4 (0x10). In the second case steps 3 to 6 start on (0x3c), and the press on column 2 paints
// columns 2 to 5 off.
TEST_F (StepGridTest, PressAndDragTable)
{
    auto& g = grid (0);
    const float W = (float) g.getWidth();

    struct Case
    {
        const char* what;
        int size;
        unsigned before;
        bool pressed;
        std::vector<float> xs;   // grid x of the press and the drags; as fractions of the width
        unsigned after;
    };
    const Case cases[] = {
        { "drag right paints on", 8, 0x00, true, { 0.05f, 0.2f, 0.3f, 0.45f }, 0x0f },
        { "press on an on-step paints off, also steps that were on", 8, 0x3c, true, { 0.3f, 0.45f, 0.55f, 0.7f }, 0x00 },
        { "steps in between keep their state when the drag jumps", 8, 0x00, true, { 0.05f, 0.9f }, 0x81 },
        { "left margin acts on the first column, right margin on the last", 4, 0x00, true, { -0.2f, 1.3f }, 0x09 },
        { "right third of a three-step grid is step 3", 3, 0x00, true, { 0.7f }, 0x04 },
        { "hidden steps are never reached", 5, 0x00, true, { 0.95f, 2.0f }, 0x10 },
        { "moves without a press change nothing", 8, 0x05, false, { 0.05f, 0.3f, 0.6f, 0.95f }, 0x05 },
    };

    for (const auto& c : cases)
    {
        setSize (0, c.size);
        setStepBits (0, c.before);

        for (size_t i = 0; i < c.xs.size(); ++i)
        {
            // Pressed cases carry the left-button modifier; moves carry none.
            const auto e = mouseEventAt (g, { c.xs[i] * W, 10.0f }, c.pressed ? juce::ModifierKeys::leftButtonModifier
                                                                                : juce::ModifierKeys());
            if (! c.pressed)
                g.mouseMove (e);
            else if (i == 0)
                g.mouseDown (e);
            else
                g.mouseDrag (e);
        }
        // The release ends the press, so the next case starts without one.
        if (c.pressed)
            g.mouseUp (mouseEventAt (g, { c.xs.back() * W, 10.0f }));

        EXPECT_EQ (stepBits (0), c.after) << c.what;
    }
}

// Columns 0 to 2 of eight are painted in one drag, and each of the three watched steps gets its
// own begin and end.
TEST_F (StepGridTest, EachPaintedCellIsItsOwnGesture)
{
    auto& g = grid (0);
    setSize (0, 8);
    struct Gestures : juce::AudioProcessorParameter::Listener
    {
        void parameterValueChanged (int, float) override {}
        void parameterGestureChanged (int, bool starting) override { starting ? ++starts : ++ends; }
        int starts = 0, ends = 0;
    } gestures;
    for (int s = 0; s < 3; ++s)
        state.getParameter (stepId (0, s))->addListener (&gestures);

    g.mouseDown (mouseEventAt (g, { columnX (0, 8), 10.0f }));
    g.mouseDrag (mouseEventAt (g, { columnX (1, 8), 10.0f }));
    g.mouseDrag (mouseEventAt (g, { columnX (2, 8), 10.0f }));
    g.mouseUp (mouseEventAt (g, { columnX (2, 8), 10.0f }));
    EXPECT_EQ (gestures.starts, 3);
    EXPECT_EQ (gestures.ends, 3);

    for (int s = 0; s < 3; ++s)
        state.getParameter (stepId (0, s))->removeListener (&gestures);
}

// A block 3 size parameter of 6 means 7 steps. The row and the Size box text follow; toggle 7
// (index 6) shows, toggle 8 stays hidden, and block 2 keeps the default 4.
TEST_F (StepGridTest, SizeChangesFromTheHostReachTheGrid)
{
    for (int b = 0; b < 4; ++b)
        EXPECT_EQ (grid (b).getStepCount(), 4) << "the default size";

    setParameter (state, "t1_b3_siz", 6.0f);
    ASSERT_TRUE (qvtest::pumpUntil ([&] { return grid (2).getStepCount() == 7; }, 2000));
    EXPECT_EQ (row->getBlockStepCount (2), 7);
    EXPECT_EQ (seq().getBlock (2)->getSizeBox().getText(), "Size 7");
    EXPECT_TRUE (grid (2).getToggle (6).isVisible());
    EXPECT_FALSE (grid (2).getToggle (7).isVisible());
    EXPECT_EQ (grid (1).getStepCount(), 4);
}

TEST_F (StepGridTest, AZeroCountHidesEverythingAndIgnoresPresses)
{
    auto& g = grid (0);
    // A zero count hides every toggle and indicator, and the press and drag that follow change no
    // step.
    g.setStepCount (0);
    for (int i = 0; i < 8; ++i)
    {
        EXPECT_FALSE (g.getToggle (i).isVisible());
        EXPECT_FALSE (g.getIndicator (i).isVisible());
    }
    g.mouseDown (mouseEventAt (g, { 5.0f, 10.0f }));
    g.mouseDrag (mouseEventAt (g, { 100.0f, 10.0f }));
    g.mouseUp (mouseEventAt (g, { 100.0f, 10.0f }));
    EXPECT_EQ (stepBits (0), 0u);

    // More than eight is eight.
    g.setStepCount (12);
    EXPECT_EQ (g.getStepCount(), 8);
    g.setStepCount (-3);
    EXPECT_EQ (g.getStepCount(), 0);
}

TEST_F (StepGridTest, AGridNotYetLaidOutIgnoresPresses)
{
    // A grid built on its own is never sized, so its width is 0, and the press and drag must not
    // paint even though it has eight steps.
    QvChainerSeqMode_GridUnit g (state, 0, 0);
    g.setStepCount (8);
    g.mouseDown (mouseEventAt (g, { 0.0f, 0.0f }));
    g.mouseDrag (mouseEventAt (g, { 30.0f, 0.0f }));
    g.mouseUp (mouseEventAt (g, { 30.0f, 0.0f }));
    EXPECT_EQ (stepBits (0), 0u);
}
