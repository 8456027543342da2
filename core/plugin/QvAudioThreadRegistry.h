#pragma once

#include <juce_core/juce_core.h>

// Remembers the threads that have run the audio callback, so that code reached from a parameter
// listener can tell whether it may wait for the message thread. Lock-free and allocation-free.
class QvAudioThreadRegistry
{
public:
    QvAudioThreadRegistry() = default;

    // Called at the top of every audio callback.
    void markCurrentThread() noexcept;
    bool isCurrentThreadMarked() const noexcept;

private:
    // Hosts use one or two audio threads per instance; an evicted thread only loses its mark.
    static constexpr int kSlots = 4;
    std::array<std::atomic<juce::Thread::ThreadID>, kSlots> threads {};
    std::atomic<int> nextEviction { 0 };

    JUCE_DECLARE_NON_COPYABLE (QvAudioThreadRegistry)
};
