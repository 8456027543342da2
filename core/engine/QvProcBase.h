/*
 * Gives every juce::AudioProcessor query a fixed answer, so a derived class only has to supply the
 * two virtual hooks at the end: processMidiBlock, which the caller drives once per block, and
 * onParameterChanged, which it drives once per parameter change. Audio, state and program calls
 * are left as no-ops.
 */
#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

// A MIDI-only processor skeleton with fixed answers. The engine derives from it but is never handed
// to a host: the plug-in's processor calls it directly.
class QvProcBase : public juce::AudioProcessor
{
public:
    QvProcBase();
    ~QvProcBase() override = default;

    const juce::String getName() const override { return "QV-WOB free"; }
    void prepareToPlay (double, int) override {}
    void releaseResources() override {}
    // Does nothing with audio or MIDI; the MIDI work goes through processMidiBlock instead.
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override {}
    using juce::AudioProcessor::processBlock;
    double getTailLengthSeconds() const override { return 0.0; }
    bool acceptsMidi() const override { return true; }
    bool producesMidi() const override { return true; }
    juce::AudioProcessorEditor* createEditor() override { return nullptr; }
    bool hasEditor() const override { return true; }
    // A single program at index 0; setting, naming and renaming it are ignored.
    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram (int) override {}
    const juce::String getProgramName (int) override { return {}; }
    void changeProgramName (int, const juce::String&) override {}
    void getStateInformation (juce::MemoryBlock&) override {}
    void setStateInformation (const void*, int) override {}
    // Any layout is accepted; the constructor declares no buses at all.
    bool isBusesLayoutSupported (const BusesLayout&) const override { return true; }

    // The base version ignores all three arguments and writes nothing to the buffer.
    virtual void processMidiBlock (juce::MidiBuffer& midi, int numSamples, bool flag);
    // The base version drops every change; a derived class routes the ID itself.
    virtual void onParameterChanged (const juce::String& parameterID, float newValue);

private:
    JUCE_DECLARE_NON_COPYABLE (QvProcBase)
};
