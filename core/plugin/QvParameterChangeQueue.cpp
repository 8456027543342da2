#include "QvParameterChangeQueue.h"

bool QvParameterChangeQueue::push (int index, float value) noexcept
{
    while (writing.test_and_set (std::memory_order_acquire))
        {}

    bool written = false;
    {
        const auto scope = fifo.write (1);
        scope.forEach ([&] (int i)
        {
            entries[(size_t) i] = { index, value };
            written = true;
        });
    }

    writing.clear (std::memory_order_release);
    return written;
}
