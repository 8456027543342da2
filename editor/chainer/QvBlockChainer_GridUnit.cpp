#include "QvBlockChainer_GridUnit.h"

#include <cmath>

#include "editor/common/QvLayoutRules.h"
#include "editor/common/QvLookAndFeelReset.h"
#include "laf/sliders/QvCLAF_BlockChainerGridSlider.h"
#include "laf/QvTrackColours.h"

QvBlockChainer_GridUnit::QvBlockChainer_GridUnit (juce::AudioProcessorValueTreeState& state, int chainer)
    : chainerIndex (chainer),
      gridLook (std::make_unique<QvCLAF_BlockChainerGridSlider>())
{
    const auto colour = trackColour (chainerIndex);

    for (int i = 0; i < kNumEntries; ++i)
    {
        // Built without a text box: a slider made with the default one builds and colours a label
        // at every look or style change, and 256 of them made that most of opening the editor.
        sliders[(size_t) i] = std::make_unique<juce::Slider> (juce::Slider::LinearVertical, juce::Slider::NoTextBox);
        auto& slider = *sliders[(size_t) i];
        sliderPointers[(size_t) i] = &slider;
        addAndMakeVisible (slider);
        slider.setLookAndFeel (gridLook.get());
        slider.setRange (0.0, 3.0, 1.0);
        slider.setSliderStyle (juce::Slider::LinearVertical);
        slider.setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
        slider.setInterceptsMouseClicks (false, false);
        slider.setColour (juce::Slider::backgroundColourId, juce::Colour (0xff414141));
        slider.setColour (juce::Slider::trackColourId, colour);

        const auto id = "bc" + juce::String (chainerIndex + 1) + "_stp" + juce::String (i + 1);
        attachments[(size_t) i] = std::make_unique<juce::AudioProcessorValueTreeState::SliderAttachment> (state, id, slider);
        slider.setComponentID (id);

        auto& indicator = indicators[(size_t) i];
        addAndMakeVisible (indicator);
        indicator.setInterceptsMouseClicks (false, false);
        indicator.setColour (juce::Label::backgroundColourId, indicatorColour);
        indicator.setAlpha (0.0f);
    }

    setOpaque (true);
}

QvBlockChainer_GridUnit::~QvBlockChainer_GridUnit()
{
    cancelPendingUpdate();
    for (auto& a : attachments)
        a.reset();
    QvLookAndFeelReset::clearTree (*this);
}

void QvBlockChainer_GridUnit::bindPositionValue (const juce::Value& engineValue)
{
    position.bind (engineValue);
}

void QvBlockChainer_GridUnit::setActiveCount (int count)
{
    activeCount = count;
    for (int i = 0; i < kNumEntries; ++i)
    {
        const bool active = i < count;
        sliders[(size_t) i]->setAlpha (active ? 1.0f : 0.2f);
        sliders[(size_t) i]->setEnabled (active);
    }
}

int QvBlockChainer_GridUnit::getColumnX (int i) const
{
    return juce::isPositiveAndBelow (i, kNumEntries) ? columns[(size_t) i].getX() : 0;
}

int QvBlockChainer_GridUnit::getColumnAt (int x) const
{
    // Before the first layout, or at zero width, there are no fractions to compare with.
    if (layoutWidth <= 0 || getWidth() <= 0)
        return -1;

    const float f = (float) x / (float) layoutWidth;
    for (int i = 0; i < kNumEntries - 1; ++i)
        if (f < columnFractions[(size_t) i + 1])
            return i;
    return kNumEntries - 1;
}

void QvBlockChainer_GridUnit::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff030303));
}

void QvBlockChainer_GridUnit::resized()
{
    const int w = getWidth();
    const int cw = QvLayoutRules::part (0.0312f, w);
    const int x0 = (int) ((float) (w - kNumEntries * cw) * 0.5f);
    layoutWidth = w;

    for (int i = 0; i < kNumEntries; ++i)
    {
        const int x = x0 + i * cw;
        columns[(size_t) i] = { x, 0, cw, getHeight() };
        columnFractions[(size_t) i] = w > 0 ? (float) x / (float) w : 0.0f;
        sliders[(size_t) i]->setBounds (columns[(size_t) i]);
        indicators[(size_t) i].setBounds (columns[(size_t) i]);
    }
}

void QvBlockChainer_GridUnit::handleMouse (const juce::MouseEvent& e)
{
    // Disabled columns (beyond the chain's size) ignore the press themselves.
    steerSliders (e, sliderPointers.data(), kNumEntries);
}

void QvBlockChainer_GridUnit::valueChanged (juce::Value&)
{
    // Only the shown unit follows the chain; a hidden one catches up at the next step change.
    if (! isEnabled())
        return;
    cancelPendingUpdate();
    triggerAsyncUpdate();
}

void QvBlockChainer_GridUnit::handleAsyncUpdate()
{
    const double v = position.getValue().toString().getDoubleValue();
    // Anything but a chain entry (out of range, NaN, infinite) would address past the indicators;
    // the second test catches values just below 32 that single precision rounds up.
    if (! std::isfinite (v) || v < 0.0 || v >= (double) kNumEntries)
        return;
    const int step = (int) (float) v;
    if (step == currentStep || ! juce::isPositiveAndBelow (step, kNumEntries))
        return;
    currentStep = step;
    // Only the two indicators concerned repaint.
    indicators[(size_t) previousStep].setAlpha (0.0f);
    indicators[(size_t) currentStep].setAlpha (1.0f);
    previousStep = currentStep;
}
