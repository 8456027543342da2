#include "common/QvLafTestSupport.h"

#include "laf/TooltipComponent.h"

namespace
{
    class TipButton : public juce::TextButton
    {
    public:
        using juce::TextButton::TextButton;
    };

    class QvTooltipLine : public qvlaf::KitTest {};
}

TEST_F (QvTooltipLine, StartsAsAnEmptyPollingLabel)
{
    TooltipComponent line;
    EXPECT_EQ (line.getName(), "tooltip");
    EXPECT_TRUE (line.getText().isEmpty());
    EXPECT_FALSE (line.isEditable());

    // The main source of a desktop is a mouse, which can hover: the line polls.
    ASSERT_TRUE (juce::Desktop::getInstance().getMainMouseSource().canHover());
    EXPECT_TRUE (line.isTimerRunning());
    EXPECT_EQ (line.getTimerInterval(), 123);
}

TEST_F (QvTooltipLine, TextForComponent)
{
    TooltipComponent line;

    juce::Component parent;
    TipButton withTip ("a"), withoutTip ("b");
    juce::Component notAClient;
    withTip.setTooltip ("Randomise the block");
    parent.addAndMakeVisible (withTip);
    parent.addAndMakeVisible (withoutTip);
    parent.addAndMakeVisible (notAClient);

    // A parent whose tooltip is set must not stand in for a child without one.
    TipButton parentWithTip ("p");
    parentWithTip.setTooltip ("Parent tip");
    juce::Component child;
    parentWithTip.addAndMakeVisible (child);
    TipButton clientChild ("c");
    parentWithTip.addAndMakeVisible (clientChild);

    struct Case { juce::Component* c; const char* expected; };
    const Case cases[] = {
        { nullptr, "" },
        { &withTip, "Randomise the block" },
        { &withoutTip, "" },
        { &notAClient, "" },
        { &child, "" },
        { &clientChild, "" },
        { &parentWithTip, "Parent tip" },
    };

    for (auto& c : cases)
        EXPECT_EQ (line.getTooltipTextFor (c.c), juce::String (c.expected));
}

TEST_F (QvTooltipLine, PollSetsTheTextWithoutNotification)
{
    struct Listener : juce::Label::Listener
    {
        int changes = 0;
        void labelTextChanged (juce::Label*) override { ++changes; }
    } listener;

    TooltipComponent line;
    line.addListener (&listener);
    line.setText ("stale", juce::dontSendNotification);

    // Headless there is no component under the pointer: a poll empties the line.
    line.timerCallback();
    EXPECT_TRUE (line.getText().isEmpty());
    EXPECT_EQ (listener.changes, 0);
    line.removeListener (&listener);
}
