// The block-chainer area: the unit selector over bc_sel, the shown unit, position binding.
#include "editor/chainer/QvWOB_ChainerLfoMain.h"
#include "editor/chainer/UpperTestSupport.h"

using qvtest::UpperFixture;

namespace
{
    // Builds the whole area on the real parameter state and shows which of the eight chainer units
    // is on screen.
    struct ChainerAreaTest : public UpperFixture
    {
        QvWOB_ChainerLfoMain area { state(), nullptr };

        void SetUp() override
        {
            // 402 by 233 is the area's size in the editor's base layout; the pump lets queued
            // updates from construction land before a test reads anything.
            area.setSize (402, 233);
            qvtest::pumpMessages (20);
        }

        int shownUnit()
        {
            // Returns the one visible unit, or -1 if none. Along the way it checks that each
            // unit's visibility matches its enabled state. If two are visible, it records a
            // failure and returns the later one.
            int shown = -1;
            for (int i = 0; i < 8; ++i)
            {
                auto* u = area.getChainerHolder()->getUnit (i);
                EXPECT_EQ (u->isVisible(), u->isEnabled()) << i;
                if (u->isVisible())
                {
                    EXPECT_EQ (shown, -1) << "two units shown";
                    shown = i;
                }
            }
            return shown;
        }
    };
}

TEST_F (ChainerAreaTest, LayoutAtTheBaseSize)
{
    EXPECT_EQ (area.getUnitSelector().getBounds(), juce::Rectangle<int> (4, 12, 394, 18));
    EXPECT_EQ (area.getChainerHolder()->getBounds(), juce::Rectangle<int> (5, 35, 392, 163));
    EXPECT_EQ (area.getSwingPanel()->getBounds(), juce::Rectangle<int> (6, 205, 390, 24));
    // The unit fills the holder's width; its 160 height leaves 3 pixels of the holder's 163
    // unused.
    EXPECT_EQ (area.getChainerHolder()->getUnit (0)->getBounds(), juce::Rectangle<int> (0, 0, 392, 160));
}

TEST_F (ChainerAreaTest, SelectorClicksAndHostChangesChooseTheShownUnit)
{
    EXPECT_EQ (shownUnit(), 0);
    auto& sel = area.getUnitSelector();
    EXPECT_TRUE (sel.getButton (0)->getToggleState());

    sel.getButton (2)->triggerClick();
    ASSERT_TRUE (qvtest::pumpUntil ([&] { return raw ("bc_sel") == 2.0f; }, 3000));
    // The extra pump lets the shown unit follow the new bc_sel before it is checked.
    qvtest::pumpMessages (20);
    EXPECT_EQ (shownUnit(), 2);

    // A unit beyond the played ones, from the host: its "----" button lights, the unit shows.
    setRaw ("bc_sel", 5.0f);
    ASSERT_TRUE (qvtest::pumpUntil ([&] { return sel.getButton (5)->getToggleState(); }, 3000));
    EXPECT_EQ (shownUnit(), 5);
    EXPECT_EQ (sel.getButton (5)->getButtonText(), "----");
    EXPECT_FALSE (sel.getButton (2)->getToggleState());
}

TEST_F (ChainerAreaTest, DashButtonsIgnoreClicks)
{
    auto& sel = area.getUnitSelector();
    auto& dash = *sel.getButton (4);
    bool clicks = true, childClicks = true;
    // Both flags start true, so a false here can only come from the button itself.
    dash.getInterceptsMouseClicks (clicks, childClicks);
    EXPECT_FALSE (clicks);
    // Clicked programmatically, its text names no unit.
    dash.triggerClick();
    // triggerClick goes around the mouse-interception setting, so this checks that the click
    // handler itself writes nothing.
    qvtest::pumpMessages (30);
    EXPECT_EQ (raw ("bc_sel"), 0.0f);
}

TEST_F (ChainerAreaTest, PositionValuesReachTheirOwnUnitOnly)
{
    // One value per unit, each bound to its own index.
    juce::Value values[8];
    for (int i = 0; i < 8; ++i)
        area.bindChainerPositionValue (i, values[i]);
    // Out of range: nothing bound, nothing broken.
    juce::Value stray;
    // Indices -1 and 8 lie outside the eight units.
    area.bindChainerPositionValue (-1, stray);
    area.bindChainerPositionValue (8, stray);

    values[0] = 7;
    values[1] = 9;   // unit 2 is hidden and disabled: it does not follow
    ASSERT_TRUE (qvtest::pumpUntil ([&] { return area.getChainerHolder()->getUnit (0)->getGrid()->getCurrentStep() == 7; }, 3000));
    // Extra pumping gives the hidden unit time to react if it wrongly followed; -1 is a grid's
    // step before any position arrives.
    qvtest::pumpMessages (20);
    EXPECT_EQ (area.getChainerHolder()->getUnit (1)->getGrid()->getCurrentStep(), -1);

    // Changing the stray value after the out-of-range binds must not move any unit's step to 3.
    stray = 3;
    qvtest::pumpMessages (20);
    for (int i = 0; i < 8; ++i)
        EXPECT_NE (area.getChainerHolder()->getUnit (i)->getGrid()->getCurrentStep(), 3) << i;
}

TEST_F (ChainerAreaTest, TinySizesClampEverything)
{
    // Zero size, a size smaller than any margin, and a narrow, low strip.
    for (auto size : { juce::Point<int> (0, 0), juce::Point<int> (3, 2), juce::Point<int> (40, 7) })
    {
        area.setSize (size.x, size.y);
        // Uses std::function so that the lambda can call itself through the reference it captures,
        // walking the whole component tree.
        std::function<void (juce::Component&)> check = [&] (juce::Component& c)
        {
            EXPECT_GE (c.getWidth(), 0) << c.getName();
            EXPECT_GE (c.getHeight(), 0) << c.getName();
            for (auto* child : c.getChildren())
                check (*child);
        };
        check (area);
    }
}
