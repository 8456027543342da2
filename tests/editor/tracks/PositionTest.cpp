#include "TrackTestSupport.h"

using namespace qvtracks;

namespace
{
    class PositionTest : public TrackRowFixture
    {
    protected:
        void SetUp() override
        {
            TrackRowFixture::SetUp();
            for (int b = 1; b <= 4; ++b)
                setParameter (state, "t1_b" + juce::String (b) + "_siz", 7.0f);
            qvtest::pumpUntil ([&] { return grid (3).getStepCount() == 8; }, 2000);
            row->bindPositionValue (engineValue);
        }

        void send (const juce::var& v)
        {
            engineValue.setValue (v);
            // Value notices arrive asynchronously on the message thread.
            qvtest::pumpMessages (5);
        }

        // The (block, step) whose indicator shows, and how many show.
        std::pair<int, int> lit (int* count = nullptr)
        {
            std::pair<int, int> found { -1, -1 };
            int n = 0;
            for (int b = 0; b < 4; ++b)
                for (int s = 0; s < 8; ++s)
                {
                    auto& led = grid (b).getIndicator (s);
                    if (led.isVisible() && led.getAlpha() > 0.0f)
                    {
                        found = { b, s };
                        ++n;
                    }
                }
            if (count != nullptr)
                *count = n;
            return found;
        }

        bool ledsShown (int block) { return grid (block).getIndicator (0).isVisible(); }

        juce::Value engineValue;
    };
}

TEST_F (PositionTest, CodesLightTheirBlockAndStepOnly)
{
    struct Case { juce::var value; int block, step; };
    const Case cases[] = {
        { 23, 2, 3 },   { 7, 0, 7 },   { 12, 1, 2 },   { 37, 3, 7 },  { 30, 3, 0 },
        // Codes without an entry, negative codes and texts without digits stand for block 1, step 1.
        { 8, 0, 0 },    { 25, 2, 5 },  { 40, 0, 0 },   { 19, 0, 0 },  { 21, 2, 1 },  { -12, 0, 0 },
        { 31, 3, 1 },   { "abc", 0, 0 }, { "14x", 1, 4 }, { " 36", 3, 6 }, { "99999999999999", 0, 0 },
    };

    int previous = -1;
    for (const auto& c : cases)
    {
        send (c.value);
        if (previous >= 0 && previous != c.block)
        {
            EXPECT_FALSE (ledsShown (previous)) << "block " << previous << " after " << c.value.toString();
        }
        previous = c.block;
        int count = 0;
        EXPECT_EQ (lit (&count), std::make_pair (c.block, c.step)) << c.value.toString();
        EXPECT_EQ (count, 1) << c.value.toString();
        EXPECT_EQ (seq().getCurrentBlock(), c.block);
        EXPECT_TRUE (ledsShown (c.block));
    }
}

TEST_F (PositionTest, BlockChangeHidesTheOldBlock)
{
    send (7);
    EXPECT_TRUE (ledsShown (0));
    send (12);
    EXPECT_FALSE (ledsShown (0));
    EXPECT_TRUE (ledsShown (1));
    EXPECT_EQ (lit(), std::make_pair (1, 2));
}

TEST_F (PositionTest, TheFirstReportOfStepOneLightsIt)
{
    // Binding (done by the fixture) delivers no change: nothing is lit before the engine's next one.
    EXPECT_EQ (lit(), std::make_pair (-1, -1));
    EXPECT_EQ (seq().getCurrentBlock(), -1);
    send (0);
    EXPECT_EQ (lit(), std::make_pair (0, 0));
}

TEST_F (PositionTest, AStepChangeRepaintsTheTwoIndicatorsOnly)
{
    send (10);
    send (11);
    recorder->reset();
    send (12);

    EXPECT_FALSE (recorder->everything);
    juce::RectangleList<int> expected;
    for (int s : { 1, 2 })
        expected.add (grid (1).getIndicator (s).getBoundsInParent()
                          + grid (1).getPosition() + seq().getBlock (1)->getPosition() + seq().getPosition());
    EXPECT_GT (recorder->pixels(), 0);
    for (auto r : recorder->areas)
        EXPECT_TRUE (expected.containsRectangle (r)) << r.toString();

    // A report of the same position repaints nothing.
    recorder->reset();
    send (12);
    send (12);
    EXPECT_EQ (recorder->pixels(), 0);
}

TEST_F (PositionTest, ListensThroughItsOwnValue)
{
    // The row was bound to a copy; the copy is gone, the engine's value still reaches the row.
    {
        juce::Value copy (engineValue);
        row->bindPositionValue (copy);
    }
    send (21);
    EXPECT_EQ (lit(), std::make_pair (2, 1));

    // The processor's own position value, handed over by copy as the editor does. What it holds
    // at the time shows only once the engine changes it.
    processor.getSeqBlockPositionValue (0).setValue (14);
    row->bindPositionValue (processor.getSeqBlockPositionValue (0));
    qvtest::pumpMessages (5);
    EXPECT_EQ (lit(), std::make_pair (2, 1));
    processor.getSeqBlockPositionValue (0).setValue (33);
    qvtest::pumpMessages (5);
    EXPECT_EQ (lit(), std::make_pair (3, 3));
}

TEST_F (PositionTest, TheEngineValueOutlivesTheRow)
{
    send (5);
    host.removeChildComponent (row.get());
    row.reset();
    // No listener of the row is left on the engine's object.
    send (6);
    send (16);
    SUCCEED();
}

TEST_F (PositionTest, StepsBeyondTheSizeNeverLightAStaleIndicator)
{
    send (6);
    EXPECT_EQ (lit(), std::make_pair (0, 6));

    setParameter (state, "t1_b1_siz", 3.0f);
    ASSERT_TRUE (qvtest::pumpUntil ([&] { return grid (0).getStepCount() == 4; }, 2000));

    // The engine still reports a step of the old size.
    send (5);
    send (7);
    for (int s = 4; s < 8; ++s)
        EXPECT_FALSE (grid (0).getIndicator (s).isVisible() && grid (0).getIndicator (s).getAlpha() > 0.0f)
            << "indicator " << s + 1;

    send (2);
    EXPECT_EQ (lit(), std::make_pair (0, 2));
}

TEST_F (PositionTest, OutOfRangeStepsDoNothing)
{
    send (3);
    for (int step : { -1, 8, 100, -100 })
    {
        grid (0).setCurrentStep (step);
        EXPECT_EQ (grid (0).getCurrentStep(), 3);
        EXPECT_EQ (lit(), std::make_pair (0, 3));
    }
}
