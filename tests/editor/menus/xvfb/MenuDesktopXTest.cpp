/*
 * Exercises the editor's menus, alerts, file chooser and note-setting window while the editor sits
 * on a real desktop with its own window, so popup menus open as separate desktop windows and
 * alerts and choosers can be checked to stay inside the editor. The fixture opens the editor,
 * places it, gives it the keyboard and pumps messages. Each test then drives it through
 * buttonClicked, handleMenuItem or keys fed to the window's peer, and pumps the message loop until
 * the desktop window count, the open alert or chooser, or files on disk reach the state it
 * expects. Several tests write PNG snapshots to look at, and several close the editor while a
 * dialog is open, capturing stderr to catch framework assertions.
 */
#include "../MenuTestSupport.h"

#include "editor/frame/QvEditorAlert.h"
#include "editor/frame/QvEditorChooser.h"
#include "editor/frame/QvPluginMenuPanel.h"
#include "editor/frame/QvWOB_GuiMain.h"
#include "tests/common/GuiTestSupport.h"
#include "tests/common/StderrCapture.h"

using H = QvMainMenuHandler;

namespace
{
    // The editor on the desktop as a host shows it, with the real desktop behind its menus.
    class RealDesktop : public qvtest::EditorFixture
    {
    protected:
        // Order matters: the window is placed and put on the desktop before it is shown and
        // brought to the front, so a peer exists to take the keyboard focus.
        void SetUp() override
        {
            editor = openEditor();
            editor->setTopLeftPosition (40, 40);
            editor->addToDesktop (juce::ComponentPeer::windowIsTemporary);
            editor->setVisible (true);
            // The editor's window has the keyboard, as a host window the user clicked: on Linux the
            // framework's menus close themselves within moments while no window of the process has it.
            editor->toFront (true);
            // Lets the window's mapping and focus events arrive before a test takes its first
            // desktop-window count.
            qvtest::pumpMessages (50);
        }

        // Tests may already have reset the editor; reset on a null pointer does nothing, so this
        // step is harmless then.
        void TearDown() override
        {
            editor.reset();
            // The editor's window and anything it queued on closing are handled before the base
            // fixture tears down the rest.
            qvtest::pumpMessages (50);
            EditorFixture::TearDown();
        }

        // Reaches a top bar button through the main panel; the reference is valid only while the
        // editor lives.
        juce::TextButton& bar (QvPluginMenuPanel::BarButton b)
        {
            return editor->getMainPanel()->getTopBar()->getBarButton (b);
        }

        // The count includes the editor's own window, so tests compare against a count taken
        // earlier: one more means a menu or window opened, one less after a reset means the
        // editor's window went and nothing stayed behind.
        static int desktopWindows() { return juce::Desktop::getInstance().getNumComponents(); }

        // The desktop window opened last, other than the editor: the framework moves the editor to
        // the end of its desktop list when a stacking change of its X window arrives, and one can
        // arrive after a menu has opened.
        juce::Component* newestWindowBesideTheEditor() const
        {
            auto& desktop = juce::Desktop::getInstance();
            // Walks the desktop list backwards and returns the first entry that is not the editor.
            // With [editor, menu] it returns the menu at index 1; with [menu, editor] it skips
            // index 1 and returns index 0; with only the editor it falls through to nullptr.
            for (int i = desktop.getNumComponents(); --i >= 0;)
                if (auto* c = desktop.getComponent (i); c != editor.get())
                    return c;
            return nullptr;
        }

        // Null once a test has reset it to act as a host closing the editor; a test can call SetUp
        // again to reopen it.
        std::unique_ptr<QvwobfreeAudioProcessorEditor> editor;
    };
}

// The main menu opens as its own desktop window at or below the top of its button and is wide
// enough; dismissing it must run no item, which the preset name staying off "init*" shows.
TEST_F (RealDesktop, MenuOpensUnderItsButtonAndADismissAnswersNothing)
{
    const int before = desktopWindows();
    editor->buttonClicked (&bar (QvPluginMenuPanel::menuButton));
    // Waits for the menu's window to appear, up to the 3000 limit, because the menu opens from the
    // message loop.
    ASSERT_TRUE (qvtest::pumpUntil ([&] { return desktopWindows() > before; }, 3000));

    auto* menuWindow = newestWindowBesideTheEditor();
    ASSERT_NE (menuWindow, nullptr);
    const auto buttonArea = bar (QvPluginMenuPanel::menuButton).getScreenBounds();
    EXPECT_GE (menuWindow->getScreenY(), buttonArea.getY());
    // A lower bound relative to the editor's width: at width 1260 it is (int) (0.23 * 1260) =
    // (int) 289.8 = 289 pixels.
    EXPECT_GE (menuWindow->getWidth(), (int) (0.23f * (float) editor->getWidth()));
    qvtest::writePng (menuWindow->createComponentSnapshot (menuWindow->getLocalBounds()), "menus-main-menu.png");

    // Returns true only if a menu was open, so this also confirms the menu was still up when the
    // test reached this point.
    EXPECT_TRUE (juce::PopupMenu::dismissAllActiveMenus());
    ASSERT_TRUE (qvtest::pumpUntil ([&] { return desktopWindows() == before; }, 3000));
    EXPECT_NE (processor->getPresetName(), juce::String ("init*"));
}

// Two menu buttons are clicked in a row, then the editor is closed while a menu is up, the way a
// plug-in wrapper closes it.
TEST_F (RealDesktop, ClosingTheEditorWithAMenuOpenLeavesNothingBehind)
{
    const int before = desktopWindows();
    editor->buttonClicked (&bar (QvPluginMenuPanel::presetButton));
    editor->buttonClicked (&editor->getNoteMenuButton());
    // Waits only for a count above the first one, so it holds whether the second click replaced
    // the first menu or not.
    ASSERT_TRUE (qvtest::pumpUntil ([&] { return desktopWindows() > before; }, 3000));

    // What the plug-in wrapper does on close: dismiss, then delete at once. The menus' look
    // must not die while their closed windows still wait for deletion.
    qvtest::StderrCapture capture;
    juce::PopupMenu::dismissAllActiveMenus();
    editor.reset();
    qvtest::pumpMessages (100);
    // The count taken first included the editor, so one less means its window is gone and no menu
    // window outlived it.
    EXPECT_EQ (desktopWindows(), before - 1);
    const auto printed = capture.text();
    // The captured stderr text is printed on failure so the assertion's message shows in the test
    // log.
    EXPECT_EQ (printed.find ("JUCE Assertion"), std::string::npos) << printed;
}

// The About alert is a child of the editor, not a desktop window and not modal, sits centred
// inside it, and still fits after the editor shrinks.
TEST_F (RealDesktop, AlertIsDrawnInsideTheEditorAndAnswers)
{
    const int before = desktopWindows();
    editor->handleMenuItem (H::kMenuAbout);

    auto* alert = editor->getMenuDesktop().getOpenAlert();
    ASSERT_NE (alert, nullptr);
    // Being a child of the editor means it is deleted along with the editor when a host closes it.
    EXPECT_EQ (alert->getParentComponent(), editor.get());
    EXPECT_FALSE (alert->getWindow().isOnDesktop());
    // No window was added, so the alert did not go to the desktop.
    EXPECT_EQ (desktopWindows(), before);
    EXPECT_EQ (juce::Component::getCurrentlyModalComponent(), nullptr);
    EXPECT_TRUE (alert->getLocalBounds().contains (alert->getWindow().getBoundsInParent()));
    // Allows one pixel so integer rounding of an odd width difference does not fail the centring
    // check.
    EXPECT_LE (std::abs (alert->getWindow().getBoundsInParent().getCentreX() - alert->getLocalBounds().getCentreX()), 1);

    qvtest::pumpMessages (50);
    qvtest::writePng (qvtest::renderComponent (*editor), "menus-about-alert.png");

    // At the smallest window the box is scaled down to fit, not cut off.
    editor->setSize (504, 188);
    EXPECT_TRUE (alert->getLocalBounds().contains (alert->getWindow().getBoundsInParent()));
    qvtest::writePng (qvtest::renderComponent (*editor), "menus-about-alert-small.png");

    // A click on OK closes it, later, from the message loop.
    for (auto* c : alert->getWindow().getChildren())
        if (auto* b = dynamic_cast<juce::Button*> (c))
            b->triggerClick();
    // The click closes the alert only once the message loop runs, so the test pumps until the
    // desktop has no open alert.
    ASSERT_TRUE (qvtest::pumpUntil ([&] { return editor->getMenuDesktop().getOpenAlert() == nullptr; }, 3000));
}

// Save over the current preset's archive asks first; Cancel must leave the file byte for byte, and
// OK must write the changed state.
TEST_F (RealDesktop, OverwriteQuestionCancelWritesNothingAndOkSaves)
{
    qvmenus::TempFolder root;
    processor->presetFolderValue = root.folder.getFullPathName();
    auto state = processor->createStateXml();
    // Writes an archive with the current state and makes it the current preset, so that Save
    // targets an existing file.
    ASSERT_TRUE (QvPresetFiles::writeArchive (*state, QvPresetFiles::targetFor (root["Mine.zip"])).wasOk());
    processor->setCurrentPresetFile (root["Mine.zip"].getFullPathName());
    const auto old = qvmenus::bytesOf (root["Mine.zip"]);

    // Each call starts a Save, clicks the alert button whose text matches, and waits until the
    // alert is gone, so the next call starts clean.
    auto answer = [&] (const juce::String& text)
    {
        editor->handleMenuItem (H::kMenuSave);
        auto* alert = editor->getMenuDesktop().getOpenAlert();
        ASSERT_NE (alert, nullptr);
        juce::Button* chosen = nullptr;
        // If several children matched, the last match would be the one clicked.
        for (auto* c : alert->getWindow().getChildren())
            if (auto* b = dynamic_cast<juce::Button*> (c))
                if (b->getButtonText() == text)
                    chosen = b;
        ASSERT_NE (chosen, nullptr) << text;
        chosen->triggerClick();
        ASSERT_TRUE (qvtest::pumpUntil ([&] { return editor->getMenuDesktop().getOpenAlert() == nullptr; }, 3000));
    };

    answer ("Cancel");
    // Cancel wrote nothing: the bytes equal those read before the question.
    EXPECT_EQ (qvmenus::bytesOf (root["Mine.zip"]), old);

    // 0.125 is exact in binary floating point, so the value read back from the archive can be
    // compared within 1e-6.
    qvmenus::setNormalised (*processor, "t1_b1_v1", 0.125f);
    answer ("OK");
    // Reads the saved archive back to confirm that the OK path wrote the new parameter value.
    const auto content = qvmenus::readWithZipFile (root["Mine.zip"]);
    ASSERT_NE (content.state, nullptr);
    EXPECT_NEAR (content.state->getDoubleAttribute ("t1_b1_v1"), 0.125, 1e-6);
}

// An alert raised by a failed action is still open when the host closes the editor; it must go
// with the editor and leave no modal state.
TEST_F (RealDesktop, ClosingTheEditorWithAnAlertOpenTakesTheAlertAlong)
{
    const int before = desktopWindows();
    // A folder path that does not exist makes the Open preset folder item raise an alert, which
    // the next assertion requires.
    processor->presetFolderValue = "/nonexistent-preset-folder";
    editor->handleMenuItem (H::kMenuOpenPresetFolder);
    ASSERT_NE (editor->getMenuDesktop().getOpenAlert(), nullptr);

    qvtest::StderrCapture capture;
    editor.reset();
    qvtest::pumpMessages (100);
    EXPECT_EQ (desktopWindows(), before - 1);
    EXPECT_EQ (juce::Component::getCurrentlyModalComponent(), nullptr);
    const auto printed = capture.text();
    EXPECT_EQ (printed.find ("JUCE Assertion"), std::string::npos) << printed;
}

// The Save as chooser appears inside the editor, adds no desktop window and is not modal;
// dismissing menus and dialogs removes it without writing anything.
TEST_F (RealDesktop, ChooserIsDrawnInsideTheEditorAndCloseDropsIt)
{
    qvmenus::TempFolder root;
    processor->presetFolderValue = root.folder.getFullPathName();
    const int before = desktopWindows();

    editor->handleMenuItem (H::kMenuSaveAs);
    // The chooser is built from the message loop, so the test polls for a FileChooserDialogBox
    // among the editor's descendants.
    ASSERT_TRUE (qvtest::pumpUntil ([&] { return qvtest::findDescendant<juce::FileChooserDialogBox> (*editor) != nullptr; }, 3000));
    EXPECT_EQ (desktopWindows(), before);
    if (auto* box = qvtest::findDescendant<juce::FileChooserDialogBox> (*editor))
    {
        // The box's bounds are mapped from its parent's coordinates into the editor's before the
        // containment check.
        EXPECT_TRUE (editor->getLocalBounds().contains (editor->getLocalArea (box->getParentComponent(), box->getBounds())));
    }
    // Inside the editor and no modal component: a host closing the editor deletes it at once.
    EXPECT_EQ (juce::Component::getCurrentlyModalComponent(), nullptr);
    qvtest::pumpMessages (100);
    qvtest::writePng (qvtest::renderComponent (*editor), "menus-save-chooser.png");

    editor->dismissMenusAndDialogs();
    qvtest::pumpMessages (50);
    EXPECT_EQ (qvtest::findDescendant<juce::FileChooserDialogBox> (*editor), nullptr);
    // No file in the folder shows that closing the chooser saved nothing.
    EXPECT_EQ (root.folder.getNumberOfChildFiles (juce::File::findFiles), 0);
}

// On a new machine the default preset folder does not exist yet: the first Save as opens the
// framework's chooser inside it with no name filled in, and the name typed there lands in it.
TEST_F (RealDesktop, FirstSaveAsOnANewMachineWritesIntoTheDefaultPresetFolder)
{
    qvmenus::TempFolder home;
    // Points HOME at a temporary folder for this test only. The saved member is initialised before
    // the constructor body runs, so it holds the old HOME before setenv replaces it, and the
    // destructor puts it back.
    struct ScopedHome
    {
        explicit ScopedHome (const juce::File& f) { setenv ("HOME", f.getFullPathName().toRawUTF8(), 1); }
        ~ScopedHome() { setenv ("HOME", saved.toRawUTF8(), 1); }
        const juce::String saved = juce::SystemStats::getEnvironmentVariable ("HOME", {});
    } scopedHome (home.folder);

    // The default preset folder derives from HOME, so it must lie inside the temporary home and
    // must not exist yet.
    const auto folder = PluginSettingState::getDefaultPresetFolder();
    ASSERT_TRUE (folder.isAChildOf (home.folder));
    ASSERT_FALSE (folder.exists());
    processor->presetFolderValue = folder.getFullPathName();
    // With no last save folder, the chooser has only the preset folder to start in.
    processor->lastSaveFolder = {};

    editor->handleMenuItem (H::kMenuSaveAs);
    juce::FileChooserDialogBox* box = nullptr;
    ASSERT_TRUE (qvtest::pumpUntil ([&]
    {
        box = qvtest::findDescendant<juce::FileChooserDialogBox> (*editor);
        return box != nullptr;
    }, 3000));

    auto* browser = qvtest::findDescendant<juce::FileBrowserComponent> (*box);
    auto* name = qvtest::findDescendant<juce::TextEditor> (*box);
    ASSERT_NE (browser, nullptr);
    ASSERT_NE (name, nullptr);
    // The browser's root is the preset folder even though that folder did not exist before the
    // chooser opened.
    EXPECT_EQ (browser->getRoot().getFullPathName(), folder.getFullPathName());
    EXPECT_EQ (name->getText(), juce::String());

    name->setText ("First");
    auto* save = qvtest::findDescendant<juce::Button> (*box, [] (juce::Button& b) { return b.getButtonText() == "Save"; });
    ASSERT_NE (save, nullptr);
    save->triggerClick();
    // The typed name gets ".zip" added and lands in the folder, which Save as must have created.
    ASSERT_TRUE (qvtest::pumpUntil ([&] { return folder.getChildFile ("First.zip").existsAsFile(); }, 3000))
        << "the preset was not written into the preset folder";
    EXPECT_EQ (processor->getPresetName(), juce::String ("First"));
    // No file in the parent directory shows that the preset did not land beside the folder.
    EXPECT_EQ (folder.getParentDirectory().getNumberOfChildFiles (juce::File::findFiles), 0);
}

// Closing the editor while the Set preset folder chooser is open must leave the folder setting
// unchanged, no modal component and no framework assertion.
TEST_F (RealDesktop, ClosingTheEditorWithTheChooserOpen)
{
    editor->handleMenuItem (H::kMenuSetPresetFolder);
    qvtest::pumpMessages (100);
    ASSERT_NE (editor->getMenuDesktop().getOpenChooser(), nullptr);

    qvtest::StderrCapture capture;
    const auto folder = processor->getPresetFolder();
    editor.reset();
    qvtest::pumpMessages (100);
    EXPECT_EQ (juce::Component::getCurrentlyModalComponent(), nullptr);
    EXPECT_EQ (processor->getPresetFolder(), folder);
    const auto printed = capture.text();
    EXPECT_EQ (printed.find ("JUCE Assertion"), std::string::npos) << printed;
}

// Copy puts a text form of the state on the system clipboard; Paste restores both a parameter and
// the preset name from it, and foreign text changes nothing.
TEST_F (RealDesktop, ClipboardRoundTrip)
{
    qvmenus::setNormalised (*processor, "t3_b2_p5", 0.4f);
    processor->setPresetName ("Round");
    editor->handleMenuItem (H::kMenuCopyToClipboard);
    // The copied text carries the marker that Paste recognises as a state.
    EXPECT_TRUE (juce::SystemClipboard::getTextFromClipboard().contains ("QVWOBFREE"));

    qvmenus::setNormalised (*processor, "t3_b2_p5", 0.9f);
    processor->setPresetName ("Other");
    editor->handleMenuItem (H::kMenuPasteFromClipboard);
    // The value returns from 0.9 to the copied 0.4, within float rounding.
    EXPECT_NEAR (qvmenus::normalised (*processor, "t3_b2_p5"), 0.4f, 1e-6);
    EXPECT_EQ (processor->getPresetName(), juce::String ("Round"));

    // Other text on the clipboard changes nothing.
    juce::SystemClipboard::copyTextToClipboard ("not a state");
    editor->handleMenuItem (H::kMenuPasteFromClipboard);
    EXPECT_EQ (processor->getPresetName(), juce::String ("Round"));
}

// The note-setting window is a separate titled, resizable desktop window laid over the editor's
// note area; opening it again refreshes and repositions the same window, closing hides it, and
// closing the editor takes it away.
TEST_F (RealDesktop, OutputNoteWindowOpensOverTheEditorAndCloses)
{
    processor->setOutputNote (1, 2, 37);  // C1 for set 2, track 3
    editor->setSize (1260, 470);
    const int before = desktopWindows();

    editor->handleMenuItem (H::kMenuOpenNoteSetting);
    // handleMenuItem puts the window on the desktop synchronously, so it is already the newest
    // window without any pumping.
    auto* panel = dynamic_cast<QvWOB_TrkNotesSettingPanel*> (newestWindowBesideTheEditor());
    ASSERT_NE (panel, nullptr);
    EXPECT_EQ (desktopWindows(), before + 1);
    // Masks the style flags down to the two and compares them with both, so the check passes only
    // when both are set.
    EXPECT_EQ (panel->getPeer()->getStyleFlags() & (juce::ComponentPeer::windowHasTitleBar | juce::ComponentPeer::windowIsResizable),
               juce::ComponentPeer::windowHasTitleBar | juce::ComponentPeer::windowIsResizable);
    EXPECT_EQ (panel->getName(), juce::String ("Track Output Midi Note Setting"));
    EXPECT_EQ (panel->getScreenBounds(), editor->localAreaToGlobal (editor->getNoteSettingArea()));
    // The row and combo indices match the first two arguments given to setOutputNote.
    EXPECT_EQ (panel->rows[1].combos[2].getText(), juce::String ("C1"));
    qvtest::writePng (qvtest::renderComponent (*panel), "menus-note-window-open.png");

    // Opening again refreshes and places it over the editor again.
    processor->setOutputNote (1, 2, 76);
    editor->setTopLeftPosition (100, 60);
    editor->handleMenuItem (H::kMenuOpenNoteSetting);
    // Still one window more than before: reopening reuses the window instead of adding one.
    EXPECT_EQ (desktopWindows(), before + 1);
    EXPECT_EQ (panel->rows[1].combos[2].getText(), juce::String ("D#4"));
    // The window follows the editor's new position because each opening places it again.
    EXPECT_EQ (panel->getScreenBounds(), editor->localAreaToGlobal (editor->getNoteSettingArea()));

    // Close hides it; the window manager's close control does the same.
    editor->buttonClicked (&panel->closeButton);
    EXPECT_FALSE (panel->isOnDesktop());
    editor->handleMenuItem (H::kMenuOpenNoteSetting);
    EXPECT_TRUE (panel->isOnDesktop());
    panel->userTriedToCloseWindow();
    EXPECT_FALSE (panel->isOnDesktop());

    // Closing the editor with the window open closes the window.
    editor->handleMenuItem (H::kMenuOpenNoteSetting);
    // Reset without pumping: the window count must already be one below the first count, the
    // editor's window, so the note window closed with the editor.
    editor.reset();
    EXPECT_EQ (desktopWindows(), before - 1);
}

// Each menu button opens a menu whose window is at least a set fraction of the editor's width and
// whose height fits its number of item rows.
TEST_F (RealDesktop, PresetOutputNoteAndNumberMenusAsShown)
{
    qvmenus::TempFolder root;
    // A nested preset tree fills the preset menu; the file contents are irrelevant to the menu's
    // layout.
    for (auto* name : { "Bass/Deep.zip", "Bass/Round.zip", "Drums/Kit.zip", "Drums/Fills/Roll.zip", "Init.zip" })
        qvmenus::writeFile (root[name], qvmenus::textBlock ("x"));
    processor->presetFolderValue = root.folder.getFullPathName();

    struct Row { juce::Button* button; const char* png; float widthFraction; float heightFraction; int items; };
    const Row rows[] = {
        { &bar (QvPluginMenuPanel::presetButton), "menus-preset-menu.png", 0.2f, 0.069f, 4 },
        { &editor->getNoteMenuButton(), "menus-output-note-menu.png", 0.12f, 0.045f, 2 },
        { &editor->getSetAllButton(), "menus-number-menu.png", 0.03f, 0.034f, 2 },  // two rows of four
    };

    for (const auto& row : rows)
    {
        const int before = desktopWindows();
        editor->buttonClicked (row.button);
        ASSERT_TRUE (qvtest::pumpUntil ([&] { return desktopWindows() > before; }, 3000)) << row.png;
        // A few more messages after the window appears, before its size is read.
        qvtest::pumpMessages (20);

        auto* menuWindow = newestWindowBesideTheEditor();
        ASSERT_NE (menuWindow, nullptr);
        // The item height is a fraction of the editor's height, truncated. At height 470 the
        // preset menu gives (int) 32.43 = 32, so 4 rows need a window height in [128, 160); the
        // number menu gives (int) 15.98 = 15, so 2 rows need [30, 45).
        const int itemHeight = (int) (row.heightFraction * (float) editor->getHeight());
        EXPECT_GE (menuWindow->getWidth(), (int) (row.widthFraction * (float) editor->getWidth())) << row.png;
        // The items stand in rows of the standard height (within the frame's border).
        EXPECT_GE (menuWindow->getHeight(), row.items * itemHeight) << row.png;
        EXPECT_LT (menuWindow->getHeight(), (row.items + 1) * itemHeight) << row.png;
        qvtest::writePng (menuWindow->createComponentSnapshot (menuWindow->getLocalBounds()), row.png);

        juce::PopupMenu::dismissAllActiveMenus();
        // Each menu must be fully closed before the next row takes its own count.
        ASSERT_TRUE (qvtest::pumpUntil ([&] { return desktopWindows() == before; }, 3000)) << row.png;
    }
}

namespace
{
    // A key as the window hands it on: to the focused component and up through its parents.
    bool pressKey (juce::Component& window, const juce::KeyPress& key)
    {
        // With no peer, for example once the window has left the desktop, the key goes nowhere and
        // false is returned.
        auto* peer = window.getPeer();
        return peer != nullptr && peer->handleKeyPress (key);
    }

    // The names the chooser's list shows, once it has read the folder.
    juce::StringArray listedNames (QvEditorChooser& chooser, int expected)
    {
        // Returns an empty list when the chooser has no file list.
        juce::StringArray names;
        auto* list = qvtest::findDescendant<juce::FileListComponent> (chooser);
        if (list == nullptr)
            return names;
        // The result of the wait is ignored; if fewer rows arrive, the caller's comparison of
        // names is what fails.
        qvtest::pumpUntil ([&] { return list->getModel()->getNumRows() >= expected; }, 3000);
        // The rows' components, which name the files, follow the count.
        list->updateContent();
        qvtest::pumpMessages (100);
        for (int row = 0; row < list->getModel()->getNumRows(); ++row)
        {
            // The rows' names are read by selecting each row and asking for the selected file. As
            // a side effect this fills the chooser's name box, so callers clear it afterwards.
            list->selectRow (row);
            names.add (list->getSelectedFile (0).getFileName());
        }
        // Leaves no row selected for the rest of the test.
        list->deselectAllRows();
        return names;
    }
}

// Save as: the name box holds the keyboard as the chooser opens, Return saves what was typed and
// Escape closes it with nothing written; the list shows the folder's archives beside entry files.
TEST_F (RealDesktop, SaveAsChooserTakesTypingReturnAndEscape)
{
    // Each round opens Save as, checks the list, clears the name box, types a name through the
    // window, then presses Escape (first round) or Return (second round).
    qvmenus::TempFolder root;
    processor->presetFolderValue = root.folder.getFullPathName();
    processor->lastSaveFolder = {};
    auto state = processor->createStateXml();
    ASSERT_TRUE (QvPresetFiles::writeArchive (*state, QvPresetFiles::targetFor (root["Taken.zip"])).wasOk());
    // The .qvpreset file and the .txt file test the list's filter: the expected names include the
    // first and leave out the second.
    ASSERT_TRUE (root["Loose.qvpreset"].replaceWithText ("<x/>"));
    ASSERT_TRUE (root["notes.txt"].replaceWithText ("-"));

    for (const bool escape : { true, false })
    {
        SCOPED_TRACE (escape ? "Escape" : "Return");
        editor->handleMenuItem (H::kMenuSaveAs);
        auto* chooser = editor->getMenuDesktop().getOpenChooser();
        ASSERT_NE (chooser, nullptr);
        EXPECT_EQ (juce::Component::getCurrentlyModalComponent(), nullptr);
        // The chooser carries the qvTakesKeys property, set while it shows.
        EXPECT_TRUE (chooser->getProperties()["qvTakesKeys"]);

        auto names = listedNames (*chooser, 2);
        // Sorting fixes the order, so the comparison does not depend on the order in which the
        // folder is read.
        names.sort (false);
        EXPECT_EQ (names.joinIntoString (","), "Loose.qvpreset,Taken.zip");

        auto* name = chooser->getFileNameBox();
        ASSERT_NE (name, nullptr);
        // Reading the list selected its rows, which named the files in the box.
        name->setText ({}, false);
        ASSERT_TRUE (qvtest::pumpUntil ([&] { return name->hasKeyboardFocus (false); }, 3000))
            << "the name box does not hold the keyboard";
        // Each character goes through the editor's peer as a key with the same text character, so
        // it reaches whatever component holds the focus.
        for (auto c : juce::String ("Typed"))
            pressKey (*editor, juce::KeyPress (c, {}, c));
        EXPECT_EQ (name->getText(), "Typed");

        pressKey (*editor, juce::KeyPress (escape ? juce::KeyPress::escapeKey : juce::KeyPress::returnKey));
        ASSERT_TRUE (qvtest::pumpUntil ([&] { return editor->getMenuDesktop().getOpenChooser() == nullptr; }, 3000))
            << "the chooser stayed open";
        qvtest::pumpMessages (50);
        // Escape runs first, so Typed.zip cannot exist yet in that round; only the Return round
        // may create it.
        EXPECT_EQ (root["Typed.zip"].existsAsFile(), ! escape);
    }
}

// Choosing an archive from the list saves over it, after the question; the question takes Return
// and "o" (OK), Escape and "c" (Cancel) as soon as it shows.
TEST_F (RealDesktop, ChoosingAnArchiveAsksAndTheQuestionTakesItsKeys)
{
    // For each key, Taken.zip is rewritten, a new value is set, the archive is picked from the
    // list and saved, and the key answers the question. OK keys must write the value and cancel
    // keys must leave the bytes alone.
    qvmenus::TempFolder root;
    processor->presetFolderValue = root.folder.getFullPathName();
    processor->lastSaveFolder = {};
    auto state = processor->createStateXml();

    struct Case { juce::KeyPress key; bool ok; const char* name; };
    const Case cases[] = {
        { juce::KeyPress (juce::KeyPress::escapeKey), false, "Escape" },
        { juce::KeyPress ('c', {}, 'c'), false, "c" },
        { juce::KeyPress (juce::KeyPress::returnKey), true, "Return" },
        { juce::KeyPress ('o', {}, 'o'), true, "o" },
    };
    // The value rises before each case: 0.25, 0.375, 0.5, 0.625, so each OK case writes a value
    // that no earlier case wrote.
    float value = 0.125f;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Rewriting the file each round gives every case fresh bytes to compare with.
        ASSERT_TRUE (QvPresetFiles::writeArchive (*state, QvPresetFiles::targetFor (root["Taken.zip"])).wasOk());
        const auto old = qvmenus::bytesOf (root["Taken.zip"]);
        value += 0.125f;
        qvmenus::setNormalised (*processor, "t1_b1_v1", value);

        editor->handleMenuItem (H::kMenuSaveAs);
        auto* chooser = editor->getMenuDesktop().getOpenChooser();
        ASSERT_NE (chooser, nullptr);
        ASSERT_EQ (listedNames (*chooser, 1).joinIntoString (","), "Taken.zip");

        auto* list = qvtest::findDescendant<juce::FileListComponent> (*chooser);
        ASSERT_NE (list, nullptr);
        list->selectRow (0);
        qvtest::pumpMessages (50);
        // Selecting the row puts the file's full name, extension included, in the box.
        EXPECT_EQ (chooser->getFileNameBox()->getText(), "Taken.zip");
        auto* save = qvtest::findDescendant<juce::Button> (*chooser, [] (juce::Button& b) { return b.getButtonText() == "Save"; });
        ASSERT_NE (save, nullptr);
        save->triggerClick();

        ASSERT_TRUE (qvtest::pumpUntil ([&] { return editor->getMenuDesktop().getOpenAlert() != nullptr; }, 3000))
            << "no question before saving over an archive";
        auto* alert = editor->getMenuDesktop().getOpenAlert();
        EXPECT_TRUE (alert->getProperties()["qvTakesKeys"]);
        // Keys are sent only once the question's window holds the focus, so a key cannot fall on
        // the chooser beneath.
        ASSERT_TRUE (qvtest::pumpUntil ([&] { return alert->getWindow().hasKeyboardFocus (true); }, 3000))
            << "the question does not hold the keyboard";
        pressKey (*editor, c.key);
        ASSERT_TRUE (qvtest::pumpUntil ([&] { return editor->getMenuDesktop().getOpenAlert() == nullptr; }, 3000))
            << "the question stayed open";
        qvtest::pumpMessages (50);
        if (c.ok)
        {
            const auto content = qvmenus::readWithZipFile (root["Taken.zip"]);
            ASSERT_NE (content.state, nullptr);
            EXPECT_NEAR (content.state->getDoubleAttribute ("t1_b1_v1"), value, 1e-6);
        }
        else
        {
            EXPECT_EQ (qvmenus::bytesOf (root["Taken.zip"]), old);
        }
    }
    // Only Taken.zip remains: no answer created a second file.
    EXPECT_EQ (root.folder.getNumberOfChildFiles (juce::File::findFiles), 1);
}

// Cancel or Escape to the question about a taken name goes back to the chooser, in its folder
// with the name that was typed in the box and the keyboard on it; nothing is written, and the
// chooser then saves under another name or closes as ever.
TEST_F (RealDesktop, DecliningToOverwriteGoesBackToTheChooserWithTheTypedName)
{
    // Typing a taken name and answering no to the question brings back a chooser with the same
    // name, folder and focus; the first case then saves as Other, the second closes with Escape.
    qvmenus::TempFolder root;
    processor->presetFolderValue = root.folder.getFullPathName();
    processor->lastSaveFolder = {};
    auto state = processor->createStateXml();
    ASSERT_TRUE (QvPresetFiles::writeArchive (*state, QvPresetFiles::targetFor (root["Taken.zip"])).wasOk());
    const auto old = qvmenus::bytesOf (root["Taken.zip"]);

    auto typeInto = [&] (const juce::String& text)
    {
        for (auto c : text)
            pressKey (*editor, juce::KeyPress (c, {}, c));
    };

    // When then is set, a new name is typed in the returned chooser; when it is null, Escape
    // closes that chooser.
    struct Case { bool escape; const char* then; const char* name; };
    const Case cases[] = {
        { false, "Other", "Cancel, then another name" },
        { true, nullptr, "Escape, then Escape in the chooser" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        editor->handleMenuItem (H::kMenuSaveAs);
        auto* chooser = editor->getMenuDesktop().getOpenChooser();
        ASSERT_NE (chooser, nullptr);
        auto* name = chooser->getFileNameBox();
        ASSERT_NE (name, nullptr);
        ASSERT_TRUE (qvtest::pumpUntil ([&] { return name->hasKeyboardFocus (false); }, 3000));
        name->setText ({}, false);
        typeInto ("Taken");
        pressKey (*editor, juce::KeyPress (juce::KeyPress::returnKey));

        ASSERT_TRUE (qvtest::pumpUntil ([&] { return editor->getMenuDesktop().getOpenAlert() != nullptr; }, 3000))
            << "no question before saving over an archive";
        auto* alert = editor->getMenuDesktop().getOpenAlert();
        if (c.escape)
        {
            ASSERT_TRUE (qvtest::pumpUntil ([&] { return alert->getWindow().hasKeyboardFocus (true); }, 3000));
            pressKey (*editor, juce::KeyPress (juce::KeyPress::escapeKey));
        }
        else
        {
            auto* cancel = qvtest::findDescendant<juce::Button> (alert->getWindow(), [] (juce::Button& b)
                                                                 { return b.getButtonText() == "Cancel"; });
            ASSERT_NE (cancel, nullptr);
            cancel->triggerClick();
        }

        // Both conditions at once: the alert has gone and a chooser is open again.
        ASSERT_TRUE (qvtest::pumpUntil ([&] { return editor->getMenuDesktop().getOpenAlert() == nullptr
                                                     && editor->getMenuDesktop().getOpenChooser() != nullptr; }, 3000))
            << "the chooser did not come back";
        // The chooser and its name box are fetched again, since the pointers from before the
        // question are not reused.
        chooser = editor->getMenuDesktop().getOpenChooser();
        name = chooser->getFileNameBox();
        ASSERT_NE (name, nullptr);
        EXPECT_EQ (name->getText(), "Taken");
        EXPECT_EQ (chooser->getBrowser().getRoot(), root.folder);
        EXPECT_TRUE (qvtest::pumpUntil ([&] { return name->hasKeyboardFocus (false); }, 3000))
            << "the name box does not hold the keyboard";
        EXPECT_EQ (qvmenus::bytesOf (root["Taken.zip"]), old);

        if (c.then != nullptr)
        {
            name->setText ({}, false);
            typeInto (c.then);
            pressKey (*editor, juce::KeyPress (juce::KeyPress::returnKey));
            EXPECT_TRUE (qvtest::pumpUntil ([&] { return root[juce::String (c.then) + ".zip"].existsAsFile(); }, 3000))
                << "the chooser that came back did not save";
        }
        else
        {
            pressKey (*editor, juce::KeyPress (juce::KeyPress::escapeKey));
        }
        ASSERT_TRUE (qvtest::pumpUntil ([&] { return editor->getMenuDesktop().getOpenChooser() == nullptr; }, 3000))
            << "the chooser stayed open";
        qvtest::pumpMessages (50);
        EXPECT_EQ (qvmenus::bytesOf (root["Taken.zip"]), old);
    }
    // Two files remain: Taken.zip, never overwritten, and Other.zip from the first case.
    EXPECT_EQ (root.folder.getNumberOfChildFiles (juce::File::findFiles), 2);
}

// The host closes the editor after a choice in its question or its chooser and before the message
// loop has passed the answer on: the answer finds its dialog gone and does nothing.
TEST_F (RealDesktop, TheEditorClosingBetweenAChoiceAndItsAnswer)
{
    // A choice is made in the chooser, or in the overwrite question after it, and the editor is
    // reset before the message loop runs; neither case may write a file or change the current
    // preset.
    qvmenus::TempFolder root;
    processor->presetFolderValue = root.folder.getFullPathName();
    processor->lastSaveFolder = {};
    auto state = processor->createStateXml();
    ASSERT_TRUE (QvPresetFiles::writeArchive (*state, QvPresetFiles::targetFor (root["Taken.zip"])).wasOk());
    const auto old = qvmenus::bytesOf (root["Taken.zip"]);
    const auto currentFile = processor->currentPresetFile;

    struct Case { const char* name; bool question; };
    for (const auto& c : { Case { "Save in the chooser", false }, Case { "OK to the overwrite question", true } })
    {
        SCOPED_TRACE (c.name);
        // The first case reset the editor, so the next case opens a fresh one through SetUp.
        if (editor == nullptr)
            SetUp();
        editor->handleMenuItem (H::kMenuSaveAs);
        auto* chooser = editor->getMenuDesktop().getOpenChooser();
        ASSERT_NE (chooser, nullptr);
        chooser->getFileNameBox()->setText (c.question ? "Taken" : "Fresh");
        chooser->choose (true);
        if (c.question)
        {
            ASSERT_TRUE (qvtest::pumpUntil ([&] { return editor->getMenuDesktop().getOpenAlert() != nullptr; }, 3000));
            // Index 1 is the answer the case's name calls OK.
            editor->getMenuDesktop().getOpenAlert()->choose (1);
        }

        // Reset before any pumping, so the queued answer runs only after its dialog is gone.
        editor.reset();
        qvtest::pumpMessages (100);
        EXPECT_EQ (qvmenus::bytesOf (root["Taken.zip"]), old);
        EXPECT_FALSE (root["Fresh.zip"].exists());
        // The current preset file stays as it was before any case ran.
        EXPECT_EQ (processor->currentPresetFile, currentFile);
    }
}

// The chooser and the box at the editor's base size and at its smallest, for a look.
TEST_F (RealDesktop, ChooserAndQuestionRenderedAtBothSizes)
{
    // At the base size and at the smallest size, the chooser must fit inside the editor; both the
    // chooser and the overwrite question are rendered to PNG files.
    qvmenus::TempFolder root;
    processor->presetFolderValue = root.folder.getFullPathName();
    processor->lastSaveFolder = {};
    auto state = processor->createStateXml();
    for (auto name : { "Bass line.zip", "Chords.zip", "Kick pattern.zip" })
        ASSERT_TRUE (QvPresetFiles::writeArchive (*state, QvPresetFiles::targetFor (root[name])).wasOk());

    for (const auto& [w, h, tag] : { std::tuple<int, int, const char*> { 1260, 470, "base" }, { 504, 188, "smallest" } })
    {
        editor->setSize (w, h);
        editor->handleMenuItem (H::kMenuSaveAs);
        auto* chooser = editor->getMenuDesktop().getOpenChooser();
        ASSERT_NE (chooser, nullptr);
        // The three archives are listed before the snapshot, so the picture shows them.
        listedNames (*chooser, 3);
        qvtest::pumpMessages (100);
        EXPECT_TRUE (editor->getLocalBounds().contains (editor->getLocalArea (&chooser->getBox(), chooser->getBox().getLocalBounds())));
        qvtest::writePng (qvtest::renderComponent (*editor), juce::String ("menus-chooser-") + tag + ".png");

        // A name already in the folder, extension included, brings up the overwrite question,
        // which the next wait requires.
        chooser->getFileNameBox()->setText ("Chords.zip");
        chooser->choose (true);
        ASSERT_TRUE (qvtest::pumpUntil ([&] { return editor->getMenuDesktop().getOpenAlert() != nullptr; }, 3000));
        qvtest::pumpMessages (100);
        qvtest::writePng (qvtest::renderComponent (*editor), juce::String ("menus-overwrite-question-") + tag + ".png");
        editor->getMenuDesktop().getOpenAlert()->choose (0);
        // Waits until the question is gone, so the next size starts from a state without an open
        // alert.
        ASSERT_TRUE (qvtest::pumpUntil ([&] { return editor->getMenuDesktop().getOpenAlert() == nullptr; }, 3000));
    }
}
