#include "QvMenuDesktop.h"

#include "QvEditorAlert.h"

QvMenuDesktop::QvMenuDesktop() = default;

QvMenuDesktop::~QvMenuDesktop()
{
    closeAll();
    if (opener != nullptr)
        opener->isRunning();
}

void QvMenuDesktop::showMenu (const juce::PopupMenu& menu, const juce::PopupMenu::Options& options,
                              std::function<void (int)> done)
{
    juce::PopupMenu copy (menu);
    copy.showMenuAsync (options, std::move (done));
}

void QvMenuDesktop::openAlert (juce::Component& owner, const juce::String& message, juce::MessageBoxIconType icon,
                               const juce::StringArray& buttons, std::function<void (int)> done)
{
    // One box at a time: a new one replaces an open one, which then gives no answer.
    alert.reset();
    alert = std::make_unique<QvEditorAlert> (owner, message, icon, buttons,
                                             [this, done = std::move (done)] (int result)
                                             {
                                                 // The box is done; it goes before its answer runs.
                                                 auto finished = std::move (alert);
                                                 if (done)
                                                     done (result);
                                                 juce::ignoreUnused (finished);
                                             });
}

void QvMenuDesktop::showMessage (juce::Component& owner, const juce::String& message, juce::MessageBoxIconType icon)
{
    openAlert (owner, message, icon, { "OK" }, {});
}

void QvMenuDesktop::askOkCancel (juce::Component& owner, const juce::String& message, std::function<void (bool)> done)
{
    openAlert (owner, message, juce::MessageBoxIconType::QuestionIcon, { "OK", "Cancel" },
               [done = std::move (done)] (int result) { if (done) done (result == 1); });
}

void QvMenuDesktop::launchChooser (juce::Component& owner, const juce::String& title, const juce::File& start,
                                   const juce::String& pattern, int flags, std::function<void (const juce::File&)> done)
{
    // The framework's own dialog, drawn inside the editor: it goes with the host's window.
    chooser = std::make_unique<juce::FileChooser> (title, start, pattern, false, false, &owner);
    chooser->launchAsync (flags, [done = std::move (done)] (const juce::FileChooser& fc)
    {
        if (done)
            done (fc.getResult());
    });

    // The dialog takes its default size, which a small editor cuts off: it is fitted inside.
    const auto area = owner.getLocalBounds().reduced (juce::jmax (2, owner.getHeight() / 40));
    for (auto* child : owner.getChildren())
        if (auto* box = dynamic_cast<juce::FileChooserDialogBox*> (child))
            box->setBounds (area.withSizeKeepingCentre (juce::jmin (area.getWidth(), 600), juce::jmin (area.getHeight(), 500)));
}

void QvMenuDesktop::chooseFileToSave (juce::Component& owner, const juce::String& title, const juce::File& start,
                                      const juce::String& pattern, std::function<void (const juce::File&)> done)
{
    launchChooser (owner, title, start, pattern,
                   // The caller asks about the file it writes, in the editor; the dialog's own
                   // question would be a window of its own.
                   juce::FileBrowserComponent::saveMode | juce::FileBrowserComponent::canSelectFiles,
                   std::move (done));
}

void QvMenuDesktop::chooseFolder (juce::Component& owner, const juce::String& title, const juce::File& start,
                                  std::function<void (const juce::File&)> done)
{
    launchChooser (owner, title, start, {},
                   juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectDirectories,
                   std::move (done));
}

bool QvMenuDesktop::openFolder (const juce::File& folder)
{
    if (! folder.isDirectory())
        return false;

   #if JUCE_LINUX || JUCE_BSD
    // The child is started even when the opener is missing, and fails unseen: look first.
    const auto searchPath = juce::SystemStats::getEnvironmentVariable ("PATH", "/usr/local/bin:/usr/bin:/bin");
    auto isOpener = [] (const juce::String& dir)
    {
        const auto file = juce::File::isAbsolutePath (dir) ? juce::File (dir).getChildFile ("xdg-open") : juce::File();
        return file.existsAsFile();
    };

    const auto dirs = juce::StringArray::fromTokens (searchPath, ":", {});
    if (std::none_of (dirs.begin(), dirs.end(), isOpener))
        return false;

    // Asking a finished process whether it runs collects its exit status.
    if (opener != nullptr)
        opener->isRunning();

    // An argument list, no shell: the path is never read as a command.
    opener = std::make_unique<juce::ChildProcess>();
    return opener->start (juce::StringArray { "xdg-open", folder.getFullPathName() }, 0);
   #else
    return folder.startAsProcess();
   #endif
}

void QvMenuDesktop::openLink (const juce::URL& url)
{
    url.launchInDefaultBrowser();
}

void QvMenuDesktop::copyText (const juce::String& text)
{
    clipboard->copyText (text);
}

juce::String QvMenuDesktop::pasteText()
{
    return clipboard->pasteText();
}

void QvMenuDesktop::closeAll()
{
    // Their callbacks run later, with 0, and find the editor gone.
    juce::PopupMenu::dismissAllActiveMenus();

    alert.reset();
    chooser.reset();
}
