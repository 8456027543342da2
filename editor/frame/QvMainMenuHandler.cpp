/*
 * Builds the editor's popup menus, shows them through a replaceable menu desktop, and carries out
 * what is chosen. Each menu shares one popup look-and-feel that the handler owns, and each answer
 * passes through guarded(), which drops it once the owner is gone or while the handler is closing
 * its menus and dialogs. handleMenuItem dispatches an ID to processor actions, to dialogs, or to
 * preset loading and saving. Preset IDs are indexes into presetPaths, which createPresetMenu
 * rebuilds, so a preset ID only means something against the most recent build. Saving runs as a
 * chain of asynchronous answers: chooser, overwrite question, then writePreset.
 */
#include "QvMainMenuHandler.h"

#include "QvWOB_TrkNotesSettingPanel.h"
#include "core/plugin/QvwobfreeAudioProcessor.h"

namespace
{
    const juce::String kOverwriteQuestion ("Overwrite existing file?");
    const juce::String kFolderNotFound ("Preset folder not found");
    const juce::String kFolderNotOpened ("Preset folder could not be opened");
    const juce::String kSaveFailed ("Preset could not be saved");
    const juce::String kLoadFailed ("Preset could not be loaded");
    const juce::String kNoteWindowTitle ("Track Output Midi Note Setting");

    // A fraction of a size, formed in single precision and truncated.
    int part (float fraction, int size)
    {
        // The product is truncated, not rounded: part (0.23f, 1260) is 289.8 and gives 289.
        return (int) (fraction * (float) size);
    }

    // Owns a look-and-feel until the next pass of the message loop or the framework's shutdown,
    // whichever comes first.
    struct LateLookAndFeel : juce::DeletedAtShutdown
    {
        // Takes the popup look-and-feel from the handler as it is destroyed, so the handler's own
        // member no longer deletes it.
        explicit LateLookAndFeel (std::unique_ptr<QvCLAF_Main> l) : look (std::move (l)) {}
        std::unique_ptr<QvCLAF_Main> look;
        // The deferred deletion holds a weak reference: if the framework's shutdown deletes this
        // object first, the reference reads null and deleting null does nothing.
        JUCE_DECLARE_WEAK_REFERENCEABLE (LateLookAndFeel)
    };

    // A relative path is refused everywhere it is checked: preset menus, folder choice, saving and
    // loading.
    bool isUsablePath (const juce::String& path)
    {
       #if JUCE_WINDOWS
        return juce::File::isAbsolutePath (path);
       #else
        // Outside Windows only a leading slash counts, so "~/Presets" is not usable.
        return path.startsWithChar ('/');
       #endif
    }
}

// Every menu built below sets popupLookAndFeel on itself, so these colours apply to every menu
// this handler shows.
QvMainMenuHandler::QvMainMenuHandler (QvwobfreeAudioProcessor& p)
    : processor (p), menuDesktop (std::make_unique<QvMenuDesktop>())
{
    popupLookAndFeel->setColour (juce::PopupMenu::backgroundColourId, juce::Colour (0xd9050505));
    popupLookAndFeel->setColour (juce::PopupMenu::textColourId, juce::Colour (0xd0f5f5f5));
    popupLookAndFeel->setColour (juce::PopupMenu::highlightedBackgroundColourId, juce::Colour (0xd0dddddd));
    popupLookAndFeel->setColour (juce::PopupMenu::highlightedTextColourId, juce::Colour (0xd0030303));
    popupLookAndFeel->setColour (juce::PopupMenu::headerTextColourId, juce::Colour (0xff121212));
}

QvMainMenuHandler::~QvMainMenuHandler()
{
    // Taken before dismissMenusAndDialogs, which closes the desktop's menus, so it records whether
    // any framework menu window was still open.
    const bool menusWereOpen = juce::PopupMenu::dismissAllActiveMenus();
    // Sets closing while the desktop closes, so answers fired by the closing menus and dialogs
    // reach no callback.
    dismissMenusAndDialogs();

    // Dismissed menu windows are deleted by the next pass of the message loop and refer to the
    // popup look-and-feel until then: it goes after them (messages run in order), or with the
    // framework's shutdown when no pass comes.
    if (menusWereOpen && juce::MessageManager::getInstanceWithoutCreating() != nullptr)
    {
        // Only when menus were open and a message loop exists; otherwise the look-and-feel is
        // destroyed with the handler.
        auto* late = new LateLookAndFeel (std::move (popupLookAndFeel));
        juce::MessageManager::callAsync ([weak = juce::WeakReference<LateLookAndFeel> (late)] { delete weak.get(); });
    }
}

void QvMainMenuHandler::dismissMenusAndDialogs()
{
    // Guarded callbacks and the folder and file callbacks check closing, so answers fired from
    // inside closeAll are ignored.
    closing = true;
    menuDesktop->closeAll();
    closing = false;
}

void QvMainMenuHandler::setMenuDesktop (std::unique_ptr<QvMenuDesktop> desktop)
{
    // A null desktop is ignored and the current one stays.
    if (desktop != nullptr)
    {
        // The old desktop closes its menus and dialogs before it is replaced and destroyed.
        menuDesktop->closeAll();
        menuDesktop = std::move (desktop);
    }
}

//==============================================================================
juce::PopupMenu QvMainMenuHandler::createMainMenu()
{
    juce::PopupMenu menu;
    menu.setLookAndFeel (popupLookAndFeel.get());
    menu.addItem (kMenuSave, "Save");
    menu.addItem (kMenuSaveAs, "Save as...");
    menu.addItem (kMenuCopyToClipboard, "Copy to Clipboard");
    menu.addItem (kMenuPasteFromClipboard, "Paste From Clipboard");
    menu.addSeparator();
    menu.addItem (kMenuInitialize, "Initialize All Param Values");
    menu.addSeparator();
    menu.addItem (kMenuSetPresetFolder, "Set Preset Folder Location");
    menu.addItem (kMenuOpenPresetFolder, "Open Preset Folder");
    menu.addSeparator();
    menu.addItem (kMenuResetWindowSize, "Reset Window Size");
    menu.addSeparator();
    menu.addItem (kMenuVisitHomePage, "Visit QV-Plugins");
    menu.addItem (kMenuManualPage, "Go to Manual Page");
    menu.addItem (kMenuBugReport, "Bug Report");
    menu.addSeparator();
    menu.addItem (kMenuAbout, "About");
    return menu;
}

juce::PopupMenu QvMainMenuHandler::createPresetMenu (const juce::String& folder)
{
    // Cleared on every build, even when the folder turns out unusable, so an old ID never maps to
    // a file from an earlier listing.
    presetPaths.clear();
    juce::PopupMenu menu;
    menu.setLookAndFeel (popupLookAndFeel.get());

    // An unusable folder gives an empty menu and an empty presetPaths.
    if (! isUsablePath (folder))
        return menu;

    const auto listing = QvPresetFiles::scan (juce::File (folder));

    auto addPreset = [this] (juce::PopupMenu& target, const juce::File& file)
    {
        // The ID is the file's index plus one, counted across all submenus: two presets in the
        // first folder and one in the root get IDs 1, 2 and 3, and ID 3 maps to presetPaths[2].
        target.addItem (presetPaths.size() + 1, QvPresetFiles::displayName (file));
        presetPaths.add (file.getFullPathName());
    };

    // Folders of every depth stand side by side, in path order, then the root's own presets.
    for (const auto& sub : listing.folders)
    {
        juce::PopupMenu subMenu;
        subMenu.setLookAndFeel (popupLookAndFeel.get());
        for (const auto& file : sub.presets)
            addPreset (subMenu, file);
        menu.addSubMenu (sub.name, subMenu);
    }

    // Root presets are added after the submenus, so their IDs follow those of every folder.
    for (const auto& file : listing.rootPresets)
        addPreset (menu, file);

    return menu;
}

juce::PopupMenu QvMainMenuHandler::createOutputNoteSetMenu()
{
    juce::PopupMenu menu;
    menu.setLookAndFeel (popupLookAndFeel.get());
    // Eight items whose IDs start at kMenuLoadNoteSet1; handleMenuItem subtracts that base to get
    // the set index.
    for (int s = 0; s < 8; ++s)
        menu.addItem (kMenuLoadNoteSet1 + s, "Set" + juce::String (s + 1));
    return menu;
}

juce::PopupMenu QvMainMenuHandler::createTrackOutputNoteMenu()
{
    juce::PopupMenu menu;
    menu.setLookAndFeel (popupLookAndFeel.get());
    menu.addItem (kMenuOpenNoteSetting, "Open Track Output Note Setting");
    menu.addSubMenu ("Load Track Output Note Set", createOutputNoteSetMenu());
    return menu;
}

juce::PopupMenu QvMainMenuHandler::createNumberMenu()
{
    juce::PopupMenu menu;
    menu.setLookAndFeel (popupLookAndFeel.get());
    // Columns fill top to bottom: with four columns this order shows 1-4 above 5-8.
    for (int n : { 1, 5, 2, 6, 3, 7, 4, 8 })
        menu.addItem (kMenuNumber1 + n - 1, juce::String (n));
    return menu;
}

//==============================================================================
std::function<void (int)> QvMainMenuHandler::guarded (std::function<void (int)> done)
{
    // The owner is the editor, of which this handler is a part: while it lives, so does this.
    return [this, owner = juce::Component::SafePointer<juce::Component> (getMenuOwner()), done = std::move (done)] (int result)
    {
        // The owner is checked through a SafePointer: a menu answering after the editor was
        // deleted, or during closing, does nothing.
        if (owner == nullptr || closing)
            return;
        if (done)
            done (result);
    };
}

void QvMainMenuHandler::showMenu (const juce::PopupMenu& menu, juce::PopupMenu::Options options, std::function<void (int)> done)
{
    // With the deletion check the framework also drops the menu if the owner is deleted while it
    // is open.
    if (auto* owner = getMenuOwner())
        options = options.withDeletionCheck (*owner);

    menuDesktop->showMenu (menu, options, guarded (std::move (done)));
}

void QvMainMenuHandler::showMainMenu (juce::Rectangle<int> bounds, juce::Component* button, std::function<void (int)> done)
{
    // Sizes follow the given bounds: for 1260 by 470 the minimum width is 289 and each item is 35
    // high.
    showMenu (createMainMenu(),
              juce::PopupMenu::Options().withTargetComponent (button)
                                        .withMinimumWidth (part (0.23f, bounds.getWidth()))
                                        .withStandardItemHeight (part (0.075f, bounds.getHeight()))
                                        .withMaximumNumColumns (16),
              std::move (done));
}

bool QvMainMenuHandler::showPresetMenu (juce::Rectangle<int> bounds, juce::Component* button, const juce::String& folder,
                                        std::function<void (int)> done)
{
    // An empty folder shows nothing and returns false, so the caller can react to a missing
    // folder.
    if (folder.isEmpty())
        return false;

    // For 1260 by 470 the minimum width is 252 and each item is 32 high (0.069 * 470 = 32.43).
    showMenu (createPresetMenu (folder),
              juce::PopupMenu::Options().withTargetComponent (button)
                                        .withMinimumWidth (part (0.2f, bounds.getWidth()))
                                        .withStandardItemHeight (part (0.069f, bounds.getHeight()))
                                        .withMaximumNumColumns (8),
              std::move (done));
    return true;
}

void QvMainMenuHandler::showTrackOutputNoteMenu (juce::Rectangle<int> bounds, juce::Component* button, std::function<void (int)> done)
{
    showMenu (createTrackOutputNoteMenu(),
              juce::PopupMenu::Options().withTargetComponent (button)
                                        .withMinimumWidth (part (0.12f, bounds.getWidth()))
                                        .withStandardItemHeight (part (0.045f, bounds.getHeight()))
                                        .withMaximumNumColumns (2),
              std::move (done));
}

void QvMainMenuHandler::showNumberMenu (juce::Rectangle<int> bounds, juce::Component* button, std::function<void (int)> done)
{
    showMenu (createNumberMenu(),
              juce::PopupMenu::Options().withTargetComponent (button)
                                        .withMinimumWidth (part (0.03f, bounds.getWidth()))
                                        .withStandardItemHeight (part (0.034f, bounds.getHeight()))
                                        .withMinimumNumColumns (4),
              [done = std::move (done)] (int result)
              {
                  // Subtracting the base makes the answer zero-based: choosing 7 gives 6. A
                  // dismissed menu answers 0, which arrives as 0 minus kMenuNumber1.
                  if (done)
                      done (result - kMenuNumber1);
              });
}

//==============================================================================
juce::String QvMainMenuHandler::aboutText()
{
    return "QV-WOB free by QV-Plugins\n"
           " \n"
           "VST is a trademark of Steinberg Media Technologies GmbH\n"
           "Audio Units is a trademark of Apple Inc";
}

void QvMainMenuHandler::handleMenuItem (int id)
{
    auto* owner = getMenuOwner();

    switch (id)
    {
        case kMenuSave:
        case kMenuSaveAs:
            // savePresetAs tells the two apart by the ID.
            savePresetAs (id);
            return;

        case kMenuInitialize:
            processor.initializeAllParameters();
            processor.setPresetName ("init*");
            // With no current file, a later Save finds no usable path and falls through to the
            // Save as chooser.
            processor.setCurrentPresetFile ({});
            return;

        case kMenuSetPresetFolder:
        {
            if (owner == nullptr)
                return;
            const auto current = processor.getPresetFolder();
            // An unusable stored folder falls back to the default preset folder; the chooser is
            // started at the parent of either one.
            const auto start = isUsablePath (current) ? juce::File (current) : QvwobfreeAudioProcessor::getDefaultPresetFolder();
            menuDesktop->chooseFolder (*owner, "Select Preset Folder of QV-WOB_free", start.getParentDirectory(),
                                       [this, safe = juce::Component::SafePointer<juce::Component> (owner)] (const juce::File& chosen)
                                       {
                                           // A cancelled choice arrives as an empty File and
                                           // leaves the stored folder unchanged.
                                           if (safe != nullptr && ! closing && chosen != juce::File())
                                               processor.presetFolderValue = chosen.getFullPathName();
                                       });
            return;
        }

        case kMenuOpenPresetFolder:
        {
            if (! hasMainPanel() || owner == nullptr)
                return;
            const auto folder = processor.getPresetFolder();
            if (folder.isEmpty())
                return;
            // A relative path or a path that is not an existing directory is reported as not
            // found; only an existing folder that the desktop fails to open is reported as not
            // opened.
            if (! isUsablePath (folder) || ! juce::File (folder).isDirectory())
                menuDesktop->showMessage (*owner, kFolderNotFound, juce::MessageBoxIconType::NoIcon);
            else if (! menuDesktop->openFolder (juce::File (folder)))
                menuDesktop->showMessage (*owner, kFolderNotOpened, juce::MessageBoxIconType::NoIcon);
            return;
        }

        case kMenuVisitHomePage:  menuDesktop->openLink (juce::URL (kHomePageUrl)); return;
        case kMenuManualPage:     menuDesktop->openLink (juce::URL (kManualPageUrl)); return;
        case kMenuBugReport:      menuDesktop->openLink (juce::URL (kContactPageUrl)); return;

        case kMenuAbout:
            // Shown only while the main panel exists and the owner is known.
            if (hasMainPanel() && owner != nullptr)
                menuDesktop->showMessage (*owner, aboutText(), juce::MessageBoxIconType::NoIcon);
            return;

        case kMenuResetWindowSize:
            resetWindowSize();
            return;

        case kMenuOpenNoteSetting:
            openNoteSettingWindow();
            return;

        case kMenuCopyToClipboard:
        {
            juce::String text;
            processor.getStateAsText (text);
            menuDesktop->copyText (text);
            return;
        }

        case kMenuPasteFromClipboard:
            // Refused whole when it is not a state; the instrument labels are left as they are.
            processor.setStateFromText (menuDesktop->pasteText());
            return;

        default:
            break;
    }

    // Handled after the switch because it is a range of IDs; the processor gets the zero-based set
    // index.
    if (id >= kMenuLoadNoteSet1 && id <= kMenuLoadNoteSet8)
    {
        processor.applyOutputNoteSet (id - kMenuLoadNoteSet1);
        return;
    }

    // Every other positive ID below kMenuSave is a preset ID from the last createPresetMenu. None
    // is loaded while the processor is loading a state.
    if (id > 0 && id < kMenuSave && ! processor.isStateLoading())
    {
        // The labels are refreshed only after a successful load, and only when the main panel
        // exists to show them.
        if (loadPresetFile (id) && hasMainPanel())
            refreshInstrumentNames();
    }
}

void QvMainMenuHandler::resetWindowSize()
{
    if (auto* owner = getMenuOwner())
    {
        const auto [width, height] = processor.getDefaultWindowSize();
        // Without an owner nothing is resized.
        owner->setSize (width, height);
    }
}

void QvMainMenuHandler::openNoteSettingWindow()
{
    auto* panel = getNoteSettingPanel();
    auto* owner = getMenuOwner();
    // With no panel nothing opens; a null owner only means the area is not converted to screen
    // coordinates.
    if (panel == nullptr)
        return;

    // An open window closes and opens again, refreshed.
    if (panel->isOnDesktop())
        panel->removeFromDesktop();

    // Every note set is written into the panel from the processor before it is shown, so reopening
    // also refreshes it.
    for (int s = 0; s < PluginSettingState::kNumNoteSets; ++s)
        panel->refreshSet (s, processor.getOutputNoteSet (s));

    // Over the editor's note-setting area, on screen, at every opening.
    auto area = getNoteSettingArea();
    // The area is in editor coordinates; it becomes a screen area only while the editor is on
    // screen, and otherwise is used as it is.
    if (owner != nullptr && owner->isShowing())
        area = owner->localAreaToGlobal (area);

    // Taken out of any parent first, so that it becomes a window of its own on the desktop.
    if (auto* parent = panel->getParentComponent())
        parent->removeChildComponent (panel);

    panel->setName (kNoteWindowTitle);
    panel->setBounds (area);
    panel->addToDesktop (juce::ComponentPeer::windowHasTitleBar | juce::ComponentPeer::windowIsResizable);
    if (auto* peer = panel->getPeer())
        peer->setTitle (kNoteWindowTitle);
    panel->setVisible (true);
    panel->toFront (true);
}

//==============================================================================
juce::File QvMainMenuHandler::getPresetFile (int id, juce::String& path) const
{
    // IDs are one-based; an ID out of range gives an empty File and leaves path unchanged.
    if (id < 1 || id > presetPaths.size())
        return {};

    const auto& entry = presetPaths[id - 1];
    // An entry is checked again when it is used, because the folder may have changed since the
    // menu was built.
    if (! isUsablePath (entry) || juce::File (entry).isDirectory())
        return {};

    path = entry;
    return juce::File (entry);
}

int QvMainMenuHandler::getAdjacentPresetId (bool next, const juce::String& currentPresetFile, const juce::String& folder)
{
    // Without a current file there is no position to step from, and 0 means no step.
    if (currentPresetFile.isEmpty())
        return 0;

    // The menu is built only to refresh presetPaths; it is thrown away.
    createPresetMenu (folder);
    const int count = presetPaths.size();
    if (count == 0)
        return 0;

    // A match resets the position. For example, with three presets and the current one at index 2,
    // next gives 3, which wraps to 0 and returns ID 1; previous from index 0 gives -1, which wraps
    // to 2 and returns ID 3.
    const int found = presetPaths.indexOf (currentPresetFile);
    if (found >= 0)
        currentPresetIndex = found;

    // Without a match the step starts from where the last step went; the list may have shrunk.
    int index = currentPresetIndex + (next ? 1 : -1);
    // A stale position past a shrunken list lands on the first entry when stepping forward and on
    // the last when stepping back.
    if (index >= count)
        index = next ? 0 : count - 1;
    if (index < 0)
        index = count - 1;

    // Kept as the index moved to, so that steps without a match still walk the list one by one.
    currentPresetIndex = index;
    return index + 1;
}

void QvMainMenuHandler::stepPreset (bool next)
{
    if (processor.isStateLoading())
        return;

    const int id = getAdjacentPresetId (next, processor.currentPresetFile, processor.getPresetFolder());
    // A returned 0 fails this check; a valid ID goes through the preset branch of handleMenuItem,
    // which also refreshes the labels.
    if (id >= 1 && id <= presetPaths.size())
        handleMenuItem (id);
}

bool QvMainMenuHandler::loadPresetFile (int id)
{
    if (processor.isStateLoading())
        return false;

    juce::String path;
    const auto file = getPresetFile (id, path);
    // An empty File marks an unknown ID or an entry that is no longer usable; nothing is shown for
    // it.
    if (file == juce::File())
        return false;

    // Read and checked whole before anything is applied: a bad file changes nothing.
    const auto state = QvPresetFiles::readArchive (file);
    // A file that cannot be read, or a state the processor refuses, brings a warning and leaves
    // the current preset file as it was.
    if (state == nullptr || ! processor.readStateXml (state.get()))
    {
        if (auto* owner = getMenuOwner())
            menuDesktop->showMessage (*owner, kLoadFailed, juce::MessageBoxIconType::WarningIcon);
        return false;
    }

    // The path is recorded only after the state was accepted.
    processor.setCurrentPresetFile (path);
    return true;
}

void QvMainMenuHandler::savePresetAs (int id)
{
    auto* owner = getMenuOwner();
    if (owner == nullptr)
        return;

    const auto current = processor.currentPresetFile;

    // Save with a usable current file asks before overwriting, then writes to that file's target
    // with afterSaveAs false, so neither the current file nor lastSaveFolder moves. Save without a
    // usable current file behaves like Save as.
    if (id == kMenuSave && isUsablePath (current))
    {
        // The write is wrapped by guarded, so an answer that comes after the editor closed or
        // during closing writes nothing.
        menuDesktop->askOkCancel (*owner, kOverwriteQuestion,
                                  [done = guarded ([this, current] (int)
                                                                   { writePreset (QvPresetFiles::targetFor (juce::File (current)), false); })]
                                  (bool ok)
                                  {
                                      if (ok)
                                          done (1);
                                  });
        return;
    }

    // An empty lastSaveFolder means no Save as has succeeded yet, so the chooser starts in the
    // preset folder.
    const bool inPresetFolder = processor.lastSaveFolder.isEmpty();
    auto startText = inPresetFolder ? processor.getPresetFolder() : processor.lastSaveFolder;
    const auto start = isUsablePath (startText) ? juce::File (startText) : juce::File();

    // The framework's chooser takes a start that is no folder for a file name in its parent, and
    // the preset would land beside the preset folder (the default one exists on no new machine).
    if (inPresetFolder && start != juce::File() && ! start.isDirectory() && start.createDirectory().failed())
    {
        // The preset folder could not be created, so the chooser is not opened.
        menuDesktop->showMessage (*owner, kSaveFailed, juce::MessageBoxIconType::WarningIcon);
        return;
    }

    chooseFileToSave (start);
}

void QvMainMenuHandler::chooseFileToSave (const juce::File& start)
{
    auto* owner = getMenuOwner();
    if (owner == nullptr)
        return;

    auto chosenCallback = [this, owner = juce::Component::SafePointer<juce::Component> (owner)] (const juce::File& chosen)
    {
        // A cancelled chooser, a deleted owner or closing ends the save here.
        if (owner == nullptr || closing || chosen == juce::File())
            return;

        const auto target = QvPresetFiles::targetFor (chosen);
        // A chosen name that gives no valid target is reported as a failed save.
        if (! target.isValid())
        {
            menuDesktop->showMessage (*owner, kSaveFailed, juce::MessageBoxIconType::WarningIcon);
            return;
        }

        // The file written is the archive, whatever the chooser showed: ask before replacing it.
        // Cancel is a "not this name": the chooser comes back with the name that was given.
        if (target.archive.exists())
        {
            menuDesktop->askOkCancel (*owner, kOverwriteQuestion,
                                      [done = guarded ([this, target, chosen] (int ok)
                                                       {
                                                           // OK writes over the archive; Cancel reopens the
                                                           // chooser, starting from the chosen file.
                                                           if (ok != 0)
                                                               writePreset (target, true);
                                                           else
                                                               chooseFileToSave (chosen);
                                                       })] (bool ok)
                                      {
                                          // The chooser's bool answer is passed on as 1 or 0 to
                                          // the guarded callback.
                                          done (ok ? 1 : 0);
                                      });
            return;
        }

        // No archive exists at the target, so it is written without a question.
        writePreset (target, true);
    };

    // The archives of the folder show beside any entry file: a user sees the names taken and can
    // pick one to save over (after the question above). A start that is a file opens its folder
    // with its name in the name box.
    menuDesktop->chooseFileToSave (*owner, "save preset as...", start, "*.qvpreset;*.zip", std::move (chosenCallback));
}

void QvMainMenuHandler::writePreset (const QvPresetFiles::SaveTarget& target, bool afterSaveAs)
{
    // The full current state is written, whatever preset it came from.
    auto state = processor.createStateXml();
    // The saved state carries the name it is saved under.
    state->setAttribute ("presetName", target.baseName);

    const auto result = QvPresetFiles::writeArchive (*state, target);
    // A failed write shows a warning and changes nothing in the processor.
    if (result.failed())
    {
        // The old archive, the name and the current file stay as they were.
        if (auto* owner = getMenuOwner())
            menuDesktop->showMessage (*owner, kSaveFailed, juce::MessageBoxIconType::WarningIcon);
        return;
    }

    // The name is set only after the archive was written.
    processor.setPresetName (target.baseName);

    if (afterSaveAs)
    {
        // The current file becomes the entry file and not the archive, and the next Save as starts
        // in the archive's folder.
        processor.setCurrentPresetFile (target.entryFile.getFullPathName());
        processor.lastSaveFolder = target.archive.getParentDirectory().getFullPathName();
    }
}
