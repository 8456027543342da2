/*
 * Shows one centred, click-through text label per visible step, in a row of up to eight.
 * setStepCount decides how many labels show and lays the row out again at once. setStepText
 * changes only the text and leaves the layout alone.
 */
#include "QvMslider_StepValueDispPanel.h"

#include "editor/common/QvLayoutRules.h"
#include "editor/common/QvLookAndFeelReset.h"

QvMslider_StepValueDispPanel::QvMslider_StepValueDispPanel()
{
    for (auto& label : labels)
    {
        addAndMakeVisible (label);
        label.setLookAndFeel (&labelLook);
        label.setInterceptsMouseClicks (false, false);
        label.setJustificationType (juce::Justification::centred);
        // Placeholder until the owner writes a value with setStepText.
        label.setText ("100", juce::dontSendNotification);
        label.setColour (juce::Label::backgroundColourId, juce::Colour (0x00000000));
        label.setColour (juce::Label::textColourId, juce::Colour (0xffdfdfdf));
    }
    setStepCount (4);
    setOpaque (true);
}

QvMslider_StepValueDispPanel::~QvMslider_StepValueDispPanel()
{
    QvLookAndFeelReset::clearTree (*this);
}

void QvMslider_StepValueDispPanel::setStepCount (int count)
{
    // Clamped to 0..8: 12 becomes 8, and -1 becomes 0, which hides every label.
    stepCount = juce::jlimit (0, kNumSteps, count);
    for (int i = 0; i < kNumSteps; ++i)
        labels[(size_t) i].setVisible (i < stepCount);
    resized();
}

void QvMslider_StepValueDispPanel::setStepText (int i, const juce::String& text)
{
    if (juce::isPositiveAndBelow (i, kNumSteps))
        labels[(size_t) i].setText (text, juce::dontSendNotification);
}

void QvMslider_StepValueDispPanel::calcLayout()
{
    const int w = getWidth();
    const int h = getHeight();
    localArea = getLocalBounds();
    for (int j = 0; j < kNumSteps; ++j)
        labelAreas[(size_t) j] = j < stepCount ? QvLayoutRules::equalColumn (w, h, stepCount, j) : juce::Rectangle<int>();
}

void QvMslider_StepValueDispPanel::resized()
{
    calcLayout();
    // Only visible labels get bounds. Hidden ones keep their last bounds until a later
    // setStepCount shows them and lays them out again.
    for (int j = 0; j < stepCount; ++j)
        labels[(size_t) j].setBounds (labelAreas[(size_t) j]);
}

void QvMslider_StepValueDispPanel::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff1b1b1b));
}
