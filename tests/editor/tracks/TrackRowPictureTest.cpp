#include "TrackTestSupport.h"

using namespace qvtracks;

namespace
{
    class TrackRowPictureTest : public TrackRowFixture {};
}

// A picture for a reviewer: track 1's row at the editor's base size, with some steps on, the
// playing step lit, sizes 8, 3, 5 and 4, and the track muted.
TEST_F (TrackRowPictureTest, RowAtBaseSize)
{
    // The slot first: switching it recalls the slot's values into the track's parameters.
    setParameter (state, "trk1_ss", 2.0f);
    qvtest::pumpMessages (5);
    const int blockSizes[] = { 8, 3, 5, 4 };
    for (int b = 0; b < 4; ++b)
        setParameter (state, "t1_b" + juce::String (b + 1) + "_siz", (float) (blockSizes[b] - 1));
    for (int s : { 1, 3, 4, 7 })
        setParameter (state, "t1_b1_stp" + juce::String (s), 1.0f);
    setParameter (state, "t1_b2_stp2", 1.0f);
    setParameter (state, "t1_b2_dir", 2.0f);
    setParameter (state, "trk1_mt", 1.0f);
    setParameter (state, "trk1_mc", 1.0f);
    qvtest::pumpUntil ([&] { return grid (2).getStepCount() == 5; }, 2000);

    juce::Value position;
    row->bindPositionValue (position);
    position.setValue (5);
    qvtest::pumpMessages (20);

    const auto image = qvtest::renderComponent (*row);
    EXPECT_TRUE (qvtest::writePng (image, "tracks-row-base.png"));
    EXPECT_TRUE (qvtest::writePng (qvtest::renderComponent (*row, 2.0f), "tracks-row-2x.png"));
    // The track controls and the first block enlarged, for a closer look.
    const auto controls = row->getLocalBounds().withLeft (row->getRndRstStrip().getX());
    EXPECT_TRUE (qvtest::writePng (row->createComponentSnapshot (controls, true, 3.0f), "tracks-row-controls-3x.png"));
    const auto block = seq().getBlock (0)->getBounds() + seq().getPosition();
    EXPECT_TRUE (qvtest::writePng (row->createComponentSnapshot (block.withLeft (0), true, 4.0f), "tracks-row-block1-4x.png"));

    EXPECT_EQ (grid (0).getStepCount(), 8);
    EXPECT_EQ (grid (1).getStepCount(), 3);
    EXPECT_EQ (parameterValue (state, "t1_b1_stp7"), 1.0f);
    EXPECT_EQ (image.getWidth(), kRowWidth);
    EXPECT_EQ (image.getHeight(), kRowHeight);
}
