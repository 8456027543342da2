/*
 * Checks what the menu builders produce and what the show functions send to the desktop. Menus are
 * read back through itemsOf as a flat list of items with ID, text, enabled, ticked and depth.
 * Separators appear as ID 0 with text "-", and entries that cannot be chosen carry ID -1. Preset
 * IDs run from 1 in menu order, and getPresetPaths lists each ID's file at index ID − 1.
 */
#include "MenuTestSupport.h"

using namespace qvmenus;
using H = QvMainMenuHandler;

namespace
{
    struct Expected { int id; const char* text; };

    void expectItems (const std::vector<Item>& items, const std::vector<Expected>& expected)
    {
        // The sizes are asserted first, so the loop below never indexes past the end of expected.
        ASSERT_EQ (items.size(), expected.size());
        for (size_t i = 0; i < items.size(); ++i)
        {
            EXPECT_EQ (items[i].id, expected[i].id) << i;
            EXPECT_EQ (items[i].text, juce::String (expected[i].text)) << i;
            // Every item these menus build is enabled and unticked.
            EXPECT_TRUE (items[i].enabled) << i;
            EXPECT_FALSE (items[i].ticked) << i;
        }
    }
}

TEST (QvMenuBuilders, MainMenuItemsInOrder)
{
    qvtest::EditorSettingsFolder settings;
    QvwobfreeAudioProcessor p;
    TestHandler h (p);

    expectItems (itemsOf (h.createMainMenu()),
                 { { 100000001, "Save" }, { 100000002, "Save as..." }, { 100000033, "Copy to Clipboard" },
                   { 100000034, "Paste From Clipboard" }, { 0, "-" }, { 100000003, "Initialize All Param Values" },
                   { 0, "-" }, { 100000006, "Set Preset Folder Location" }, { 100000007, "Open Preset Folder" },
                   { 0, "-" }, { 100000014, "Reset Window Size" }, { 0, "-" }, { 100000008, "Visit QV-Plugins" },
                   { 100000009, "Go to Manual Page" }, { 100000010, "Bug Report" }, { 0, "-" }, { 100000013, "About" } });
}

TEST (QvMenuBuilders, OutputNoteAndNumberMenus)
{
    qvtest::EditorSettingsFolder settings;
    QvwobfreeAudioProcessor p;
    TestHandler h (p);

    expectItems (itemsOf (h.createTrackOutputNoteMenu()),
                 { { 100000015, "Open Track Output Note Setting" }, { -1, "Load Track Output Note Set" },
                   { 100000017, "Set1" }, { 100000018, "Set2" }, { 100000019, "Set3" }, { 100000020, "Set4" },
                   { 100000021, "Set5" }, { 100000022, "Set6" }, { 100000023, "Set7" }, { 100000024, "Set8" } });

    // Added column-wise so that four columns show 1-4 above 5-8.
    expectItems (itemsOf (h.createNumberMenu()),
                 { { 100000025, "1" }, { 100000029, "5" }, { 100000026, "2" }, { 100000030, "6" },
                   { 100000027, "3" }, { 100000031, "7" }, { 100000028, "4" }, { 100000032, "8" } });
}

TEST (QvMenuBuilders, ShowOptionsFollowTheEditorSize)
{
    qvtest::EditorSettingsFolder settings;
    QvwobfreeAudioProcessor p;
    TestHandler h (p);
    juce::TextButton button;
    const juce::Rectangle<int> bounds (0, 0, 1260, 470);

    std::vector<int> results;
    auto record = [&results] (int r) { results.push_back (r); };

    h.showMainMenu (bounds, &button, record);
    // showPresetMenu returns true for a non-empty folder path, even one that does not exist.
    ASSERT_TRUE (h.showPresetMenu (bounds, &button, "/nonexistent-preset-folder", record));
    h.showTrackOutputNoteMenu (bounds, &button, record);
    h.showNumberMenu (bounds, &button, record);
    // No folder, no menu.
    EXPECT_FALSE (h.showPresetMenu (bounds, &button, {}, record));

    auto& menus = h.desktop->menus;
    ASSERT_EQ (menus.size(), 4u);

    struct Row { int minWidth, itemHeight, maxColumns, minColumns; };
    // Expected options for the main, preset, output-note and number menus shown in 1260 × 470
    // bounds; the main menu's 289 is 0.23 × 1260 truncated. A maxColumns of 0 means that value is
    // not checked.
    const Row expected[] = { { 289, 35, 16, 1 }, { 252, 32, 8, 1 }, { 151, 21, 2, 1 }, { 37, 15, 0, 4 } };

    for (size_t i = 0; i < menus.size(); ++i)
    {
        const auto& o = menus[i].options;
        EXPECT_EQ (o.getTargetComponent(), &button) << i;
        EXPECT_EQ (o.getMinimumWidth(), expected[i].minWidth) << i;
        EXPECT_EQ (o.getStandardItemHeight(), expected[i].itemHeight) << i;
        if (expected[i].maxColumns > 0)
        {
            EXPECT_EQ (o.getMaximumNumColumns(), expected[i].maxColumns) << i;
        }
        EXPECT_EQ (o.getMinimumNumColumns(), expected[i].minColumns) << i;
    }

    menus[0].done (100000013);
    menus[3].done (100000025);  // "1"
    menus[3].done (100000032);  // "8"
    menus[3].done (0);          // dismissed
    // The main menu passes its ID through unchanged. The number menu turns 100000025 into 0 and
    // 100000032 into 7, and a dismissal (0) into −100000025.
    EXPECT_EQ (results, (std::vector<int> { 100000013, 0, 7, -100000025 }));
}

TEST (QvMenuBuilders, AnswersAfterTheEditorIsGoneAreDropped)
{
    qvtest::EditorSettingsFolder settings;
    QvwobfreeAudioProcessor p;
    TestHandler h (p);
    int calls = 0;

    h.showMainMenu ({ 0, 0, 1260, 470 }, nullptr, [&calls] (int) { ++calls; });
    h.owner.reset();
    // The owner is gone before the answer, so the callback is never called.
    h.desktop->menus[0].done (100000003);

    EXPECT_EQ (calls, 0);
}

TEST (QvMenuBuilders, PresetMenuListsFoldersThenRootWithIdsInMenuOrder)
{
    TempFolder root;
    const juce::MemoryBlock any ("x", 1);
    // Mixed-case names and extensions, hidden files and folders, a non-zip file, a nested folder
    // and an empty folder are all placed under root.
    for (auto* name : { "A/a2.zip", "A/A1.ZIP", "A/.h.zip", "A/notes.txt", "A/Sub/s.zip", "b/b.zip", "C/.hidden/h.zip",
                        "root2.zip", "Root1.Zip", ".dot.zip", "readme.txt" })
        writeFile (root[name], any);
    root["Empty"].createDirectory();

    qvtest::EditorSettingsFolder settings;
    QvwobfreeAudioProcessor p;
    TestHandler h (p);
    const auto items = itemsOf (h.createPresetMenu (root.folder.getFullPathName()));

    struct Row { int id; const char* text; int depth; };
    const std::vector<Row> expected {
        // Hidden files count inside the folders, not in the root.
        { -1, "A", 0 }, { 1, ".h", 1 }, { 2, "A1", 1 }, { 3, "a2", 1 },
        { -1, "Sub", 0 }, { 4, "s", 1 },
        { -1, "b", 0 }, { 5, "b", 1 },
        { -1, "C", 0 },
        { -1, "Empty", 0 },
        { 6, "Root1", 0 }, { 7, "root2", 0 } };

    ASSERT_EQ (items.size(), expected.size());
    for (size_t i = 0; i < items.size(); ++i)
    {
        EXPECT_EQ (items[i].id, expected[i].id) << i;
        EXPECT_EQ (items[i].text, juce::String (expected[i].text)) << i;
        EXPECT_EQ (items[i].depth, expected[i].depth) << i;
    }

    const auto& paths = h.getPresetPaths();
    ASSERT_EQ (paths.size(), 7);
    // A path index is ID − 1: index 1 is ID 2 (A1), index 3 is ID 4 (s) and index 6 is ID 7
    // (root2).
    EXPECT_EQ (paths[1], root["A/A1.ZIP"].getFullPathName());
    EXPECT_EQ (paths[3], root["A/Sub/s.zip"].getFullPathName());
    EXPECT_EQ (paths[6], root["root2.zip"].getFullPathName());
}

TEST (QvMenuBuilders, SameNameInOtherCaseKeepsAStableOrder)
{
    juce::Array<juce::File> files { juce::File ("/p/b.zip"), juce::File ("/p/a.zip"), juce::File ("/p/A.zip"), juce::File ("/p/B.zip") };
    QvPresetFiles::sortByPath (files);

    juce::StringArray names;
    for (auto& f : files)
        names.add (f.getFileName());
    // Names equal apart from case sort with the uppercase one first: b, a, A, B becomes A, a, B,
    // b.
    EXPECT_EQ (names.joinIntoString (","), juce::String ("A.zip,a.zip,B.zip,b.zip"));
}
