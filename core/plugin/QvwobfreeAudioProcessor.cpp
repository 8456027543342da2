#include "QvwobfreeAudioProcessor.h"

#include "../engine/QvWOB_MainEngine.h"
#include "QvPluginStateReader.h"
#include "QvStateTextWriter.h"
#include "QvStateXmlParser.h"
#include "../../editor/QvwobfreeAudioProcessorEditor.h"

namespace
{
    const char* const kStateTag = "QVWOBFREE";
    constexpr int kFirstTrackSnapshotIndex = QvParamTable::kRowsPerTrack - 1;

    // Room for every event one block can carry: a note-on and a note-off per track and step, the
    // All Notes Off of a stop, at the size the framework stores a short message.
    constexpr int kMidiBytesPerSample = 16;
    constexpr int kMinMidiBufferBytes = 4096;

    bool isCubaseFamily (const juce::PluginHostType& host)
    {
        using H = juce::PluginHostType::HostType;
        const H cubaseTypes[] = { H::SteinbergCubase4, H::SteinbergCubase5, H::SteinbergCubase5Bridged,
                                  H::SteinbergCubase6, H::SteinbergCubase7, H::SteinbergCubase8,
                                  H::SteinbergCubase8_5, H::SteinbergCubase9, H::SteinbergCubase9_5,
                                  H::SteinbergCubase10, H::SteinbergCubase10_5, H::SteinbergCubaseGeneric };
        return std::find (std::begin (cubaseTypes), std::end (cubaseTypes), host.type) != std::end (cubaseTypes);
    }
}

QvwobfreeAudioProcessor::QvwobfreeAudioProcessor()
    : juce::AudioProcessor (BusesProperties().withOutput ("Output", juce::AudioChannelSet::stereo(), true)),
      PluginSettingState (static_cast<QvParamBase&> (*this))
{
    // A host whose first preparation equals the initial rate and size prepares nothing.
    scratchMidi.ensureSize ((size_t) kMinMidiBufferBytes);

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

    int midiBytes = juce::jmax (kMinMidiBufferBytes, blockSize * kMidiBytesPerSample);

    if (engine != nullptr)
    {
        engine->prepareToPlay (sampleRate, blockSize);
        midiBytes = juce::jmax (midiBytes, engine->getMaxMidiBytesPerBlock());
    }

    scratchMidi.ensureSize ((size_t) midiBytes);
}

void QvwobfreeAudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midiMessages)
{
    renderBlock (buffer, midiMessages, false);
}

void QvwobfreeAudioProcessor::processBlockBypassed (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midiMessages)
{
    // Bypassed, notes that still sound must be released all the same.
    renderBlock (buffer, midiMessages, true);
}

void QvwobfreeAudioProcessor::renderBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midiMessages, bool bypassed)
{
    markAudioThread();
    const int n = buffer.getNumSamples();

    if (n > preparedMaxBlockSize)
        prepareToPlay (sampleRate, n);

    for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
        buffer.clear (ch, 0, n);

    if (! playHeadHandedOver.exchange (true))
        engine->setPlayHead (getPlayHead());

    // Incoming MIDI is dropped.
    midiMessages.clear();
    scratchMidi.clear();

    if (n >= 1)
    {
        const juce::ScopedLock sl (engineLock);

        if (bypassed)
            engine->processBypassedBlock (scratchMidi, n);
        else
            engine->processMidiBlock (scratchMidi, n, false);

        midiMessages.addEvents (scratchMidi, 0, n, 0);
    }
}

juce::AudioProcessorEditor* QvwobfreeAudioProcessor::createEditor()
{
    return new QvwobfreeAudioProcessorEditor (*this);
}

//==============================================================================
void QvwobfreeAudioProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    // The host waits for this, on whichever thread it calls from; the text goes straight into the
    // chunk, read whole under the layer's lock.
    withLayerLocked ([&] { writeStateChunk (destData); });
}

void QvwobfreeAudioProcessor::writeStateChunk (juce::MemoryBlock& destData)
{
    // What copyXmlToBinary makes of writeStateXml's element, written without the element.
    constexpr juce::uint32 kChunkMagic = 0x21324356;
    {
        juce::MemoryOutputStream out (destData, false);
        out.writeInt ((int) kChunkMagic);
        out.writeInt (0);

        QvStateTextWriter writer (out, numberTexts);
        writer.writeHeader();
        writer.openElement (kStateTag);
        writer.attribute ("pluginVersion", (double) juce::String (JucePlugin_VersionString).getFloatValue());
        writer.attribute ("presetName", getPresetName());

        for (int i = 0; i < QvParamTable::kNumParameters; ++i)
            writer.attribute (getParameterIdentifier (i), (double) getParameterByIndex (i));

        for (int t = 0; t < QvParamTable::kNumTracks; ++t)
            writer.attribute ("instname_trk" + juce::String (t + 1), instrumentNames[(size_t) t]);

        refreshActiveSlots();
        const juce::ValueTree* trees[] = { &trackSnapshots, &chainerSnapshots, &globalSnapshots };
        const bool anyTree = std::any_of (std::begin (trees), std::end (trees), [] (auto* t) { return t->isValid(); });

        if (anyTree)
        {
            writer.closeStart();
            for (const auto* t : trees)
                if (t->isValid())
                    writer.tree (*t);
            writer.closeElement (kStateTag);
        }
        else
        {
            writer.closeEmpty();
        }

        out.writeByte (0);
    }

    static_cast<juce::uint32*> (destData.getData())[1] = juce::ByteOrder::swapIfBigEndian ((juce::uint32) destData.getSize() - 9);
}

void QvwobfreeAudioProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    // Parsing needs nothing of ours, so it runs before the layer's lock is taken.
    const auto state = QvStateXmlParser::parseChunk (data, sizeInBytes);

    // The value tree hands every loaded value to the framework's setValueNotifyingHost, and its
    // VST2 wrapper tells the host of each as an edit. A state the host restores itself (a project,
    // or a program, which the framework sends here too) is no edit: only this thread's changes are
    // held back, so that a host's own changes meanwhile and every later one still reach it.
    if (state == nullptr)
        return;

    bool loaded = false;
    withLayerLocked ([&]
    {
        const QvHostListenerGate::Hold quiet (hostGate);
        loaded = readStateXml (state.get());
    });

    // The editor's controls follow their parameters by themselves; the names follow on the message
    // thread, whichever thread the host loaded on.
    if (loaded)
        showStateOnMessageThread();
}

void QvwobfreeAudioProcessor::writeStateXml (juce::XmlElement& state)
{
    // Whole, also while a host's thread loads a state.
    withLayerLocked ([&]
    {
        // The version text read as a number stops at its second point: "1.1.5" gives 1.1.
        state.setAttribute ("pluginVersion", (double) juce::String (JucePlugin_VersionString).getFloatValue());
        state.setAttribute ("presetName", getPresetName());

        for (int i = 0; i < QvParamTable::kNumParameters; ++i)
            state.setAttribute (getParameterIdentifier (i), numberTexts.textOf ((double) getParameterByIndex (i)));

        for (int t = 0; t < QvParamTable::kNumTracks; ++t)
            state.setAttribute ("instname_trk" + juce::String (t + 1), instrumentNames[(size_t) t]);

        storeSnapshotsToTrees (state);
    });
}

bool QvwobfreeAudioProcessor::readStateXml (const juce::XmlElement* state)
{
    const auto record = state != nullptr ? QvPluginStateReader::read (*state, getTable(), *this) : std::nullopt;

    if (! record)
    {
        stateLoading = false;
        return false;
    }

    // What the host changed before the load goes into the value tree first, so that every value
    // of the state is a real write; the reactions still waiting for the message thread are
    // dropped, since the state sets every selector, solo and mute itself.
    runLayerAction ([&]
    {
        stateLoading = true;

        setPresetName (record->presetName);
        setCurrentPresetFileFromState (record->presetFile);

        // The first track's selector goes first, so that its values land in the slot they belong to.
        setParameterByIndex (kFirstTrackSnapshotIndex, record->values[(size_t) kFirstTrackSnapshotIndex]);

        for (int i = 0; i < QvParamTable::kNumParameters; ++i)
            setParameterByIndex (i, record->values[(size_t) i]);

        for (int t = 0; t < QvParamTable::kNumTracks; ++t)
            instrumentNames[(size_t) t] = record->instrumentNames[(size_t) t];

        recordActiveSlotsFromSelectors();
        setSnapshotTrees (record->snapshotTrees);
        // Active slots hold what the parameters now hold, as after a save, so that the engine's sync
        // cannot put other values under the parameters of a state written elsewhere.
        refreshActiveSlots();

        // The engine syncs from the trees as the layer now holds them, values already in 0..1.
        if (engine != nullptr)
        {
            juce::XmlElement trees (kStateTag);
            appendSnapshotTrees (trees);
            engine->loadSnapshotTrees (trees);
        }

        stateLoading = false;
    }, PendingChanges::drop);

    return true;
}

std::unique_ptr<juce::XmlElement> QvwobfreeAudioProcessor::createStateXml()
{
    auto state = std::make_unique<juce::XmlElement> (kStateTag);
    writeStateXml (*state);
    return state;
}

void QvwobfreeAudioProcessor::getStateAsText (juce::String& text)
{
    juce::XmlElement state (kStateTag);
    writeStateXml (state);

    juce::MemoryOutputStream out (2048);
    state.writeTo (out);
    text = out.toUTF8();
}

bool QvwobfreeAudioProcessor::setStateFromText (const juce::String& text)
{
    const auto state = QvStateXmlParser::parseText (text);
    return state != nullptr && readStateXml (state.get());
}

void QvwobfreeAudioProcessor::copyStateToClipboard()
{
    juce::String text;
    getStateAsText (text);
    clipboard->copyText (text);
}

bool QvwobfreeAudioProcessor::pasteStateFromClipboard()
{
    return setStateFromText (clipboard->pasteText());
}

void QvwobfreeAudioProcessor::flushParameterStateToTree()
{
    if (valueTreeState != nullptr)
        syncValueTreeWithParameters();
}

void QvwobfreeAudioProcessor::resendParameterToEngine (int index)
{
    if (engine == nullptr || ! juce::isPositiveAndBelow (index, parameterIds.size()))
        return;

    engine->onParameterChanged (parameterIds[index], getParameterValueInRange (index));
}

bool QvwobfreeAudioProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    const auto input = layouts.getMainInputChannelSet();
    if (! input.isDisabled() && input.size() > 0)
        return false;

    return layouts.outputBuses.size() > 0 && layouts.getMainOutputChannelSet().size() == 2;
}

void QvwobfreeAudioProcessor::timerCallback (int timerID)
{
    // A host's thread may be saving or loading meanwhile.
    const QvLayerLock::ScopedLockType lock (getLayerLock());

    if (timerID == kTimerUndoTransaction)
    {
        flushParameterStateToTree();
        undoManager.beginNewTransaction();
        stopTimer (kTimerUndoTransaction);
    }
    else if (timerID == kTimerParameterQueue)
    {
        applyDeferredParameterChanges();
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

    const int routedIndex = routedIndexOf (parameterID);
    const bool marksPresetModified = ! stateLoading && parametersReady;

    // The audio thread must not wait, lock or allocate; and no other thread may wait for the
    // layer's lock here, since the framework calls us holding the parameter's listener lock, which a
    // host thread loading a state under the layer's lock may be waiting for. So the message thread
    // acts on the change itself only when the layer is free; otherwise what the layer does with it,
    // and the timers, follow on the message thread (timer 1).
    const bool tookLock = parametersReady && ! isAudioThread() && isMessageThread() && getLayerLock().tryEnter();
    const juce::ScopeGuard releaseLock { [&] { if (tookLock) getLayerLock().exit(); } };

    if (mustDeferParameterChange())
    {
        deferParameterChange (routedIndex, newValue, marksPresetModified);
        return;
    }

    if (routedIndex >= 0)
        routeParameterChange (routedIndex, newValue);

    restartChangeTimers (marksPresetModified);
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
        withLayerLocked ([&] { instrumentNames[(size_t) track] = name; });
}

bool QvwobfreeAudioProcessor::isMessageThread()
{
    auto* mm = juce::MessageManager::getInstanceWithoutCreating();
    return mm == nullptr || mm->isThisTheMessageThread();
}

void QvwobfreeAudioProcessor::showStateInEditor()
{
    if (auto* editor = dynamic_cast<PluginEditorBase*> (getActiveEditor()))
        editor->showProcessorInstrumentNames();
}

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new QvwobfreeAudioProcessor();
}
