/*
 * Tests the processor's block operations: rotating a block's steps, nudging, resetting, setting or
 * randomising the attribute picked for display, acting on every block of a track, clearing or
 * randomising step switches, setting all master chainers, and undoing an operation. BlockFixture
 * builds a processor whose block holds a distinct value in every switch and attribute of all eight
 * steps. Its snapshot lets a test compare each step before and after applyBlockOperation.
 * ChangeRecorder logs the parameter changes a call makes, with their flags, so tests can check
 * which indices moved and under which flag.
 */
#include "ParamTestSupport.h"
#include "tests/common/ProcessorTimers.h"

using namespace qvtest;
using Utils = QvParam_RndRstShift_Utils;

namespace
{
    // Zero-based, as the accessor calls take them: track 1, block 2 is the block whose ids start
    // "t2_b3", as IndicesFollowTheTable checks.
    constexpr int kTrack = 1;
    constexpr int kBlock = 2;

    // A block of the given step count with distinct values in all four attributes of all 8 steps.
    struct BlockFixture
    {
        // All eight steps are filled, also those past the block's size, so tests can prove those
        // steps stay untouched. Switches alternate 0 1 0 1 by i % 2. Attribute a of step i gets
        // 0.1 (i + 1) + 0.01 a, for example 0.42 for step 3, attribute 2, so every moved value
        // shows which step it came from.
        explicit BlockFixture (int steps, int track = kTrack, int block = kBlock)
            : t (track), b (block)
        {
            setSteps (steps, b);
            for (int i = 0; i < Utils::kMaxSteps; ++i)
            {
                p.setParameterByIndex (p.stepSwitchIndexOf (t, b, i), (float) (i % 2));
                // Casts 0..2 to StepAttribute to cover the three attributes.
                for (int a = 0; a < 3; ++a)
                    p.setParameterByIndex (p.attributeIndexOf (t, b, (Utils::StepAttribute) a, i),
                                           0.1f * (float) (i + 1) + 0.01f * (float) a);
            }
        }

        void setSteps (int steps, int block)
        {
            // Size is written normalised as (steps - 1) / 7: 1 step gives 0, 4 steps give 3/7, 8
            // steps give 1.
            p.setParameterByIndex (p.sizeIndexOf (t, block), (float) (steps - 1) / 7.0f);
        }

        // Maps attribute 0, 1, 2 onto the normalised values 0, 0.5, 1.
        void showAttribute (Utils::StepAttribute a) { p.setParameterByIndex (1137, (float) a / 2.0f); }

        // Switch (k = 0) and the three attributes (k = 1..3) of every step.
        std::array<std::array<float, 8>, 4> snapshot()
        {
            // Row 0 holds the switches and rows 1..3 the attributes, so attribute a sits in row a
            // + 1.
            std::array<std::array<float, 8>, 4> s {};
            for (int i = 0; i < Utils::kMaxSteps; ++i)
            {
                s[0][(size_t) i] = p.getParameterByIndex (p.stepSwitchIndexOf (t, b, i));
                for (int a = 0; a < 3; ++a)
                    s[(size_t) a + 1][(size_t) i] = p.getParameterByIndex (p.attributeIndexOf (t, b, (Utils::StepAttribute) a, i));
            }
            return s;
        }

        QvwobfreeAudioProcessor p;
        int t, b;
    };
}

// Arguments are zero-based but ids are one-based: track 1, block 2, step 4 reads as "t2_b3_stp5".
TEST (QvBlockOperations, IndicesFollowTheTable)
{
    QvwobfreeAudioProcessor p;
    const auto& table = p.getTable();
    EXPECT_EQ (table.getId (p.sizeIndexOf (1, 2)), juce::String ("t2_b3_siz"));
    EXPECT_EQ (table.getId (p.stepSwitchIndexOf (1, 2, 4)), juce::String ("t2_b3_stp5"));
    EXPECT_EQ (table.getId (p.attributeIndexOf (1, 2, Utils::velocity, 4)), juce::String ("t2_b3_v5"));
    EXPECT_EQ (table.getId (p.attributeIndexOf (7, 3, Utils::probability, 7)), juce::String ("t8_b4_p8"));
    EXPECT_EQ (table.getId (p.attributeIndexOf (0, 0, Utils::shift, 0)), juce::String ("t1_b1_s1"));
}

// The worked example: four steps, switches 1 0 0 0, velocities 0.1 .. 0.4.
TEST (QvBlockOperations, RotationOfAFourStepBlock)
{
    // Expected switches and velocities of the first four steps after the operation.
    struct Case { int op; std::array<float, 4> switches, velocities; };
    const Case cases[] = {
        { Utils::rotateLeft, { 0, 0, 0, 1 }, { 0.2f, 0.3f, 0.4f, 0.1f } },
        { Utils::rotateRight, { 0, 1, 0, 0 }, { 0.4f, 0.1f, 0.2f, 0.3f } },
    };

    for (const auto& c : cases)
    {
        // A fresh fixture per case, so the second rotation does not start from the first one's
        // result.
        BlockFixture f (4);
        for (int i = 0; i < 4; ++i)
        {
            // Overwrites the fixture's first four steps with switches 1 0 0 0 and velocities 0.1,
            // 0.2, 0.3, 0.4.
            f.p.setParameterByIndex (f.p.stepSwitchIndexOf (kTrack, kBlock, i), i == 0 ? 1.0f : 0.0f);
            f.p.setParameterByIndex (f.p.attributeIndexOf (kTrack, kBlock, Utils::velocity, i), 0.1f * (float) (i + 1));
        }
        const auto before = f.snapshot();

        f.p.applyBlockOperation (kTrack, kBlock, c.op, 0.0f);
        const auto after = f.snapshot();
        for (size_t i = 0; i < 4; ++i)
        {
            // Left rotation moves step 0's on switch to the last step of the block (1 0 0 0
            // becomes 0 0 0 1), and right rotation moves it to step 1.
            EXPECT_EQ (after[0][i], c.switches[i]) << c.op << " step " << i;
            EXPECT_NEAR (after[1][i], c.velocities[i], 1e-6) << c.op << " step " << i;
        }
        // Steps 4..7 lie past the four-step block and must keep every value, including their
        // alternating switches.
        for (size_t k = 0; k < 4; ++k)
            for (size_t i = 4; i < 8; ++i)
                EXPECT_EQ (after[k][i], before[k][i]) << "untouched step " << i;
    }
}

// Both directions on blocks of 1, 4 and 8 steps move all four attributes, step by step, and
// leave the steps past the block's end alone.
TEST (QvBlockOperations, RotationMovesAllFourAttributes)
{
    for (const int n : { 1, 4, 8 })
    {
        for (const bool left : { true, false })
        {
            BlockFixture f (n);
            const auto before = f.snapshot();
            f.p.applyBlockOperation (kTrack, kBlock, left ? Utils::rotateLeft : Utils::rotateRight, 0.0f);
            const auto after = f.snapshot();

            for (size_t k = 0; k < 4; ++k)
            {
                for (int i = 0; i < 8; ++i)
                {
                    // Gives the step each value should come from. Left takes from i + 1 and right
                    // from i - 1, wrapped within n: with n = 4, left step 3 takes from step 0 and
                    // right step 0 takes from step 3. With n = 1 both map a step onto itself, and
                    // steps at or past n map onto themselves.
                    const int from = i >= n ? i : (left ? (i + 1) % n : (i + n - 1) % n);
                    EXPECT_NEAR (after[k][(size_t) i], before[k][(size_t) from], 1e-6)
                        << "n=" << n << " left=" << left << " attribute " << k << " step " << i;
                }
            }
        }
    }
}

// The single-attribute operations act on the attribute shown in the multi-slider window, on
// steps 1..n only, each inside one block-operation-busy span.
TEST (QvBlockOperations, SingleAttributeOperations)
{
    struct Case
    {
        const char* name;
        int op;
        Utils::StepAttribute shown;
        float start, value, expected;
    };
    // Nudges move by 0.01 and clamp to 0..1. Reset gives velocity 0.79, probability 1 and shift 0.
    // Set to value clamps 1.7 to 1. The value field only matters for setToValue.
    const Case cases[] = {
        { "nudge up", Utils::nudgeUp, Utils::velocity, 0.5f, 0, 0.51f },
        { "nudge up stops at 1", Utils::nudgeUp, Utils::probability, 0.995f, 0, 1.0f },
        { "nudge down", Utils::nudgeDown, Utils::shift, 0.5f, 0, 0.49f },
        { "nudge down stops at 0", Utils::nudgeDown, Utils::velocity, 0.004f, 0, 0.0f },
        { "reset velocity", Utils::reset, Utils::velocity, 0.2f, 0, 0.79f },
        { "reset probability", Utils::reset, Utils::probability, 0.2f, 0, 1.0f },
        { "reset shift", Utils::reset, Utils::shift, 0.2f, 0, 0.0f },
        { "set to value", Utils::setToValue, Utils::shift, 0.2f, 0.33f, 0.33f },
        { "set to value clamps", Utils::setToValue, Utils::probability, 0.2f, 1.7f, 1.0f },
    };

    for (const int n : { 1, 4, 8 })
    {
        for (const auto& c : cases)
        {
            BlockFixture f (n);
            f.showAttribute (c.shown);
            // Only steps below n get the start value; later steps keep the fixture's values and
            // must not change.
            for (int i = 0; i < n; ++i)
                f.p.setParameterByIndex (f.p.attributeIndexOf (kTrack, kBlock, c.shown, i), c.start);
            const auto before = f.snapshot();

            // The recorder starts after the preset writes, so it sees only the operation's
            // changes. Each must carry the busy flag, and the flag must be down once the call
            // returns.
            ChangeRecorder recorder (f.p);
            f.p.applyBlockOperation (kTrack, kBlock, c.op, c.value);
            EXPECT_FALSE (f.p.isBlockOperationBusy());
            for (const auto& change : recorder.take())
                EXPECT_TRUE (change.blockOperationBusy) << c.name;

            const auto after = f.snapshot();
            for (size_t k = 0; k < 4; ++k)
            {
                for (int i = 0; i < 8; ++i)
                {
                    // Only the shown attribute's row (shown + 1, past the switch row) on steps
                    // below n may change.
                    const bool acted = k == (size_t) c.shown + 1 && i < n;
                    EXPECT_NEAR (after[k][(size_t) i], acted ? c.expected : before[k][(size_t) i], 1e-6)
                        << c.name << " n=" << n << " attribute " << k << " step " << i;
                }
            }
        }
    }
}

// Randomise at full range draws fresh values; below it, each value moves by at most r squared
// and stays within 0..1.
TEST (QvBlockOperations, RandomiseStaysWithinRange)
{
    struct Case { float range, start; };
    // Starts of 0.1 and 0.95 with range 0.5 would allow moves of 0.25 past 0 or 1, so these cases
    // test the 0..1 clamp along with the r squared bound.
    const Case cases[] = { { 1.0f, 0.5f }, { 0.5f, 0.5f }, { 0.5f, 0.1f }, { 0.5f, 0.95f }, { 0.2f, 0.5f } };

    for (const auto& c : cases)
    {
        BlockFixture f (8);
        f.showAttribute (Utils::probability);
        f.p.setParameterByIndex (QvParamTable::kRandomRangeIndex, c.range);
        // Checks that the range reads back as written before relying on it.
        ASSERT_FLOAT_EQ (f.p.getRandomRange(), c.range);

        std::set<float> seen;
        // 20 rounds of 8 steps give 160 draws. Each round restores the start value, so the bound
        // is measured from the start and not from an earlier draw.
        for (int round = 0; round < 20; ++round)
        {
            for (int i = 0; i < 8; ++i)
                f.p.setParameterByIndex (f.p.attributeIndexOf (kTrack, kBlock, Utils::probability, i), c.start);

            f.p.applyBlockOperation (kTrack, kBlock, Utils::randomise, 0.0f);

            for (int i = 0; i < 8; ++i)
            {
                const float v = f.p.getParameterByIndex (f.p.attributeIndexOf (kTrack, kBlock, Utils::probability, i));
                seen.insert (v);
                EXPECT_GE (v, 0.0f);
                EXPECT_LE (v, 1.0f);
                if (c.range < 1.0f)
                {
                    // For example, range 0.5 allows a move of at most 0.25, so from 0.5 every
                    // value must lie in 0.25..0.75.
                    EXPECT_LE (std::abs (v - c.start), c.range * c.range + 1e-6f) << "range " << c.range;
                }
            }
        }

        // More than 40 distinct values among the 160 shows that the draws vary.
        EXPECT_GT (seen.size(), 40u) << "range " << c.range;
        if (c.range >= 1.0f)
        {
            // At full range the draws must reach below 0.1 and above 0.9, not just cluster near
            // the start.
            EXPECT_LT (*seen.begin(), 0.1f);
            EXPECT_GT (*seen.rbegin(), 0.9f);
        }
    }
}

// Track 8, block 4, operation 7 and any -1 are rejected by applyBlockOperation.
// randomizeOrClearSteps rejects block 5, since block 4 stands for all blocks in
// RandomiseOrClearSteps. None of the calls may record a change.
TEST (QvBlockOperations, ArgumentsOutOfRangeChangeNothing)
{
    BlockFixture f (8);
    ChangeRecorder recorder (f.p);

    f.p.applyBlockOperation (-1, 0, Utils::reset, 0.0f);
    f.p.applyBlockOperation (8, 0, Utils::reset, 0.0f);
    f.p.applyBlockOperation (0, -1, Utils::reset, 0.0f);
    f.p.applyBlockOperation (0, 4, Utils::reset, 0.0f);
    f.p.applyBlockOperation (0, 0, -1, 0.0f);
    f.p.applyBlockOperation (0, 0, 7, 0.0f);
    f.p.randomizeOrClearSteps (-1, 0, true);
    f.p.randomizeOrClearSteps (8, 0, true);
    f.p.randomizeOrClearSteps (0, 5, true);
    f.p.randomizeOrClearSteps (0, -1, true);

    EXPECT_TRUE (recorder.take().empty());
}

// The whole-track variants follow the track shown in the multi-slider window.
TEST (QvBlockOperations, AllBlocksOfTheShownTrack)
{
    BlockFixture f (8, 2, 0);
    f.p.setParameterByIndex (1136, 2.0f / 7.0f);
    f.showAttribute (Utils::velocity);
    // Sizes 1, 3, 6, 8 give 18 steps in all; only the shown attribute of those steps may change,
    // on every block.
    const int sizes[] = { 1, 3, 6, 8 };
    for (int b = 0; b < 4; ++b)
        f.setSteps (sizes[b], b);

    ChangeRecorder recorder (f.p);
    f.p.setAllBlocksToValue (0.6f);
    auto changed = recorder.changedIndices();

    std::set<int> expected;
    for (int b = 0; b < 4; ++b)
        for (int i = 0; i < sizes[b]; ++i)
            expected.insert (f.p.attributeIndexOf (2, b, Utils::velocity, i));
    // Equality, not inclusion: no step past a block's size and no other attribute may be touched.
    EXPECT_EQ (changed, expected);
    for (const int index : expected)
        EXPECT_FLOAT_EQ (f.p.getParameterByIndex (index), 0.6f);

    f.p.applyToAllBlocks (true);
    for (const int index : expected)
        EXPECT_FLOAT_EQ (f.p.getParameterByIndex (index), 0.79f);

    f.p.setParameterByIndex (QvParamTable::kRandomRangeIndex, 1.0f);
    f.p.applyToAllBlocks (false);
    changed = recorder.changedIndices();
    // At full range only the 18 listed steps may change, and more than 9 of them must, since a
    // draw may happen to match the old value.
    EXPECT_TRUE (std::includes (expected.begin(), expected.end(), changed.begin(), changed.end()));
    EXPECT_GT (changed.size(), expected.size() / 2);
}

// Clearing or randomising the switches of one block or of all four, each by its own size.
TEST (QvBlockOperations, RandomiseOrClearSteps)
{
    // Block 4 stands for all four blocks. The sizes total 18 switches, the figure the coin test
    // below uses.
    const int sizes[] = { 1, 4, 8, 5 };

    for (const int block : { 0, 2, 4 })
    {
        for (const bool clear : { true, false })
        {
            QvwobfreeAudioProcessor p;
            // Every switch starts on, also past each block's size, so any 0 outside inBlocks shows
            // a write where none belongs.
            for (int b = 0; b < 4; ++b)
            {
                p.setParameterByIndex (p.sizeIndexOf (kTrack, b), (float) (sizes[b] - 1) / 7.0f);
                for (int i = 0; i < 8; ++i)
                    p.setParameterByIndex (p.stepSwitchIndexOf (kTrack, b, i), 1.0f);
            }

            std::set<int> inBlocks;
            for (int b = 0; b < 4; ++b)
                if (block == 4 || block == b)
                    for (int i = 0; i < sizes[b]; ++i)
                        inBlocks.insert (p.stepSwitchIndexOf (kTrack, b, i));

            ChangeRecorder recorder (p);
            p.randomizeOrClearSteps (kTrack, block, clear);
            const auto changed = recorder.changedIndices();
            // std::includes needs sorted ranges, which std::set gives: every changed index must be
            // a switch inside the chosen blocks.
            EXPECT_TRUE (std::includes (inBlocks.begin(), inBlocks.end(), changed.begin(), changed.end()))
                << "block " << block << " clear " << clear;

            for (int b = 0; b < 4; ++b)
            {
                for (int i = 0; i < 8; ++i)
                {
                    const float v = p.getParameterByIndex (p.stepSwitchIndexOf (kTrack, b, i));
                    if (inBlocks.count (p.stepSwitchIndexOf (kTrack, b, i)) == 0)
                        EXPECT_EQ (v, 1.0f) << "outside: block " << b << " step " << i;
                    else if (clear)
                        EXPECT_EQ (v, 0.0f) << "block " << b << " step " << i;
                    else
                        EXPECT_TRUE (v == 0.0f || v == 1.0f) << v;
                }
            }
        }
    }

    // Randomising draws fair coins, from all on and from all off alike: 5 runs over the 18 switches
    // of the four blocks give 90 draws, 45 ons expected, the bounds about 5 sigma wide. A randomise
    // that does nothing or switches everything on or off falls outside.
    for (const float start : { 1.0f, 0.0f })
    {
        QvwobfreeAudioProcessor p;
        int ons = 0;
        for (int run = 0; run < 5; ++run)
        {
            for (int b = 0; b < 4; ++b)
            {
                p.setParameterByIndex (p.sizeIndexOf (kTrack, b), (float) (sizes[b] - 1) / 7.0f);
                for (int i = 0; i < 8; ++i)
                    p.setParameterByIndex (p.stepSwitchIndexOf (kTrack, b, i), start);
            }
            p.randomizeOrClearSteps (kTrack, 4, false);
            for (int b = 0; b < 4; ++b)
                for (int i = 0; i < sizes[b]; ++i)
                    ons += p.getParameterByIndex (p.stepSwitchIndexOf (kTrack, b, i)) == 1.0f ? 1 : 0;
        }
        // Bounds 22..68: the mean is 45 and sigma is sqrt (90 × 0.25) ≈ 4.74, so 5 sigma is about
        // 23.7 on each side.
        EXPECT_GT (ons, 21) << "from " << start;
        EXPECT_LT (ons, 69) << "from " << start;
    }
}

TEST (QvBlockOperations, SetAllMasterChainers)
{
    struct Case { int chainer; float expected; };
    // Chainers 0..7 are written to every track's "_mc" and to "bc_sel"; -1 and 8 must leave all of
    // them as they were.
    const Case cases[] = { { -1, -1 }, { 8, -1 }, { 0, 0 }, { 2, 2 }, { 7, 7 } };

    for (const auto& c : cases)
    {
        QvwobfreeAudioProcessor p;
        // bc_sel starts at 5, so a rejected chainer is told apart from one that writes 0.
        setRaw (p, "bc_sel", 5.0f);
        std::vector<float> before;
        for (int n = 1; n <= 8; ++n)
            before.push_back (rawValue (p, "trk" + juce::String (n) + "_mc"));

        p.setAllMasterChainers (c.chainer);

        for (int n = 1; n <= 8; ++n)
            EXPECT_EQ (rawValue (p, "trk" + juce::String (n) + "_mc"), c.expected < 0 ? before[(size_t) n - 1] : c.expected)
                << "chainer " << c.chainer << " track " << n;
        EXPECT_EQ (rawValue (p, "bc_sel"), c.expected < 0 ? 5.0f : c.expected) << c.chainer;
    }
}

// A block operation is one undo step, however many parameters it sets.
TEST (QvBlockOperations, UndoesInOneStep)
{
    BlockFixture f (8);
    // Timers are settled around the operation, so any pending work they do has run before each
    // snapshot and before undo.
    settleTimers (f.p);
    const auto before = f.snapshot();

    f.p.applyBlockOperation (kTrack, kBlock, Utils::rotateLeft, 0.0f);
    settleTimers (f.p);
    const auto rotated = f.snapshot();
    // Guards the undo check: if the rotation changed nothing, restoring "before" would prove
    // nothing.
    ASSERT_NE (rotated, before);

    // A single undo must bring back all 32 values, and a single redo the rotated ones.
    f.p.undo();
    EXPECT_EQ (f.snapshot(), before);
    f.p.redo();
    EXPECT_EQ (f.snapshot(), rotated);
}
