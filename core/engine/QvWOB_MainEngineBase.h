#pragma once

#include "QvProcBase.h"
#include "QvWOB_BlockChainerV2.h"
#include "QvWOB_EngineTypes.h"
#include "QvWOB_MasterPhasor.h"
#include "QvWOB_PositionPublisher.h"
#include "QvWOB_SeqBlockV2.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>
#include <memory>

// The engine's state and everything that is not the audio path: set-up by the processor, parameter
// routing, the snapshot sync after a state load (this class's timer) and the position values.
class QvWOB_MainEngineBase : public QvProcBase,
                             public QvWOB_MasterPhasor,
                             public juce::Timer
{
public:
    static constexpr int kSnapshotSyncDelayMs = 100;

    QvWOB_MainEngineBase();
    ~QvWOB_MainEngineBase() override;

    // Host thread (or the processor's block callback before a longer block).
    void prepareToPlay (double sampleRate, int maximumBlockSize) override;

    // Once, right after construction.
    void setIgnorePlayHead (bool shouldIgnore) noexcept { ignorePlayHead = shouldIgnore; }
    void setParameterIds (const juce::StringArray& ids);
    void setSnapshotCounts (int perTrack, int perChainer);
    void setScaleOfIndex (const juce::Array<float>& scales);
    void enableStartAlignment() noexcept { alignStart = true; }

    // Any thread, no lock.
    void onParameterChanged (const juce::String& parameterID, float newValue) override;

    // Message thread.
    void loadSnapshotTrees (const juce::XmlElement& stateElement);
    juce::Value getSeqBlockPositionValue (int track);
    juce::Value getChainerPositionValue (int chainer);
    void timerCallback() override;
    void runSnapshotSync();
    void publishPositionsNow() { publisher.publishNow(); }

    // Applies a tempo as the audio path does with the host's: call it where blocks are rendered.
    void setTempo (double bpm);

    // Bytes of MIDI one block can need at most, for the block size and rate last prepared. The
    // buffer handed to processMidiBlock must hold this much for the audio thread never to allocate.
    int getMaxMidiBytesPerBlock() const noexcept { return maxMidiBytesPerBlock; }

    float getTempo() const noexcept { return tempo; }
    float getBeatsPerSample() const noexcept { return beatsPerSample; }
    float getSwingAmount() const noexcept { return swingAmount.load (std::memory_order_relaxed); }
    const QvWOB_BlockChainerV2& getChainer (int index) const { return *chainers[(size_t) index]; }
    const QvWOB_SeqBlockV2& getBlock (int index) const { return *blocks[(size_t) index]; }

protected:
    void setPendingMute (int track, bool muted);
    void setPendingChannel (int track, int channel);
    // Audio thread: takes over mute and channel changes made since the last playing block.
    void takePendingMuteAndChannel();
    bool applyTempo (double bpm);
    static bool isUsableTempo (double bpm) noexcept;

    QvWOB_BlockChainerV2& chainerAt (int index) noexcept { return *chainers[(size_t) index]; }
    QvWOB_SeqBlockV2& blockAt (int index) noexcept { return *blocks[(size_t) index]; }

    std::array<std::unique_ptr<QvWOB_BlockChainerV2>, kChainerCount> chainers;
    std::array<std::unique_ptr<QvWOB_SeqBlockV2>, kTrackCount> blocks;

    bool restartPending = true;
    bool alignStart = false;
    bool aligned = false;
    bool stopNoticeArmed = false;
    int stopNoticeCountdown = 0;
    std::atomic<float> swingAmount { 0.0f };

    std::atomic<bool> pendingMute[kTrackCount];
    bool activeMute[kTrackCount] {};
    std::atomic<bool> muteDirty { true };
    std::atomic<int> pendingChannel[kTrackCount];
    int activeChannel[kTrackCount];
    std::atomic<bool> channelDirty { true };

    bool ignorePlayHead = false;

private:
    static int computeMaxMidiBytes (double sampleRate, int maximumBlockSize) noexcept;

    juce::ValueTree trkSnapshotTree, bcSnapshotTree;
    juce::CriticalSection snapshotTreeLock;
    juce::StringArray parameterIds;
    int trackSnapshotCount = 0;
    int chainerSnapshotCount = 0;
    int trackBaseIndex[kTrackCount];
    int chainerBaseIndex[kChainerCount];
    juce::Array<float> scaleOfIndex;

    QvWOB_PositionPublisher publisher;
    int maxMidiBytesPerBlock = 0;

    JUCE_DECLARE_NON_COPYABLE (QvWOB_MainEngineBase)
};
