// The swing strip: the switch row painted by dragging, and the amount box that reports on release.
#include "editor/chainer/QvWOB_SwingPanel.h"
#include "editor/chainer/UpperTestSupport.h"

using qvtest::UpperFixture;

namespace
{
    struct SwingPanelTest : public UpperFixture
    {
        QvWOB_SwingPanel panel { state() };
        QvWOB_SwingOnOffButton& row = panel.getToggleRow();

        void SetUp() override
        {
            panel.setSize (390, 24);   // the size the block-chainer area gives it at the base size
        }

        bool swingOn (int n) { return raw ("swg_onoff" + juce::String (n)) > 0.5f; }
        // x in the row of the middle of toggle i.
        float toggleCentre (int i) const { return (float) row.getToggle (i).getBounds().getCentreX(); }
    };
}

TEST_F (SwingPanelTest, LayoutAtTheBaseSize)
{
    EXPECT_EQ (row.getBounds(), juce::Rectangle<int> (237, 3, 145, 18));
    EXPECT_EQ (row.getToggle (0).getBounds(), juce::Rectangle<int> (4, 0, 17, 18));
    EXPECT_EQ (row.getToggle (7).getBounds(), juce::Rectangle<int> (4 + 7 * 17, 0, 17, 18));
    EXPECT_EQ (panel.getAmountBox().getBounds(), juce::Rectangle<int> (62, 3, 46, 18));
    EXPECT_EQ (row.getToggle (1).getButtonText(), "2");
    EXPECT_EQ (row.getToggle (3).getButtonText(), "-");
    EXPECT_EQ (row.getToggle (7).getTooltip(), "Swing On/Off > Track8");
}

// Each path is pressed, dragged and released; a toggle flips on every entry, a gap (the row's
// margin) in between makes the next entry count again.
TEST_F (SwingPanelTest, DragFlipsEachToggleOnEntry)
{
    struct Case
    {
        const char* name;
        std::vector<float> xs;        // first is the press; -1 means the margin left of toggle 0
        std::vector<int> flips;       // flips per toggle 0..7
    };
    const Case cases[] = {
        { "out and back", { 0, 1, 2, 1, 0 }, { 2, 2, 1, 0, 0, 0, 0, 0 } },
        { "press in the margin", { -1, 0, 1 }, { 1, 1, 0, 0, 0, 0, 0, 0 } },
        { "within one toggle", { 4, 4, 4, 4 }, { 0, 0, 0, 0, 1, 0, 0, 0 } },
        { "through a gap", { 0, -1, 0 }, { 2, 0, 0, 0, 0, 0, 0, 0 } },
        { "across the row", { 0, 1, 2, 3, 4, 5, 6, 7 }, { 1, 1, 1, 1, 1, 1, 1, 1 } },
    };

    for (const auto& c : cases)
    {
        bool before[8];
        for (int n = 1; n <= 8; ++n)
            before[n - 1] = swingOn (n);

        auto pointFor = [this] (float i) { return juce::Point<float> (i < 0 ? 1.0f : toggleCentre ((int) i), 9.0f); };
        const auto start = pointFor (c.xs[0]);
        press (row, start);
        // Each drag point is a little off the centre, so a path within one toggle still moves.
        for (size_t j = 1; j < c.xs.size(); ++j)
            drag (row, pointFor (c.xs[j]) + juce::Point<float> ((float) j * 0.5f - 1.0f, 0.0f), start);
        release (row, pointFor (c.xs.back()));
        qvtest::pumpMessages (30);

        for (int n = 1; n <= 8; ++n)
            EXPECT_EQ (swingOn (n), before[n - 1] != (c.flips[(size_t) n - 1] % 2 == 1)) << c.name << " toggle " << n;
    }
}

TEST_F (SwingPanelTest, FindButtonAtUsesHalfOpenBounds)
{
    EXPECT_EQ (row.findButtonAt ({ 4, 0 }), &row.getToggle (0));
    EXPECT_EQ (row.findButtonAt ({ 20, 17 }), &row.getToggle (0));
    EXPECT_EQ (row.findButtonAt ({ 21, 0 }), &row.getToggle (1));
    EXPECT_EQ (row.findButtonAt ({ 3, 5 }), nullptr);
    EXPECT_EQ (row.findButtonAt ({ 10, 18 }), nullptr);
}

TEST_F (SwingPanelTest, AmountReportsOnlyOnRelease)
{
    auto& box = panel.getAmountBox();
    EXPECT_EQ (raw ("swg_amt"), 0.0f);
    qvtest::GestureRecorder rec (state(), { "swg_amt" });

    const juce::Point<float> start (20.0f, 9.0f);
    box.mouseDown (qvtest::mouseEventAt (box, start, juce::ModifierKeys::leftButtonModifier, start));
    for (float dy = 10.0f; dy <= 60.0f; dy += 10.0f)
    {
        box.mouseDrag (qvtest::mouseEventAt (box, start - juce::Point<float> (0.0f, dy),
                                             juce::ModifierKeys::leftButtonModifier, start, true));
        qvtest::pumpMessages (5);
        EXPECT_EQ (raw ("swg_amt"), 0.0f) << dy;
    }
    EXPECT_GT (box.getValue(), 0.0);
    box.mouseUp (qvtest::mouseEventAt (box, start - juce::Point<float> (0.0f, 60.0f), juce::ModifierKeys(), start, true));
    ASSERT_TRUE (qvtest::pumpUntil ([&] { return raw ("swg_amt") > 0.0f; }, 3000));
    EXPECT_NEAR (raw ("swg_amt"), box.getValue(), 1.0e-6);
    qvtest::pumpMessages (20);
    int values = 0;
    for (const auto& e : rec.events)
        values += e.startsWith ("value") ? 1 : 0;
    EXPECT_EQ (values, 1) << rec.events.joinIntoString (", ").toStdString();

    // The host moves the box through the attachment.
    setRaw ("swg_amt", 0.25f);
    EXPECT_NEAR (box.getValue(), 0.25, 1.0e-6);
}
