#pragma once

#include <array>
#include <memory>
#include <utility>

#include <juce_audio_processors/juce_audio_processors.h>

#include "editor/common/MultiSlider_MouseCover.h"

// The eight bars of one step attribute (velocity, probability or shift) of one sequencer block.
// One press and drag across the bars draws a curve: the column under the pointer takes its height.
class QvChainerSeqMode_MsliderUnit : public MultiSlider_MouseCover
{
public:
    static constexpr int kNumSteps = 8;

    QvChainerSeqMode_MsliderUnit (juce::AudioProcessorValueTreeState& state, juce::Slider::Listener* listener,
                                  int track, int block, int window);
    ~QvChainerSeqMode_MsliderUnit() override;

    void setStepCount (int count);
    int getStepCount() const noexcept { return stepCount; }
    int getActiveCount() const override { return stepCount; }

    juce::Slider& getSlider (int i) { return sliders[(size_t) i]; }
    juce::Label& getCaption() noexcept { return caption; }

    void handleMouse (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    void resized() override;

private:
    void calcLayout();

    // The bars are built without a text box: a slider made with the default one builds and colours
    // a label at every look or style change, which made a large part of opening the editor.
    static juce::Slider makeBar (size_t) { return juce::Slider (juce::Slider::LinearVertical, juce::Slider::NoTextBox); }
    template <size_t... I>
    static std::array<juce::Slider, sizeof... (I)> makeBars (std::index_sequence<I...>) { return { { makeBar (I)... } }; }

    const int trackIndex, blockIndex, windowKind;
    std::unique_ptr<juce::LookAndFeel> sliderLook, captionLook;
    std::array<juce::Slider, kNumSteps> sliders { makeBars (std::make_index_sequence<(size_t) kNumSteps>()) };
    std::array<juce::Slider*, kNumSteps> sliderPointers {};
    std::array<std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment>, kNumSteps> attachments;
    juce::Label caption;
    int stepCount = 4;
    juce::Rectangle<int> captionArea;
    std::array<juce::Rectangle<int>, kNumSteps> columns;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QvChainerSeqMode_MsliderUnit)
};
