#include "QvwobfreeAudioProcessor.h"

#include "../engine/QvWOB_MainEngine.h"
#include "../../editor/QvwobfreeAudioProcessorEditor.h"

namespace
{
    // Room for every event one block can carry: a note-on and a note-off per track and step, the
    // All Notes Off of a stop, at the size the framework stores a short message.
    constexpr int kMidiBytesPerSample = 16;
    constexpr int kMinMidiBufferBytes = 4096;

    bool isCubaseFamily (const juce::PluginHostType& host)
    {
        using H = juce::PluginHostType::HostType;
        switch (host.type)
        {
            case H::SteinbergCubase4: case H::SteinbergCubase5: case H::SteinbergCubase5Bridged:
            case H::SteinbergCubase6: case H::SteinbergCubase7: case H::SteinbergCubase8:
            case H::SteinbergCubase8_5: case H::SteinbergCubase9: case H::SteinbergCubase9_5:
            case H::SteinbergCubase10: case H::SteinbergCubase10_5: case H::SteinbergCubaseGeneric:
                return true;
            default:
                return false;
        }
    }

    // "trk<n>_xx" with n = 1..8: the track index, else -1.
    int trackOfId (const juce::String& id, const char* prefix, const char* suffix)
    {
        if (id.length() != (int) (strlen (prefix) + 1 + strlen (suffix))
            || ! id.startsWith (prefix) || ! id.endsWith (suffix))
            return -1;

        const auto digit = id[(int) strlen (prefix)];
        return (digit >= '1' && digit <= '8') ? (int) (digit - '1') : -1;
    }
}

QvwobfreeAudioProcessor::QvwobfreeAudioProcessor()
    : juce::AudioProcessor (BusesProperties().withOutput ("Output", juce::AudioChannelSet::stereo(), true))
{
    engine = std::make_unique<QvWOB_MainEngine>();
    engine->setIgnorePlayHead (juce::JUCEApplicationBase::isStandaloneApp());

    parametersReady = false;
    valueTreeState = std::make_unique<juce::AudioProcessorValueTreeState> (*this, &undoManager);
    createParameters();

    engine->setParameterIds (parameterIds);
    engine->setScaleOfIndex (scaleOfIndex);
    engine->setSnapshotCounts (137, 35);

    parametersReady = true;

    if (isCubaseFamily (juce::PluginHostType()))
        engine->enableStartAlignment();

    loadSettings();
}

QvwobfreeAudioProcessor::~QvwobfreeAudioProcessor()
{
    stopTimer (kTimerUndoTransaction);
    stopTimer (kTimerParameterQueue);
    stopTimer (kTimerPresetModified);
    saveSettings();
}

const juce::String QvwobfreeAudioProcessor::getName() const
{
    return "QV-WOB free";
}

void QvwobfreeAudioProcessor::prepareToPlay (double newSampleRate, int newBlockSize)
{
    // A host that announces nonsense keeps what was prepared before.
    if (! std::isfinite (newSampleRate) || newSampleRate <= 0.0 || newBlockSize < 1)
        return;

    if (newSampleRate == sampleRate && newBlockSize == blockSize)
        return;

    sampleRate = newSampleRate;

    if (newBlockSize > blockSize)
    {
        blockSize = newBlockSize;
        preparedMaxBlockSize = newBlockSize;
    }

    scratchMidi.ensureSize ((size_t) juce::jmax (kMinMidiBufferBytes, blockSize * kMidiBytesPerSample));

    if (engine != nullptr)
        engine->prepareToPlay (sampleRate, blockSize);
}

void QvwobfreeAudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midiMessages)
{
    const int n = buffer.getNumSamples();

    if (n > preparedMaxBlockSize)
        prepareToPlay (sampleRate, n);

    for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
        buffer.clear (ch, 0, n);

    if (! playHeadHandedOver.exchange (true))
        engine->setPlayHead (getPlayHead());

    midiMessages.clear();
    scratchMidi.clear();

    if (n >= 1)
    {
        const juce::ScopedLock sl (engineLock);
        engine->processMidiBlock (scratchMidi, n, false);
        midiMessages.addEvents (scratchMidi, 0, n, 0);
    }
}

void QvwobfreeAudioProcessor::processBlockBypassed (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midiMessages)
{
    const int n = buffer.getNumSamples();

    if (n > preparedMaxBlockSize)
        prepareToPlay (sampleRate, n);

    for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
        buffer.clear (ch, 0, n);

    midiMessages.clear();
    scratchMidi.clear();

    // Notes that sound when the host bypasses us must still be released.
    if (n >= 1)
    {
        const juce::ScopedLock sl (engineLock);
        engine->processBypassedBlock (scratchMidi, n);
        midiMessages.addEvents (scratchMidi, 0, n, 0);
    }
}

juce::AudioProcessorEditor* QvwobfreeAudioProcessor::createEditor()
{
    return new QvwobfreeAudioProcessorEditor (*this);
}

void QvwobfreeAudioProcessor::getStateInformation (juce::MemoryBlock&) {}

void QvwobfreeAudioProcessor::setStateInformation (const void*, int) {}

bool QvwobfreeAudioProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    const auto input = layouts.getMainInputChannelSet();
    if (! input.isDisabled() && input.size() > 0)
        return false;

    return layouts.outputBuses.size() > 0 && layouts.getMainOutputChannelSet().size() == 2;
}

void QvwobfreeAudioProcessor::timerCallback (int timerID)
{
    if (timerID == kTimerUndoTransaction)
    {
        undoManager.beginNewTransaction();
        stopTimer (kTimerUndoTransaction);
    }
    else if (timerID == kTimerPresetModified)
    {
        stopTimer (kTimerPresetModified);
        markPresetModified();
    }
}

void QvwobfreeAudioProcessor::parameterChanged (const juce::String& parameterID, float newValue)
{
    if (engine != nullptr)
        engine->onParameterChanged (parameterID, newValue);

    int t = -1;
    if ((t = trackOfId (parameterID, "trk", "_sl")) >= 0)
        applySolo (t, newValue);
    else if ((t = trackOfId (parameterID, "trk", "_ss")) >= 0)
        recallTrackSnapshot (t, (int) newValue);
    else if ((t = trackOfId (parameterID, "bc", "_ss")) >= 0)
        recallChainerSnapshot (t, (int) newValue);
    else if (parameterID == "msldr_rndrange")
        setRandomRange (newValue);
    else if (parameterID == "g_trk_snap")
        recallGlobalTrackSnapshot ((int) newValue);

    if (! stateLoading && parametersReady)
        startTimer (kTimerPresetModified, 300);

    startTimer (kTimerUndoTransaction, 60);
}

juce::Value QvwobfreeAudioProcessor::getSeqBlockPositionValue (int track) const
{
    if (engine == nullptr || ! juce::isPositiveAndBelow (track, QvParamTable::kNumTracks))
        return fallbackPositionValue;
    return engine->getSeqBlockPositionValue (track);
}

juce::Value QvwobfreeAudioProcessor::getChainerPositionValue (int chainer) const
{
    if (engine == nullptr || ! juce::isPositiveAndBelow (chainer, QvParamTable::kNumChainers))
        return fallbackPositionValue;
    return engine->getChainerPositionValue (chainer);
}

void QvwobfreeAudioProcessor::setInstrumentName (int track, const juce::String& name)
{
    if (juce::isPositiveAndBelow (track, QvParamTable::kNumTracks))
        instrumentNames[(size_t) track] = name;
}

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new QvwobfreeAudioProcessor();
}
