#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Takes the window the VST2 wrapper puts the editor in off the screen when the editor goes.
//
// A host may close the editor while one of its dialogs is modal (the Save-as chooser, the
// instrument name): the wrapper then keeps the editor to delete later. If the host unloads the
// plug-in first, the wrapper hands the message loop back to the framework's own thread before it
// takes its window off the screen, and that thread paints the window while the host's thread
// destroys it. The window leaves here, while the thread deleting the editor still runs the loop.
class QvHostWindowRelease : private juce::ComponentListener
{
public:
    // inVst2Wrapper: the editor lives in the VST2 wrapper's window; elsewhere this does nothing.
    QvHostWindowRelease (juce::Component& editor, bool inVst2Wrapper);
    ~QvHostWindowRelease() override;

private:
    void componentParentHierarchyChanged (juce::Component&) override;

    juce::Component& editor;
    const bool active;
    // The wrapper's window; it stays while the editor is taken out of it to be deleted.
    juce::Component::SafePointer<juce::Component> window;

    JUCE_DECLARE_NON_COPYABLE (QvHostWindowRelease)
};
