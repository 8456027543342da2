#include "QvNumberTextCache.h"

#include <cstring>

const juce::String& QvNumberTextCache::textOf (double value)
{
    juce::uint64 bits = 0;
    std::memcpy (&bits, &value, sizeof (bits));

    if (const auto found = texts.find (bits); found != texts.end())
        return found->second;

    // A state full of distinct values must not grow this without end.
    if (texts.size() >= kMaxEntries)
        texts.clear();

    return texts.emplace (bits, juce::var (value).toString()).first->second;
}
