/*
 * Drives the editor's menus through its own button dispatch while a recording desktop stands in
 * for the real one. Each test answers a recorded menu by calling its done callback with an item
 * ID, then checks the processor or the editor for the effect. Every click that shows a menu
 * appends one entry to desktop->menus, so an index counts the menus shown so far in that test. A
 * click that shows nothing leaves the count unchanged.
 */
#include "MenuTestSupport.h"

#include "editor/frame/QvPluginMenuPanel.h"
#include "editor/frame/QvWOB_GuiMain.h"

using namespace qvmenus;
using H = QvMainMenuHandler;

namespace
{
    // The editor as the host opens it, with the desktop replaced by the recording one.
    class EditorMenus : public qvtest::EditorFixture
    {
    protected:
        void SetUp() override
        {
            editor = openEditor();
            // The editor takes ownership of the recording desktop; only a raw pointer to it is
            // kept for inspecting what the editor shows.
            auto fake = std::make_unique<FakeDesktop>();
            desktop = fake.get();
            editor->setMenuDesktop (std::move (fake));
        }

        void TearDown() override
        {
            // The editor is destroyed first, because desktop points into it and is left dangling
            // once editor is reset.
            editor.reset();
            EditorFixture::TearDown();
        }

        juce::TextButton& bar (QvPluginMenuPanel::BarButton b)
        {
            return editor->getMainPanel()->getTopBar()->getBarButton (b);
        }

        // Clicks go through the editor's dispatch, as from the real buttons.
        void click (juce::Button& b) { editor->buttonClicked (&b); }

        std::unique_ptr<QvwobfreeAudioProcessorEditor> editor;
        // Owned by editor, so it is valid only while editor exists.
        FakeDesktop* desktop = nullptr;
    };
}

TEST_F (EditorMenus, TopBarMenuCarriesOutTheChosenItem)
{
    click (bar (QvPluginMenuPanel::menuButton));
    ASSERT_EQ (desktop->menus.size(), 1u);
    EXPECT_EQ (desktop->menus[0].options.getTargetComponent(), &bar (QvPluginMenuPanel::menuButton));
    // The main menu's minimum width is 23% of the editor width, truncated: 0.23 × 1260 = 289.8
    // gives 289 for a 1260-wide editor.
    EXPECT_EQ (desktop->menus[0].options.getMinimumWidth(), (int) (0.23f * (float) editor->getWidth()));
    EXPECT_EQ (itemsOf (desktop->menus[0].menu).front().text, juce::String ("Save"));

    // Answering with Initialize renames the state "init*", which shows the chosen ID reached the
    // handler.
    desktop->menus[0].done (H::kMenuInitialize);
    EXPECT_EQ (processor->getPresetName(), juce::String ("init*"));

    // Reset Window Size from a larger window: the default size, kept by the window's rules.
    editor->setSize (1260, 470);
    click (bar (QvPluginMenuPanel::menuButton));
    // menus[1] is the second menu this test has shown, the one opened by the click just above.
    desktop->menus[1].done (H::kMenuResetWindowSize);
    EXPECT_EQ (editor->getWidth(), 882);
    EXPECT_EQ (editor->getHeight(), 329);
}

TEST_F (EditorMenus, PresetMenuLoadsAndRefreshesTheInstrumentNames)
{
    // One archive in a temporary folder makes preset ID 1 refer to Kit.zip, the only entry in the
    // preset menu.
    TempFolder root;
    processor->presetFolderValue = root.folder.getFullPathName();
    processor->setInstrumentName (0, "Loaded Kick");
    auto state = processor->createStateXml();
    ASSERT_TRUE (QvPresetFiles::writeArchive (*state, QvPresetFiles::targetFor (root["Kit.zip"])).wasOk());
    processor->setInstrumentName (0, "Before");
    // The panel is set to stale names so the check below can show that loading a preset changes
    // the processor's name for instrument 0.
    editor->getMainPanel()->setInstrumentNames ({ "Before", "---", "---", "---", "---", "---", "---", "---" });

    click (bar (QvPluginMenuPanel::presetButton));
    ASSERT_EQ (desktop->menus.size(), 1u);
    desktop->menus[0].done (1);

    EXPECT_EQ (processor->getInstrumentName (0), juce::String ("Loaded Kick"));
    EXPECT_EQ (processor->currentPresetFile, root["Kit.zip"].getFullPathName());

    // ">" with one preset wraps onto the same one; no menu is shown for a step.
    click (bar (QvPluginMenuPanel::nextButton));
    // The count stays at 1 because the next button steps presets directly and records no menu.
    EXPECT_EQ (desktop->menus.size(), 1u);
    EXPECT_EQ (processor->currentPresetFile, root["Kit.zip"].getFullPathName());

    // No folder: no menu.
    processor->presetFolderValue = juce::String();
    // With the preset folder empty, the preset button records no menu.
    click (bar (QvPluginMenuPanel::presetButton));
    EXPECT_EQ (desktop->menus.size(), 1u);
}

TEST_F (EditorMenus, NumberAndOutputNoteMenus)
{
    click (editor->getSetAllButton());
    ASSERT_EQ (desktop->menus.size(), 1u);
    // The number menu's IDs start at kMenuNumber1, so the third item ("3") is stored as the index
    // 2 in every track's _mc parameter.
    desktop->menus[0].done (H::kMenuNumber1 + 2);  // "3"
    for (int t = 1; t <= 8; ++t)
        EXPECT_EQ (juce::roundToInt (qvtest::parameterValue (*processor, "trk" + juce::String (t) + "_mc")), 2) << t;

    click (editor->getSetAllButton());
    // An answer of 0 means the menu was dismissed, and the tracks keep the value 2 set just
    // before.
    desktop->menus[1].done (0);  // dismissed: unchanged
    EXPECT_EQ (juce::roundToInt (qvtest::parameterValue (*processor, "trk1_mc")), 2);

    processor->setOutputNote (4, 0, 50);
    click (editor->getNoteMenuButton());
    ASSERT_EQ (desktop->menus.size(), 3u);
    // Set 4's note for track 0 was stored as 50; per the item ID = note + 1 rule used for note
    // sets, trk1_nt becomes 49.
    desktop->menus[2].done (H::kMenuLoadNoteSet1 + 4);
    EXPECT_EQ (juce::roundToInt (qvtest::parameterValue (*processor, "trk1_nt")), 49);
}

TEST_F (EditorMenus, ClosingTheEditorClosesItsMenusAndDropsTheirAnswers)
{
    click (bar (QvPluginMenuPanel::menuButton));
    // The callback is copied out before the editor is destroyed, so it can still be called after
    // the editor and its desktop are gone.
    auto done = desktop->menus[0].done;
    editor.reset();

    // The desktop went with the editor; an answer that still arrives does nothing.
    done (H::kMenuInitialize);
    EXPECT_NE (processor->getPresetName(), juce::String ("init*"));
}
