#include "QvwobfreeAudioProcessorEditor.h"

#include "../core/plugin/QvwobfreeAudioProcessor.h"

QvwobfreeAudioProcessorEditor::QvwobfreeAudioProcessorEditor (QvwobfreeAudioProcessor& p)
    : juce::AudioProcessorEditor (p), audioProcessor (p)
{
    const auto size = audioProcessor.getWindowSize();
    setSize (size.first, size.second);
}

QvwobfreeAudioProcessorEditor::~QvwobfreeAudioProcessorEditor() = default;

void QvwobfreeAudioProcessorEditor::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff3f3f3f));
    g.setColour (juce::Colours::white);
    g.drawText ("QV-WOB free", getLocalBounds(), juce::Justification::centred);
}
