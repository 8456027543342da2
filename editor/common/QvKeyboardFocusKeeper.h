#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

// Leaves the host's keyboard with the host while the editor sits in the host's window.
//
// On Linux the framework moves the X input focus to the plug-in's window on every click, and the
// plug-in's window takes every key pressed while the pointer rests over it, so the host's
// shortcuts stop working. Only something of the editor that takes keys should hold the keyboard:
// a text field being edited, or a component that marks itself (or a parent) with
// `takesKeysProperty` and grabs the keyboard focus for its control while it is open (a dialog).
//
// While nothing takes keys this gives the keyboard back at once when the framework moves it to the
// editor's window (at every press on it), and lets keys pressed over that window go on to the
// host's window. It notes which window of the host has the keyboard as the pointer moves over the
// editor, before a press. When the last taker goes (Return, Escape,
// a click elsewhere, the dialog or the editor closing), and when a popup menu of the editor that
// took the keyboard closes, the keyboard goes to the host's window that had it, or else to the
// host's window holding the editor; never to a window of another application.
//
// It acts only on a window embedded in another (the host's); an editor on the desktop as a window
// of its own keeps the framework's behaviour. Elsewhere than on X it does nothing.
class QvKeyboardFocusKeeper : private juce::MouseListener,
                              private juce::FocusChangeListener,
                              private juce::ComponentListener,
                              private juce::Timer
{
public:
    explicit QvKeyboardFocusKeeper (juce::Component& editor);
    ~QvKeyboardFocusKeeper() override;

    // Set to true on a component that takes keys while it is open.
    static const juce::Identifier takesKeysProperty;

private:
    // The editable text a click on c reaches (c itself or a parent), or null.
    static juce::Component* findTextField (juce::Component* c, const juce::Component& editor);
    // True when c, or a parent of it, carries takesKeysProperty.
    static bool isMarkedAsTakingKeys (const juce::Component* c);

    void mouseEnter (const juce::MouseEvent&) override;
    void mouseMove (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void globalFocusChanged (juce::Component*) override;
    void componentParentHierarchyChanged (juce::Component&) override;
    void timerCallback() override;

    bool isInEditor (const juce::Component* c) const;
    bool takesKeys (juce::Component* focused) const;
    // Follows the editor's window: a newly embedded one takes no keys.
    void attachToWindow();
    // Keeps the keyboard with the host unless something of the editor takes keys.
    void update();
    // Notes the host's window that has the keyboard (while the pointer is over the editor).
    void noteHostFocus (const juce::MouseEvent&);
    void hold (juce::Component& focused);
    void release();

    juce::Component& editor;
    struct Connection;
    std::unique_ptr<Connection> x;
    // Between the press and the release of a click in the editor.
    bool clicking = false;
    // Something of the editor has taken the keyboard since it was last given back.
    bool holding = false;
    // The last click in the editor came before the clicks in popup windows (its menus).
    bool popupsAreOurs = false;

    JUCE_DECLARE_NON_COPYABLE (QvKeyboardFocusKeeper)
};
