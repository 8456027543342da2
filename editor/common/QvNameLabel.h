#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

// A label whose text the user edits in place, without the modal state that the framework's label
// enters for it. A host may close the editor in the middle of an edit: the VST2 wrapper keeps an
// editor that has a modal component to delete later, and its window then stays in the host's
// window with the keyboard (and a host that stops idling the plug-in freezes at unload). Here the
// edit is a child of the editor like any other: the editor goes at once and the half-typed text
// with it.
//
// A click elsewhere in the editor still ends the edit as the framework's does (the text is taken)
// and goes no further: a veil over the rest of the editor takes it.
class QvNameLabel : public juce::Label
{
public:
    QvNameLabel();
    ~QvNameLabel() override;

    void mouseUp (const juce::MouseEvent&) override;
    void mouseDoubleClick (const juce::MouseEvent&) override;
    void focusGained (FocusChangeType) override;

protected:
    void editorShown (juce::TextEditor*) override;
    void editorAboutToBeHidden (juce::TextEditor*) override;

private:
    class Veil;

    // Leaves the modal state that showing the text field entered, and covers the editor instead.
    void leaveModalState();

    std::unique_ptr<Veil> veil;
    // A veil whose press ended the edit stays until the release, which then reaches it as usual.
    std::unique_ptr<Veil> retiring;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QvNameLabel)
};
