// The multi-slider window: track and window selectors, the shown track unit, knobs and buttons.
#include "editor/chainer/UpperTestSupport.h"
#include "editor/mslider/QvWOB_MsliderMain.h"

using qvtest::UpperFixture;

namespace
{
    // Keeps, in arrival order, the component ID of each clicked button and an "ID=value" string
    // for each slider change, so tests can compare whole sequences against expected lists.
    struct ListenerRecorder : juce::Button::Listener, juce::Slider::Listener
    {
        juce::StringArray clicks, slides;
        void buttonClicked (juce::Button* b) override { clicks.add (b->getComponentID()); }
        void sliderValueChanged (juce::Slider* s) override { slides.add (s->getComponentID() + "=" + juce::String (s->getValue())); }
    };

    struct MsliderWindowTest : public UpperFixture
    {
        ListenerRecorder recorder;
        // The recorder goes in as both button and slider listener; it must stay declared above the
        // window, because members initialise in declaration order and the window receives its
        // address during construction.
        QvWOB_MsliderMain window { state(), &recorder, &recorder };

        void SetUp() override
        {
            // 855 by 233 is the base size the layout test's rectangles assume; pumping afterwards
            // lets queued asynchronous updates run before any test reads the window.
            window.setSize (855, 233);
            qvtest::pumpMessages (20);
        }

        // Returns the index of the one visible track unit of the three, or -1 if none is visible;
        // the test fails if a visible unit is disabled or if a second unit is visible.
        int shownUnit()
        {
            int shown = -1;
            for (int t = 0; t < 3; ++t)
                if (window.getTrackUnit (t)->isVisible())
                {
                    EXPECT_TRUE (window.getTrackUnit (t)->isEnabled());
                    EXPECT_EQ (shown, -1);
                    shown = t;
                }
            return shown;
        }
    };
}

TEST_F (MsliderWindowTest, LayoutAtTheBaseSize)
{
    EXPECT_EQ (window.getWindowSelector().getBounds(), juce::Rectangle<int> (10, 59, 38, 67));
    EXPECT_EQ (window.getTrackSelector().getBounds(), juce::Rectangle<int> (56, 11, 499, 26));
    EXPECT_EQ (window.getSetAllKnob().getBounds(), juce::Rectangle<int> (564, 11, 90, 26));
    EXPECT_EQ (window.getRangeKnob().getBounds(), juce::Rectangle<int> (662, 11, 117, 26));
    EXPECT_EQ (window.getRandomiseButton().getBounds(), juce::Rectangle<int> (787, 13, 24, 22));
    EXPECT_EQ (window.getClearButton().getBounds(), juce::Rectangle<int> (811, 13, 24, 22));
    EXPECT_EQ (window.getTrackUnit (0)->getBounds(), juce::Rectangle<int> (56, 46, 790, 178));
    EXPECT_EQ (window.getTrackUnit (0)->getBlockUnit (2)->getBounds(), juce::Rectangle<int> (399, 0, 190, 178));
}

TEST_F (MsliderWindowTest, TrackSelectorChoosesTheShownTrack)
{
    EXPECT_EQ (shownUnit(), 0);
    auto& sel = window.getTrackSelector();
    sel.getButton (1)->triggerClick();
    // Two separate waits are needed: the click first reaches the parameter, and only later does
    // the window's shown track follow that parameter.
    ASSERT_TRUE (qvtest::pumpUntil ([&] { return raw ("msldr_trk") == 1.0f; }, 3000));
    ASSERT_TRUE (qvtest::pumpUntil ([&] { return window.getShownTrack() == 1; }, 3000));
    EXPECT_EQ (shownUnit(), 1);
    EXPECT_EQ (window.getTrackUnit (1)->getBounds(), juce::Rectangle<int> (56, 46, 790, 178));
    // After switching to track 2, the window selector's lit text takes that track's colour
    // brightened by 0.2.
    EXPECT_EQ (window.getWindowSelector().getButton (0)->findColour (juce::TextButton::textColourOnId),
               juce::Colour (0xffffdb5c).brighter (0.2f));

    // A track beyond the played ones, from the host: no unit shows, colours go grey.
    setRaw ("msldr_trk", 6.0f);
    // Six is beyond the three track units, so the window records it as the shown track yet leaves
    // every unit hidden.
    ASSERT_TRUE (qvtest::pumpUntil ([&] { return window.getShownTrack() == 6; }, 3000));
    EXPECT_EQ (shownUnit(), -1);
    EXPECT_TRUE (sel.getButton (6)->getToggleState());
    // With no unit to follow, the knobs and buttons fall back to grey colours.
    EXPECT_EQ (window.getSetAllKnob().findColour (juce::Slider::textBoxTextColourId), juce::Colour (0xe6505050));
    EXPECT_EQ (window.getClearButton().findColour (juce::TextButton::buttonColourId), juce::Colour (0xff505050));
}

TEST_F (MsliderWindowTest, WindowSelectorSwitchesEveryBlockOfEveryTrack)
{
    auto& sel = window.getWindowSelector();
    sel.getButton (2)->triggerClick();
    ASSERT_TRUE (qvtest::pumpUntil ([&] { return raw ("msldr_wndw") == 2.0f; }, 3000));
    // The extra pump gives every block's listener time to run, since the wait above covers only
    // the parameter and not all twelve blocks of three tracks.
    qvtest::pumpMessages (20);
    for (int t = 0; t < 3; ++t)
        for (int b = 0; b < 4; ++b)
        {
            auto* block = window.getTrackUnit (t)->getBlockUnit (b);
            EXPECT_EQ (block->getWindow(), 2) << t << " " << b;
            for (int k = 0; k < 3; ++k)
                EXPECT_EQ (block->getSliderUnit (k)->isVisible(), k == 2);
        }

    setRaw ("msldr_wndw", 1.0f);
    // The last block of the last track serves as the sign that the host's change has reached every
    // block.
    ASSERT_TRUE (qvtest::pumpUntil ([&] { return window.getTrackUnit (2)->getBlockUnit (3)->getWindow() == 1; }, 3000));
    EXPECT_TRUE (sel.getButton (1)->getToggleState());
}

TEST_F (MsliderWindowTest, ButtonsAndSetAllReportWithTheirIds)
{
    window.getRandomiseButton().triggerClick();
    window.getClearButton().triggerClick();
    ASSERT_TRUE (qvtest::pumpUntil ([&] { return recorder.clicks.size() == 2; }, 3000));
    // Randomise and clear report their own component IDs, in the order they were clicked.
    EXPECT_EQ (recorder.clicks, juce::StringArray ({ "rnd_allmslider", "rst_allmslider" }));

    // The set-all knob reports on release only, and is bound to no parameter; a release without
    // movement reports nothing.
    auto& knob = window.getSetAllKnob();
    const juce::Point<float> start (40.0f, 13.0f);
    knob.mouseDown (qvtest::mouseEventAt (knob, start, juce::ModifierKeys::leftButtonModifier, start));
    knob.mouseUp (qvtest::mouseEventAt (knob, start, juce::ModifierKeys(), start));
    qvtest::pumpMessages (20);
    EXPECT_TRUE (recorder.slides.isEmpty());

    knob.mouseDown (qvtest::mouseEventAt (knob, start, juce::ModifierKeys::leftButtonModifier, start));
    // Moving the pointer 60 pixels up raises the knob, which is why its value ends above zero
    // after the release.
    knob.mouseDrag (qvtest::mouseEventAt (knob, start - juce::Point<float> (0.0f, 60.0f), juce::ModifierKeys::leftButtonModifier, start, true));
    qvtest::pumpMessages (20);
    EXPECT_TRUE (recorder.slides.isEmpty());
    knob.mouseUp (qvtest::mouseEventAt (knob, start - juce::Point<float> (0.0f, 60.0f), juce::ModifierKeys(), start, true));
    ASSERT_TRUE (qvtest::pumpUntil ([&] { return recorder.slides.size() == 1; }, 3000));
    EXPECT_TRUE (recorder.slides[0].startsWith ("setall=")) << recorder.slides[0];
    EXPECT_GT (knob.getValue(), 0.0);
}

TEST_F (MsliderWindowTest, RangeKnobEditsTheRandomiseRange)
{
    auto& knob = window.getRangeKnob();
    EXPECT_EQ (knob.getValue(), 1.0);
    // The binding runs both ways: a synchronous set reaches the parameter at once, and a parameter
    // write moves the knob back.
    knob.setValue (0.4, juce::sendNotificationSync);
    EXPECT_NEAR (raw ("msldr_rndrange"), 0.4f, 1.0e-6f);
    setRaw ("msldr_rndrange", 0.7f);
    EXPECT_NEAR (knob.getValue(), 0.7, 1.0e-6);
}

TEST_F (MsliderWindowTest, SelectorColourIndexOutsideTheTableDoesNothing)
{
    auto& sel = window.getWindowSelector();
    const auto before = sel.getButton (0)->findColour (juce::TextButton::textColourOnId);
    for (int bad : { 8, 11, -1, 1000 })
    {
        // Each of 8, 11, -1 and 1000 lies outside the colour table, so the selector keeps colour
        // track 0 and its previous colour.
        sel.setTrackColours (bad);
        EXPECT_EQ (sel.getColourTrack(), 0);
        EXPECT_EQ (sel.getButton (0)->findColour (juce::TextButton::textColourOnId), before);
    }
}

TEST_F (MsliderWindowTest, TinySizesClampEverything)
{
    for (auto size : { juce::Point<int> (0, 0), juce::Point<int> (5, 3), juce::Point<int> (60, 9) })
    {
        window.setSize (size.x, size.y);
        // A std::function is used so the lambda can call itself; it walks every descendant and
        // fails on any negative width or height.
        std::function<void (juce::Component&)> check = [&] (juce::Component& c)
        {
            EXPECT_GE (c.getWidth(), 0);
            EXPECT_GE (c.getHeight(), 0);
            for (auto* child : c.getChildren())
                check (*child);
        };
        check (window);
    }
}
