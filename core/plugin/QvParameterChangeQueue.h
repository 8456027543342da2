#pragma once

#include <juce_core/juce_core.h>

// Parameter changes made on the audio thread, kept for the message thread: a fixed ring, so the
// writer neither allocates nor waits.
class QvParameterChangeQueue
{
public:
    static constexpr int kCapacity = 1024;

    QvParameterChangeQueue() = default;

    // Writer side; false when the ring is full and the change was dropped.
    bool push (int index, float value) noexcept;

    // Reader side (one thread): hands the queued changes to fn in the order they were pushed.
    template <typename Fn>
    void drain (Fn&& fn)
    {
        // What arrives meanwhile waits for the next call, so a busy writer cannot keep the reader here.
        const auto scope = fifo.read (fifo.getNumReady());
        scope.forEach ([&] (int i) { fn (entries[(size_t) i].index, entries[(size_t) i].value); });
    }

    bool isEmpty() const noexcept { return fifo.getNumReady() == 0; }

private:
    struct Entry
    {
        int index = 0;
        float value = 0.0f;
    };

    juce::AbstractFifo fifo { kCapacity };
    std::array<Entry, kCapacity> entries {};
    // The ring has one writer; two audio threads of one host could still meet here for a moment.
    std::atomic_flag writing = ATOMIC_FLAG_INIT;

    JUCE_DECLARE_NON_COPYABLE (QvParameterChangeQueue)
};
