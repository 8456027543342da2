#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Base of every panel: a component that can be handed to any control or value as its listener and
// that has a timer and an asynchronous updater, each callback empty until a panel overrides it.
class QvWOB_GuiCommon : public juce::Component,
                        public juce::AsyncUpdater,
                        public juce::Timer,
                        public juce::Slider::Listener,
                        public juce::Button::Listener,
                        public juce::ComboBox::Listener,
                        public juce::Value::Listener
{
public:
    QvWOB_GuiCommon() = default;
    // Stops the timer and drops a pending update, so no callback of a derived panel runs once its
    // destruction has begun.
    ~QvWOB_GuiCommon() override;

    void handleAsyncUpdate() override {}
    void timerCallback() override {}
    void sliderValueChanged (juce::Slider*) override {}
    void buttonClicked (juce::Button*) override {}
    void comboBoxChanged (juce::ComboBox*) override {}
    void valueChanged (juce::Value&) override {}

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QvWOB_GuiCommon)
};
