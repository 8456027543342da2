#include <gtest/gtest.h>

#include <thread>

#include "core/plugin/QvParameterChangeQueue.h"

// Changes come out in the order they went in, across the ring's end; a full ring refuses more.
TEST (QvParameterChangeQueue, KeepsOrderAndRefusesWhenFull)
{
    QvParameterChangeQueue queue;
    std::vector<std::pair<int, float>> out;
    const auto collect = [&] (int index, float value) { out.emplace_back (index, value); };

    int accepted = 0;
    while (queue.push (accepted, (float) accepted * 0.5f))
        ++accepted;
    EXPECT_GE (accepted, QvParameterChangeQueue::kCapacity - 1);

    queue.drain (collect);
    ASSERT_EQ ((int) out.size(), accepted);
    for (int i = 0; i < accepted; ++i)
        EXPECT_EQ (out[(size_t) i], std::make_pair (i, (float) i * 0.5f));

    // Wrap around: the next writes start in the middle of the ring.
    out.clear();
    for (int round = 0; round < 3; ++round)
    {
        for (int i = 0; i < 700; ++i)
            ASSERT_TRUE (queue.push (round * 1000 + i, 0.0f));
        queue.drain (collect);
    }
    ASSERT_EQ (out.size(), 2100u);
    for (size_t i = 0; i < out.size(); ++i)
        EXPECT_EQ (out[i].first, (int) (i / 700) * 1000 + (int) (i % 700));
    EXPECT_TRUE (queue.isEmpty());
}

// One writer thread and one reader: nothing lost, nothing reordered.
TEST (QvParameterChangeQueue, WriterAndReaderOnTwoThreads)
{
    QvParameterChangeQueue queue;
    constexpr int count = 20000;

    std::thread writer ([&]
    {
        for (int i = 0; i < count; ++i)
            while (! queue.push (i, 0.0f))
                std::this_thread::yield();
    });

    int expected = 0;
    while (expected < count)
        queue.drain ([&] (int index, float) { EXPECT_EQ (index, expected); ++expected; });

    writer.join();
}
