/*
 * Helpers for state tests that address a QvwobfreeAudioProcessor's parameters by string id through
 * its table. They turn selector slots into normalised values and back, and read a slot's value out
 * of a saved ValueTree. They also capture the state chunk a host would receive.
 */
#pragma once

#include "tests/common/ProcessorTimers.h"

#include "core/plugin/QvwobfreeAudioProcessor.h"
#include "tests/common/MessagePump.h"
#include "tests/state/FullState.h"


namespace qvstate
{
    // jassert fires only in debug builds; in a release build an unknown id yields -1, and that
    // index is passed on to the by-index calls.
    inline int indexOf (const QvwobfreeAudioProcessor& p, const juce::String& id)
    {
        const int index = p.getTable().indexOfId (id);
        jassert (index >= 0);
        return index;
    }

    inline void set (QvwobfreeAudioProcessor& p, const juce::String& id, float normalised)
    {
        p.setParameterByIndex (indexOf (p, id), normalised);
    }

    inline float get (const QvwobfreeAudioProcessor& p, const juce::String& id)
    {
        return p.getParameterByIndex (indexOf (p, id));
    }

    // Selectors are stepped 0..7.
    inline void select (QvwobfreeAudioProcessor& p, const juce::String& selectorId, int slot)
    {
        // Slot 3 gives 3 / 7 ≈ 0.4286, and selected() turns that back into roundToInt (3.0) = 3;
        // the rounding absorbs float error.
        set (p, selectorId, (float) slot / 7.0f);
    }

    inline int selected (const QvwobfreeAudioProcessor& p, const juce::String& selectorId)
    {
        return juce::roundToInt (get (p, selectorId) * 7.0f);
    }

    // The value a slot node stores for a parameter.
    inline double stored (const juce::ValueTree& tree, int unit, int slot, const juce::String& id)
    {
        // Slot 0 reads the child named "snap1" of the unit node; a missing node or property gives
        // a void var, which converts to 0.0.
        return (double) tree.getChild (unit).getChildWithName ("snap" + juce::String (slot + 1))[id];
    }

    inline juce::MemoryBlock chunkOf (QvwobfreeAudioProcessor& p)
    {
        juce::MemoryBlock block;
        p.getStateInformation (block);
        return block;
    }

    // Lets the 60 ms undo-transaction timer close the current burst.
    inline void closeUndoStep (QvParamBase& p)
    {
        qvtest::settleTimers (p);
    }
}
