#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "core/plugin/QvClipboardOwner.h"
#include "editor/frame/QvMenuWatch.h"

class QvEditorAlert;
class QvEditorChooser;

// Everything the menus need from the desktop: showing menus, message boxes and choosers, opening
// the preset folder and web pages, the clipboard. The menus reach the desktop only through this,
// so tests replace it and check the actions without a display. Results arrive later, on the
// message thread; the caller checks that its editor still exists.
class QvMenuDesktop
{
public:
    QvMenuDesktop();
    virtual ~QvMenuDesktop();

    virtual void showMenu (const juce::PopupMenu& menu, const juce::PopupMenu::Options& options,
                           std::function<void (int)> done);

    // A box inside owner with an "OK" button.
    virtual void showMessage (juce::Component& owner, const juce::String& message, juce::MessageBoxIconType icon);
    // A box inside owner with "OK" and "Cancel"; done gets true for OK.
    virtual void askOkCancel (juce::Component& owner, const juce::String& message, std::function<void (bool)> done);

    // The framework's file browser in a box inside owner; done gets the chosen file, or no file
    // when the user cancels.
    virtual void chooseFileToSave (juce::Component& owner, const juce::String& title, const juce::File& start,
                                   const juce::String& pattern, std::function<void (const juce::File&)> done);
    virtual void chooseFolder (juce::Component& owner, const juce::String& title, const juce::File& start,
                               std::function<void (const juce::File&)> done);

    // Open an existing folder in the file manager and a page in the browser, without a shell and
    // without leaving the host a child to reap; false when the folder cannot be opened.
    virtual bool openFolder (const juce::File& folder);
    virtual void openLink (const juce::URL& url);

    virtual void copyText (const juce::String& text);
    virtual juce::String pasteText();

    // Closes open menus, the message box and the chooser, without their answers.
    virtual void closeAll();

    QvEditorAlert* getOpenAlert() const noexcept { return alert.get(); }
    QvEditorChooser* getOpenChooser() const noexcept { return chooser.get(); }

private:
    void openAlert (juce::Component& owner, const juce::String& message, juce::MessageBoxIconType icon,
                    const juce::StringArray& buttons, std::function<void (int)> done);
    void launchChooser (juce::Component& owner, const juce::String& title, const juce::File& start,
                        const juce::String& pattern, int flags, std::function<void (const juce::File&)> done);

    QvMenuWatch menuWatch;
    std::unique_ptr<QvEditorAlert> alert;
    std::unique_ptr<QvEditorChooser> chooser;
    juce::SharedResourcePointer<QvClipboardOwner> clipboard;

    JUCE_DECLARE_WEAK_REFERENCEABLE (QvMenuDesktop)
    JUCE_DECLARE_NON_COPYABLE (QvMenuDesktop)
};
