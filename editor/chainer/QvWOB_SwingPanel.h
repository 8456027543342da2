/*
 * Declares the swing strip, which holds the swing-amount number box with its parameter attachment
 * and the per-track switch row as direct members, along with the layout rectangles filled by
 * calcLayout.
 */
#pragma once

#include <memory>

#include <juce_audio_processors/juce_audio_processors.h>

#include "editor/chainer/QvWOB_SwingOnOffButton.h"
#include "editor/common/QvWOB_GuiCommon.h"
#include "laf/sliders/QvCLAF_NumbBoxSlider.h"

// The swing strip under the chainer units: the global swing amount and the per-track switches.
class QvWOB_SwingPanel : public QvWOB_GuiCommon
{
public:
    explicit QvWOB_SwingPanel (juce::AudioProcessorValueTreeState& state);
    ~QvWOB_SwingPanel() override;

    juce::Slider& getAmountBox() noexcept { return amountBox; }
    QvWOB_SwingOnOffButton& getToggleRow() noexcept { return toggleRow; }

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    void calcLayout();

    // Declared before the slider that uses it, so this look outlives the slider.
    QvCLAF_NumbBoxSlider numberBoxLook;
    juce::Slider amountBox;
    // Declared after amountBox, so it is destroyed before the box.
    std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment> amountAttachment;
    QvWOB_SwingOnOffButton toggleRow;
    juce::Rectangle<int> localArea, captionArea, amountArea, rowCaptionArea, rowArea;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QvWOB_SwingPanel)
};
