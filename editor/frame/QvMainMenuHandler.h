#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "QvMenuDesktop.h"
#include "laf/QvCLAF_Main.h"
#include "QvPresetFiles.h"

class QvwobfreeAudioProcessor;
class QvWOB_TrkNotesSettingPanel;

// The editor's menus: the plug-in menu, the preset menu, the output-note menu and the number menu.
// Builders and the item handler are plain functions; only showing a menu, box or chooser waits for
// the user, and every answer is dropped when the editor has gone in the meantime.
class QvMainMenuHandler
{
public:
    enum MenuItemId
    {
        kMenuSave = 100000001,
        kMenuSaveAs = 100000002,
        kMenuInitialize = 100000003,
        kMenuSetPresetFolder = 100000006,
        kMenuOpenPresetFolder = 100000007,
        kMenuVisitHomePage = 100000008,
        kMenuManualPage = 100000009,
        kMenuBugReport = 100000010,
        kMenuAbout = 100000013,
        kMenuResetWindowSize = 100000014,
        kMenuOpenNoteSetting = 100000015,
        kMenuLoadNoteSet1 = 100000017,
        kMenuLoadNoteSet8 = 100000024,
        kMenuNumber1 = 100000025,
        kMenuNumber8 = 100000032,
        kMenuCopyToClipboard = 100000033,
        kMenuPasteFromClipboard = 100000034
    };

    static constexpr const char* kHomePageUrl = "https://qv-plugins.example/";
    static constexpr const char* kManualPageUrl = "https://qv-plugins.example/manual/qv-wob-free";
    static constexpr const char* kContactPageUrl = "https://qv-plugins.example/contact";

    explicit QvMainMenuHandler (QvwobfreeAudioProcessor& processor);
    virtual ~QvMainMenuHandler();

    // Builders: what the menus hold, in order, with their IDs.
    juce::PopupMenu createMainMenu();
    // Rescans the folder and refills the preset paths; item ID = index in the paths + 1.
    juce::PopupMenu createPresetMenu (const juce::String& folder);
    juce::PopupMenu createOutputNoteSetMenu();
    juce::PopupMenu createTrackOutputNoteMenu();
    juce::PopupMenu createNumberMenu();

    // Show a menu targeted at the clicked button; done gets the chosen ID, or 0 when dismissed,
    // and is not called when the editor is gone. bounds are the editor's local bounds.
    void showMainMenu (juce::Rectangle<int> bounds, juce::Component* button, std::function<void (int)> done);
    // False, and no menu, when the folder text is empty.
    bool showPresetMenu (juce::Rectangle<int> bounds, juce::Component* button, const juce::String& folder,
                         std::function<void (int)> done);
    void showTrackOutputNoteMenu (juce::Rectangle<int> bounds, juce::Component* button, std::function<void (int)> done);
    // done gets 0..7 for "1".."8", or a value outside 0..7 when dismissed.
    void showNumberMenu (juce::Rectangle<int> bounds, juce::Component* button, std::function<void (int)> done);

    // Carries out a chosen item: a command ID or a preset ID.
    virtual void handleMenuItem (int id);

    // The preset ID that "<" (next false) or ">" (next true) loads, or 0.
    int getAdjacentPresetId (bool next, const juce::String& currentPresetFile, const juce::String& folder);
    // "<" and ">": steps and loads, unless a state is being loaded.
    void stepPreset (bool next);
    // The file of a preset ID, or no file; path gets its full path.
    juce::File getPresetFile (int id, juce::String& path) const;

    // True when the preset was applied; a bad file changes nothing.
    bool loadPresetFile (int id);
    void savePresetAs (int id);

    // Closes every open menu, box and chooser; the editor calls it first thing in its destructor.
    void dismissMenusAndDialogs();

    void setMenuDesktop (std::unique_ptr<QvMenuDesktop> desktop);
    QvMenuDesktop& getMenuDesktop() noexcept { return *menuDesktop; }
    const juce::StringArray& getPresetPaths() const noexcept { return presetPaths; }

    static juce::String aboutText();

protected:
    // What the editor supplies. The owner is the component that boxes are drawn in and whose life
    // decides whether an answer still counts.
    virtual juce::Component* getMenuOwner() = 0;
    virtual bool hasMainPanel() const { return true; }
    virtual void refreshInstrumentNames() {}
    virtual QvWOB_TrkNotesSettingPanel* getNoteSettingPanel() { return nullptr; }
    virtual juce::Rectangle<int> getNoteSettingArea() const { return {}; }

    // Every menu of the handler is drawn by it. Held apart: menu windows that were just closed
    // still refer to it until the message loop deletes them, so it outlives the handler by one
    // pass of that loop.
    std::unique_ptr<QvCLAF_Main> popupLookAndFeel = std::make_unique<QvCLAF_Main>();

private:
    std::function<void (int)> guarded (std::function<void (int)> done);
    void showMenu (const juce::PopupMenu& menu, juce::PopupMenu::Options options, std::function<void (int)> done);
    // The Save-as chooser, and the question when the name is taken.
    void chooseFileToSave (const juce::File& start);
    void writePreset (const QvPresetFiles::SaveTarget& target, bool afterSaveAs);
    void openNoteSettingWindow();
    void resetWindowSize();

    QvwobfreeAudioProcessor& processor;
    juce::StringArray presetPaths;
    int currentPresetIndex = -1;
    std::unique_ptr<QvMenuDesktop> menuDesktop;
    bool closing = false;

    JUCE_DECLARE_NON_COPYABLE (QvMainMenuHandler)
};
