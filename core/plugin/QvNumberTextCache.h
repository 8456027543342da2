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
    static constexpr size_t kMaxEntries = 16384;
    std::unordered_map<juce::uint64, juce::String> texts;

    JUCE_DECLARE_NON_COPYABLE (QvNumberTextCache)
};
