#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Leaves the host a window of ours that never goes away as the last one reparented into its holder.
//
// The VST2 wrapper creates its window inside the host's holder window and then reparents it into
// that same window. A host that learns the plug-in's window from the ReparentNotify on its holder
// (Ardour) keeps that id after the editor has gone: as it opens the next editor it moves and maps
// the old id before it has read the new window's ReparentNotify. A window that no longer exists
// makes that an X error, and a GTK host ends on it. Nothing done as the editor closes helps: such a
// host reads no more events of a holder it has destroyed.
//
// So right after the wrapper's reparenting, a hidden window of ours (no output, the size of the
// editor) is reparented into the holder and out again into a parent that is never mapped. The host
// learns that one last, and whatever it does with it later shows nowhere. It lives as long as the
// framework's X connection; the editor's own window stays where the wrapper put it.
class QvHolderStandIn : private juce::ComponentListener
{
public:
    // inVst2Wrapper: the editor lives in the VST2 wrapper's window; elsewhere this does nothing.
    QvHolderStandIn (juce::Component& editor, bool inVst2Wrapper);
    ~QvHolderStandIn() override;

private:
    void componentParentHierarchyChanged (juce::Component&) override;
    void componentVisibilityChanged (juce::Component&) override;

    juce::Component& editor;
    const bool active;
    // The wrapper's window: it is shown once it is in the holder.
    juce::Component::SafePointer<juce::Component> window;
    bool placed = false;

    JUCE_DECLARE_NON_COPYABLE (QvHolderStandIn)
};
