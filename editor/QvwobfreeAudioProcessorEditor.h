#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

class QvwobfreeAudioProcessor;

// The plug-in window. It opens at the size stored in the user's settings.
class QvwobfreeAudioProcessorEditor : public juce::AudioProcessorEditor
{
public:
    explicit QvwobfreeAudioProcessorEditor (QvwobfreeAudioProcessor&);
    ~QvwobfreeAudioProcessorEditor() override;

    void paint (juce::Graphics&) override;

private:
    QvwobfreeAudioProcessor& audioProcessor;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QvwobfreeAudioProcessorEditor)
};
