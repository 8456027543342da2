#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <limits>

#include "QvAudioThreadRegistry.h"
#include "QvLayerLock.h"
#include "QvParamTable.h"
#include "QvPatternSnapshotHandler.h"
#include "QvParam_RndRstShift_Utils.h"
#include "QvParameterChangeQueue.h"

// The layer between the framework's parameter state and the rest of the program: parameters are set
// and read by table index with normalised values; it also owns the undo history.
class QvParamBase : public juce::MultiTimer,
                    public juce::AudioProcessorValueTreeState::Listener,
                    public QvPatternSnapshotHandler,
                    public QvParam_RndRstShift_Utils
{
public:
    static constexpr int kTimerUndoTransaction = 0;
    static constexpr int kTimerParameterQueue = 1;
    static constexpr int kTimerPresetModified = 3;
    static constexpr int kUndoTransactionDelayMs = 60;
    static constexpr int kPresetModifiedDelayMs = 300;
    // An undo step that a continuous stream of host changes keeps open is closed at this size;
    // one user action (a load, initialising, a global recall) stays well below it.
    static constexpr int kMaxActionsPerUndoStep = 4096;

    QvParamBase();
    ~QvParamBase() override;

    void setParameterByIndex (int index, float normalisedValue) override;
    float getParameterByIndex (int index) const override;

    void applySolo (int track, float value);

    void undo();
    void redo();
    void initializeAllParameters();

    // A host's change reaches the parameter at once but the value tree only when the framework
    // flushes it; this flushes every such change now, into the current undo step.
    void syncValueTreeWithParameters();
    // True while initializeAllParameters runs.
    bool isInitialising() const noexcept override { return initialising.load(); }

    // Block and step operations; values normalised, track 0..7, block 0..3 (4: all four blocks for
    // randomizeOrClearSteps). Out-of-range arguments are ignored.
    void applyBlockOperation (int track, int block, int op, float value);
    void applyToAllBlocks (bool resetValues);
    void setAllBlocksToValue (float value);
    void randomizeOrClearSteps (int track, int block, bool clear);
    void setAllMasterChainers (int chainer);

    // Runs fn holding the layer's lock, on whichever thread calls: a host's thread waits at most
    // for an action of the layer to end, never for the message thread. Not for the audio thread.
    template <typename Fn>
    void withLayerLocked (Fn&& fn) const
    {
        const QvLayerLock::ScopedLockType lock (layerLock);
        fn();
    }

    // Every action of the layer (a load, an operation, a recall, undo) runs through this, holding
    // the layer's lock: the outermost one first takes in what the host changed before it
    // (its values into the value tree, its deferred changes applied, or dropped when the action
    // replaces them all, or left to the caller), so that it acts on the state the host left and in
    // the host's order.
    enum class PendingChanges { apply, drop, leave };
    template <typename Fn>
    void runLayerAction (Fn&& fn, PendingChanges pending = PendingChanges::apply)
    {
        // During construction nothing else can reach this object yet.
        if (! parametersReady.load())
        {
            fn();
            return;
        }

        withLayerLocked ([&]
        {
            if (layerActionDepth++ == 0)
            {
                syncValueTreeWithParameters();

                // Two passes: what the host changed before, then the track recalls a global recall
                // among them handed back. What a host stream adds meanwhile comes after this action
                // and waits for timer 1, so that a stream cannot hold the action up.
                if (pending == PendingChanges::apply)
                    applyPendingRoutedChanges ([] { return false; }, 2);
                else if (pending == PendingChanges::drop)
                    deferredChanges.clear();
            }

            fn();
            --layerActionDepth;
        });
    }

    // The value a parameter holds in its own range, as its listeners got it.
    float getParameterValueInRange (int index) const noexcept { return parameterValues[(size_t) index]->load(); }

    // The audio callback marks its thread; parameter changes arriving there are queued.
    void markAudioThread() noexcept { audioThreads.markCurrentThread(); }
    bool isAudioThread() const noexcept;
    // Recalls run as one layer action each (see runLayerAction).
    void recallTrackSnapshot (int track, int slot) override;
    void recallChainerSnapshot (int chainer, int slot) override;
    void copyTrackSnapshot() override;
    void copyChainerSnapshot() override;
    // Both read the active slot, so the host's pending selector changes go first.
    void copyPasteTrackSnapshot (int track, int operation) override;
    void copyPasteChainerSnapshot (int chainer, int operation) override;

    // Changes from other threads still waiting for timer 1.
    bool hasPendingDeferredChanges() const noexcept
    {
        return ! deferredChanges.isEmpty() || undoTransactionPending.load() || presetModifiedPending.load();
    }
    // True on the audio thread and on any other thread that does not hold the layer's lock, once
    // the parameters are ready; the message thread acts on a change itself only while it holds the
    // lock or can take it without waiting (see the processor's parameterChanged).
    bool mustDeferParameterChange() const noexcept;
    QvLayerLock& getLayerLock() const noexcept { return layerLock; }

    // A new preset name must not get the mark of an edit made before it.
    void cancelPresetModifiedMark();

    juce::AudioProcessorValueTreeState& getValueTreeState() const { return *valueTreeState; }
    juce::UndoManager& getUndoManager() override { return undoManager; }
    const QvParamTable& getTable() const { return *table; }
    const juce::StringArray& getParameterIds() const override { return parameterIds; }
    const juce::Array<float>& getScaleOfIndex() const { return scaleOfIndex; }

    juce::String getInstrumentName (int track) const;
    int getNoteIndexOfTrack (int track) const { return noteIndexOfTrack[(size_t) track]; }

    bool isParametersReady() const { return parametersReady.load(); }
    bool isStateLoading() const override { return stateLoading.load(); }

    void timerCallback (int) override {}

protected:
    // Creates the framework parameters of every table row in index order, registers this as their
    // listener and hands every default to parameterChanged once.
    void createParameters();

    // Table index of a parameter whose change the layer acts on (solo, snapshot selectors,
    // randomise range), else -1.
    int routedIndexOf (const juce::String& parameterID) const;
    // Acts on such a change from whichever thread made it; see the processor's parameterChanged.
    void routeParameterChange (int index, float value);
    // Called from the audio thread and host threads instead of routing and restarting the timers
    // there.
    void deferParameterChange (int routedIndex, float value, bool marksPresetModified) noexcept;
    // Timer 1: applies what other threads deferred, for a bounded time per tick, and keeps a
    // continuous stream of changes from growing one undo step without end.
    void applyDeferredParameterChanges();

    // The active slots as the selectors now hold them: a load drops the recalls still waiting for
    // the message thread, and a selector it sets to the value the host gave it just before changes
    // nothing that would record the slot.
    void recordActiveSlotsFromSelectors();
    // Timer 0 starts a new undo step after a burst; timer 3 marks the preset name after a user edit.
    void restartChangeTimers (bool marksPresetModified);

    std::unique_ptr<juce::AudioProcessorValueTreeState> valueTreeState;
    juce::UndoManager undoManager;
    std::unique_ptr<QvParamTable> table;
    juce::StringArray parameterIds;
    std::atomic<bool> stateLoading { false };
    std::atomic<bool> parametersReady { false };
    std::array<int, QvParamTable::kNumTracks> muteIndexOfTrack {};
    std::array<int, QvParamTable::kNumTracks> soloIndexOfTrack {};
    std::array<int, QvParamTable::kNumTracks> noteIndexOfTrack {};
    // Written and read under the layer's lock.
    std::array<juce::String, QvParamTable::kNumTracks> instrumentNames;
    mutable QvLayerLock layerLock;

private:
    void applyRoutedChange (int index, float value);
    // A change a host thread left in the queue; the host's order of changes holds.
    void applyQueuedChange (int index, float value);
    template <typename Stop>
    int applyPendingRoutedChanges (Stop&& stop, int maxPasses = std::numeric_limits<int>::max())
    {
        // A global recall applied from the queue queues its tracks' recalls in turn.
        int applied = 0;
        for (int pass = 0; pass < maxPasses; ++pass)
        {
            const int n = deferredChanges.drain ([this] (int entry, float value)
                                                 { applyQueuedChange (routedIndexOfEntry[(size_t) entry], value); },
                                                 stop);
            applied += n;
            if (n == 0 || stop())
                break;
        }
        return applied;
    }
    int routedEntryOf (int index) const;
    void resendUnitToEngine (const std::array<int, kNumUnits>& baseIndex, int count, int unit);

    // The parameter's node of the framework's value tree, and the value the parameter holds.
    juce::ValueTree& parameterTree (int index);
    void syncValueTreeWithParameter (int index);
    // Writes a value in the parameter's own range through its value-tree node, as an undoable
    // change that reaches the parameter and parameterChanged on this thread.
    void writeParameter (int index, float value);
    juce::UndoManager* undoManagerForWrites();
    int stepCountOf (int track, int block) const;
    StepAttribute shownAttribute() const;
    int shownTrack() const;

    // Solo changes re-enter applySolo through the mutes and solos it sets; until this time (ms of
    // the high-resolution counter) they only move their own parameter.
    std::atomic<double> soloGuardUntil { 0.0 };
    std::atomic<bool> initialising { false };
    QvAudioThreadRegistry audioThreads;
    QvParameterChangeQueue deferredChanges;
    std::array<int, QvParameterChangeQueue::kNumEntries> routedIndexOfEntry {};
    int layerActionDepth = 0;
    // Set on the message thread while a queued global recall runs: the track recalls it causes go
    // to the queue too, so that one tick never has to apply all eight.
    std::atomic<bool> deferringReactions { false };
    std::vector<juce::ValueTree> parameterTrees;
    std::vector<std::atomic<float>*> parameterValues;
    std::vector<juce::RangedAudioParameter*> parameters;
    std::atomic<bool> undoTransactionPending { false }, presetModifiedPending { false };

    JUCE_DECLARE_NON_COPYABLE (QvParamBase)
};
