#pragma once

#include <juce_data_structures/juce_data_structures.h>

#include <atomic>
#include <climits>

// A position shown by the editor. The audio thread only stores an int; the message thread copies
// it into the juce::Value, whose listeners then hear of it there.
class QvWOB_PublishedPosition
{
public:
    QvWOB_PublishedPosition() = default;

    void write (int position) noexcept { latest.store (position, std::memory_order_relaxed); }
    int read() const noexcept { return latest.load (std::memory_order_relaxed); }
    bool hasBeenWritten() const noexcept { return read() != kUnwritten; }

    // Message thread.
    void publish();
    juce::Value& getValue() noexcept { return value; }

private:
    static constexpr int kUnwritten = INT_MIN;

    std::atomic<int> latest { kUnwritten };
    int lastPublished = kUnwritten;
    juce::Value value;

    JUCE_DECLARE_NON_COPYABLE (QvWOB_PublishedPosition)
};
