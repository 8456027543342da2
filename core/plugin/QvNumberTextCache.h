#pragma once

#include <juce_core/juce_core.h>

#include <unordered_map>

// The framework's text of a double, as XmlElement::setAttribute and var::toString write it,
// remembered per value: a state holds thousands of numbers but few distinct ones, and the
// framework's conversion goes through a stream each time. One thread at a time.
class QvNumberTextCache
{
public:
    QvNumberTextCache() = default;

    const juce::String& textOf (double value);

private:
    // Floats widened to doubles end in 29 zero bits: the bits must be mixed before bucketing.
    struct BitsHash
    {
        size_t operator() (juce::uint64 bits) const noexcept
        {
            bits ^= bits >> 29;
            bits *= 0xbf58476d1ce4e5b9ull;
            return (size_t) (bits ^ (bits >> 32));
        }
    };

    using Map = std::unordered_map<juce::uint64, juce::String, BitsHash>;

    // Two generations: a value still in use moves from the older to the newer one, so a stream of
    // new values (a continuous selector) never makes the whole state's numbers be converted again.
    static constexpr size_t kEntriesPerGeneration = 32768;
    Map current, previous;

    JUCE_DECLARE_NON_COPYABLE (QvNumberTextCache)
};
