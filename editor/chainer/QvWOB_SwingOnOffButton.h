#pragma once

#include <array>
#include <memory>

#include <juce_audio_processors/juce_audio_processors.h>

#include "editor/common/QvWOB_GuiCommon.h"
#include "laf/buttons/QvCLAF_SwingOnOffButton.h"

// The per-track swing switches. The row takes every mouse event: a press flips the switch under
// the pointer and a drag flips each further switch once as the pointer enters it.
class QvWOB_SwingOnOffButton : public QvWOB_GuiCommon
{
public:
    static constexpr int kNumToggles = 8;

    QvWOB_SwingOnOffButton();
    ~QvWOB_SwingOnOffButton() override;

    void attachToParameters (juce::AudioProcessorValueTreeState& state);
    juce::Button* findButtonAt (juce::Point<int> p) const;
    juce::TextButton& getToggle (int i) { return *toggles[i]; }

    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    void resized() override;

private:
    void calcLayout();

    QvCLAF_SwingOnOffButton toggleLook;
    juce::OwnedArray<juce::TextButton> toggles;
    std::array<std::unique_ptr<juce::AudioProcessorValueTreeState::ButtonAttachment>, kNumToggles> attachments;
    juce::Button* lastTouched = nullptr;
    const juce::Colour backgroundColour { 0xff121212 };
    const juce::String pressTooltip { "on/off track swing" };
    juce::Rectangle<int> localArea;
    std::array<juce::Rectangle<int>, kNumToggles> toggleAreas;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QvWOB_SwingOnOffButton)
};
