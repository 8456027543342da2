/*
 * Sets the look-and-feel to null for listed components, or recursively for a whole subtree, each
 * parent before its children.
 */
#include "editor/common/QvLookAndFeelReset.h"

namespace QvLookAndFeelReset
{
    void clear (std::initializer_list<juce::Component*> components)
    {
        for (auto* c : components)
            if (c != nullptr)
                c->setLookAndFeel (nullptr);
    }

    void clearTree (juce::Component& root)
    {
        root.setLookAndFeel (nullptr);
        for (auto* child : root.getChildren())
            if (child != nullptr)
                clearTree (*child);
    }
}
