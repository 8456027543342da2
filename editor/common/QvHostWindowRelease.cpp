/*
 * Follows the editor's latest parent while in the VST2 wrapper and, on destruction, takes that
 * window off the desktop if it still exists.
 */
#include "editor/common/QvHostWindowRelease.h"

QvHostWindowRelease::QvHostWindowRelease (juce::Component& e, bool inVst2Wrapper)
    : editor (e), active (inVst2Wrapper)
{
    if (active)
        editor.addComponentListener (this);
}

QvHostWindowRelease::~QvHostWindowRelease()
{
    if (! active)
        return;

    editor.removeComponentListener (this);

    // The wrapper deletes the editor only from inside its own window's destruction.
    if (window != nullptr && window->isOnDesktop())
        window->removeFromDesktop();
}

void QvHostWindowRelease::componentParentHierarchyChanged (juce::Component&)
{
    // A removal leaves a null parent and is skipped, so the last window stays remembered.
    if (auto* parent = editor.getParentComponent())
        window = parent;
}
