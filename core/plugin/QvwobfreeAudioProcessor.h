#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "PluginSettingState.h"
#include "QvClipboardOwner.h"
#include "QvHostListenerGate.h"
#include "QvParamBase.h"

class QvWOB_MainEngine;

// The object the host loads: answers the host, owns the parameters and the engine, and runs the
// engine once per audio block. It produces silence; incoming MIDI is dropped.
class QvwobfreeAudioProcessor : public juce::AudioProcessor,
                                public QvParamBase,
                                public PluginSettingState
{
public:
    QvwobfreeAudioProcessor();
    ~QvwobfreeAudioProcessor() override;

    const juce::String getName() const override;
    void prepareToPlay (double newSampleRate, int maximumExpectedSamplesPerBlock) override;
    void releaseResources() override {}
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override;
    void processBlockBypassed (juce::AudioBuffer<float>&, juce::MidiBuffer&) override;
    using juce::AudioProcessor::processBlock;
    using juce::AudioProcessor::processBlockBypassed;

    double getTailLengthSeconds() const override { return 0.0; }
    bool acceptsMidi() const override { return true; }
    bool producesMidi() const override { return true; }
    bool isMidiEffect() const override { return false; }

    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override { return true; }

    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram (int) override {}
    const juce::String getProgramName (int) override { return {}; }
    void changeProgramName (int, const juce::String&) override {}

    void getStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;

    // The state element (tag QVWOBFREE) of the host chunk, preset files and clipboard text:
    // normalised parameter values, preset name, instrument names and the three snapshot trees.
    void writeStateXml (juce::XmlElement& state);
    // Applies a state element as a whole; false, and nothing changes, when it is refused.
    bool readStateXml (const juce::XmlElement* state);
    std::unique_ptr<juce::XmlElement> createStateXml();
    void getStateAsText (juce::String& text);
    bool setStateFromText (const juce::String& text);
    void copyStateToClipboard();
    bool pasteStateFromClipboard();

    // Host and editor changes reach the value tree, and with it the undo history, only when the
    // parameter state flushes; this flushes them into the current undo step.
    void flushParameterStateToTree();
    void resendParameterToEngine (int index) override;

    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;

    void timerCallback (int timerID) override;
    void parameterChanged (const juce::String& parameterID, float newValue) override;

    juce::Value getSeqBlockPositionValue (int track) const;
    juce::Value getChainerPositionValue (int chainer) const;

    void setInstrumentName (int track, const juce::String& name);

    QvWOB_MainEngine* getEngine() const noexcept { return engine.get(); }
    double getPreparedSampleRate() const noexcept { return sampleRate; }
    int getPreparedBlockSize() const noexcept { return blockSize; }

    // True on the message thread, and where there is no message loop at all.
    static bool isMessageThread();

private:
    // The editor, if open, shows the names and the preset name of a state loaded elsewhere.
    void showStateInEditor() override;
    void renderBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&, bool bypassed);
    // The host's chunk: the state element's single-line text in the framework's binary wrapping.
    void writeStateChunk (juce::MemoryBlock& destData);

    std::unique_ptr<QvWOB_MainEngine> engine;
    juce::Value fallbackPositionValue;
    double sampleRate = 1000.0;
    int blockSize = 1;
    int preparedMaxBlockSize = 0;
    juce::CriticalSection engineLock;
    // Shared by every instance in the process, so that a copy outlives the editor that made it.
    juce::SharedResourcePointer<QvClipboardOwner> clipboard;
    // Sized in prepareToPlay so that the audio thread never allocates.
    juce::MidiBuffer scratchMidi;
    QvHostListenerGate hostGate { *this };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QvwobfreeAudioProcessor)
};
