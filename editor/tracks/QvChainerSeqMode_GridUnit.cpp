/*
 * Draws one block's row of step toggles, each bound to a step parameter of that track and block,
 * with a play indicator laid over each toggle. The toggles ignore the mouse themselves;
 * handleMouse passes every event to paintToggles along with the pointer array. setStepCount and
 * setStepLedsVisible both go through updateVisibility. setCurrentStep moves the lit indicator by
 * switching alpha between the previous step and the new one.
 */
#include "editor/tracks/QvChainerSeqMode_GridUnit.h"

#include "editor/common/QvLayoutRules.h"
#include "editor/common/QvLookAndFeelReset.h"
#include "laf/QvTrackColours.h"

QvChainerSeqMode_GridUnit::QvChainerSeqMode_GridUnit (juce::AudioProcessorValueTreeState& state,
                                                      int track, int block)
    : trackIndex (track), blockIndex (block)
{
    const auto c = trackColour (trackIndex);

    for (int s = 0; s < kNumSteps; ++s)
    {
        auto& toggle = toggles[s];
        addAndMakeVisible (toggle);
        toggle.setLookAndFeel (&gridLook);
        toggle.setClickingTogglesState (true);
        // The grid takes every press itself (press-and-drag painting).
        toggle.setInterceptsMouseClicks (false, false);
        toggle.setColour (juce::TextButton::buttonOnColourId, c);
        toggle.setColour (juce::TextButton::buttonColourId, juce::Colour (0xff050505));
        // Kept for handleMouse, which hands the whole array to paintToggles.
        togglePointers[s] = &toggle;

        // Added after its toggle, so it lies above it.
        auto& led = indicators[s];
        addAndMakeVisible (led);
        led.setLookAndFeel (&ledLook);
        led.setInterceptsMouseClicks (false, false);
        led.setColour (juce::Label::backgroundColourId, juce::Colour (kIndicatorColour));
        led.setAlpha (0.0f);
    }

    const juce::String prefix ("t" + juce::String (trackIndex + 1) + "_b" + juce::String (blockIndex + 1) + "_stp");
    // Attachments come after every toggle is set up. IDs run from t1_b1_stp1, for track 0, block
    // 0, step 0.
    for (int s = 0; s < kNumSteps; ++s)
        attachments[s] = std::make_unique<juce::AudioProcessorValueTreeState::ButtonAttachment> (
            state, prefix + juce::String (s + 1), toggles[s]);

    updateVisibility();
    setOpaque (true);
}

QvChainerSeqMode_GridUnit::~QvChainerSeqMode_GridUnit()
{
    cancelPendingUpdate();
    QvLookAndFeelReset::clearTree (*this);
    // The attachments are released explicitly, while the toggles they are bound to still exist.
    for (auto& a : attachments)
        a.reset();
}

void QvChainerSeqMode_GridUnit::setStepCount (int n)
{
    stepCount = limitCount (n);
    updateVisibility();
    resized();
}

void QvChainerSeqMode_GridUnit::setStepLedsVisible (bool shouldBeVisible)
{
    ledsVisible = shouldBeVisible;
    updateVisibility();
}

void QvChainerSeqMode_GridUnit::updateVisibility()
{
    for (int s = 0; s < kNumSteps; ++s)
    {
        toggles[s].setVisible (s < stepCount);
        // An indicator beyond the size keeps the bounds of an old layout: it hides with its toggle.
        indicators[s].setVisible (ledsVisible && s < stepCount);
    }
}

void QvChainerSeqMode_GridUnit::setCurrentStep (int step)
{
    // A step beyond the size can arrive just after the size shrank.
    if (step < 0 || step >= stepCount || step == currentStep)
        return;

    currentStep = step;
    // The change is applied now. Cancelling first drops any queued call, so the same switch is not
    // done twice.
    cancelPendingUpdate();
    handleAsyncUpdate();
}

void QvChainerSeqMode_GridUnit::handleAsyncUpdate()
{
    // Alpha, not visibility, marks the playing step, since visibility already follows the step
    // count and the indicator switch.
    if (juce::isPositiveAndBelow (previousStep, kNumSteps))
        indicators[previousStep].setAlpha (0.0f);
    if (juce::isPositiveAndBelow (currentStep, kNumSteps))
        indicators[currentStep].setAlpha (1.0f);
    previousStep = currentStep;
}

void QvChainerSeqMode_GridUnit::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff3f3f3f));
}

void QvChainerSeqMode_GridUnit::resized()
{
    using namespace QvLayoutRules;
    const int W = getWidth(), H = getHeight();
    const int inset = juce::jmax (1, roundedPart (0.12f, H));

    // Only the first stepCount columns are laid out. Each toggle and its indicator share one
    // rectangle, inset top and bottom by at least one pixel.
    for (int i = 0; i < stepCount; ++i)
    {
        columns[i] = equalColumn (W, H, stepCount, i).withY (inset).withHeight (max0 (H - 2 * inset));
        toggles[i].setBounds (columns[i]);
        indicators[i].setBounds (columns[i]);
    }
}

void QvChainerSeqMode_GridUnit::handleMouse (const juce::MouseEvent& e)
{
    paintToggles (e, togglePointers, kNumSteps);
}
