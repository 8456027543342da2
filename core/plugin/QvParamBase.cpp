#include "QvParamBase.h"

namespace
{
    constexpr double kSoloGuardMs = 50.0;
    // Stored while a solo change is being applied: everything arriving meanwhile is guarded.
    constexpr double kSoloGuardHeld = std::numeric_limits<double>::infinity();
    // How soon changes made on the audio thread reach the layer.
    constexpr int kParameterQueueIntervalMs = 10;
    // How long one tick of timer 1 may apply deferred changes, holding the layer's lock, before the
    // message thread returns to the host (which waits for it in its editor idle calls) and a host
    // thread's chunk call gets the lock.
    constexpr double kParameterQueueBudgetMs = 2.0;

    const juce::Identifier kValueProperty ("value");
    const juce::Identifier kIdProperty ("id");

    constexpr int kSoloRow = 140;
    constexpr int kTrackSnapshotRow = 141;
    constexpr int kChainerSnapshotRow = 35;
    constexpr int kShownTrackIndex = 1136;
    constexpr int kShownAttributeIndex = 1137;
    constexpr int kShownChainerIndex = 1139;
}

QvParamBase::QvParamBase()
    : table (std::make_unique<QvParamTable>())
{
    for (int t = 0; t < QvParamTable::kNumTracks; ++t)
    {
        noteIndexOfTrack[(size_t) t] = 137 + QvParamTable::kRowsPerTrack * t;
        instrumentNames[(size_t) t] = "---";
    }

    scaleOfIndex.ensureStorageAllocated (QvParamTable::kNumParameters);
    for (int i = 0; i < QvParamTable::kNumParameters; ++i)
        scaleOfIndex.add (table->getRangeEnd (i));

    random.setSeedRandomly();

    for (int t = 0; t < QvParamTable::kNumTracks; ++t)
    {
        muteIndexOfTrack[(size_t) t] = 139 + QvParamTable::kRowsPerTrack * t;
        soloIndexOfTrack[(size_t) t] = kSoloRow + QvParamTable::kRowsPerTrack * t;
    }
}

QvParamBase::~QvParamBase()
{
    stopTimer (kTimerUndoTransaction);
    stopTimer (kTimerParameterQueue);
    stopTimer (kTimerPresetModified);
}

void QvParamBase::createParameters()
{
    jassert (valueTreeState != nullptr);
    auto& state = *valueTreeState;

    // The framework's own flush writes the value tree and the undo history on the message thread
    // at any moment, also while a host thread loads a state; the layer's timers flush under the
    // layer's lock instead (timer 0 after every change).
    ((juce::Timer&) state).stopTimer();

    parameterIds.clearQuick();
    parameterIds.ensureStorageAllocated (QvParamTable::kNumParameters);

    for (int i = 0; i < QvParamTable::kNumParameters; ++i)
    {
        const auto& id = table->getId (i);
        const auto& name = table->getName (i);

        auto attributes = juce::AudioProcessorValueTreeStateParameterAttributes()
                              .withLabel (name)
                              .withMeta (false)
                              .withAutomatable (false)
                              .withDiscrete (false)
                              .withCategory (juce::AudioProcessorParameter::genericParameter);

        state.createAndAddParameter (std::make_unique<juce::AudioProcessorValueTreeState::Parameter> (
            juce::ParameterID { id, 1 }, name, table->getRange (i), table->getDefault (i), std::move (attributes)));

        state.addParameterListener (id, this);
        parameterIds.add (id);
        parameterChanged (id, table->getDefault (i));
    }

    state.state = juce::ValueTree ("QVWOBFREE");

    parameterValues.clear();
    parameters.clear();
    for (int i = 0; i < QvParamTable::kNumParameters; ++i)
    {
        parameterValues.push_back (state.getRawParameterValue (parameterIds[i]));
        parameters.push_back (state.getParameter (parameterIds[i]));
    }

    parameterTrees.assign ((size_t) QvParamTable::kNumParameters, {});
    for (const auto& child : state.state)
        if (const int index = table->indexOfId (child.getProperty (kIdProperty).toString()); index >= 0)
            parameterTrees[(size_t) index] = child;

    int entry = 0;
    for (int i = 0; i < QvParamTable::kNumParameters; ++i)
        if (routedIndexOf (parameterIds[i]) == i)
            routedIndexOfEntry[(size_t) entry++] = i;
    jassert (entry <= QvParameterChangeQueue::kNumEntries);

    juce::Array<float> defaults;
    for (int i = 0; i < QvParamTable::kNumParameters; ++i)
        defaults.add (table->getDefault (i));
    buildSnapshotTrees (parameterIds, defaults);

    // Runs for the processor's life: the audio thread cannot start a timer.
    startTimer (kTimerParameterQueue, kParameterQueueIntervalMs);
}

void QvParamBase::setParameterByIndex (int index, float normalisedValue)
{
    if (! juce::isPositiveAndBelow (index, QvParamTable::kNumParameters) || ! std::isfinite (normalisedValue))
        return;

    // Writes the value tree and the undo history.
    jassert (! isAudioThread());

    // As a layer action: the host's queued reactions are applied before the write, not inside the
    // parameter's listener callback that the write leads to (see routeParameterChange).
    const float value = juce::jlimit (0.0f, 1.0f, normalisedValue) * scaleOfIndex.getUnchecked (index);
    runLayerAction ([&] { writeParameter (index, value); });
}

juce::ValueTree& QvParamBase::parameterTree (int index)
{
    auto& tree = parameterTrees[(size_t) index];

    if (! tree.isValid() || tree.getParent() != valueTreeState->state)
        tree = valueTreeState->state.getChildWithProperty (kIdProperty, parameterIds[index]);

    return tree;
}

juce::UndoManager* QvParamBase::undoManagerForWrites()
{
    // Undo and redo refuse new actions while they run.
    return undoManager.isPerformingUndoRedo() ? nullptr : &undoManager;
}

void QvParamBase::syncValueTreeWithParameter (int index)
{
    if (parameterTrees.empty())
        return;

    auto& tree = parameterTree (index);
    const float current = parameterValues[(size_t) index]->load();
    const auto* stored = tree.getPropertyPointer (kValueProperty);

    // The framework's flush does the same later; the tree node then agrees and it does nothing.
    if (stored == nullptr || (float) *stored != current)
        tree.setProperty (kValueProperty, current, undoManagerForWrites());
}

void QvParamBase::syncValueTreeWithParameters()
{
    withLayerLocked ([this]
    {
        for (int i = 0; i < QvParamTable::kNumParameters; ++i)
            syncValueTreeWithParameter (i);
    });
}

void QvParamBase::writeParameter (int index, float value)
{
    if (parameterTrees.empty())
        return;

    // A host change the tree has not seen yet goes in first: otherwise a write of the value the
    // tree still holds would change nothing, and the framework's flush would bring the host's
    // value back over it.
    syncValueTreeWithParameter (index);
    parameterTree (index).setProperty (kValueProperty, value, undoManagerForWrites());
    // The parameter snaps what it is given; the tree takes the snapped value (one undo action).
    syncValueTreeWithParameter (index);
}

float QvParamBase::getParameterByIndex (int index) const
{
    if (! juce::isPositiveAndBelow (index, QvParamTable::kNumParameters))
        return 0.0f;

    if (juce::isPositiveAndBelow (index, (int) parameters.size()))
        return parameters[(size_t) index]->getValue();

    if (auto* p = valueTreeState->getParameter (parameterIds[index]))
        return p->getValue();

    return 0.0f;
}

void QvParamBase::applySolo (int track, float value)
{
    // While a state is applied, its own solos and mutes win. Undo and redo bring back the mutes of
    // the step themselves, and the undo manager refuses new actions meanwhile.
    if (! juce::isPositiveAndBelow (track, QvParamTable::kNumTracks) || ! parametersReady.load() || stateLoading.load()
        || undoManager.isPerformingUndoRedo())
        return;

    const double now = juce::Time::getMillisecondCounterHiRes();
    double guardedUntil = soloGuardUntil.load();
    if (now < guardedUntil || ! soloGuardUntil.compare_exchange_strong (guardedUntil, kSoloGuardHeld))
        return;

    for (int b = 0; b < QvParamTable::kNumTracks; ++b)
    {
        if (value > 0.0f)
        {
            if (b != track)
                setParameterByIndex (soloIndexOfTrack[(size_t) b], 0.0f);

            setParameterByIndex (muteIndexOfTrack[(size_t) b], b == track ? 0.0f : 1.0f);
        }
        else
        {
            // Solo off unmutes every track, also those the user had muted.
            setParameterByIndex (muteIndexOfTrack[(size_t) b], 0.0f);
        }
    }

    soloGuardUntil.store (juce::Time::getMillisecondCounterHiRes() + kSoloGuardMs);
}

void QvParamBase::undo()
{
    // The host's changes so far join the step being undone.
    runLayerAction ([this]
    {
        if (undoManager.canUndo())
            undoManager.undo();
    });
}

void QvParamBase::redo()
{
    withLayerLocked ([this]
    {
        // Flushing a host change before it would make a new step and drop the redo history.
        if (undoManager.canRedo())
            undoManager.redo();

        runLayerAction ([] {});
    });
}

void QvParamBase::initializeAllParameters()
{
    runLayerAction ([this]
    {
        initialising = true;

        for (int i = 0; i < QvParamTable::kNumParameters; ++i)
        {
            // The output notes of the played tracks are the user's kit, not part of the pattern.
            if (i == noteIndexOfTrack[0] || i == noteIndexOfTrack[1] || i == noteIndexOfTrack[2])
                continue;

            if (auto* p = valueTreeState->getParameter (parameterIds[i]))
                writeParameter (i, p->getDefaultValue() * scaleOfIndex.getUnchecked (i));
        }

        initialising = false;
    });
}

void QvParamBase::recallTrackSnapshot (int track, int slot)
{
    runLayerAction ([&]
    {
        QvPatternSnapshotHandler::recallTrackSnapshot (track, slot);
        resendUnitToEngine (trackBaseIndex, trackSnapshotCount, track);
    });
}

void QvParamBase::recallChainerSnapshot (int chainer, int slot)
{
    runLayerAction ([&]
    {
        QvPatternSnapshotHandler::recallChainerSnapshot (chainer, slot);
        resendUnitToEngine (chainerBaseIndex, chainerSnapshotCount, chainer);
    });
}

void QvParamBase::resendUnitToEngine (const std::array<int, kNumUnits>& baseIndex, int count, int unit)
{
    // A loaded value equal to the one the parameter held reaches the engine as no change, while the
    // engine has switched slots - also through selector changes of a host that the layer applied
    // only in their last value. After a load the engine's own sync does this.
    if (! juce::isPositiveAndBelow (unit, kNumUnits) || isStateLoading() || ! parametersReady.load())
        return;

    for (int j = 0; j < count; ++j)
        resendParameterToEngine (baseIndex[(size_t) unit] + j);
}

void QvParamBase::copyTrackSnapshot()
{
    runLayerAction ([this] { QvPatternSnapshotHandler::copyTrackSnapshot(); });
}

void QvParamBase::copyChainerSnapshot()
{
    runLayerAction ([this] { QvPatternSnapshotHandler::copyChainerSnapshot(); });
}

void QvParamBase::copyPasteTrackSnapshot (int track, int operation)
{
    runLayerAction ([&] { QvPatternSnapshotHandler::copyPasteTrackSnapshot (track, operation); });
}

void QvParamBase::copyPasteChainerSnapshot (int chainer, int operation)
{
    runLayerAction ([&] { QvPatternSnapshotHandler::copyPasteChainerSnapshot (chainer, operation); });
}

//==============================================================================
bool QvParamBase::isAudioThread() const noexcept
{
    // A test or a strange host may run audio on the message thread, or load a state on its audio
    // thread; there nothing needs deferring.
    return audioThreads.isCurrentThreadMarked() && ! juce::MessageManager::existsAndIsLockedByCurrentThread()
           && ! layerLock.isHeldByCurrentThread();
}

bool QvParamBase::mustDeferParameterChange() const noexcept
{
    if (isAudioThread() || deferringReactions.load (std::memory_order_relaxed))
        return true;

    return parametersReady.load() && ! layerLock.isHeldByCurrentThread();
}

juce::String QvParamBase::getInstrumentName (int track) const
{
    const QvLayerLock::ScopedLockType lock (layerLock);
    return instrumentNames[(size_t) track];
}

int QvParamBase::routedIndexOf (const juce::String& parameterID) const
{
    const int index = table->indexOfId (parameterID);

    if (index < 0)
        return -1;

    if (index < QvParamTable::kFirstSelectorIndex)
    {
        const int row = index % QvParamTable::kRowsPerTrack;
        return (row == kSoloRow || row == kTrackSnapshotRow) ? index : -1;
    }

    if (index >= QvParamTable::kFirstChainerIndex && index < QvParamTable::kSwingAmountIndex)
        return (index - QvParamTable::kFirstChainerIndex) % QvParamTable::kRowsPerChainer == kChainerSnapshotRow ? index : -1;

    return (index == QvParamTable::kGlobalTrackSnapshotIndex || index == QvParamTable::kRandomRangeIndex) ? index : -1;
}

void QvParamBase::applyRoutedChange (int index, float value)
{
    // A host can hand the framework a NaN, which its ranges let through; no reaction takes one.
    if (! std::isfinite (value))
        return;

    // Snapshot slots are the truncated value: the global selector is continuous.
    if (index == QvParamTable::kRandomRangeIndex)
        setRandomRange (value);
    else if (index == QvParamTable::kGlobalTrackSnapshotIndex)
        recallGlobalTrackSnapshot ((int) value);
    else if (index >= QvParamTable::kFirstChainerIndex)
        recallChainerSnapshot ((index - QvParamTable::kFirstChainerIndex) / QvParamTable::kRowsPerChainer, (int) value);
    else if (index % QvParamTable::kRowsPerTrack == kSoloRow)
        applySolo (index / QvParamTable::kRowsPerTrack, value);
    else
        recallTrackSnapshot (index / QvParamTable::kRowsPerTrack, (int) value);
}

void QvParamBase::routeParameterChange (int index, float value)
{
    // During construction nothing else can reach this object yet.
    if (! parametersReady.load())
    {
        applyRoutedChange (index, value);
        return;
    }

    // This runs inside the parameter's listener callback, where the framework may hold the
    // parameter's listener lock but not the parameter's own lock; a host thread setting the same
    // parameter takes the two the other way round. Applying the host's queued reactions here could
    // write this parameter again (a solo clearing this one) and deadlock with it. So a reaction that
    // starts a layer action here leaves them to timer 1, which applies them outside any callback,
    // and joins them in the queue if there are any, so that the host's order holds.
    if (layerActionDepth == 0 && ! deferredChanges.isEmpty())
    {
        deferParameterChange (index, value, false);
        return;
    }

    runLayerAction ([&] { applyRoutedChange (index, value); }, PendingChanges::leave);
}

int QvParamBase::routedEntryOf (int index) const
{
    const auto found = std::find (routedIndexOfEntry.begin(), routedIndexOfEntry.end(), index);
    return found == routedIndexOfEntry.end() ? -1 : (int) std::distance (routedIndexOfEntry.begin(), found);
}

void QvParamBase::deferParameterChange (int routedIndex, float value, bool marksPresetModified) noexcept
{
    // One entry per parameter: a flood of changes leaves only its last value to apply.
    if (routedIndex >= 0)
        deferredChanges.push (routedEntryOf (routedIndex), value);

    if (marksPresetModified)
        presetModifiedPending = true;

    undoTransactionPending = true;
}

void QvParamBase::applyQueuedChange (int index, float value)
{
    // A reaction applied before this one (a global recall setting the track selectors) may have
    // moved the parameter since the host set it: the host's later word wins, and writing it brings
    // its own reaction. The track recalls of a global recall come back through the queue, so that
    // a tick can end after any one of them.
    deferringReactions = index == QvParamTable::kGlobalTrackSnapshotIndex;

    if (std::isfinite (value) && parameterValues[(size_t) index]->load() != value)
        setParameterByIndex (index, value / scaleOfIndex.getUnchecked (index));
    else
        applyRoutedChange (index, value);

    deferringReactions = false;
}

void QvParamBase::applyDeferredParameterChanges()
{
    if (! deferredChanges.isEmpty())
    {
        runLayerAction ([&]
        {
            // Every tick applies at least one change: on a slow machine taking in the host's values
            // alone can use up the budget, and the queue would never drain.
            const double start = juce::Time::getMillisecondCounterHiRes();
            bool first = true;
            applyPendingRoutedChanges ([start, &first]
                                       { return ! std::exchange (first, false)
                                                && juce::Time::getMillisecondCounterHiRes() - start >= kParameterQueueBudgetMs; });
        }, PendingChanges::leave);
    }

    if (undoManager.getNumActionsInCurrentTransaction() > kMaxActionsPerUndoStep)
        undoManager.beginNewTransaction();

    // Each flag on its own: the audio thread may be between setting the two.
    if (presetModifiedPending.exchange (false))
        startTimer (kTimerPresetModified, kPresetModifiedDelayMs);

    if (undoTransactionPending.exchange (false))
        startTimer (kTimerUndoTransaction, kUndoTransactionDelayMs);
}

void QvParamBase::restartChangeTimers (bool marksPresetModified)
{
    if (marksPresetModified)
        startTimer (kTimerPresetModified, kPresetModifiedDelayMs);

    startTimer (kTimerUndoTransaction, kUndoTransactionDelayMs);
}

void QvParamBase::recordActiveSlotsFromSelectors()
{
    // As the routing converts them: the value in the parameter's own range, truncated.
    auto slotOf = [this] (int index) { return juce::jlimit (0, kNumSlots - 1, (int) parameterValues[(size_t) index]->load()); };

    for (int u = 0; u < kNumUnits; ++u)
    {
        trackSnapshotSlot[(size_t) u] = slotOf (trackSnapshotIndex[(size_t) u]);
        chainerSnapshotSlot[(size_t) u] = slotOf (chainerSnapshotIndex[(size_t) u]);
    }

    globalSnapshotSlot = slotOf (QvParamTable::kGlobalTrackSnapshotIndex);
}

void QvParamBase::cancelPresetModifiedMark()
{
    presetModifiedPending = false;
    stopTimer (kTimerPresetModified);
}

//==============================================================================
int QvParamBase::stepCountOf (int track, int block) const
{
    return stepCountOfSize (getParameterByIndex (sizeIndexOf (track, block)));
}

QvParam_RndRstShift_Utils::StepAttribute QvParamBase::shownAttribute() const
{
    return (StepAttribute) juce::jlimit (0, 2, juce::roundToInt (getParameterByIndex (kShownAttributeIndex) * 2.0f));
}

int QvParamBase::shownTrack() const
{
    return juce::jlimit (0, QvParamTable::kNumTracks - 1, juce::roundToInt (getParameterByIndex (kShownTrackIndex) * 7.0f));
}

void QvParamBase::applyBlockOperation (int track, int block, int op, float value)
{
    if (! juce::isPositiveAndBelow (track, QvParamTable::kNumTracks) || ! juce::isPositiveAndBelow (block, kNumBlocks)
        || ! juce::isPositiveAndNotGreaterThan (op, (int) setToValue))
        return;

    runLayerAction ([&]
    {
        blockOperationBusy = true;

        const auto operation = (BlockOperation) op;
        const int n = stepCountOf (track, block);

        if (operation == rotateLeft || operation == rotateRight)
        {
            // Switch, velocity, probability and shift move together; one step has nowhere to go.
            const auto indexOf = [&] (size_t buffer, int step)
            {
                return buffer == 0 ? stepSwitchIndexOf (track, block, step)
                                   : attributeIndexOf (track, block, (StepAttribute) (buffer - 1), step);
            };

            if (n >= 2)
            {
                for (size_t k = 0; k < rotateBuffers.size(); ++k)
                {
                    auto& buffer = rotateBuffers[k];
                    buffer.clear();
                    for (int i = 0; i < n; ++i)
                        buffer.push_back (getParameterByIndex (indexOf (k, i)));

                    rotateByOne (buffer, operation == rotateLeft);
                }

                for (int i = 0; i < n; ++i)
                    for (size_t k = 0; k < rotateBuffers.size(); ++k)
                        setParameterByIndex (indexOf (k, i), rotateBuffers[k][(size_t) i]);
            }
        }
        else
        {
            const auto attribute = shownAttribute();

            for (int i = 0; i < n; ++i)
            {
                const int index = attributeIndexOf (track, block, attribute, i);
                setParameterByIndex (index, nextStepValue (operation, attribute, getParameterByIndex (index), value));
            }
        }

        blockOperationBusy = false;
    });
}

void QvParamBase::applyToAllBlocks (bool resetValues)
{
    const int track = shownTrack();
    for (int b = 0; b < kNumBlocks; ++b)
        applyBlockOperation (track, b, resetValues ? reset : randomise, 0.0f);
}

void QvParamBase::setAllBlocksToValue (float value)
{
    const int track = shownTrack();
    for (int b = 0; b < kNumBlocks; ++b)
        applyBlockOperation (track, b, setToValue, value);
}

void QvParamBase::randomizeOrClearSteps (int track, int block, bool clear)
{
    if (! juce::isPositiveAndBelow (track, QvParamTable::kNumTracks) || ! juce::isPositiveAndNotGreaterThan (block, kAllBlocks))
        return;

    runLayerAction ([&]
    {
        random.setSeedRandomly();

        const int first = block == kAllBlocks ? 0 : block;
        const int last = block == kAllBlocks ? kNumBlocks - 1 : block;

        for (int b = first; b <= last; ++b)
        {
            const int n = stepCountOf (track, b);
            for (int i = 0; i < n; ++i)
                setParameterByIndex (stepSwitchIndexOf (track, b, i), clear ? 0.0f : (float) random.nextInt (2));
        }
    });
}

void QvParamBase::setAllMasterChainers (int chainer)
{
    // The number menu gives -1 when it is dismissed.
    if (! juce::isPositiveAndBelow (chainer, QvParamTable::kNumChainers))
        return;

    runLayerAction ([&]
    {
        const float value = (float) chainer / 7.0f;

        for (int t = 0; t < QvParamTable::kNumTracks; ++t)
            setParameterByIndex (table->getTrackBase (t), value);

        setParameterByIndex (kShownChainerIndex, value);
    });
}
