/*
 * Covers preset archives end to end: how a chosen file name maps to an archive and its single
 * entry, what a written archive holds, and how a load through the preset menu applies a state.
 * Damaged, oversized and non-regular files must be refused whole, leaving every part of the
 * Fingerprint unchanged and showing one message box. Next and previous steps wrap through all
 * archives below the preset folder, and Save and Save As ask, write or fail without leaving stray
 * files. PresetFixture gives each test a processor whose preset folder is a fresh TempFolder and a
 * TestHandler with the fake desktop, through which tests answer questions and choosers and read
 * messages. Loads go through createPresetMenu and handleMenuItem, the same path the menu takes.
 */
#include "MenuTestSupport.h"

#include <signal.h>
#include <sys/stat.h>
#include <sys/resource.h>

using namespace qvmenus;
using H = QvMainMenuHandler;

namespace
{
    // A processor with a preset folder of its own and a few edits, so that loads are visible.
    struct PresetFixture
    {
        PresetFixture()
        {
            p.presetFolderValue = root.folder.getFullPathName();
            qvtest::settleTimers (p);
        }

        // Writes the current state as the archive name.zip with the given preset name.
        juce::File savePreset (const juce::String& relative, const juce::String& presetName)
        {
            auto state = p.createStateXml();
            state->setAttribute ("presetName", presetName);
            // targetFor maps e.g. root["Sub/Mine.qvpreset"] to Sub/Mine.zip, which is the file
            // returned.
            const auto target = QvPresetFiles::targetFor (root[relative]);
            EXPECT_TRUE (QvPresetFiles::writeArchive (*state, target).wasOk());
            return target.archive;
        }

        // Opens the preset menu (as the top bar does) and loads the item that names the file.
        void load (const juce::File& archive)
        {
            h.createPresetMenu (p.getPresetFolder());
            // Item ids are the path index plus one, so the first listed path is item 1, as a popup
            // result of 0 means nothing was chosen.
            const int index = h.getPresetPaths().indexOf (archive.getFullPathName());
            // ASSERT_GE returns only from load; an unlisted archive skips the load but the calling
            // test goes on.
            ASSERT_GE (index, 0) << archive.getFullPathName();
            h.handleMenuItem (index + 1);
        }

        // Members are built in this order, so the settings folder and root exist before the
        // processor and the handler that refers to it; destruction runs in reverse, handler first.
        qvtest::EditorSettingsFolder settings;
        TempFolder root;
        QvwobfreeAudioProcessor p;
        TestHandler h { p };
    };
}

TEST (QvPresetFiles, TargetNamesComeFromTheChosenFileNameOnly)
{
    struct Row { const char* chosen; const char* base; const char* archive; const char* entry; };
    // Only the last path component is used: a .zip or .qvpreset extension in any case is dropped
    // for the base, e.g. Foo.QvPreset gives base Foo, archive Foo.zip, entry Foo.qvpreset, while
    // any other extension such as .bar stays part of the base.
    const Row rows[] = {
        { "/data/foo.zip", "foo", "/data/foo.zip", "/data/foo.qvpreset" },
        { "/data/foo.qvpreset", "foo", "/data/foo.zip", "/data/foo.qvpreset" },
        { "/data/foo", "foo", "/data/foo.zip", "/data/foo.qvpreset" },
        // An archive named in other case is that archive, not a new one beside it.
        { "/data/Foo.ZIP", "Foo", "/data/Foo.ZIP", "/data/Foo.qvpreset" },
        { "/data/Foo.QvPreset", "Foo", "/data/Foo.zip", "/data/Foo.qvpreset" },
        { "/data/foo.bar", "foo.bar", "/data/foo.bar.zip", "/data/foo.bar.qvpreset" },
        { "/data/x.qvpreset.d/a.qvpreset", "a", "/data/x.qvpreset.d/a.zip", "/data/x.qvpreset.d/a.qvpreset" },
        // A Linux path that begins with "/localhost" keeps it.
        { "/localhost/presets/a.qvpreset", "a", "/localhost/presets/a.zip", "/localhost/presets/a.qvpreset" },
        { "/localhostfoo/a", "a", "/localhostfoo/a.zip", "/localhostfoo/a.qvpreset" },
    };

    // In every row the entry name is the base plus .qvpreset, whatever was chosen.
    for (const auto& row : rows)
    {
        const auto t = QvPresetFiles::targetFor (juce::File (row.chosen));
        EXPECT_EQ (t.baseName, juce::String (row.base)) << row.chosen;
        EXPECT_EQ (t.entryName, juce::String (row.base) + ".qvpreset") << row.chosen;
        EXPECT_EQ (t.archive.getFullPathName(), juce::String (row.archive)) << row.chosen;
        EXPECT_EQ (t.entryFile.getFullPathName(), juce::String (row.entry)) << row.chosen;
    }

    // A name that is only an extension leaves an empty base, which gives no valid target.
    for (auto* bad : { "/data/.zip", "/data/.qvpreset" })
        EXPECT_FALSE (QvPresetFiles::targetFor (juce::File (bad)).isValid()) << bad;
}

TEST (QvPresetFiles, WrittenArchiveHoldsOneEntryAndNothingBesideIt)
{
    PresetFixture f;
    qvmenus::setNormalised (f.p, "t1_b1_v1", 0.25f);
    const auto archive = f.savePreset ("Sub/Mine.qvpreset", "Mine");

    const auto content = readWithZipFile (archive);
    EXPECT_EQ (content.numEntries, 1);
    EXPECT_EQ (content.entryName, juce::String ("Mine.qvpreset"));
    ASSERT_NE (content.state, nullptr);
    EXPECT_TRUE (content.state->hasTagName ("QVWOBFREE"));
    EXPECT_EQ (content.state->getStringAttribute ("presetName"), juce::String ("Mine"));
    EXPECT_NEAR (content.state->getDoubleAttribute ("t1_b1_v1"), 0.25, 1e-6);

    // Only the archive is left in the folder: no entry file, no temporary file.
    EXPECT_EQ (archive.getParentDirectory().findChildFiles (juce::File::findFiles, false, "*").size(), 1);
}

TEST (QvPresetFiles, LoadAppliesTheStateAndNamesTheArchive)
{
    PresetFixture f;
    qvmenus::setNormalised (f.p, "t1_b1_v1", 0.25f);
    f.p.setInstrumentName (0, "Kick");
    const auto archive = f.savePreset ("Drums.zip", "Drums");

    // The state is changed after saving, so each value checked below shows that the load took
    // effect.
    qvmenus::setNormalised (f.p, "t1_b1_v1", 0.75f);
    f.p.setInstrumentName (0, "Other");
    f.p.setPresetName ("Changed");
    f.load (archive);

    EXPECT_NEAR (qvmenus::normalised (f.p, "t1_b1_v1"), 0.25f, 1e-6);
    EXPECT_EQ (f.p.getInstrumentName (0), juce::String ("Kick"));
    EXPECT_EQ (f.p.getPresetName(), juce::String ("Drums"));
    EXPECT_EQ (f.p.currentPresetFile, archive.getFullPathName());
    // One load refreshes the instrument names exactly once.
    EXPECT_EQ (f.h.namesRefreshed, 1);
    EXPECT_TRUE (f.h.desktop->messages.isEmpty());
}

TEST (QvPresetFiles, LoadReadsTheFirstEntryWhateverItsName)
{
    PresetFixture f;
    auto state = f.p.createStateXml();
    state->setAttribute ("presetName", "Renamed");
    juce::MemoryOutputStream xml;
    state->writeTo (xml);
    // Two entries: only the first is read, whatever its name, and the second holds junk that is
    // ignored.
    writeFile (f.root["odd.zip"], zipOf ({ { "whatever.xml", xml.getMemoryBlock() }, { "second", textBlock ("junk") } }));

    f.load (f.root["odd.zip"]);
    EXPECT_EQ (f.p.getPresetName(), juce::String ("Renamed"));

    // An entry name that is not UTF-8 (the framework's archive reader asserts on it).
    auto zip = zipOf ({ { "n.qvpreset", xml.getMemoryBlock() } });
    // The first byte of each occurrence of the name, in the local header and in the directory,
    // becomes 0xff, a byte no UTF-8 text may contain.
    auto* bytes = static_cast<char*> (zip.getData());
    for (size_t i = 0; i + 10 <= zip.getSize(); ++i)
        if (memcmp (bytes + i, "n.qvpreset", 10) == 0)
            bytes[i] = (char) 0xff;
    writeFile (f.root["latin.zip"], zip);
    // The name is set to Before so that reading Renamed again proves this second load happened.
    f.p.setPresetName ("Before");
    f.load (f.root["latin.zip"]);
    EXPECT_EQ (f.p.getPresetName(), juce::String ("Renamed"));
}

TEST (QvPresetFiles, BadArchivesAreRefusedWholeAndChangeNothing)
{
    PresetFixture f;
    const auto good = f.savePreset ("Good.zip", "Good");
    // A good load first gives a current file and names, so the fingerprint covers non-empty
    // values.
    f.load (good);
    qvmenus::setNormalised (f.p, "t1_b1_v1", 0.5f);
    qvtest::settleTimers (f.p);

    juce::MemoryOutputStream wrongTag;
    juce::XmlElement ("OTHER").writeTo (wrongTag);

    const juce::MemoryBlock validZip = bytesOf (good);
    // Half the bytes: the archive stops partway through.
    juce::MemoryBlock truncated (validZip.getData(), validZip.getSize() / 2);
    // The last 22 bytes are cut away, the rest left as written.
    juce::MemoryBlock noDirectory (validZip.getData(), validZip.getSize() - 22);

    // Damaged on the way: a stored entry with one character changed, and a deflated entry whose
    // recorded checksum no longer matches. Both still read as a valid state.
    juce::MemoryOutputStream currentXml;
    f.p.createStateXml()->writeTo (currentXml);
    // Level 0 stores the XML uncompressed, so its text can be found verbatim in the archive bytes
    // below.
    auto changedByte = zipOf ({ { "a.qvpreset", currentXml.getMemoryBlock() } }, 0);
    auto wrongChecksum = zipOf ({ { "a.qvpreset", currentXml.getMemoryBlock() } });
    {
        auto* bytes = static_cast<char*> (changedByte.getData());
        const std::string key ("presetName=\"");
        auto* found = std::search (bytes, bytes + changedByte.getSize(), key.begin(), key.end());
        ASSERT_NE (found, bytes + changedByte.getSize());
        // The first character of the preset name's value becomes X, or Y if it already is X, so
        // the byte always differs and the XML stays well formed.
        found[key.size()] = found[key.size()] == 'X' ? 'Y' : 'X';

        auto* zip = static_cast<juce::uint8*> (wrongChecksum.getData());
        for (size_t i = 0; i + 46 <= wrongChecksum.getSize(); ++i)
            if (juce::ByteOrder::littleEndianInt (zip + i) == 0x02014b50)
                zip[i + 16] ^= 0x5a;
    }

    // An entry that claims to be small and inflates far beyond the cap.
    juce::MemoryBlock huge ((size_t) QvPresetFiles::kMaxBytes + 1024, true);
    memset (huge.getData(), ' ', huge.getSize());

    struct Row { const char* name; juce::MemoryBlock bytes; };
    const std::vector<Row> rows {
        { "not a zip", textBlock ("<?xml version=\"1.0\"?><QVWOBFREE/>") },
        { "no entries", zipOf ({}) },
        { "empty entry", zipOf ({ { "a.qvpreset", {} } }) },
        { "entry not XML", zipOf ({ { "a.qvpreset", textBlock ("hello") } }) },
        { "another element", zipOf ({ { "a.qvpreset", wrongTag.getMemoryBlock() } }) },
        { "binary entry", zipOf ({ { "a.qvpreset", juce::MemoryBlock ("\0\1\2\3\xff", 5) } }) },
        { "truncated archive", truncated },
        { "no central directory", noDirectory },
        { "oversized entry", zipOf ({ { "a.qvpreset", huge } }, 9) },
        { "changed byte", changedByte },
        { "wrong checksum", wrongChecksum },
    };

    const Fingerprint before (f.p);

    for (const auto& row : rows)
    {
        const auto file = f.root[juce::String ("bad/") + row.name + ".zip"];
        writeFile (file, row.bytes);
        // For another element readArchive is not checked; only the load below must refuse it.
        if (juce::String (row.name) != "another element")
        {
            EXPECT_EQ (QvPresetFiles::readArchive (file), nullptr) << row.name;
        }

        // Cleared each round so the check below sees only the box from this load.
        f.h.desktop->messages.clear();
        f.load (file);
        // Each bad archive must leave values, names, preset name, current file and last save
        // folder as they were and show exactly one box.
        EXPECT_TRUE (Fingerprint (f.p) == before) << row.name;
        EXPECT_EQ (f.h.desktop->messages, juce::StringArray ("Preset could not be loaded")) << row.name;
    }

    // Not regular files: a device behind a link, which would never end, and a pipe that no one
    // writes to, which would never open. Neither is read.
    const auto zero = f.root["bad/zero.zip"];
    // /dev/zero behind a link named .zip: reading it would never reach an end.
    ASSERT_TRUE (juce::File ("/dev/zero").createSymbolicLink (zero, true));
    const auto pipe = f.root["bad/pipe.zip"];
    // A FIFO with no writer: opening it for reading would block.
    ASSERT_EQ (mkfifo (pipe.getFullPathName().toRawUTF8(), 0600), 0);
    for (const auto& file : { zero, pipe })
    {
        f.h.desktop->messages.clear();
        f.load (file);
        EXPECT_TRUE (Fingerprint (f.p) == before) << file.getFileName();
        EXPECT_EQ (f.h.desktop->messages, juce::StringArray ("Preset could not be loaded")) << file.getFileName();
    }

    // An empty file, and a file beyond the cap, which is not even opened as an archive.
    ASSERT_TRUE (f.root["bad/empty.zip"].create());
    EXPECT_EQ (QvPresetFiles::readArchive (f.root["bad/empty.zip"]), nullptr);
    const auto big = f.root["bad/big.zip"];
    // kMaxBytes + 1 zero bytes: one byte over the cap.
    writeFile (big, juce::MemoryBlock ((size_t) QvPresetFiles::kMaxBytes + 1, true));
    EXPECT_EQ (QvPresetFiles::readArchive (big), nullptr);
}

TEST (QvPresetFiles, StepsWrapAcrossFoldersAndFollowTheLoadedFile)
{
    PresetFixture f;
    // Three archives in A, B and the folder itself; the steps below show they are listed as a, b,
    // r.
    const auto a = f.savePreset ("A/a.zip", "a");
    const auto b = f.savePreset ("B/b.zip", "b");
    const auto r = f.savePreset ("r.zip", "r");

    // Nothing loaded or saved yet: no step.
    f.p.setCurrentPresetFile ({});
    // With no current file the adjacent id is 0: there is no step to take.
    EXPECT_EQ (f.h.getAdjacentPresetId (true, {}, f.p.getPresetFolder()), 0);

    f.load (a);
    struct Step { bool next; juce::File expected; };
    // From a, next goes to b, then r, then wraps to a; previous from a wraps to r, then b, then a,
    // and wraps again to r.
    const Step steps[] = { { true, b }, { true, r }, { true, a }, { false, r }, { false, b }, { false, a }, { false, r } };

    for (const auto& step : steps)
    {
        f.h.stepPreset (step.next);
        EXPECT_TRUE (f.h.desktop->messages.isEmpty()) << f.h.desktop->messages.joinIntoString (";");
        // Each step lists the folder again, and all three archives stay listed.
        EXPECT_EQ (f.h.getPresetPaths().size(), 3) << f.h.getPresetPaths().joinIntoString (";");
        EXPECT_EQ (f.p.currentPresetFile, step.expected.getFullPathName()) << (&step - steps);
        // savePreset named each preset after its file, so the preset name follows the loaded file.
        EXPECT_EQ (f.p.getPresetName(), step.expected.getFileNameWithoutExtension());
    }

    // A current file that is no longer listed: the step goes on from where the last one went (r).
    f.p.setCurrentPresetFile (f.root["gone.zip"].getFullPathName());
    f.h.stepPreset (true);
    EXPECT_EQ (f.p.currentPresetFile, a.getFullPathName());
}

TEST (QvPresetFiles, SaveOverwritesTheCurrentArchiveOnlyAfterOk)
{
    PresetFixture f;
    const auto archive = f.savePreset ("Set.zip", "Set");
    f.load (archive);
    const auto old = bytesOf (archive);

    qvmenus::setNormalised (f.p, "t1_b1_v1", 0.125f);
    f.h.handleMenuItem (H::kMenuSave);
    // Save with a current file asks first; nothing is written until the answer comes.
    ASSERT_EQ (f.h.desktop->questions.size(), 1u);
    EXPECT_EQ (f.h.desktop->questions[0].message, juce::String ("Overwrite existing file?"));
    // Cancel leaves the archive byte for byte as it was.
    f.h.desktop->answer (false);
    EXPECT_EQ (bytesOf (archive), old);

    f.h.handleMenuItem (H::kMenuSave);
    f.h.desktop->answer (true);
    const auto content = readWithZipFile (archive);
    ASSERT_NE (content.state, nullptr);
    EXPECT_EQ (content.numEntries, 1);
    EXPECT_NEAR (content.state->getDoubleAttribute ("t1_b1_v1"), 0.125, 1e-6);
    EXPECT_EQ (f.p.getPresetName(), juce::String ("Set"));
    EXPECT_EQ (f.p.currentPresetFile, archive.getFullPathName());
    // Saving over the current file opens no chooser.
    EXPECT_TRUE (f.h.desktop->choosers.empty());

    // The archive gone meanwhile: the question still comes first, and Cancel writes nothing.
    ASSERT_TRUE (archive.deleteFile());
    f.h.handleMenuItem (H::kMenuSave);
    ASSERT_EQ (f.h.desktop->questions.size(), 1u);
    f.h.desktop->answer (false);
    EXPECT_FALSE (archive.exists());
    // Ok after the file went writes a fresh, readable archive at the same path.
    f.h.handleMenuItem (H::kMenuSave);
    f.h.desktop->answer (true);
    EXPECT_NE (QvPresetFiles::readArchive (archive), nullptr);
}

TEST (QvPresetFiles, SaveReplacesTheLoadedArchiveWhateverTheCaseOfItsExtension)
{
    PresetFixture f;
    // Each round writes an archive named in upper or mixed case, loads it and saves over it; a
    // single file afterwards shows that no lower-case .zip was written beside it.
    for (auto* name : { "Upper.ZIP", "Mixed.Zip" })
    {
        const auto archive = f.root[name];
        auto state = f.p.createStateXml();
        juce::MemoryOutputStream xml;
        state->writeTo (xml);
        writeFile (archive, zipOf ({ { "x.qvpreset", xml.getMemoryBlock() } }));
        f.load (archive);

        qvmenus::setNormalised (f.p, "t1_b1_v1", 0.125f);
        f.h.handleMenuItem (H::kMenuSave);
        f.h.desktop->answer (true);

        const auto content = readWithZipFile (archive);
        ASSERT_NE (content.state, nullptr) << name;
        EXPECT_NEAR (content.state->getDoubleAttribute ("t1_b1_v1"), 0.125, 1e-6) << name;
        EXPECT_EQ (f.root.folder.getNumberOfChildFiles (juce::File::findFiles), 1) << name;
        EXPECT_EQ (f.p.currentPresetFile, archive.getFullPathName()) << name;
        // Deleted so that the next round's file count starts from the new archive alone.
        archive.deleteFile();
        qvmenus::setNormalised (f.p, "t1_b1_v1", 0.5f);
    }
}

TEST (QvPresetFiles, SaveAsWritesTheArchiveAndNamesThePreset)
{
    PresetFixture f;
    // Cleared so that the chooser starts in the preset folder.
    f.p.lastSaveFolder = {};
    f.h.handleMenuItem (H::kMenuSave);  // nothing current: asks for a file

    ASSERT_EQ (f.h.desktop->choosers.size(), 1u);
    const auto& c = f.h.desktop->choosers[0];
    EXPECT_EQ (c.title, juce::String ("save preset as..."));
    // The folder's archives show beside entry files: a user sees the names taken.
    EXPECT_EQ (c.pattern, juce::String ("*.qvpreset;*.zip"));
    EXPECT_EQ (c.start, f.root.folder);
    // A typed name with no extension gets .zip for the archive and .qvpreset for its entry.
    f.h.desktop->choose (f.root["Typed"]);  // a typed name without extension

    const auto content = readWithZipFile (f.root["Typed.zip"]);
    EXPECT_EQ (content.entryName, juce::String ("Typed.qvpreset"));
    EXPECT_EQ (f.p.getPresetName(), juce::String ("Typed"));
    // The current file is recorded under the entry path, Typed.qvpreset, while only Typed.zip
    // exists on disk.
    EXPECT_EQ (f.p.currentPresetFile, f.root["Typed.qvpreset"].getFullPathName());
    EXPECT_EQ (f.p.lastSaveFolder, f.root.folder.getFullPathName());
    EXPECT_FALSE (f.root["Typed.qvpreset"].exists());

    // The next chooser starts in the last save folder; a cancelled chooser writes nothing.
    f.root["Elsewhere"].createDirectory();
    f.p.lastSaveFolder = f.root["Elsewhere"].getFullPathName();
    f.h.handleMenuItem (H::kMenuSaveAs);
    EXPECT_EQ (f.h.desktop->choosers[0].start, f.root["Elsewhere"]);
    // An empty file plays a cancelled chooser.
    f.h.desktop->choose (juce::File());
    EXPECT_EQ (f.root["Elsewhere"].getNumberOfChildFiles (juce::File::findFilesAndDirectories), 0);
}

// The chooser is given a start that is no folder as a file name in its parent: a missing preset
// folder is made first, parents and all, and one that cannot be made stops the save with the box.
TEST (QvPresetFiles, SaveAsMakesAMissingPresetFolderFirst)
{
    struct Case { const char* folder; bool made; };
    const Case cases[] = {
        { "Documents/QV-Plugins/QV-WOB_free", true },
        { "plain/QV-WOB_free", false },  // under a regular file
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.folder);
        PresetFixture f;
        // A regular file named plain makes plain/QV-WOB_free impossible to create, which drives
        // the second case.
        writeFile (f.root["plain"], textBlock ("a file"));
        const auto folder = f.root[c.folder];
        f.p.presetFolderValue = folder.getFullPathName();
        f.p.lastSaveFolder = {};

        f.h.handleMenuItem (H::kMenuSaveAs);

        if (c.made)
        {
            EXPECT_TRUE (folder.isDirectory());
            ASSERT_EQ (f.h.desktop->choosers.size(), 1u);
            EXPECT_EQ (f.h.desktop->choosers[0].start, folder);
            EXPECT_TRUE (f.h.desktop->messages.isEmpty());
            f.h.desktop->choose (folder.getChildFile ("First"));
            EXPECT_TRUE (folder.getChildFile ("First.zip").existsAsFile());
        }
        else
        {
            EXPECT_TRUE (f.h.desktop->choosers.empty());
            EXPECT_EQ (f.h.desktop->messages, juce::StringArray ("Preset could not be saved"));
        }
    }
}

TEST (QvPresetFiles, SaveAsOntoAnArchiveReplacesItWithAValidPreset)
{
    // The chosen file is the archive itself: after the question the result is a proper preset,
    // not a destroyed file reported as saved.
    PresetFixture f;
    // The archive holds only the user's own entry; after Ok it must hold a single preset entry
    // named after the chosen file.
    writeFile (f.root["foo.zip"], zipOf ({ { "user.txt", textBlock ("the user's own archive") } }));

    f.h.handleMenuItem (H::kMenuSaveAs);
    f.h.desktop->choose (f.root["foo.zip"]);
    ASSERT_EQ (f.h.desktop->questions.size(), 1u);
    f.h.desktop->answer (true);

    const auto content = readWithZipFile (f.root["foo.zip"]);
    EXPECT_EQ (content.numEntries, 1);
    EXPECT_EQ (content.entryName, juce::String ("foo.qvpreset"));
    ASSERT_NE (content.state, nullptr);
    EXPECT_NE (QvPresetFiles::readArchive (f.root["foo.zip"]), nullptr);
    EXPECT_EQ (f.p.getPresetName(), juce::String ("foo"));
}

TEST (QvPresetFiles, SaveAsAsksBeforeReplacingAnArchiveTheChooserNeverShowed)
{
    PresetFixture f;
    writeFile (f.root["bar.zip"], zipOf ({ { "keep.txt", textBlock ("keep me") } }));
    const auto old = bytesOf (f.root["bar.zip"]);

    f.h.handleMenuItem (H::kMenuSaveAs);
    // Choosing bar.qvpreset targets bar.zip, which already exists, so the handler asks before
    // replacing it.
    f.h.desktop->choose (f.root["bar.qvpreset"]);
    ASSERT_EQ (f.h.desktop->questions.size(), 1u);
    EXPECT_EQ (f.h.desktop->questions[0].message, juce::String ("Overwrite existing file?"));
    f.h.desktop->answer (false);

    EXPECT_EQ (bytesOf (f.root["bar.zip"]), old);
    EXPECT_NE (f.p.getPresetName(), juce::String ("bar"));
    // A refused replacement sets neither the preset name nor the current file.
    EXPECT_EQ (f.p.currentPresetFile, juce::String());

    f.h.handleMenuItem (H::kMenuSaveAs);
    f.h.desktop->choose (f.root["bar.qvpreset"]);
    f.h.desktop->answer (true);
    EXPECT_EQ (readWithZipFile (f.root["bar.zip"]).entryName, juce::String ("bar.qvpreset"));
}

TEST (QvPresetFiles, AFailedSaveKeepsTheOldArchiveAndTheNames)
{
    PresetFixture f;
    const auto archive = f.savePreset ("Keep.zip", "Keep");
    f.load (archive);
    f.p.lastSaveFolder = "/last";
    const auto old = bytesOf (archive);
    qvmenus::setNormalised (f.p, "t1_b1_v1", 0.125f);
    qvtest::settleTimers (f.p);
    const Fingerprint before (f.p);

    // The file system refuses writes beyond a few bytes (this works for root too).
    struct rlimit saved {};
    getrlimit (RLIMIT_FSIZE, &saved);
    // SIGXFSZ is ignored so that going past the limit makes the write fail with an error instead
    // of ending the process.
    auto* oldHandler = signal (SIGXFSZ, SIG_IGN);
    struct rlimit small = saved;
    // 64 bytes: any archive write beyond that fails.
    small.rlim_cur = 64;
    setrlimit (RLIMIT_FSIZE, &small);

    f.h.handleMenuItem (H::kMenuSave);
    f.h.desktop->answer (true);

    // Limit and handler are restored before the checks, so later reads and writes in this process
    // work normally.
    setrlimit (RLIMIT_FSIZE, &saved);
    signal (SIGXFSZ, oldHandler);

    EXPECT_EQ (bytesOf (archive), old);
    EXPECT_TRUE (Fingerprint (f.p) == before);
    EXPECT_EQ (f.h.desktop->messages, juce::StringArray ("Preset could not be saved"));
    // No temporary file is left beside the archive.
    EXPECT_EQ (archive.getParentDirectory().findChildFiles (juce::File::findFiles, false, "*").size(), 1);

    // Save as into a place that cannot be a folder: the same.
    writeFile (f.root["plain"], textBlock ("a file"));
    f.h.handleMenuItem (H::kMenuSaveAs);
    // plain is a regular file, so plain/ cannot become a folder and the save fails.
    f.h.desktop->choose (f.root["plain/inside.qvpreset"]);
    EXPECT_TRUE (Fingerprint (f.p) == before);
    // Two boxes in all: one from the failed Save, one from this Save As.
    EXPECT_EQ (f.h.desktop->messages.size(), 2);
}

TEST (QvPresetFiles, AStateNamesAPresetFileOnlyInsideThePresetFolder)
{
    PresetFixture f;
    const auto inside = f.savePreset ("Sub/In.zip", "In");
    f.root["Sub/dir.zip"].createDirectory();
    writeFile (f.root["Sub/In.qvpreset"], textBlock ("x"));
    TempFolder other;
    writeFile (other["Out.zip"], textBlock ("x"));

    struct Row { juce::String path; bool accepted; };
    // Only an absolute path to an existing .zip file inside the preset folder is kept; a changed
    // case, a non-archive, a folder, a path outside or one that leaves through .., a relative or
    // home-relative path, a backslash share path and an empty string are all refused.
    const std::vector<Row> rows {
        { inside.getFullPathName(), true },
        { f.root["Sub/IN.zip"].getFullPathName(), false },          // no such file
        { f.root["Sub/In.qvpreset"].getFullPathName(), false },     // not an archive
        { f.root["Sub/dir.zip"].getFullPathName(), false },         // a folder
        { other["Out.zip"].getFullPathName(), false },              // outside the folder
        { f.root.folder.getFullPathName() + "/../" + other.folder.getFileName() + "/Out.zip", false },
        { "Sub/In.zip", false },                                    // relative
        { "~/In.zip", false },
        { "\\\\server\\share\\x.zip", false },
        { {}, false },
    };

    for (const auto& row : rows)
    {
        auto state = f.p.createStateXml();
        state->setAttribute ("lastPresetFolder", row.path);
        // Set to a non-empty value first, so a refused path is seen to clear it rather than leave
        // it.
        f.p.setCurrentPresetFile ("/previous");
        ASSERT_TRUE (f.p.readStateXml (state.get())) << row.path;
        // The state loads in every row; only the current file depends on the path.
        EXPECT_EQ (f.p.currentPresetFile, row.accepted ? row.path : juce::String()) << row.path;
    }

    // Pasted text is a state too.
    auto state = f.p.createStateXml();
    state->setAttribute ("lastPresetFolder", other["Out.zip"].getFullPathName());
    f.h.desktop->clipboard = state->toString();
    // A pasted state goes through the same check, so the path outside the folder is dropped.
    f.h.handleMenuItem (H::kMenuPasteFromClipboard);
    EXPECT_EQ (f.p.currentPresetFile, juce::String());
}
