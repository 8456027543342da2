#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The framework's file browser drawn inside the editor: a veil over the whole editor that takes the
// clicks, with the framework's chooser box on it. Like the editor's message box it is no window and
// no modal component, so a host that closes the editor while it is open deletes the editor at once,
// and the browser's folder-reading thread stops with it.
//
// The file name box takes the keyboard as the chooser opens: typing and Return choose at once,
// Escape cancels. The veil marks itself as taking keys, so the editor holds the host's keyboard
// while it is open.
class QvEditorChooser : public juce::Component,
                        private juce::FileBrowserListener,
                        private juce::TextEditor::Listener,
                        private juce::ComponentListener
{
public:
    // flags as for juce::FileBrowserComponent; pattern lists the file names shown ("*.a;*.b"). The
    // chosen file, or no file when the user cancels, reaches done later, from the message loop.
    QvEditorChooser (juce::Component& owner, const juce::String& title, const juce::File& start,
                     const juce::String& pattern, int flags, std::function<void (const juce::File&)> done);
    ~QvEditorChooser() override;

    void paint (juce::Graphics&) override;
    void resized() override;
    bool keyPressed (const juce::KeyPress&) override;

    // What Save (or Open) and Cancel do; tests use it too.
    void choose (bool accept);

    juce::FileBrowserComponent& getBrowser() noexcept { return *browser; }
    juce::FileChooserDialogBox& getBox() noexcept { return *box; }
    // The file name box, or null when the browser has none.
    juce::TextEditor* getFileNameBox() const noexcept { return fileName; }

private:
    void selectionChanged() override;
    void fileClicked (const juce::File&, const juce::MouseEvent&) override {}
    void fileDoubleClicked (const juce::File&) override;
    void browserRootChanged (const juce::File&) override {}
    void textEditorEscapeKeyPressed (juce::TextEditor&) override;
    void componentMovedOrResized (juce::Component&, bool wasMoved, bool wasResized) override;
    void componentVisibilityChanged (juce::Component&) override;
    void hideNewFolderButton();

    juce::Component::SafePointer<juce::Component> owner;
    juce::WildcardFileFilter filter;
    std::unique_ptr<juce::FileBrowserComponent> browser;
    std::unique_ptr<juce::FileChooserDialogBox> box;
    juce::TextButton* acceptButton = nullptr;
    juce::Component* newFolderButton = nullptr;
    juce::TextEditor* fileName = nullptr;
    std::function<void (const juce::File&)> done;
    bool chosen = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QvEditorChooser)
};
