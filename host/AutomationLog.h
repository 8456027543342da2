#pragma once

#include "HostTypes.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <vector>

namespace qvhost
{

// The plug-in's automation callbacks, as a ring of the latest records plus a total count. It has
// its own lock, which the audio path never takes, and a fixed size, so a plug-in that floods the
// host with callbacks costs the host no more than a short copy per call.
class AutomationLog
{
public:
    static constexpr std::size_t kCapacity = 16384;

    AutomationLog() = default;
    AutomationLog (const AutomationLog&) = delete;
    AutomationLog& operator= (const AutomationLog&) = delete;

    void add (const AutomationRecord& record);
    // The kept records, oldest first (the latest kCapacity of them).
    std::vector<AutomationRecord> records() const;
    // Every record ever added, also those the ring no longer holds.
    std::uint64_t total() const { return count.load(); }

private:
    mutable std::mutex lock;
    std::array<AutomationRecord, kCapacity> ring {};
    std::atomic<std::uint64_t> count { 0 };
};

} // namespace qvhost
