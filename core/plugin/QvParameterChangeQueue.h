#pragma once

#include <juce_core/juce_core.h>

#include <algorithm>
#include <array>
#include <atomic>

// Changes of the few parameters the layer acts on, made on threads that must not wait for the
// message thread, kept for it: one entry per parameter holding its last value, so a host that
// floods a parameter leaves one change to apply, never an overflow. Writers neither allocate nor
// wait; one reader takes the entries in the order of their last change.
class QvParameterChangeQueue
{
public:
    static constexpr int kNumEntries = 32;

    QvParameterChangeQueue() = default;

    // Writer side, any thread: entry 0..kNumEntries - 1 now holds value.
    void push (int entry, float value) noexcept;

    // Reader side (one thread): hands pending entries to fn (entry, value), oldest last change
    // first, until stop() says the caller has done enough; the rest stay for the next call.
    // Returns how many were handed out.
    template <typename Fn, typename Stop>
    int drain (Fn&& fn, Stop&& stop)
    {
        std::array<std::pair<std::uint64_t, int>, kNumEntries> pending {};
        int count = 0;

        for (int e = 0; e < kNumEntries; ++e)
            if (const auto stamp = entries[(size_t) e].stamp.load (std::memory_order_acquire); stamp != 0)
                pending[(size_t) count++] = { stamp, e };

        std::sort (pending.begin(), pending.begin() + count);

        int handed = 0;
        for (int k = 0; k < count && ! stop(); ++k)
        {
            auto [stamp, e] = pending[(size_t) k];
            auto& entry = entries[(size_t) e];

            // A writer that came in meanwhile has left a newer change: it waits for its turn.
            if (! entry.stamp.compare_exchange_strong (stamp, 0, std::memory_order_acq_rel))
                continue;

            fn (e, entry.value.load (std::memory_order_acquire));
            ++handed;
        }
        return handed;
    }

    template <typename Fn>
    int drain (Fn&& fn) { return drain (std::forward<Fn> (fn), [] { return false; }); }

    // Forgets every pending change.
    void clear() noexcept;
    bool isEmpty() const noexcept;

private:
    struct Entry
    {
        std::atomic<float> value { 0.0f };
        // Order of the last change; 0 while nothing is pending.
        std::atomic<std::uint64_t> stamp { 0 };
    };

    std::array<Entry, kNumEntries> entries;
    std::atomic<std::uint64_t> lastStamp { 0 };

    JUCE_DECLARE_NON_COPYABLE (QvParameterChangeQueue)
};
