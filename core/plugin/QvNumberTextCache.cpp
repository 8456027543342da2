/*
 * Looks a double's text up by its bit pattern, first in the newer generation, then the older one,
 * and converts only on a miss.
 */
#include "QvNumberTextCache.h"

#include <cstring>

const juce::String& QvNumberTextCache::textOf (double value)
{
    juce::uint64 bits = 0;
    std::memcpy (&bits, &value, sizeof (bits));

    if (const auto found = current.find (bits); found != current.end())
        return found->second;

    // A full newer generation becomes the older one and discards the previous older one whole.
    if (current.size() >= kEntriesPerGeneration)
    {
        previous = std::move (current);
        current = Map();
    }

    if (auto old = previous.find (bits); old != previous.end())
        return current.emplace (bits, std::move (old->second)).first->second;

    return current.emplace (bits, juce::var (value).toString()).first->second;
}
