#pragma once
// Placeholder until the engine lands; same interface as the real one.
#include <juce_audio_processors/juce_audio_processors.h>

class QvWOB_MainEngine : public juce::AudioProcessor
{
public:
    QvWOB_MainEngine() {}
    const juce::String getName() const override { return "QV-WOB free"; }
    void prepareToPlay (double, int) override {}
    void releaseResources() override {}
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override {}
    double getTailLengthSeconds() const override { return 0; }
    bool acceptsMidi() const override { return true; }
    bool producesMidi() const override { return true; }
    juce::AudioProcessorEditor* createEditor() override { return nullptr; }
    bool hasEditor() const override { return true; }
    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram (int) override {}
    const juce::String getProgramName (int) override { return {}; }
    void changeProgramName (int, const juce::String&) override {}
    void getStateInformation (juce::MemoryBlock&) override {}
    void setStateInformation (const void*, int) override {}

    void processMidiBlock (juce::MidiBuffer&, int, bool) {}
    void processBypassedBlock (juce::MidiBuffer&, int) {}
    void onParameterChanged (const juce::String&, float) {}
    void setIgnorePlayHead (bool) {}
    void setParameterIds (const juce::StringArray&) {}
    void setSnapshotCounts (int, int) {}
    void setScaleOfIndex (const juce::Array<float>&) {}
    void enableStartAlignment() {}
    void loadSnapshotTrees (const juce::XmlElement&) {}
    juce::Value getSeqBlockPositionValue (int t) { return values[t]; }
    juce::Value getChainerPositionValue (int c) { return values[8 + c]; }
private:
    juce::Value values[16];
};
