/*
 * add writes each record at count modulo kCapacity under the lock, and records copies out the last
 * min(count, kCapacity) of them.
 */
#include "AutomationLog.h"

namespace qvhost
{

void AutomationLog::add (const AutomationRecord& record)
{
    std::lock_guard<std::mutex> guard (lock);
    const auto n = count.load();
    ring[static_cast<std::size_t> (n % kCapacity)] = record;
    count.store (n + 1);
}

std::vector<AutomationRecord> AutomationLog::records() const
{
    std::lock_guard<std::mutex> guard (lock);
    const auto n = count.load();
    const auto kept = static_cast<std::size_t> (n < kCapacity ? n : kCapacity);

    std::vector<AutomationRecord> out;
    out.reserve (kept);

    // With 16390 added records, kept is 16384 and i starts at 6, so the oldest kept record comes
    // from slot 6.
    for (auto i = n - kept; i < n; ++i)
        out.push_back (ring[static_cast<std::size_t> (i % kCapacity)]);

    return out;
}

} // namespace qvhost
