#pragma once

#include <array>

#include "editor/common/QvWOB_GuiCommon.h"
#include "laf/labels/QvCLAF_NoOutlineLabel.h"

// One row of step numbers under a block's bars, one label per visible step.
class QvMslider_StepValueDispPanel : public QvWOB_GuiCommon
{
public:
    static constexpr int kNumSteps = 8;

    QvMslider_StepValueDispPanel();
    ~QvMslider_StepValueDispPanel() override;

    void setStepCount (int count);
    int getStepCount() const noexcept { return stepCount; }
    // Sets label i's text without notification; does nothing for an index outside the row.
    void setStepText (int i, const juce::String& text);
    juce::Label& getLabel (int i) { return labels[(size_t) i]; }

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    void calcLayout();

    QvCLAF_NoOutlineLabel labelLook;
    int stepCount = 4;
    std::array<juce::Label, kNumSteps> labels;
    juce::Rectangle<int> localArea;
    std::array<juce::Rectangle<int>, kNumSteps> labelAreas;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QvMslider_StepValueDispPanel)
};
