/*
 * Creates one unit editor per chainer, owned by the array and added as children. Every unit gets
 * the same bounds: the full width and all of the height except a 2% strip at the bottom.
 */
#include "QvWOB_BlockChainerMain.h"

QvWOB_BlockChainerMain::QvWOB_BlockChainerMain (juce::AudioProcessorValueTreeState& state,
                                                juce::Button::Listener* buttonListener)
{
    for (int n = 0; n < kNumUnits; ++n)
        addAndMakeVisible (units.add (new QvWOB_BlockChainerUnit (state, n, buttonListener)));
    setOpaque (true);
}

void QvWOB_BlockChainerMain::calcLayout()
{
    localArea = getLocalBounds();
    unitArea = { 0, 0, getWidth(), getHeight() - (int) (0.02f * (float) getHeight()) };
}

void QvWOB_BlockChainerMain::resized()
{
    calcLayout();
    for (auto* u : units)
        u->setBounds (unitArea);
}

void QvWOB_BlockChainerMain::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff030303));
}
