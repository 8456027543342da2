#include "common/QvLafTestSupport.h"
#include "common/MessagePump.h"

#include "laf/TooltipComponent.h"
#include "laf/labels/QvCLAF_TooltipLabel.h"

namespace
{
    // A plug-in window stand-in: a button with a tooltip, one without, and the tooltip line.
    class Window : public juce::Component
    {
    public:
        Window()
        {
            tip.setTooltip ("Randomise the block");
            line.setLookAndFeel (&lineKit);
            addAndMakeVisible (tip);
            addAndMakeVisible (plain);
            addAndMakeVisible (line);
            tip.setBounds (10, 10, 80, 30);
            plain.setBounds (110, 10, 80, 30);
            line.setBounds (0, 70, 200, 20);
            setBounds (100, 100, 200, 90);
            setOpaque (true);
        }

        ~Window() override { line.setLookAndFeel (nullptr); }

        void paint (juce::Graphics& g) override { g.fillAll (juce::Colours::black); }

        QvCLAF_TooltipLabel lineKit;
        juce::TextButton tip { "R" }, plain { "C" };
        TooltipComponent line;
    };

    class QvTooltipLineX : public qvlaf::KitTest
    {
    protected:
        // The pointer arrives over a child of the window as the X event handler reports a motion
        // to the window's peer (a warped pointer reaches a bare X server only now and then).
        void moveMouseTo (juce::Component& c)
        {
            auto* top = c.getTopLevelComponent();
            auto* peer = top->getPeer();
            ASSERT_NE (peer, nullptr);
            const auto pos = top->getLocalPoint (&c, c.getLocalBounds().getCentre()).toFloat();
            peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, pos, juce::ModifierKeys(),
                                    juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                                    juce::Time::currentTimeMillis());
        }
    };
}

TEST_F (QvTooltipLineX, FollowsThePointer)
{
    Window window;
    window.addToDesktop (0);
    window.setVisible (true);
    qvtest::pumpMessages (200);

    moveMouseTo (window.tip);
    EXPECT_TRUE (qvtest::pumpUntil ([&] { return window.line.getText() == "Randomise the block"; }, 3000))
        << window.line.getText();
    qvtest::writePng (window.createComponentSnapshot (window.getLocalBounds()), "laf-TooltipComponent-window.png");

    moveMouseTo (window.plain);
    EXPECT_TRUE (qvtest::pumpUntil ([&] { return window.line.getText().isEmpty(); }, 3000));

    // Back over the tip, then a modal component blocks the window: the line empties.
    moveMouseTo (window.tip);
    ASSERT_TRUE (qvtest::pumpUntil ([&] { return window.line.getText().isNotEmpty(); }, 3000));

    juce::Component modal;
    modal.setBounds (400, 400, 50, 50);
    modal.addToDesktop (0);
    modal.setVisible (true);
    modal.enterModalState (false);
    EXPECT_TRUE (qvtest::pumpUntil ([&] { return window.line.getText().isEmpty(); }, 3000));
    modal.exitModalState (0);
    qvtest::pumpMessages (50);
}
