#include "TrackTestSupport.h"

#include <cstdio>
#include <unistd.h>

using namespace qvtracks;

namespace
{
    // Collects what the framework writes to stderr meanwhile: its assertions are only printed.
    class StderrCapture
    {
    public:
        StderrCapture()
        {
            std::fflush (stderr);
            saved = dup (2);
            file = std::tmpfile();
            dup2 (fileno (file), 2);
        }

        juce::String finish()
        {
            std::fflush (stderr);
            dup2 (saved, 2);
            close (saved);
            std::rewind (file);
            juce::MemoryBlock text;
            char buffer[4096];
            for (size_t n; (n = std::fread (buffer, 1, sizeof (buffer), file)) > 0;)
                text.append (buffer, n);
            std::fclose (file);
            return text.toString();
        }

    private:
        int saved = -1;
        std::FILE* file = nullptr;
    };

    class LookLifetimeTest : public TrackRowFixture {};
}

// Every panel styles its widgets with look-and-feel objects of its own; none of them may die while
// a widget still uses it (the framework asserts, and the widget would fall back silently).
TEST_F (LookLifetimeTest, PanelsLetGoOfTheirLooksBeforeTheyDie)
{
    StderrCapture capture;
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
    const auto printed = capture.finish();
    EXPECT_FALSE (printed.contains ("JUCE Assertion failure")) << printed;
}
