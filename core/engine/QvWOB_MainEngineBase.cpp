/*
 * Holds the state the audio path shares with the host and message threads. It owns one chainer and
 * one block per track and registers their published positions. It takes tempo, mute and channel
 * changes and hands the last two to the audio thread through dirty flags. Parameter changes are
 * routed to the right unit. A load on a host thread stores the snapshot trees under a lock, and a
 * timer later copies them into every unit's snapshot slots.
 */
#include "QvWOB_MainEngineBase.h"

#include "QvWOB_NumericGuard.h"
#include "QvWOB_ParamRoute.h"

#include <algorithm>
#include <cmath>

namespace
{
    constexpr auto relaxed = std::memory_order_relaxed;
    // Bounds of a usable tempo, in BPM; computeMaxMidiBytes also takes its shortest chain step
    // from the highest one.
    constexpr double kLowestTempo = 1.0;
    constexpr double kHighestTempo = 1000.0;
}

QvWOB_MainEngineBase::QvWOB_MainEngineBase()
{
    for (int i = 0; i < kTrackCount; ++i)
    {
        // All eight tracks get a chainer and a block, but tempo changes reach only the first
        // kActiveTrackCount.
        chainers[(size_t) i] = std::make_unique<QvWOB_BlockChainerV2> (i);
        blocks[(size_t) i] = std::make_unique<QvWOB_SeqBlockV2> (i);

        pendingMute[i].store (false, relaxed);
        pendingChannel[i].store (1, relaxed);
        activeChannel[i] = 1;
        // Track t's snapshot parameters start at index 142 * t of parameterIds and chainer t's at
        // 1140 + 36 * t; for example, track 2 starts at 284 and chainer 2 at 1212.
        trackBaseIndex[i] = 142 * i;
        chainerBaseIndex[i] = 1140 + 36 * i;
    }

    for (auto& b : blocks)
        publisher.add (b->positionValue);
    for (auto& c : chainers)
        publisher.add (c->chainStepValue);

    publisher.startIfPossible();
    // Uses the rate and block size held before any prepareToPlay; prepareToPlay computes it again.
    maxMidiBytesPerBlock = computeMaxMidiBytes (sampleRate, QvWOB_MasterPhasor::blockSize);
}

QvWOB_MainEngineBase::~QvWOB_MainEngineBase()
{
    stopTimer();
    publisher.stopTimer();
}

// At 48 kHz with 512-sample blocks, the shortest chain step is about 1440 samples and a step about
// 180. That gives about 3.36 changes, 11.6 note starts, 94.3 events and 850 bytes.
int QvWOB_MainEngineBase::computeMaxMidiBytes (double rate, int maximumBlockSize) noexcept
{
    // A chain step lasts at least half a beat at the highest tempo, a step an eighth of that.
    const double shortestChainStep = std::max (1.0, rate * 60.0 / kHighestTempo * 0.5 * 0.99995);
    const double shortestStep = std::max (1.0, shortestChainStep / kStepsPerBlock);
    const double n = std::max (1, maximumBlockSize);

    // The +3 and the 2 * (changes + 1) leave room for partial steps at the block's edges and for
    // the notes each chain change starts.
    const double changes = std::min ((double) kMaxChainChangesPerBlock, n / shortestChainStep + 3.0);
    const double starts = n / shortestStep + 2.0 * (changes + 1.0);
    // Per note: a note-on and the note-off before it; plus one due note-off per track.
    const double events = kActiveTrackCount * (2.0 * (starts + 1.0) + 1.0) + 2.0 * kTrackCount;
    // Each event is counted as a 32-bit sample time, a 16-bit length and three MIDI bytes.
    const double bytesPerEvent = sizeof (juce::int32) + sizeof (juce::uint16) + 3;
    // The 1e9 cap keeps the cast to int from overflowing.
    return (int) std::min (1.0e9, std::ceil (events * bytesPerEvent));
}

void QvWOB_MainEngineBase::prepareToPlay (double newSampleRate, int maximumBlockSize)
{
    // An unusable rate leaves the previous rate and block size in place.
    if (! std::isfinite (newSampleRate) || newSampleRate <= 0.0)
        return;

    sampleRate = newSampleRate;
    QvWOB_MasterPhasor::blockSize = std::max (1, maximumBlockSize);

    for (int i = 0; i < kTrackCount; ++i)
    {
        blockAt (i).prepare (sampleRate, QvWOB_MasterPhasor::blockSize);
        chainerAt (i).prepare (sampleRate, QvWOB_MasterPhasor::blockSize);
    }

    // Beats per sample depend on the new rate, so they are recomputed before the next block.
    recomputeBeatsPerSample();
    maxMidiBytesPerBlock = computeMaxMidiBytes (sampleRate, QvWOB_MasterPhasor::blockSize);
}

void QvWOB_MainEngineBase::setParameterIds (const juce::StringArray& ids)
{
    parameterIds = ids;
}

void QvWOB_MainEngineBase::setSnapshotCounts (int perTrack, int perChainer)
{
    // runSnapshotSync reads this many parameters per unit, starting from each unit's base index.
    trackSnapshotCount = perTrack;
    chainerSnapshotCount = perChainer;
}

void QvWOB_MainEngineBase::setScaleOfIndex (const juce::Array<float>& scales)
{
    scaleOfIndex = scales;
}

bool QvWOB_MainEngineBase::isUsableTempo (double bpm) noexcept
{
    return std::isfinite (bpm) && bpm >= kLowestTempo && bpm <= kHighestTempo;
}

bool QvWOB_MainEngineBase::applyTempo (double bpm)
{
    if (! isUsableTempo (bpm))
        return false;

    const float newTempo = (float) bpm;
    // Compared in float, so a host tempo that differs only below float precision changes nothing
    // and returns false.
    if (newTempo == tempo)
        return false;

    tempo = newTempo;
    recomputeBeatsPerSample();

    for (int i = 0; i < kActiveTrackCount; ++i)
    {
        chainerAt (i).setTempo (tempo);
        blockAt (i).setTempo (tempo);
    }
    return true;
}

void QvWOB_MainEngineBase::setTempo (double bpm)
{
    applyTempo (bpm);
}

void QvWOB_MainEngineBase::setPendingMute (int track, bool muted)
{
    // The value is stored before the flag is released, so the audio thread's acquire on the flag
    // sees it.
    pendingMute[track].exchange (muted, relaxed);
    muteDirty.store (true, std::memory_order_release);
}

void QvWOB_MainEngineBase::setPendingChannel (int track, int channel)
{
    pendingChannel[track].exchange (std::clamp (channel, 1, 16), relaxed);
    channelDirty.store (true, std::memory_order_release);
}

// Audio thread: each dirty flag is cleared before all eight tracks are copied, so a change
// arriving during the copy sets it again for the next block.
void QvWOB_MainEngineBase::takePendingMuteAndChannel()
{
    if (muteDirty.exchange (false, std::memory_order_acquire))
        for (int t = 0; t < kTrackCount; ++t)
            activeMute[t] = pendingMute[t].load (relaxed);

    if (channelDirty.exchange (false, std::memory_order_acquire))
        for (int t = 0; t < kTrackCount; ++t)
            activeChannel[t] = pendingChannel[t].load (relaxed);
}

void QvWOB_MainEngineBase::onParameterChanged (const juce::String& parameterID, float newValue)
{
    using Target = QvWOB_ParamRoute::Target;

    // Non-usable values are dropped before routing, so no unit sees them.
    if (! QvWOB_NumericGuard::isUsable (newValue))
        return;

    const auto route = QvWOB_ParamRoute::parse (parameterID);

    switch (route.target)
    {
        case Target::track:
            blockAt (route.unit).setValueByKind (route.kind, blockAt (route.unit).getActiveSlot(), newValue);
            break;

        case Target::chainer:
            chainerAt (route.unit).setValueByKind (route.kind, chainerAt (route.unit).getActiveSlot(), newValue);
            break;

        case Target::swingAmount:
            // A normalised swing of 0..1 becomes 0..0.51.
            swingAmount.store (QvWOB_NumericGuard::clampedUnit (newValue) * 0.51f, relaxed);
            break;

        case Target::trackMute:
            setPendingMute (route.unit, newValue > 0.0f);
            break;

        case Target::trackChannel:
            // The parameter's steps 0..15 become MIDI channels 1..16.
            setPendingChannel (route.unit, QvWOB_NumericGuard::steppedValue (newValue, 0, 15) + 1);
            break;

        case Target::none:
            break;
    }
}

void QvWOB_MainEngineBase::loadSnapshotTrees (const juce::XmlElement& stateElement)
{
    // The first child is the track tree and the next one the chainer tree; without a first child
    // nothing changes.
    const auto* first = stateElement.getFirstChildElement();
    if (first == nullptr)
        return;

    auto trackTree = juce::ValueTree::fromXml (*first);
    juce::ValueTree chainerTree;
    if (const auto* second = first->getNextElement())
        chainerTree = juce::ValueTree::fromXml (*second);

    {
        // A host's thread loads while the message thread may be syncing from the trees before.
        const juce::ScopedLock lock (snapshotTreeLock);
        trkSnapshotTree = trackTree;
        // A state without a chainer tree keeps the chainer tree held before.
        if (chainerTree.isValid())
            bcSnapshotTree = chainerTree;
    }

    // The values reach the units only when the timer fires, not during the load.
    startTimer (kSnapshotSyncDelayMs);
}

void QvWOB_MainEngineBase::timerCallback()
{
    // Stopped first, so each timer start leads to one sync.
    stopTimer();
    runSnapshotSync();
}

void QvWOB_MainEngineBase::runSnapshotSync()
{
    // A load replaces the trees and leaves the ones it replaced unchanged: their copies can be read
    // without the lock.
    juce::ValueTree trackTree, chainerTree;
    {
        const juce::ScopedLock lock (snapshotTreeLock);
        trackTree = trkSnapshotTree;
        chainerTree = bcSnapshotTree;
    }

    // Reads node "snapN" (N = slot + 1) under the unit's child and scales the stored normalised
    // value by its index's scale. For example, 0.5 with a scale of 4 gives 2.0, and an index with
    // no scale gives 0.
    auto storedValue = [this] (const juce::ValueTree& tree, int unit, int slot, int index) -> float
    {
        const auto& id = parameterIds[index];
        const auto node = tree.getChild (unit).getChildWithName ("snap" + juce::String (slot + 1));
        const double normalised = node.getProperty (id).toString().getDoubleValue();
        const double scale = juce::isPositiveAndBelow (index, scaleOfIndex.size()) ? scaleOfIndex[index] : 0.0f;
        return (float) (normalised * scale);
    };

    // Covers all eight units and every slot, not just the active one, so switching a snapshot
    // later finds its values in place.
    for (int t = 0; t < kTrackCount; ++t)
    {
        for (int s = 0; s < kSnapshotSlots; ++s)
        {
            for (int i = 0; i < trackSnapshotCount; ++i)
            {
                const int index = trackBaseIndex[t] + i;
                // Indices past the end of parameterIds are skipped rather than read.
                if (juce::isPositiveAndBelow (index, parameterIds.size()))
                    blockAt (t).setSlotValueById (parameterIds[index], s, storedValue (trackTree, t, s, index));
            }

            for (int i = 0; i < chainerSnapshotCount; ++i)
            {
                const int index = chainerBaseIndex[t] + i;
                // The chainer accepts the ID only when it routes to its own index, so a misplaced
                // ID changes nothing.
                if (juce::isPositiveAndBelow (index, parameterIds.size()))
                    chainerAt (t).setSlotValueById (parameterIds[index], s, storedValue (chainerTree, t, s, index));
            }
        }
    }
}

juce::Value QvWOB_MainEngineBase::getSeqBlockPositionValue (int track)
{
    publisher.startIfPossible();
    // Out-of-range track numbers are clamped to the first or last track.
    return juce::Value (blockAt (std::clamp (track, 0, kTrackCount - 1)).positionValue.getValue());
}

juce::Value QvWOB_MainEngineBase::getChainerPositionValue (int chainer)
{
    publisher.startIfPossible();
    // Out-of-range chainer numbers are clamped to the first or last chainer.
    return juce::Value (chainerAt (std::clamp (chainer, 0, kChainerCount - 1)).chainStepValue.getValue());
}
