/*
 * Builds the right part of the upper panel from three children stacked top to bottom: the unit
 * selector, the holder of all chainer units and the swing panel. The selector's slider value is
 * observed, and every change, whether from the user or from the parameter, runs showSelectedUnit,
 * which shows and enables only the unit whose index matches. The first call is deferred through an
 * async update so it runs from the message loop once construction is complete. calcLayout derives
 * every area and the separator line from fractions of the current size, and resized applies them.
 */
#include "QvWOB_ChainerLfoMain.h"

QvWOB_ChainerLfoMain::QvWOB_ChainerLfoMain (juce::AudioProcessorValueTreeState& state,
                                            juce::Button::Listener* buttonListener)
{
    addAndMakeVisible (unitSelector);
    // The selector follows the bc_sel parameter, so host automation and state loads move it as
    // well.
    unitSelector.attachToParameter (state, "bc_sel");
    // Shares the slider's value object, so any change to the slider reaches valueChanged through
    // this listener.
    selectedUnitValue.referTo (unitSelector.getSelectSlider().getValueObject());
    selectedUnitValue.addListener (this);

    chainerHolder = std::make_unique<QvWOB_BlockChainerMain> (state, buttonListener);
    addAndMakeVisible (*chainerHolder);

    swingPanel = std::make_unique<QvWOB_SwingPanel> (state);
    addAndMakeVisible (*swingPanel);

    triggerAsyncUpdate();
    setOpaque (true);
}

QvWOB_ChainerLfoMain::~QvWOB_ChainerLfoMain()
{
    selectedUnitValue.removeListener (this);
    // Removes the pending first update so handleAsyncUpdate cannot run on a destroyed component.
    cancelPendingUpdate();
}

void QvWOB_ChainerLfoMain::showSelectedUnit()
{
    if (chainerHolder == nullptr)
        return;
    // The value is cast to int; a value outside the range of existing units leaves every unit
    // hidden.
    const int v = (int) unitSelector.getSelectSlider().getValue();
    // Bounded by both the fixed unit count and the holder's actual count, so a short holder is
    // never indexed past its end.
    for (int i = 0; i < QvWOB_BlockChainerMain::kNumUnits && i < chainerHolder->getNumUnits(); ++i)
        if (auto* unit = chainerHolder->getUnit (i))
        {
            unit->setVisible (i == v);
            // A hidden unit is also disabled, so it receives no input while another unit is shown.
            unit->setEnabled (i == v);
        }
}

void QvWOB_ChainerLfoMain::bindChainerPositionValue (int chainerIndex, const juce::Value& engineValue)
{
    // isPositiveAndBelow rejects both negative indices and indices at or above the unit count.
    if (chainerHolder == nullptr || ! juce::isPositiveAndBelow (chainerIndex, chainerHolder->getNumUnits()))
        return;
    if (auto* unit = chainerHolder->getUnit (chainerIndex))
        if (unit->getGrid() != nullptr)
            unit->bindChainerPositionValue (engineValue);
}

void QvWOB_ChainerLfoMain::valueChanged (juce::Value&)
{
    showSelectedUnit();
}

void QvWOB_ChainerLfoMain::handleAsyncUpdate()
{
    showSelectedUnit();
}

void QvWOB_ChainerLfoMain::calcLayout()
{
    const int w = getWidth();
    const int h = getHeight();
    const auto fw = (float) w;
    const auto fh = (float) h;

    localArea = getLocalBounds();

    // For a 600 x 400 area: g = 20, m = 6, sw = 588 and sh = max(0, 360 - 328) = 32, so
    // selectorArea = {6, 20, 588, 32}.
    const int g = juce::jmax (1, juce::roundToInt (0.05f * fh));
    const int m = (int) (0.01f * fw);
    const int sw = juce::jmax (0, w - 2 * m);
    const int sh = juce::jmax (0, juce::jmax (0, h - 2 * g) - (int) (0.82f * fh));
    selectorArea = { w / 2 - sw / 2, g, sw, sh };

    // Continuing the example, top = 52 + 8 = 60, bottom = 340 and gx = 7, giving chainerArea = {7,
    // 60, 586, 280}; jmin keeps y from dropping below bottom when the area is very short.
    const int top = selectorArea.getBottom() + juce::jmax (1, juce::roundToInt (0.02f * fh));
    const int bottom = (int) (0.85f * fh);
    const int gx = juce::jmax (1, juce::roundToInt (0.012f * fw));
    chainerArea = { gx, juce::jmin (top, bottom), juce::jmax (0, w - 2 * gx), juce::jmax (0, bottom - top) };

    const float lineGap = juce::jmax (1.0f, 0.01f * fh);
    const float y = (float) chainerArea.getBottom() + lineGap;
    separator.clear();
    separator.startNewSubPath (0.0f, y);
    separator.lineTo (fw, y);

    // Continuing the example, lineGap = 4 and the separator sits at y = 344; swingTop = 8 + 340 +
    // 4 = 352, swingBottom = 394 and gs = 9, giving swingArea = {9, 352, 582, 42}.
    const int swingTop = (int) ((float) juce::jmax (1, juce::roundToInt (0.02f * fh)) + (float) chainerArea.getBottom() + lineGap);
    const int swingBottom = (int) (0.985f * fh);
    const int gs = juce::jmax (1, juce::roundToInt (0.015f * fw));
    swingArea = { gs, juce::jmin (swingTop, swingBottom), juce::jmax (0, w - 2 * gs), juce::jmax (0, swingBottom - swingTop) };
}

void QvWOB_ChainerLfoMain::resized()
{
    calcLayout();
    unitSelector.setBounds (selectorArea);
    if (chainerHolder != nullptr)
        chainerHolder->setBounds (chainerArea);
    if (swingPanel != nullptr)
        swingPanel->setBounds (swingArea);
}

void QvWOB_ChainerLfoMain::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff030303));
    g.setColour (juce::Colour (0x3fffffff));
    // The separator is stroked thin in a mostly transparent white over the near-black fill.
    g.strokePath (separator, juce::PathStrokeType (0.7f));
}
