#pragma once

#include <array>
#include <memory>
#include <utility>

#include <juce_audio_processors/juce_audio_processors.h>

#include "editor/common/QvWOB_GuiCommon.h"
#include "editor/mslider/QvChainerSeqMode_MsliderUnit.h"
#include "editor/mslider/QvMslider_StepValueDispPanel.h"
#include "laf/buttons/QvCLAF_MsliderCtrlButton.h"

// One sequencer block in the multi-slider window: the bars of the shown attribute, read-outs of all
// three attributes and six block buttons (rotate left/right, nudge up/down, randomise, clear).
class QvWOB_MsliderBlockUnit : public QvWOB_GuiCommon
{
public:
    static constexpr int kNumWindows = 3;
    static constexpr int kNumButtons = 6;

    QvWOB_MsliderBlockUnit (juce::AudioProcessorValueTreeState& state, juce::Button::Listener* buttonListener,
                            int track, int block);
    ~QvWOB_MsliderBlockUnit() override;

    // Shows the bars of window 0 (velocity), 1 (probability) or 2 (shift); others do nothing.
    void setWindow (int window);
    int getWindow() const noexcept { return currentWindow; }
    void setStepCount (int count);
    void refreshAllReadouts();

    QvChainerSeqMode_MsliderUnit* getSliderUnit (int k) const { return juce::isPositiveAndBelow (k, kNumWindows) ? sliderUnits[(size_t) k].get() : nullptr; }
    QvMslider_StepValueDispPanel& getReadout (int k) { return readouts[(size_t) k]; }
    juce::TextButton& getButton (int k) { return buttons[(size_t) k]; }

    // The read-out text of a value: 0..127 for velocity, 0..100 for the others, in single precision.
    static juce::String readoutText (int window, double value);

    void paint (juce::Graphics&) override;
    void resized() override;
    void handleAsyncUpdate() override;
    void sliderValueChanged (juce::Slider*) override;

private:
    void calcLayout();

    const int trackIndex, blockIndex;
    QvCLAF_MsliderCtrlButton buttonLook;
    std::array<std::unique_ptr<QvChainerSeqMode_MsliderUnit>, kNumWindows> sliderUnits;
    // Members, so they exist when the sliders report during construction.
    std::array<QvMslider_StepValueDispPanel, kNumWindows> readouts;
    std::array<juce::TextButton, kNumButtons> buttons;
    int currentWindow = 0;
    juce::HashMap<juce::String, std::pair<int, int>> stepMap;
    juce::Rectangle<int> sliderArea, buttonRow;
    std::array<juce::Rectangle<int>, kNumWindows> readoutRows;
    std::array<juce::Rectangle<int>, kNumButtons> buttonAreas;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QvWOB_MsliderBlockUnit)
};
