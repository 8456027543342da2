#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

// Leaves the host's keyboard with the host while the editor sits in the host's window.
//
// On Linux the framework moves the X input focus to the plug-in's window on every click, so the
// host's shortcuts stop working until the user clicks a window of the host. Only a text field
// being edited should hold the keyboard: this stops the framework's focus requests on the
// editor's window, lets them through for a click on an editable text, and gives the keyboard back
// to where it was when the editing ends (Return, Escape, a click elsewhere, the editor closing).
//
// It acts only on a window embedded in another (the host's); an editor on the desktop as a window
// of its own keeps the framework's behaviour. Elsewhere than on X it does nothing.
class QvKeyboardFocusKeeper : private juce::MouseListener,
                              private juce::FocusChangeListener,
                              private juce::ComponentListener
{
public:
    explicit QvKeyboardFocusKeeper (juce::Component& editor);
    ~QvKeyboardFocusKeeper() override;

private:
    // The editable text a click on c reaches (c itself or a parent), or null.
    static juce::Component* findTextField (juce::Component* c, const juce::Component& editor);

    void mouseDown (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void globalFocusChanged (juce::Component*) override;
    void componentParentHierarchyChanged (juce::Component&) override;

    bool isInEditor (const juce::Component* c) const;
    // Follows the editor's window: blocks focus requests on a newly embedded one.
    void attachToWindow();
    // Keeps the keyboard where it is unless a text field of the editor is being edited.
    void update();

    juce::Component& editor;
    struct Connection;
    std::unique_ptr<Connection> x;
    // Between the press and the release of a click in the editor.
    bool clicking = false;

    JUCE_DECLARE_NON_COPYABLE (QvKeyboardFocusKeeper)
};
