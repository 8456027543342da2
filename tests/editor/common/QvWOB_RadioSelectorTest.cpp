/*
 * Tests the radio selectors against the parameters of a real processor's value tree state: the
 * snapshot row, the two-row master chainer and a plain three-button selector. Attaching must light
 * the button of the current value. A click must write the parameter exactly once. A change made
 * elsewhere must light its button without being written back. Further tests cover "-" buttons,
 * values past the last button, layouts, colour schemes, look-and-feel chosen by parameter, and the
 * master chainer's per-button setup.
 */
#include <gtest/gtest.h>

#include "core/plugin/QvwobfreeAudioProcessor.h"
#include "editor/common/QvBlockChainer_SnapshotButton.h"
#include "editor/common/QvTrk_MasterChainerSelectButton.h"
#include "laf/buttons/QvCLAF_BlockChainerDirButton.h"
#include "laf/buttons/QvCLAF_MasterTrkSnapButton.h"
#include "laf/sliders/QvCLAF_CtrlSlider.h"
#include "tests/common/GuiTestSupport.h"
#include "tests/common/MessagePump.h"

namespace
{
    // Counts the writes of one parameter.
    struct WriteCounter : public juce::AudioProcessorValueTreeState::Listener
    {
        // The constructor registers the listener and the destructor removes it, so a counter must
        // be destroyed before the state it listens to. Each test declares it after the processor,
        // so it is.
        WriteCounter (juce::AudioProcessorValueTreeState& s, juce::String parameterId) : state (s), id (parameterId)
        {
            state.addParameterListener (id, this);
        }
        ~WriteCounter() override { state.removeParameterListener (id, this); }
        void parameterChanged (const juce::String&, float v) override { ++writes; last = v; }
        juce::AudioProcessorValueTreeState& state;
        juce::String id;
        int writes = 0;
        float last = -1.0f;
    };

    // Converts the plain value to the parameter's 0..1 range before writing, and notifies the
    // host. Listeners see it as a change made from outside the selector.
    void setParameter (juce::AudioProcessorValueTreeState& state, const juce::String& id, float value)
    {
        auto* p = state.getParameter (id);
        p->setValueNotifyingHost (p->convertTo0to1 (value));
    }

    float parameterValue (juce::AudioProcessorValueTreeState& state, const juce::String& id)
    {
        // Reads the raw value in plain units, so it can be compared directly with a button index.
        return state.getRawParameterValue (id)->load();
    }

    // The kind string picks the subclass. Any other kind falls through to a bare three-button
    // selector.
    std::unique_ptr<QvWOB_RadioSelector> makeSelector (const juce::String& kind)
    {
        if (kind == "snapshot")
            return std::make_unique<QvBlockChainer_SnapshotButton>();
        if (kind == "master")
            return std::make_unique<QvTrk_MasterChainerSelectButton>();
        // A three-button selector, as the direction and window selectors are.
        return std::make_unique<QvWOB_RadioSelector> (juce::StringArray { ">", "<", "?" });
    }

    // clickIndex is the button clicked by the test. hostIndex is the value set afterwards from
    // outside the selector.
    struct Case { const char* kind; const char* parameterId; int clickIndex; int hostIndex; };
}

// Each parameterised test gets a fresh processor. Members are initialised in declaration order, so
// state refers to a processor that already exists.
class RadioSelectorTest : public ::testing::TestWithParam<Case>
{
protected:
    QvwobfreeAudioProcessor processor;
    juce::AudioProcessorValueTreeState& state = processor.getValueTreeState();
};

TEST_P (RadioSelectorTest, AttachClickAndMirror)
{
    const auto c = GetParam();
    // The parameter is set to 1 before the selector exists, so attaching must read the current
    // value rather than assume a default.
    setParameter (state, c.parameterId, 1.0f);

    auto selector = makeSelector (c.kind);
    selector->setBounds (0, 0, 200, 30);
    selector->attachToParameter (state, c.parameterId);
    qvtest::pumpMessages (5);

    // Attached: the parameter's button is on, nothing written.
    EXPECT_EQ (selector->getOnButtonIndex(), 1);
    EXPECT_EQ (selector->getSelectedIndex(), 1);
    // Attaching gives the first button and the select slider the parameter id as their component
    // ID.
    EXPECT_EQ (selector->getButton (0)->getComponentID(), c.parameterId);
    EXPECT_EQ (selector->getSelectSlider().getComponentID(), c.parameterId);

    // The counter starts after attaching, so it counts only the writes made by the steps below.
    WriteCounter counter (state, c.parameterId);

    // A click writes the parameter once; the mirror step that follows writes nothing.
    selector->getButton (c.clickIndex)->triggerClick();
    // The mirror step runs on the message thread, so messages are pumped before counting writes.
    qvtest::pumpMessages (20);
    EXPECT_EQ (counter.writes, 1);
    EXPECT_FLOAT_EQ (parameterValue (state, c.parameterId), (float) c.clickIndex);
    EXPECT_EQ (selector->getOnButtonIndex(), c.clickIndex);

    // Clicking the button that is on writes nothing.
    selector->getButton (c.clickIndex)->triggerClick();
    qvtest::pumpMessages (20);
    EXPECT_EQ (counter.writes, 1);
    EXPECT_EQ (selector->getOnButtonIndex(), c.clickIndex);

    // A change from elsewhere lights its button and is not written back; a burst mirrors the last.
    setParameter (state, c.parameterId, 0.0f);
    setParameter (state, c.parameterId, (float) c.hostIndex);
    const int writesByHost = counter.writes;
    qvtest::pumpMessages (30);
    EXPECT_EQ (counter.writes, writesByHost);
    EXPECT_EQ (selector->getOnButtonIndex(), c.hostIndex);
    EXPECT_EQ (selector->getSelectedIndex(), c.hostIndex);
}

// Test names join the kind and the parameter id, for example "snapshot_trk1_ss". One track, one
// chainer and the global snapshot are covered, plus the master chainer and a direction parameter
// on three buttons.
INSTANTIATE_TEST_SUITE_P (Selectors, RadioSelectorTest,
                          ::testing::Values (Case { "snapshot", "trk1_ss", 6, 3 },
                                             Case { "snapshot", "bc2_ss", 0, 7 },
                                             Case { "snapshot", "g_trk_snap", 4, 2 },
                                             Case { "master", "trk2_mc", 2, 5 },  // 5 reads "-": lit all the same
                                             Case { "three", "t1_b1_dir", 2, 0 }),
                          [] (const ::testing::TestParamInfo<Case>& caseInfo)
                          {
                              return juce::String (caseInfo.param.kind).toStdString() + "_"
                                   + juce::String (caseInfo.param.parameterId).toStdString();
                          });

TEST (QvWOB_RadioSelector, TextsThatGiveNoValueAreIgnored)
{
    QvwobfreeAudioProcessor processor;
    auto& state = processor.getValueTreeState();
    QvTrk_MasterChainerSelectButton selector;
    selector.attachToParameter (state, "trk1_mc");
    qvtest::pumpMessages (5);
    WriteCounter counter (state, "trk1_mc");

    // Button 6 of the master chainer reads "-". It ignores mouse clicks, and even triggerClick,
    // which bypasses the mouse, must write nothing. indexOfText returning -1 shows "-" maps to no
    // value.
    auto* dash = selector.getButton (6);
    EXPECT_EQ (dash->getButtonText(), "-");
    bool self = true, children = true;
    dash->getInterceptsMouseClicks (self, children);
    EXPECT_FALSE (self);
    dash->triggerClick();
    qvtest::pumpMessages (20);
    EXPECT_EQ (counter.writes, 0);
    EXPECT_EQ (selector.indexOfText ("-"), -1);
}

// A selector with fewer buttons than its parameter has values (three buttons on a 0..7 parameter):
// the last button's value lights it; from the button count on, a value lights nothing and
// addresses no button, whether it is there when attaching or reaches the mirror step.
TEST (QvWOB_RadioSelector, ValueBeyondTheButtonsIsIgnored)
{
    struct Case { float value; int lit; };
    // Value 2 is the last of three buttons and lights it. Values 3, 6 and 7 light nothing.
    const Case cases[] = { { 2.0f, 2 }, { 3.0f, -1 }, { 6.0f, -1 }, { 7.0f, -1 } };

    for (const auto& c : cases)
    {
        QvwobfreeAudioProcessor processor;
        auto& state = processor.getValueTreeState();
        setParameter (state, "trk1_mc", c.value);

        QvWOB_RadioSelector selector (juce::StringArray { "a", "b", "c" });
        selector.attachToParameter (state, "trk1_mc");
        EXPECT_EQ (selector.getOnButtonIndex(), c.lit) << "attached at " << c.value;
        // With nothing lit, the select slider falls back to index 0.
        EXPECT_EQ (selector.getSelectedIndex(), std::max (c.lit, 0)) << "attached at " << c.value;

        setParameter (state, "trk1_mc", 1.0f);
        qvtest::pumpMessages (20);
        ASSERT_EQ (selector.getOnButtonIndex(), 1);

        setParameter (state, "trk1_mc", c.value);
        qvtest::pumpMessages (20);
        // The selector is first moved to 1. A value past the buttons is then ignored, so button 1
        // stays lit. getButton(3) must be null because only indices 0..2 exist.
        const int mirrored = c.lit < 0 ? 1 : c.lit;
        EXPECT_EQ (selector.getOnButtonIndex(), mirrored) << "mirrored " << c.value;
        EXPECT_EQ (selector.getSelectedIndex(), mirrored) << "mirrored " << c.value;
        EXPECT_EQ (selector.getButton (3), nullptr);
    }
}

TEST (QvWOB_RadioSelector, Layouts)
{
    QvBlockChainer_SnapshotButton snapshot;
    snapshot.setBounds (0, 0, 200, 20);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ (snapshot.getButton (i)->getBounds(), juce::Rectangle<int> (4 + 24 * i, 0, 24, 20)) << i;

    QvTrk_MasterChainerSelectButton master;
    master.setBounds (0, 0, 100, 40);  // w 24, h 40 - 20 = 20, x0 2; the bottom row ends at 39
    for (int k = 0; k < 4; ++k)
    {
        EXPECT_EQ (master.getButton (k)->getBounds(), juce::Rectangle<int> (2 + 24 * k, 0, 24, 20)) << k;
        EXPECT_EQ (master.getButton (k + 4)->getBounds(), juce::Rectangle<int> (2 + 24 * k, 20, 24, 19)) << k;
    }
    // At 3 by 1 pixels, no button may get a negative width or height.
    master.setBounds (0, 0, 3, 1);
    for (int k = 0; k < 8; ++k)
    {
        EXPECT_GE (master.getButton (k)->getWidth(), 0);
        EXPECT_GE (master.getButton (k)->getHeight(), 0);
    }
}

TEST (QvBlockChainer_SnapshotButton, ColourSchemes)
{
    QvBlockChainer_SnapshotButton s;
    auto* b = s.getButton (3);
    // Defaults before any scheme is set: a light on-colour for the buttons and a 0xff232323
    // background.
    EXPECT_EQ (b->findColour (juce::TextButton::buttonOnColourId), juce::Colour (0xffdddddd));
    EXPECT_EQ (s.getBackgroundColour(), juce::Colour (0xff232323));

    // The track and chainer schemes take an index that picks the colour. For chainer 2, the
    // off-text colour is the button colour at about half alpha.
    s.setTrackColours (1);
    EXPECT_EQ (b->findColour (juce::TextButton::buttonOnColourId), juce::Colour (0xffffdb5c).brighter (0.2f));
    EXPECT_EQ (b->findColour (juce::TextButton::buttonColourId), juce::Colour (0xff202020));
    EXPECT_EQ (s.getBackgroundColour(), juce::Colour (0xff2c2c2c));

    s.setChainerColours (2);
    EXPECT_EQ (b->findColour (juce::TextButton::buttonColourId), juce::Colour (0xfffa6e59));
    EXPECT_EQ (b->findColour (juce::TextButton::textColourOffId), juce::Colour (0x7ffa6e59));
    EXPECT_EQ (s.getBackgroundColour(), juce::Colour (0xff030303));

    for (int i = 0; i < 8; ++i)
    {
        // Buttons join their neighbours: the first only on the right, the last only on the left,
        // the middle six on both sides.
        const int edges = (i > 0 ? juce::Button::ConnectedOnLeft : 0) | (i < 7 ? juce::Button::ConnectedOnRight : 0);
        EXPECT_EQ (s.getButton (i)->getConnectedEdgeFlags(), edges) << i;
        EXPECT_EQ (s.getButton (i)->getName(), "snapbutton") << i;
        EXPECT_EQ (s.getButton (i)->getButtonText(), juce::String (i + 1)) << i;
        EXPECT_TRUE (s.getButton (i)->getTooltip().isEmpty()) << i;
    }

    // Tooltips stay empty until setButtonTooltips sets one text on every button.
    s.setButtonTooltips ("active snapshot of this track");
    EXPECT_EQ (s.getButton (7)->getTooltip(), "active snapshot of this track");
}

TEST (QvBlockChainer_SnapshotButton, GlobalSnapshotTakesTheMasterLook)
{
    // The look-and-feel follows the parameter id given at attach time. "g_trk_snap" gets the
    // master snapshot look and a control-slider look, while "trk1_ss" gets the chainer direction
    // look.
    QvwobfreeAudioProcessor processor;
    QvBlockChainer_SnapshotButton track, global;
    track.attachToParameter (processor.getValueTreeState(), "trk1_ss");
    global.attachToParameter (processor.getValueTreeState(), "g_trk_snap");
    for (int i = 0; i < 8; ++i)
    {
        EXPECT_NE (dynamic_cast<QvCLAF_BlockChainerDirButton*> (&track.getButton (i)->getLookAndFeel()), nullptr) << i;
        EXPECT_NE (dynamic_cast<QvCLAF_MasterTrkSnapButton*> (&global.getButton (i)->getLookAndFeel()), nullptr) << i;
    }
    EXPECT_NE (dynamic_cast<QvCLAF_CtrlSlider*> (&global.getSelectSlider().getLookAndFeel()), nullptr);
}

// Per button: text, connected edges and the colour that lights it (the chainer's, not the track's).
TEST (QvTrk_MasterChainerSelectButton, ButtonsOfTheTwoRows)
{
    using B = juce::Button;
    struct Case { const char* text; int edges; juce::uint32 chainerColour; };
    // Rows of four: indices 0..3 on top and 4..7 below. Each corner button joins the row above or
    // below, and only "1", "2" and "3" carry a chainer colour.
    const Case cases[] = {
        { "1", B::ConnectedOnRight | B::ConnectedOnBottom, 0xff4897d8 },
        { "2", B::ConnectedOnLeft | B::ConnectedOnRight, 0xffffdb5c },
        { "3", B::ConnectedOnLeft | B::ConnectedOnRight, 0xfffa6e59 },
        { "-", B::ConnectedOnLeft | B::ConnectedOnBottom, 0xff505050 },
        { "-", B::ConnectedOnRight | B::ConnectedOnTop, 0xff505050 },
        { "-", B::ConnectedOnLeft | B::ConnectedOnRight, 0xff505050 },
        { "-", B::ConnectedOnLeft | B::ConnectedOnRight, 0xff505050 },
        { "-", B::ConnectedOnLeft | B::ConnectedOnTop, 0xff505050 },
    };
    QvTrk_MasterChainerSelectButton selector;
    for (int i = 0; i < 8; ++i)
    {
        auto* b = selector.getButton (i);
        const auto& c = cases[i];
        EXPECT_EQ (b->getButtonText(), c.text) << i;
        EXPECT_EQ (b->getConnectedEdgeFlags(), c.edges) << i;
        EXPECT_EQ (b->getName(), "Mster Chainer Select") << i;
        EXPECT_EQ (b->getTooltip(), "master block chainer of this track") << i;
        EXPECT_EQ (b->getRadioGroupId(), 1000) << i;
        EXPECT_TRUE (b->getTriggeredOnMouseDown()) << i;
        // The on-text is the chainer colour brightened by 0.4. The on-colour is fully transparent,
        // so a lit button shows through its text colour only.
        EXPECT_EQ (b->findColour (juce::TextButton::textColourOnId), juce::Colour (c.chainerColour).brighter (0.4f)) << i;
        EXPECT_EQ (b->findColour (juce::TextButton::textColourOffId), juce::Colour (0xff606060)) << i;
        EXPECT_EQ (b->findColour (juce::TextButton::buttonOnColourId), juce::Colour (0x00000000)) << i;
        bool self = false, children = false;
        b->getInterceptsMouseClicks (self, children);
        // Only the first three buttons, those with a chainer number, take mouse clicks.
        EXPECT_EQ (self, i < 3) << i;
    }
    EXPECT_EQ (selector.getSelectSlider().getName(), "Seq Dir");
    EXPECT_EQ (selector.getSelectSlider().getSliderStyle(), juce::Slider::LinearHorizontal);
}
