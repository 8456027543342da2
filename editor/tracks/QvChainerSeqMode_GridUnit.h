#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "editor/common/MultiSlider_MouseCover.h"
#include "laf/buttons/QvCLAF_GridButton.h"
#include "laf/labels/QvCLAF_LedLabel.h"

// The step grid of one sequencer block: eight step toggles bound to t<t>_b<b>_stp<s>, painted by
// press and drag, and one playing-step indicator lying on each toggle.
class QvChainerSeqMode_GridUnit : public MultiSlider_MouseCover
{
public:
    static constexpr int kNumSteps = 8;

    QvChainerSeqMode_GridUnit (juce::AudioProcessorValueTreeState& state, int trackIndex, int blockIndex);
    ~QvChainerSeqMode_GridUnit() override;

    // Shows the first n toggles (n limited to 0..8) in n equal columns; 0 shows none and the mouse
    // then changes nothing.
    void setStepCount (int n);
    int getStepCount() const noexcept { return stepCount; }

    // Shows or hides the indicators; those beyond the step count stay hidden with their toggles.
    void setStepLedsVisible (bool shouldBeVisible);
    bool areStepLedsVisible() const noexcept { return ledsVisible; }

    // Lights the indicator of a step at once and puts out the last one; steps outside the shown
    // ones are ignored.
    void setCurrentStep (int step);
    int getCurrentStep() const noexcept { return currentStep; }

    juce::TextButton& getToggle (int step) { return toggles[juce::jlimit (0, kNumSteps - 1, step)]; }
    juce::Label& getIndicator (int step) { return indicators[juce::jlimit (0, kNumSteps - 1, step)]; }

    static constexpr juce::uint32 kIndicatorColour = 0xaaff8080;

    void paint (juce::Graphics&) override;
    void resized() override;
    void handleMouse (const juce::MouseEvent&) override;
    void handleAsyncUpdate() override;

protected:
    int getActiveCount() const override { return stepCount; }

private:
    void updateVisibility();

    const int trackIndex, blockIndex;

    // Looks first, so they outlive the widgets they style.
    QvCLAF_GridButton gridLook;
    QvCLAF_LedLabel ledLook;

    juce::TextButton toggles[kNumSteps];
    juce::Button* togglePointers[kNumSteps] {};
    juce::Label indicators[kNumSteps];
    std::unique_ptr<juce::AudioProcessorValueTreeState::ButtonAttachment> attachments[kNumSteps];

    int stepCount = 4;
    bool ledsVisible = true;
    // -1: the first report, of step 0 too, lights its indicator.
    int currentStep = -1;
    int previousStep = -1;

    juce::Rectangle<int> columns[kNumSteps];

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QvChainerSeqMode_GridUnit)
};
