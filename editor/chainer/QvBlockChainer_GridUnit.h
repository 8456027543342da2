#pragma once

#include <array>
#include <memory>

#include <juce_audio_processors/juce_audio_processors.h>

#include "editor/common/MultiSlider_MouseCover.h"
#include "editor/common/QvPositionBinding.h"

// The chain of one block chainer: 32 four-detent sliders (which block each chain entry plays) and
// one indicator per entry that lights the playing chain step.
class QvBlockChainer_GridUnit : public MultiSlider_MouseCover
{
public:
    static constexpr int kNumEntries = 32;

    QvBlockChainer_GridUnit (juce::AudioProcessorValueTreeState& state, int chainerIndex);
    ~QvBlockChainer_GridUnit() override;

    // Follows the engine's chain-step value of this chainer through a value of its own.
    void bindPositionValue (const juce::Value& engineValue);

    void setActiveCount (int count);
    int getActiveCount() const override { return activeCount; }

    // x of column i in grid coordinates; 0 for an index outside the grid.
    int getColumnX (int i) const;
    // The first column whose right neighbour starts right of x (31 if none); -1 while the grid has
    // no width to take fractions of.
    int getColumnAt (int x) const override;

    int getCurrentStep() const noexcept { return currentStep; }
    juce::Slider& getSlider (int i) { return *sliders[(size_t) i]; }
    juce::Label& getIndicator (int i) { return indicators[(size_t) i]; }

    void paint (juce::Graphics&) override;
    void resized() override;
    void handleMouse (const juce::MouseEvent&) override;
    void handleAsyncUpdate() override;
    void valueChanged (juce::Value&) override;

private:

    const int chainerIndex;
    std::unique_ptr<juce::LookAndFeel> gridLook;
    std::array<std::unique_ptr<juce::Slider>, kNumEntries> sliders;
    std::array<juce::Slider*, kNumEntries> sliderPointers {};
    std::array<std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment>, kNumEntries> attachments;
    std::array<juce::Label, kNumEntries> indicators;
    int activeCount = 4;
    QvPositionBinding position { *this };
    int currentStep = -1;
    int previousStep = 0;
    const juce::Colour indicatorColour { 0x50ff8080 };
    std::array<juce::Rectangle<int>, kNumEntries> columns;
    std::array<float, kNumEntries> columnFractions {};
    int layoutWidth = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QvBlockChainer_GridUnit)
};
