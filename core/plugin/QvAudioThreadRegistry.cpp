/*
 * Records up to four thread ids of audio callbacks in a lock-free array and tells whether the
 * calling thread is one of them. When the array is full, slots are overwritten in turn.
 */
#include "QvAudioThreadRegistry.h"

void QvAudioThreadRegistry::markCurrentThread() noexcept
{
    const auto self = juce::Thread::getCurrentThreadId();

    for (auto& slot : threads)
        if (slot.load (std::memory_order_relaxed) == self)
            return;

    for (auto& slot : threads)
    {
        juce::Thread::ThreadID empty = nullptr;
        // Compare-exchange writes only into a slot that is still empty, so two new threads never
        // claim the same empty slot.
        if (slot.compare_exchange_strong (empty, self))
            return;
    }

    const auto victim = (size_t) (nextEviction.fetch_add (1, std::memory_order_relaxed) % kSlots);
    threads[victim].store (self);
}

bool QvAudioThreadRegistry::isCurrentThreadMarked() const noexcept
{
    const auto self = juce::Thread::getCurrentThreadId();

    for (const auto& slot : threads)
        if (slot.load() == self)
            return true;

    return false;
}
