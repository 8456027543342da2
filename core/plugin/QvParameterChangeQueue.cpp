#include "QvParameterChangeQueue.h"

void QvParameterChangeQueue::push (int entry, float value) noexcept
{
    if (! juce::isPositiveAndBelow (entry, kNumEntries))
        return;

    auto& e = entries[(size_t) entry];
    // The value first: a reader that sees the stamp sees this value or a newer one.
    e.value.store (value, std::memory_order_release);
    e.stamp.store (lastStamp.fetch_add (1, std::memory_order_relaxed) + 1, std::memory_order_release);
}

void QvParameterChangeQueue::clear() noexcept
{
    for (auto& e : entries)
        e.stamp.store (0, std::memory_order_release);
}

bool QvParameterChangeQueue::isEmpty() const noexcept
{
    for (const auto& e : entries)
        if (e.stamp.load (std::memory_order_acquire) != 0)
            return false;
    return true;
}
