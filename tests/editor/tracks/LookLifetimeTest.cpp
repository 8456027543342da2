#include "TrackTestSupport.h"

#include "tests/common/StderrCapture.h"

using namespace qvtracks;

namespace
{
    class LookLifetimeTest : public TrackRowFixture {};
}

// Every panel styles its widgets with look-and-feel objects of its own; none of them may die while
// a widget still uses it (the framework asserts, and the widget would fall back silently).
TEST_F (LookLifetimeTest, PanelsLetGoOfTheirLooksBeforeTheyDie)
{
    qvtest::StderrCapture capture;
    {
        QvWOB_TrkPanelMain panel (state, &clicks, &sizes, &labels, 1, "x");
        panel.setBounds (0, 0, kRowWidth, kRowHeight);
    }
    {
        QvGui_RndRstButton pair;
        QvTrk_TrkMuteSoloButton muteSolo;
        QvTrk_TrkRndRstButton rndRst;
        QvWOB_TrackSnapshotPanel snapshots;
        QvChainerSeqMode_SeqDirButton directions;
        QvChainerSeqMode_GridUnit steps (state, 0, 0);
    }
    const juce::String printed = capture.text();
    EXPECT_FALSE (printed.contains ("JUCE Assertion failure")) << printed;
}
