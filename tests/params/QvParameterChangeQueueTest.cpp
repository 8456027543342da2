#include <gtest/gtest.h>

#include <thread>

#include "core/plugin/QvParameterChangeQueue.h"

namespace
{
    using Changes = std::vector<std::pair<int, float>>;

    Changes drainAll (QvParameterChangeQueue& queue)
    {
        Changes out;
        queue.drain ([&] (int entry, float value) { out.emplace_back (entry, value); });
        return out;
    }
}

// A flood of changes leaves one change per entry, its last value, in the order of the last
// changes; nothing is ever refused.
TEST (QvParameterChangeQueue, KeepsTheLastValuePerEntryInOrderOfLastChange)
{
    QvParameterChangeQueue queue;

    for (int i = 0; i < 100000; ++i)
        queue.push (i % 3, (float) i);
    queue.push (0, -1.0f);

    EXPECT_EQ (drainAll (queue), (Changes { { 1, 99997.0f }, { 2, 99998.0f }, { 0, -1.0f } }));
    EXPECT_TRUE (queue.isEmpty());
    EXPECT_TRUE (drainAll (queue).empty());

    queue.push (5, 1.0f);
    queue.push (QvParameterChangeQueue::kNumEntries, 1.0f); // no such entry: ignored
    queue.clear();
    EXPECT_TRUE (queue.isEmpty());
}

// A reader that stops early leaves the rest, in order, for its next call.
TEST (QvParameterChangeQueue, StoppedDrainLeavesTheRest)
{
    QvParameterChangeQueue queue;
    for (int e = 0; e < 5; ++e)
        queue.push (e, (float) e);

    Changes out;
    int budget = 2;
    EXPECT_EQ (queue.drain ([&] (int entry, float value) { out.emplace_back (entry, value); },
                            [&] { return budget-- <= 0; }), 2);
    EXPECT_EQ (out, (Changes { { 0, 0.0f }, { 1, 1.0f } }));
    EXPECT_EQ (drainAll (queue), (Changes { { 2, 2.0f }, { 3, 3.0f }, { 4, 4.0f } }));
}

// Writers on two threads and a reader: the last value written to each entry is what the reader
// ends with, and a reader never sees a value that was not written.
TEST (QvParameterChangeQueue, WritersAndReaderOnThreeThreads)
{
    QvParameterChangeQueue queue;
    constexpr int count = 200000;
    std::atomic<int> running { 2 };

    auto writer = [&] (int entry)
    {
        for (int i = 1; i <= count; ++i)
            queue.push (entry, (float) i);
        --running;
    };

    std::thread a (writer, 0), b (writer, 1);
    std::array<float, 2> last {};

    auto take = [&] (int entry, float value)
    {
        ASSERT_TRUE (entry == 0 || entry == 1);
        EXPECT_GE (value, last[(size_t) entry]) << "an older value came after a newer one";
        last[(size_t) entry] = value;
    };

    while (running > 0)
        queue.drain (take);

    a.join();
    b.join();
    queue.drain (take);
    EXPECT_EQ (last[0], (float) count);
    EXPECT_EQ (last[1], (float) count);
}
