// The upper area's four selectors: texts, values and the mirror step's bounds.
#include "editor/chainer/QvBlockChainer_SeqDirButton.h"
#include "editor/chainer/QvBlockChainer_UnitSelectButton.h"
#include "editor/chainer/UpperTestSupport.h"
#include "editor/mslider/QvChainerSeqMode_MsliderTrkSelectButton.h"
#include "editor/mslider/QvChainerSeqMode_SliderWndwSelectButton.h"

namespace
{
    int onButton (QvWOB_RadioSelector& s)
    {
        int on = -1;
        for (int i = 0; i < s.getNumButtons(); ++i)
            if (s.getButton (i)->getToggleState())
                on = i;
        return on;
    }

    struct UpperSelectorSet
    {
        QvBlockChainer_SeqDirButton dir;
        QvBlockChainer_UnitSelectButton unitSel;
        QvChainerSeqMode_MsliderTrkSelectButton trackSel;
        QvChainerSeqMode_SliderWndwSelectButton windowSel;
        QvWOB_RadioSelector* all[4] { &dir, &unitSel, &trackSel, &windowSel };
    };

    // Values around a selector's buttons: the last button's, the button count, one past it, and
    // below the first; only the first lights a button.
    constexpr int kNumProbes = 4;
    int probe (int row, int numButtons) { return row == kNumProbes - 1 ? -1 : numButtons - 1 + row; }
}

// Values past the last button, from the button count on and below zero, light nothing and break
// nothing, whether they are there when attaching or reach the mirror step.
TEST (UpperSelectors, AttachAndMirrorIgnoreValuesPastTheButtons)
{
    // Before it is attached, a selector's hidden slider has the framework's range of 0 to 10; here
    // it reaches below zero too.
    UpperSelectorSet unattached;
    for (auto* s : unattached.all)
    {
        EXPECT_EQ (s->getSelectSlider().getMaximum(), 10.0);
        s->getSelectSlider().setRange (-1.0, 10.0);
    }

    for (int row : { 1, 2, 3, 0 })
    {
        for (auto* s : unattached.all)
            s->getSelectSlider().setValue (probe (row, s->getNumButtons()), juce::sendNotificationSync);
        qvtest::pumpMessages (30);

        for (auto* s : unattached.all)
        {
            const int expected = row == 0 ? s->getNumButtons() - 1 : -1;
            EXPECT_EQ (onButton (*s), expected) << s->getNumButtons() << " buttons, mirrored " << probe (row, s->getNumButtons());
            EXPECT_EQ (s->getSelectedIndex(), std::max (expected, 0)) << s->getNumButtons() << " buttons";
        }
    }

    // A chainer's step size (0 to 31) carries every value but the negative one to the attaching.
    QvwobfreeAudioProcessor processor;
    auto* size = processor.getValueTreeState().getParameter ("bc1_siz");
    for (int row = 0; row < kNumProbes - 1; ++row)
    {
        UpperSelectorSet attached;
        for (auto* s : attached.all)
        {
            const int value = probe (row, s->getNumButtons());
            size->setValueNotifyingHost (size->convertTo0to1 ((float) value));
            s->attachToParameter (processor.getValueTreeState(), "bc1_siz");

            const int expected = row == 0 ? s->getNumButtons() - 1 : -1;
            EXPECT_EQ (onButton (*s), expected) << s->getNumButtons() << " buttons, attached at " << value;
            EXPECT_EQ (s->getSelectedIndex(), std::max (expected, 0)) << s->getNumButtons() << " buttons";
        }
    }

    // A value inside the range still lights its button.
    unattached.windowSel.getSelectSlider().setValue (1.0, juce::sendNotificationSync);
    ASSERT_TRUE (qvtest::pumpUntil ([&] { return onButton (unattached.windowSel) == 1; }, 3000));
}

TEST (UpperSelectors, TextsAndValues)
{
    QvBlockChainer_SeqDirButton dir;
    const char* dirTexts[] = { ">", "<", "><1", "><2", "?" };
    ASSERT_EQ (dir.getNumButtons(), 5);
    for (int i = 0; i < 5; ++i)
    {
        EXPECT_EQ (dir.getButton (i)->getButtonText(), dirTexts[i]);
        EXPECT_EQ (dir.indexOfText (dirTexts[i]), i);
    }
    EXPECT_EQ (dir.getButton (2)->getTooltip(), "sequencer running direction : for/back1");

    QvBlockChainer_UnitSelectButton unitSel;
    EXPECT_EQ (unitSel.getButton (2)->getButtonText(), "Chner3");
    EXPECT_EQ (unitSel.getButton (3)->getButtonText(), "----");
    EXPECT_EQ (unitSel.indexOfText ("----"), -1);
    EXPECT_EQ (unitSel.getSelectSlider().getName(), "Bc Unit Select");
    EXPECT_EQ (unitSel.getButton (0)->getName(), "chainer select");

    QvChainerSeqMode_MsliderTrkSelectButton trackSel;
    EXPECT_EQ (trackSel.getButton (0)->getButtonText(), "Trk1");
    EXPECT_EQ (trackSel.getButton (7)->getButtonText(), "----");
    EXPECT_EQ (trackSel.getButton (1)->getRadioGroupId(), 1001);

    QvChainerSeqMode_SliderWndwSelectButton windowSel;
    windowSel.setSize (38, 67);
    EXPECT_EQ (windowSel.getButton (0)->getBounds(), juce::Rectangle<int> (0, 2, 38, 21));
    EXPECT_EQ (windowSel.getButton (1)->getBounds(), juce::Rectangle<int> (0, 23, 38, 21));
    EXPECT_EQ (windowSel.getButton (2)->getBounds(), juce::Rectangle<int> (0, 44, 38, 21));

    dir.setSize (170, 18);
    const int bw = (int) (0.195f * 170.0f);
    EXPECT_EQ (dir.getButton (0)->getBounds(), juce::Rectangle<int> ((170 - 5 * bw) / 2, 0, bw, 18));
}

TEST (UpperSelectors, ChainerColourIndexOutsideTheTableDoesNothing)
{
    QvBlockChainer_SeqDirButton dir;
    dir.setTrackColour (2);
    const auto before = dir.getButton (0)->findColour (juce::TextButton::buttonColourId);
    EXPECT_EQ (before, juce::Colour (0xfffa6e59));
    for (int bad : { 8, 11, -1 })
    {
        dir.setTrackColour (bad);
        EXPECT_EQ (dir.getColourIndex(), 2);
        EXPECT_EQ (dir.getButton (0)->findColour (juce::TextButton::buttonColourId), before);
    }
}
