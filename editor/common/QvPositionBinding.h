#pragma once

#include <juce_data_structures/juce_data_structures.h>

// A panel's view of one of the engine's playback-position values: a value of its own that refers
// to the engine's, with the panel's listener added once here and removed here.
class QvPositionBinding
{
public:
    explicit QvPositionBinding (juce::Value::Listener& listener);
    ~QvPositionBinding();

    // Refers to the given value from now on, without a change notice; the listener stays
    // registered.
    void bind (const juce::Value& source);
    bool isBound() const noexcept { return bound; }

    // The value as an int (the position code of a track, the chain step of a chainer).
    int getInt() const;
    const juce::Value& getValue() const noexcept { return value; }
    // True when a change notice came from this binding's value.
    bool refersTo (const juce::Value& changed) const { return changed.refersToSameSourceAs (value); }

private:
    juce::Value::Listener& listener;
    juce::Value value;
    bool bound = false;

    JUCE_DECLARE_NON_COPYABLE (QvPositionBinding)
};
