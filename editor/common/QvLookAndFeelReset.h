#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <initializer_list>

// A look-and-feel that dies while a component still uses it is a fault (the framework asserts).
// Destructors call these for what they styled, before any look-and-feel member goes.
namespace QvLookAndFeelReset
{
    // Clears the look-and-feel of each component given (null entries are skipped).
    void clear (std::initializer_list<juce::Component*> components);

    // Clears the look-and-feel of a component and of all its descendants.
    void clearTree (juce::Component& root);
}
