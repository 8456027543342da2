/*
 * Helpers shared by the menu tests: a fake desktop that records each menu, message box, question,
 * file chooser, folder, link and clipboard request instead of showing it, and lets a test answer a
 * pending question or chooser later. A handler subclass installs that fake and a plain owner
 * component, so tests drive the real menu handler and then read what it asked for from the fake's
 * vectors. A per-test temporary folder, raw zip builders, file readers, a snapshot of the
 * processor's loadable state and a flattener for popup menus complete the set. Callbacks stay
 * pending until a test answers them, so a test follows the order in which the handler queues
 * requests.
 */
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include "core/plugin/QvwobfreeAudioProcessor.h"
#include "editor/frame/QvMainMenuHandler.h"
#include "editor/frame/QvWOB_TrkNotesSettingPanel.h"
#include "tests/common/ProcessorTimers.h"
#include "tests/editor/frame/EditorTestSupport.h"

namespace qvmenus
{
    // Stands in for the desktop: records what the menus ask for; tests answer in its place.
    class FakeDesktop : public QvMenuDesktop
    {
    public:
        // The callback is kept so a test can pick an item later by calling done with an item id.
        struct Menu { juce::PopupMenu menu; juce::PopupMenu::Options options; std::function<void (int)> done; };
        struct Question { juce::String message; std::function<void (bool)> done; };
        // folder is false for save choosers and true for folder choosers; pattern stays empty for
        // folder choosers.
        struct Chooser { juce::String title; juce::File start; juce::String pattern; bool folder; std::function<void (const juce::File&)> done; };

        void showMenu (const juce::PopupMenu& m, const juce::PopupMenu::Options& o, std::function<void (int)> d) override
        {
            // Nothing is shown and d is not called here; the menu waits in menus until a test
            // calls its done.
            menus.push_back ({ m, o, std::move (d) });
        }
        void showMessage (juce::Component&, const juce::String& message, juce::MessageBoxIconType) override
        {
            messages.add (message);
        }
        void askOkCancel (juce::Component&, const juce::String& message, std::function<void (bool)> d) override
        {
            questions.push_back ({ message, std::move (d) });
        }
        void chooseFileToSave (juce::Component&, const juce::String& title, const juce::File& start,
                               const juce::String& pattern, std::function<void (const juce::File&)> d) override
        {
            choosers.push_back ({ title, start, pattern, false, std::move (d) });
        }
        void chooseFolder (juce::Component&, const juce::String& title, const juce::File& start,
                           std::function<void (const juce::File&)> d) override
        {
            choosers.push_back ({ title, start, {}, true, std::move (d) });
        }
        // Returns openResult, so a test makes opening a folder fail by setting it to false.
        bool openFolder (const juce::File& folder) override { openedFolders.add (folder.getFullPathName()); return openResult; }
        void openLink (const juce::URL& url) override { links.add (url.toString (false)); }
        void copyText (const juce::String& text) override { clipboard = text; }
        // Returns whatever a test or an earlier copyText left in clipboard, so a copy followed by
        // a paste round-trips without the system clipboard.
        juce::String pasteText() override { return clipboard; }
        void closeAll() override { ++closed; }

        // Answers the last question or chooser, which is then gone.
        void answer (bool ok)
        {
            // ASSERT_FALSE returns from this void function on failure, so an empty queue fails the
            // test without touching back().
            ASSERT_FALSE (questions.empty());
            // The entry is moved out and popped before done runs, so a callback that queues a new
            // question pushes onto a vector that no longer holds this one.
            auto q = std::move (questions.back());
            questions.pop_back();
            q.done (ok);
        }
        void choose (const juce::File& file)
        {
            ASSERT_FALSE (choosers.empty());
            // Same order as answer; passing an empty juce::File plays the part of a cancelled
            // chooser in the tests.
            auto c = std::move (choosers.back());
            choosers.pop_back();
            c.done (file);
        }

        std::vector<Menu> menus;
        juce::StringArray messages, openedFolders, links;
        std::vector<Question> questions;
        std::vector<Chooser> choosers;
        juce::String clipboard;
        bool openResult = true;
        int closed = 0;
    };

    // The handler as the editor holds it, with a plain component standing in for the editor.
    class TestHandler : public QvMainMenuHandler
    {
    public:
        explicit TestHandler (QvwobfreeAudioProcessor& p) : QvMainMenuHandler (p)
        {
            auto fake = std::make_unique<FakeDesktop>();
            // The raw pointer is taken before ownership moves into the handler; it stays valid
            // while the handler holds the fake.
            desktop = fake.get();
            setMenuDesktop (std::move (fake));
            // The owner gets a fixed size of 1260 by 470 before any menu is built; getMenuOwner
            // hands this component to the handler.
            owner->setSize (1260, 470);
        }

        // Runs before the members are destroyed, so owner and notePanel still exist while the
        // handler dismisses what it has open.
        ~TestHandler() override { dismissMenusAndDialogs(); }

        juce::Component* getMenuOwner() override { return owner.get(); }
        void refreshInstrumentNames() override { ++namesRefreshed; }
        // Null unless a test sets notePanel.
        QvWOB_TrkNotesSettingPanel* getNoteSettingPanel() override { return notePanel; }
        juce::Rectangle<int> getNoteSettingArea() const override { return { 71, 71, 1118, 328 }; }

        // Members are initialised after the base constructor returns, so owner exists only from
        // the TestHandler constructor body on.
        std::unique_ptr<juce::Component> owner = std::make_unique<juce::Component>();
        FakeDesktop* desktop = nullptr;
        QvWOB_TrkNotesSettingPanel* notePanel = nullptr;
        int namesRefreshed = 0;
    };

    // A folder of its own for one test in one process (CTest runs tests side by side).
    class TempFolder
    {
    public:
        TempFolder()
        {
            // The name joins suite, test and process id, e.g. Suite-Test-1234, so two processes
            // running the same test get different folders; getNonexistentSibling adds a suffix if
            // that path is taken anyway.
            const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
            folder = juce::File ("~").getChildFile ("menu-tests")
                        .getChildFile (juce::String (info->test_suite_name()) + "-" + info->name() + "-" + juce::String ((int) getpid()))
                        .getNonexistentSibling();
            folder.deleteRecursively();
            folder.createDirectory();
        }
        // The folder and all that the test wrote in it go when the TempFolder goes out of scope.
        ~TempFolder() { folder.deleteRecursively(); }

        // Builds a path below the folder, e.g. root["Sub/a.zip"]; nothing is created on disk.
        juce::File operator[] (const juce::String& relative) const { return folder.getChildFile (relative); }
        juce::File folder;
    };

    // An archive built from raw entries, as another program might have written it.
    inline juce::MemoryBlock zipOf (const std::vector<std::pair<juce::String, juce::MemoryBlock>>& entries, int level = 1)
    {
        juce::ZipFile::Builder builder;
        for (const auto& [name, data] : entries)
            builder.addEntry (new juce::MemoryInputStream (data, true), level, name, juce::Time());
        juce::MemoryOutputStream out;
        builder.writeToStream (out, nullptr);
        return out.getMemoryBlock();
    }

    inline juce::MemoryBlock textBlock (const juce::String& text)
    {
        // The UTF-8 bytes without a trailing zero, so "junk" gives 4 bytes.
        return juce::MemoryBlock (text.toRawUTF8(), text.getNumBytesAsUTF8());
    }

    inline void writeFile (const juce::File& file, const juce::MemoryBlock& data)
    {
        file.getParentDirectory().createDirectory();
        // ASSERT_TRUE returns only from this helper; the calling test goes on after a failed
        // write.
        ASSERT_TRUE (file.replaceWithData (data.getData(), data.getSize())) << file.getFullPathName();
    }

    inline juce::MemoryBlock bytesOf (const juce::File& file)
    {
        juce::MemoryBlock block;
        // A missing or unreadable file leaves the block empty, so a comparison against it simply
        // fails.
        file.loadFileAsData (block);
        return block;
    }

    // The one entry of a preset archive, read with the framework's own reader.
    struct ArchiveContent
    {
        int numEntries = 0;
        juce::String entryName;
        std::unique_ptr<juce::XmlElement> state;
    };

    // Only entry 0 is parsed, while numEntries counts all of them so a test can demand exactly
    // one; an unreadable archive gives zero entries and no state, and an entry that is not XML
    // leaves state null.
    inline ArchiveContent readWithZipFile (const juce::File& archive)
    {
        ArchiveContent content;
        juce::ZipFile zip (archive);
        content.numEntries = zip.getNumEntries();
        if (content.numEntries > 0)
        {
            content.entryName = zip.getEntry (0)->filename;
            std::unique_ptr<juce::InputStream> in (zip.createStreamForEntry (0));
            if (in != nullptr)
                content.state = juce::parseXML (in->readEntireStreamAsString());
        }
        return content;
    }

    // All that a load may change; a refused load must leave every part as it was.
    struct Fingerprint
    {
        // values holds every parameter in table order; names holds one instrument name per track.
        std::vector<float> values;
        juce::String presetName, presetFile, lastSaveFolder;
        juce::StringArray names;

        explicit Fingerprint (const QvwobfreeAudioProcessor& p)
            : presetName (p.getPresetName()), presetFile (p.currentPresetFile), lastSaveFolder (p.lastSaveFolder)
        {
            for (int i = 0; i < QvParamTable::kNumParameters; ++i)
                values.push_back (p.getParameterByIndex (i));
            for (int t = 0; t < QvParamTable::kNumTracks; ++t)
                names.add (p.getInstrumentName (t));
        }

        // Floats compare exactly, which fits a refused load: it must not touch any value at all.
        bool operator== (const Fingerprint& o) const
        {
            return values == o.values && presetName == o.presetName && presetFile == o.presetFile
                && lastSaveFolder == o.lastSaveFolder && names == o.names;
        }
    };

    inline float normalised (QvwobfreeAudioProcessor& p, const juce::String& id)
    {
        // Looks up the table index for the string id, then reads the value at that index.
        return p.getParameterByIndex (p.getTable().indexOfId (id));
    }

    inline void setNormalised (QvwobfreeAudioProcessor& p, const juce::String& id, float value)
    {
        p.setParameterByIndex (p.getTable().indexOfId (id), value);
    }

    // The items of a menu in order (separators as id 0, text "-"), submenus flattened after their
    // own entry, which has id -1.
    struct Item { int id; juce::String text; bool enabled; bool ticked; int depth; };

    // Depth-first: a submenu's entry is pushed with id -1 and its items follow at depth + 1 before
    // the next sibling, e.g. A(1), Sub(-1), B(2) at depth 1, C(3). Separators always record
    // enabled true and ticked false.
    inline void collect (const juce::PopupMenu& menu, std::vector<Item>& items, int depth = 0)
    {
        for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
        {
            const auto& item = it.getItem();
            if (item.isSeparator)
                items.push_back ({ 0, "-", true, false, depth });
            else if (item.subMenu != nullptr)
            {
                items.push_back ({ -1, item.text, item.isEnabled, item.isTicked, depth });
                collect (*item.subMenu, items, depth + 1);
            }
            else
                items.push_back ({ item.itemID, item.text, item.isEnabled, item.isTicked, depth });
        }
    }

    inline std::vector<Item> itemsOf (const juce::PopupMenu& menu)
    {
        std::vector<Item> items;
        collect (menu, items);
        return items;
    }
}
