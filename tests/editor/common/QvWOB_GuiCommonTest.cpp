/*
 * Tests the panel base QvWOB_GuiCommon, the position binding and the widget setup helpers. A bare
 * base panel must accept every listener, async-update and timer callback without overrides. A
 * pending update or timer must not fire once the panel is destroyed. The binding must follow one
 * juce::Value at a time through the panel's valueChanged. The setup helpers must leave combo
 * boxes, knobs and popup colours in fixed states.
 */
#include <gtest/gtest.h>

#include "editor/common/QvPositionBinding.h"
#include "editor/common/QvWOB_GuiCommon.h"
#include "editor/common/QvWidgetSetup.h"
#include "tests/common/MessagePump.h"

namespace
{
    // Counts async updates and timer ticks into an int owned by the caller, so the count can still
    // be read after the panel is destroyed.
    struct CountingPanel : public QvWOB_GuiCommon
    {
        explicit CountingPanel (int& c) : calls (c) {}
        void handleAsyncUpdate() override { ++calls; }
        void timerCallback() override { ++calls; }
        int& calls;
    };

    // Records how many value changes arrived and whether the last one came from the bound Value.
    // The binding is built with this panel as its receiver, so the panel's valueChanged is the
    // only place its notices show up.
    struct PositionPanel : public QvWOB_GuiCommon
    {
        void valueChanged (juce::Value& v) override
        {
            ++changes;
            fromBinding = binding.refersTo (v);
        }
        QvPositionBinding binding { *this };
        int changes = 0;
        bool fromBinding = false;
    };
}

TEST (QvWOB_GuiCommon, PanelThatOverridesNothingTakesEveryCallback)
{
    // A panel that overrides nothing is wired as listener to a button, slider, combo box and
    // Value, and every kind of callback is fired and pumped. The test only needs this to run
    // through without failure and leave the panel invisible and not opaque.
    QvWOB_GuiCommon panel;
    juce::TextButton button;
    juce::Slider slider;
    juce::ComboBox box;
    juce::Value value;
    button.addListener (&panel);
    slider.addListener (&panel);
    box.addListener (&panel);
    value.addListener (&panel);

    button.triggerClick();
    slider.setValue (5.0);
    box.addItem ("a", 1);
    box.setSelectedId (1);
    value = 3;
    panel.triggerAsyncUpdate();
    panel.startTimer (1);
    qvtest::pumpMessages (30);

    EXPECT_FALSE (panel.isVisible());
    EXPECT_FALSE (panel.isOpaque());
    button.removeListener (&panel);
    slider.removeListener (&panel);
    box.removeListener (&panel);
}

TEST (QvWOB_GuiCommon, NoUpdateOrTickArrivesAfterDestruction)
{
    // calls is declared outside the block so it outlives the panel. The panel is destroyed with an
    // async update pending and a 1 ms timer running, and pumping afterwards must deliver neither.
    int calls = 0;
    {
        CountingPanel panel (calls);
        panel.triggerAsyncUpdate();
        panel.startTimer (1);
    }
    qvtest::pumpMessages (50);
    EXPECT_EQ (calls, 0);
}

TEST (QvPositionBinding, FollowsTheBoundValueWithOneListener)
{
    juce::Value engineValue (juce::var (14));
    PositionPanel panel;
    EXPECT_FALSE (panel.binding.isBound());

    // Binding is no move of the position: no notice, so nothing lights before the engine moves.
    panel.binding.bind (engineValue);
    // Binding must not send a notice. It only starts the listening, and the current value, 14, is
    // readable at once.
    qvtest::pumpMessages (5);
    EXPECT_TRUE (panel.binding.isBound());
    EXPECT_EQ (panel.changes, 0);
    EXPECT_EQ (panel.binding.getInt(), 14);
    const int afterBind = panel.changes;

    engineValue = 23;  // block 2, step 3
    // The change arrives asynchronously, so the test waits for it. refersTo confirms the notice
    // names the bound Value.
    ASSERT_TRUE (qvtest::pumpUntil ([&] { return panel.changes > afterBind; }));
    EXPECT_EQ (panel.binding.getInt(), 23);
    EXPECT_TRUE (panel.fromBinding);

    // Binding again moves the reference; the listener is not added twice.
    juce::Value other (juce::var (7));
    const int beforeRebind = panel.changes;
    // Rebinding switches to the new Value without a notice.
    panel.binding.bind (other);
    qvtest::pumpMessages (5);
    const int afterRebind = panel.changes;
    EXPECT_EQ (afterRebind, beforeRebind);
    other = 11;
    ASSERT_TRUE (qvtest::pumpUntil ([&] { return panel.changes > afterRebind; }));
    // The extra pump gives a second registration time to deliver a duplicate. Exactly one more
    // change shows the listener was added once.
    qvtest::pumpMessages (5);
    EXPECT_EQ (panel.changes, afterRebind + 1);
    EXPECT_EQ (panel.binding.getInt(), 11);
}

TEST (QvWidgetSetup, SizeComboAndNumberBox)
{
    juce::ComboBox box;
    // Items get ids 1..n with the text "Size n". Refilling with 32 gives 32 items, not 40, so a
    // refill replaces the list rather than adding to it.
    QvWidgetSetup::fillSizeCombo (box, 8);
    ASSERT_EQ (box.getNumItems(), 8);
    EXPECT_EQ (box.getItemText (0), "Size 1");
    EXPECT_EQ (box.getItemId (7), 8);
    QvWidgetSetup::fillSizeCombo (box, 32);
    EXPECT_EQ (box.getNumItems(), 32);
    EXPECT_EQ (box.getItemText (31), "Size 32");

    juce::Slider knob;
    QvWidgetSetup::setupNumberBox (knob, nullptr);
    EXPECT_EQ (knob.getSliderStyle(), juce::Slider::RotaryHorizontalVerticalDrag);
    EXPECT_EQ (knob.getTextBoxPosition(), juce::Slider::NoTextBox);
    // The expected angles are 1.3 * pi and 2.7 * pi. With stopAtEnd false, dragging past an end
    // does not stop the knob there.
    EXPECT_NEAR (knob.getRotaryParameters().startAngleRadians, 4.0840702f, 1e-5f);
    EXPECT_NEAR (knob.getRotaryParameters().endAngleRadians, 8.4823008f, 1e-5f);
    EXPECT_FALSE (knob.getRotaryParameters().stopAtEnd);

    juce::LookAndFeel_V4 look;
    QvWidgetSetup::setFlatMenuPopupColours (look, juce::Colour (0xff4897d8), juce::Colour (0xff080808));
    // The popup background is the first colour darkened by 0.5, the highlight is the second
    // colour, and the text colour is fixed whatever is passed.
    EXPECT_EQ (look.findColour (juce::PopupMenu::backgroundColourId), juce::Colour (0xff4897d8).darker (0.5f));
    EXPECT_EQ (look.findColour (juce::PopupMenu::textColourId), juce::Colour (0xff232323));
    EXPECT_EQ (look.findColour (juce::PopupMenu::highlightedBackgroundColourId), juce::Colour (0xff080808));
}
