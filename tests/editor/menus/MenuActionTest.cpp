/*
 * Exercises the menu handler's actions against a live processor and checks what each one changes
 * or sends to the desktop. Most tests use TestHandler, whose recording desktop keeps the links,
 * messages, choosers, opened folders and clipboard text the handler produced. The opener tests
 * instead use a real QvMenuDesktop, with PATH pointing first at a local xdg-open, and check the
 * arguments the opener receives, what it inherits from the process, and that it is reaped. Each
 * test that builds a processor through TestHandler first sets up an EditorSettingsFolder.
 */
#include "MenuTestSupport.h"

#include <csignal>
#include <fcntl.h>
#include <pthread.h>
#include <unistd.h>

using namespace qvmenus;
using H = QvMainMenuHandler;

namespace
{
    // Re-exports the protected stateLoading flag so a test can hold the processor in its "state is
    // loading" condition.
    struct TestProcessor : public QvwobfreeAudioProcessor
    {
        using QvParamBase::stateLoading;
    };

    // This process's children by state, read from /proc: "Z" for finished ones nobody reaped.
    int childrenOfThisProcess (bool defunct)
    {
        int count = 0;
        for (const auto& entry : juce::RangedDirectoryIterator (juce::File ("/proc"), false, "*", juce::File::findDirectories))
        {
            // pid (name) state ppid ...
            const auto stat = entry.getFile().getChildFile ("stat").loadFileAsString();
            // The text after the last ")" is parsed, so spaces or parentheses inside the process
            // name cannot shift the fields; field 0 is the state and field 1 is the parent pid.
            const auto fields = juce::StringArray::fromTokens (stat.fromLastOccurrenceOf (")", false, false).trim(), " ", {});
            // Directories that are not processes have no stat file, so their loaded text is empty,
            // they yield at most one field and are skipped.
            if (fields.size() > 1 && fields[1].getIntValue() == (int) getpid() && (fields[0] == "Z") == defunct)
                ++count;
        }
        return count;
    }
}

TEST (QvMenuActions, InitializeResetsParametersAndNamesTheState)
{
    qvtest::EditorSettingsFolder settings;
    QvwobfreeAudioProcessor p;
    TestHandler h (p);
    setNormalised (p, "t1_b1_v1", 0.1f);
    p.setCurrentPresetFile ("/some/where.zip");

    h.handleMenuItem (H::kMenuInitialize);
    qvtest::settleTimers (p);

    // Initialize puts this parameter back to 0.79 normalised, undoing the 0.1 set above.
    EXPECT_NEAR (normalised (p, "t1_b1_v1"), 0.79f, 1e-6);
    EXPECT_EQ (p.getPresetName(), juce::String ("init*"));
    // Initialize also clears the current preset file that was set before it.
    EXPECT_EQ (p.currentPresetFile, juce::String());
    // Nothing current: "<" and ">" do nothing.
    EXPECT_EQ (h.getAdjacentPresetId (true, p.currentPresetFile, "/"), 0);
}

TEST (QvMenuActions, PresetFolderIsChosenInsideTheEditor)
{
    qvtest::EditorSettingsFolder settings;
    QvwobfreeAudioProcessor p;
    TestHandler h (p);
    TempFolder root;
    p.presetFolderValue = root["Presets"].getFullPathName();

    h.handleMenuItem (H::kMenuSetPresetFolder);
    ASSERT_EQ (h.desktop->choosers.size(), 1u);
    EXPECT_TRUE (h.desktop->choosers[0].folder);
    EXPECT_EQ (h.desktop->choosers[0].title, juce::String ("Select Preset Folder of QV-WOB_free"));
    // The chooser starts at root.folder rather than at the Presets path, which was never created
    // on disk.
    EXPECT_EQ (h.desktop->choosers[0].start, root.folder);
    h.desktop->choose (root["New"]);
    EXPECT_EQ (p.getPresetFolder(), root["New"].getFullPathName());

    // Cancelled: unchanged.
    h.handleMenuItem (H::kMenuSetPresetFolder);
    // An empty File is a cancelled chooser, and the preset folder stays as it was.
    h.desktop->choose (juce::File());
    EXPECT_EQ (p.getPresetFolder(), root["New"].getFullPathName());
}

TEST (QvMenuActions, OpenPresetFolderOpensOnlyAnExistingFolder)
{
    qvtest::EditorSettingsFolder settings;
    QvwobfreeAudioProcessor p;
    TestHandler h (p);
    TempFolder root;
    writeFile (root["file.zip"], textBlock ("x"));
    // A directory whose name holds shell syntax and double quotes must still open, under its exact
    // path.
    root["$(touch pwned); \"x\""].createDirectory();

    struct Row { juce::String folder; bool opened; const char* message; };
    // For each folder value: whether it is passed to the opener, and the message shown. Missing
    // folders, plain files and relative paths give "Preset folder not found", while an empty value
    // does nothing and shows no message.
    const std::vector<Row> rows {
        { root.folder.getFullPathName(), true, nullptr },
        { root["$(touch pwned); \"x\""].getFullPathName(), true, nullptr },
        { root["missing"].getFullPathName(), false, "Preset folder not found" },
        { root["file.zip"].getFullPathName(), false, "Preset folder not found" },
        { "relative/folder", false, "Preset folder not found" },
        { {}, false, nullptr },
    };

    for (const auto& row : rows)
    {
        // Both records are cleared for each row, so every row is checked on its own.
        h.desktop->openedFolders.clear();
        h.desktop->messages.clear();
        p.presetFolderValue = row.folder;
        h.handleMenuItem (H::kMenuOpenPresetFolder);
        EXPECT_EQ (h.desktop->openedFolders, row.opened ? juce::StringArray (row.folder) : juce::StringArray()) << row.folder;
        EXPECT_EQ (h.desktop->messages, row.message != nullptr ? juce::StringArray (row.message) : juce::StringArray()) << row.folder;
    }

    // A folder that exists but cannot be opened says so.
    h.desktop->openResult = false;
    p.presetFolderValue = root.folder.getFullPathName();
    h.handleMenuItem (H::kMenuOpenPresetFolder);
    EXPECT_EQ (h.desktop->messages.size(), 1);
}

TEST (QvMenuActions, TheRealFolderOpenerPassesThePathAsOneArgumentWithoutAShell)
{
    TempFolder root;
    // A stand-in for the desktop's opener that records its arguments.
    const auto bin = root["bin"];
    bin.createDirectory();
    const auto log = root["args.txt"];
    const auto script = bin.getChildFile ("xdg-open");
    // The script writes the argument count and the first argument, one per line, into the log, so
    // the test can see how the path was split.
    ASSERT_TRUE (script.replaceWithText ("#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" > '" + log.getFullPathName() + "'\n", false, false, "\n"));
    ASSERT_TRUE (script.setExecutePermission (true));

    // Names that a shell would read, in double quotes or in single ones.
    const juce::File hostiles[] = { root["a \"b\" $(touch " + root["pwned"].getFullPathName() + ") `id` ; c"],
                                    root["Bob's presets"],
                                    root["it's $(touch " + root["pwned"].getFullPathName() + ")'"] };

    const auto savedPath = juce::SystemStats::getEnvironmentVariable ("PATH", {});
    // The local bin directory goes first on PATH, so this xdg-open is found before any installed
    // one.
    setenv ("PATH", (bin.getFullPathName() + ":" + savedPath).toRawUTF8(), 1);

    QvMenuDesktop desktop;
    // With nothing on PATH, openFolder reports false, which shows it looks for the opener at the
    // time of the call.
    setenv ("PATH", "/nonexistent", 1);
    EXPECT_FALSE (desktop.openFolder (root.folder));
    setenv ("PATH", (bin.getFullPathName() + ":" + savedPath).toRawUTF8(), 1);
    // A missing path and a plain file are both refused with false.
    EXPECT_FALSE (desktop.openFolder (root["missing"]));
    EXPECT_FALSE (desktop.openFolder (root["args.txt"]));

    for (const auto& hostile : hostiles)
    {
        SCOPED_TRACE (hostile.getFileName());
        ASSERT_TRUE (hostile.createDirectory());
        log.deleteFile();
        EXPECT_TRUE (desktop.openFolder (hostile));

        // The test waits for a trailing newline, so it never reads a half-written log.
        ASSERT_TRUE (qvtest::pumpUntil ([&] { return log.getSize() > 0 && log.loadFileAsString().endsWithChar ('\n'); }));
        juce::StringArray lines;
        lines.addLines (log.loadFileAsString());
        // Exactly one argument means the path was not split at its spaces, quotes or semicolons.
        EXPECT_EQ (lines[0], juce::String ("1"));
        EXPECT_EQ (lines[1], hostile.getFullPathName());
        // The $(touch …) inside the names must never run; if it did, a file named pwned would
        // appear in root.
        EXPECT_FALSE (root["pwned"].exists());
    }
    setenv ("PATH", savedPath.toRawUTF8(), 1);
}

// A host holds descriptors of its own without close-on-exec (its pipes, its devices) and may block
// or ignore signals on the thread that opens a link or a folder: the opener gets none of that, only
// standard input, output and error on /dev/null, no blocked signal and no ignored one.
TEST (QvMenuActions, OpenersGetNoneOfTheHostsDescriptorsOrSignalSettings)
{
    TempFolder root;
    const auto bin = root["bin"];
    bin.createDirectory();
    // The probe program named by QV_OPENER_PROBE is linked in as xdg-open; it writes what it
    // inherited into the file named by QV_OPENER_PROBE_LOG.
    ASSERT_TRUE (juce::File (QV_OPENER_PROBE).createSymbolicLink (bin.getChildFile ("xdg-open"), true));
    const auto log = root["opener.txt"];
    setenv ("QV_OPENER_PROBE_LOG", log.getFullPathName().toRawUTF8(), 1);
    const auto savedPath = juce::SystemStats::getEnvironmentVariable ("PATH", {});
    setenv ("PATH", (bin.getFullPathName() + ":" + savedPath).toRawUTF8(), 1);

    // An open pipe and an open /dev/zero descriptor, neither marked close-on-exec, act as the
    // host's own descriptors that must not reach the opener.
    int pipeEnds[2] {};
    ASSERT_EQ (pipe (pipeEnds), 0);
    const int device = open ("/dev/zero", O_RDONLY);
    ASSERT_GE (device, 0);
    sigset_t blocked, previousMask;
    sigemptyset (&blocked);
    sigaddset (&blocked, SIGUSR1);
    // SIGUSR1 is blocked on this thread and SIGUSR2 is ignored for the process, the signal
    // settings the opener must not inherit.
    ASSERT_EQ (pthread_sigmask (SIG_BLOCK, &blocked, &previousMask), 0);
    struct sigaction ignore {}, previousAction {};
    ignore.sa_handler = SIG_IGN;
    ASSERT_EQ (sigaction (SIGUSR2, &ignore, &previousAction), 0);

    struct Case { const char* name; std::function<void (QvMenuDesktop&)> open; };
    const Case cases[] = {
        { "a link", [] (QvMenuDesktop& d) { d.openLink (juce::URL (H::kHomePageUrl)); } },
        { "the preset folder", [&] (QvMenuDesktop& d) { EXPECT_TRUE (d.openFolder (root["Bob's presets"])); } },
    };
    // An apostrophe in the folder name checks that the folder case also works with single-quote
    // characters.
    ASSERT_TRUE (root["Bob's presets"].createDirectory());

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        log.deleteFile();
        QvMenuDesktop desktop;
        c.open (desktop);
        ASSERT_TRUE (qvtest::pumpUntil ([&] { return log.existsAsFile(); })) << "the opener did not run";

        juce::StringArray lines;
        lines.addLines (log.loadFileAsString().trimEnd());
        juce::StringArray descriptors, signalLines;
        for (const auto& line : lines)
            (line.startsWith ("fd ") ? descriptors : signalLines).add (line);

        EXPECT_EQ (descriptors, juce::StringArray ({ "fd 0 /dev/null", "fd 1 /dev/null", "fd 2 /dev/null" }))
            << descriptors.joinIntoString ("\n");
        for (const auto& line : signalLines)
            EXPECT_EQ (line.fromFirstOccurrenceOf (":", false, false).trim(), juce::String ("0000000000000000")) << line;
        EXPECT_EQ (signalLines.size(), 2);
    }

    // Signal settings, descriptors and environment are restored in reverse order, so later tests
    // run with the process as it was.
    sigaction (SIGUSR2, &previousAction, nullptr);
    pthread_sigmask (SIG_SETMASK, &previousMask, nullptr);
    close (device);
    close (pipeEnds[0]);
    close (pipeEnds[1]);
    setenv ("PATH", savedPath.toRawUTF8(), 1);
    unsetenv ("QV_OPENER_PROBE_LOG");
}

// The desktop's opener may run as long as the browser it started: whether it ends at once, still
// runs when the next one starts, or outlives the editor, it never stays behind as a defunct child
// of the host.
TEST (QvMenuActions, OpenersLeaveTheHostNoDefunctChild)
{
    TempFolder root;
    const auto bin = root["bin"];
    bin.createDirectory();
    const auto log = root["opened.txt"];
    const auto hold = root["hold"];
    // A stand-in for the desktop's opener: waits while the hold file exists, then notes its argument.
    const auto script = bin.getChildFile ("xdg-open");
    // The script loops while the hold file exists, so the test decides how long the opener stays
    // alive; it then appends its one argument to the log.
    ASSERT_TRUE (script.replaceWithText ("#!/bin/sh\nwhile [ -e '" + hold.getFullPathName() + "' ]; do sleep 0.02; done\n"
                                         "printf '%s\\n' \"$1\" >> '" + log.getFullPathName() + "'\n", false, false, "\n"));
    ASSERT_TRUE (script.setExecutePermission (true));

    const auto savedPath = juce::SystemStats::getEnvironmentVariable ("PATH", {});
    setenv ("PATH", (bin.getFullPathName() + ":" + savedPath).toRawUTF8(), 1);

    // What the user opens and the one argument the opener gets for it.
    struct Opening { std::function<void (QvMenuDesktop&)> open; juce::String argument; };
    const Opening link { [] (QvMenuDesktop& d) { d.openLink (juce::URL (H::kHomePageUrl)); }, H::kHomePageUrl };
    const Opening folder { [&] (QvMenuDesktop& d) { EXPECT_TRUE (d.openFolder (root.folder)); }, root.folder.getFullPathName() };
    struct Case { const char* name; std::vector<Opening> steps; bool heldUntilClosed; };
    const Case cases[] = {
        { "a link", { link }, false },
        { "the preset folder", { folder }, false },
        { "the folder twice, the first still open as the second starts", { folder, folder }, false },
        { "a link, still open when the editor closes", { link }, true },
        { "the folder, still open when the editor closes", { folder }, true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        log.deleteFile();
        hold.create();
        // A baseline is taken because defunct children left by anything else in the process must
        // not count against this case.
        const int defunctBefore = childrenOfThisProcess (true);
        juce::StringArray expected;
        for (const auto& step : c.steps)
            expected.add (step.argument);
        auto openersDone = [&]
        {
            // Done means the log holds exactly the expected arguments in order and no live child
            // of this process remains.
            return qvtest::pumpUntil ([&]
            {
                juce::StringArray lines;
                lines.addLines (log.loadFileAsString().trimEnd());
                return lines == expected && childrenOfThisProcess (false) == 0;
            });
        };
        {
            // Scoped to this block, so in the held cases the desktop is destroyed while its
            // openers are still waiting on the hold file.
            QvMenuDesktop desktop;
            for (const auto& step : c.steps)
            {
                step.open (desktop);
                qvtest::pumpMessages (50);
            }
            if (! c.heldUntilClosed)
            {
                hold.deleteFile();
                ASSERT_TRUE (openersDone()) << "the openers did not run";
            }
        }
        // Releasing the hold after the desktop is gone lets the held openers finish; the count
        // must still return to the baseline with no new defunct child.
        hold.deleteFile();
        ASSERT_TRUE (openersDone()) << "the openers did not run";
        EXPECT_EQ (childrenOfThisProcess (true), defunctBefore);
    }
    setenv ("PATH", savedPath.toRawUTF8(), 1);
}

TEST (QvMenuActions, LinksAboutAndWindowSize)
{
    qvtest::EditorSettingsFolder settings;
    QvwobfreeAudioProcessor p;
    TestHandler h (p);

    h.handleMenuItem (H::kMenuVisitHomePage);
    h.handleMenuItem (H::kMenuManualPage);
    h.handleMenuItem (H::kMenuBugReport);
    // The three link items open their URLs in menu order, one link each.
    EXPECT_EQ (h.desktop->links, juce::StringArray ({ H::kHomePageUrl, H::kManualPageUrl, H::kContactPageUrl }));

    h.handleMenuItem (H::kMenuAbout);
    ASSERT_EQ (h.desktop->messages.size(), 1);
    juce::StringArray lines;
    lines.addLines (h.desktop->messages[0]);
    ASSERT_EQ (lines.size(), 4);
    EXPECT_TRUE (lines[0].contains ("QV-WOB free") && lines[0].contains ("QV-Plugins"));
    // The About text's second line is a single space.
    EXPECT_EQ (lines[1], juce::String (" "));
    EXPECT_EQ (lines[2], juce::String ("VST is a trademark of Steinberg Media Technologies GmbH"));
    EXPECT_EQ (lines[3], juce::String ("Audio Units is a trademark of Apple Inc"));

    h.owner->setBounds (10, 20, 2520, 940);
    h.handleMenuItem (H::kMenuResetWindowSize);
    // Reset Window Size keeps the window's position (10, 20) and sets only the default size, 882 ×
    // 329.
    EXPECT_EQ (h.owner->getBounds(), juce::Rectangle<int> (10, 20, 882, 329));
}

TEST (QvMenuActions, LoadingAnOutputNoteSetSetsAllEightTracks)
{
    qvtest::EditorSettingsFolder settings;
    QvwobfreeAudioProcessor p;
    TestHandler h (p);
    for (int t = 0; t < 8; ++t)
        p.setOutputNote (2, t, 61 + t);  // item id = note + 1

    h.handleMenuItem (H::kMenuLoadNoteSet1 + 2);
    for (int t = 0; t < 8; ++t)
        EXPECT_NEAR (normalised (p, "trk" + juce::String (t + 1) + "_nt") * 127.0f, 60.0f + (float) t, 1e-3) << t;
}

TEST (QvMenuActions, CopyAndPasteGoThroughTheClipboard)
{
    qvtest::EditorSettingsFolder settings;
    QvwobfreeAudioProcessor p;
    TestHandler h (p);
    setNormalised (p, "t2_b3_p4", 0.3f);
    p.setInstrumentName (1, "Snare");
    p.setPresetName ("Copied");
    h.handleMenuItem (H::kMenuCopyToClipboard);
    // Copy puts the state on the clipboard as text containing the QVWOBFREE tag.
    EXPECT_TRUE (h.desktop->clipboard.contains ("QVWOBFREE"));

    setNormalised (p, "t2_b3_p4", 0.9f);
    p.setInstrumentName (1, "Other");
    p.setCurrentPresetFile ("/x.zip");
    h.handleMenuItem (H::kMenuPasteFromClipboard);
    EXPECT_NEAR (normalised (p, "t2_b3_p4"), 0.3f, 1e-6);
    EXPECT_EQ (p.getInstrumentName (1), juce::String ("Snare"));
    EXPECT_EQ (p.getPresetName(), juce::String ("Copied"));
    // Paste brings back parameters, instrument names and the preset name, and clears the current
    // preset file, since the state no longer comes from a file.
    EXPECT_EQ (p.currentPresetFile, juce::String());
    // Paste leaves namesRefreshed at 0, unlike loading a preset by ID, which raises it.
    EXPECT_EQ (h.namesRefreshed, 0);

    // Text that is no state changes nothing.
    qvtest::settleTimers (p);
    const Fingerprint before (p);
    // Empty text, plain text, an unfinished QVWOBFREE tag and a different root element must each
    // leave the state exactly as the fingerprint recorded it.
    for (auto* text : { "", "hello", "<QVWOBFREE", "<OTHER/>" })
    {
        h.desktop->clipboard = text;
        h.handleMenuItem (H::kMenuPasteFromClipboard);
        EXPECT_TRUE (Fingerprint (p) == before) << text;
    }
}

TEST (QvMenuActions, PresetIdsLoadOnlyWhenNoStateIsLoading)
{
    qvtest::EditorSettingsFolder settings;
    TestProcessor p;
    TestHandler h (p);
    TempFolder root;
    auto state = p.createStateXml();
    state->setAttribute ("presetName", "Loaded");
    ASSERT_TRUE (QvPresetFiles::writeArchive (*state, QvPresetFiles::targetFor (root["x.zip"])).wasOk());
    // The preset menu is built from a folder with one archive, x.zip, so ID 1 refers to it and no
    // other preset ID exists.
    h.createPresetMenu (root.folder.getFullPathName());

    p.stateLoading = true;
    // While stateLoading is set, ID 1 is ignored and the preset name stays unchanged.
    h.handleMenuItem (1);
    EXPECT_NE (p.getPresetName(), juce::String ("Loaded"));
    p.stateLoading = false;

    // Out of range and negative IDs do nothing.
    for (int id : { 0, -1, 2, 99999999 })
        h.handleMenuItem (id);
    EXPECT_NE (p.getPresetName(), juce::String ("Loaded"));
    // None of the invalid IDs shows a message.
    EXPECT_TRUE (h.desktop->messages.isEmpty());

    h.handleMenuItem (1);
    EXPECT_EQ (p.getPresetName(), juce::String ("Loaded"));
    // A load by ID raises namesRefreshed once.
    EXPECT_EQ (h.namesRefreshed, 1);
}

TEST (QvMenuActions, DialogAnswersAfterTheEditorIsGoneAreDropped)
{
    qvtest::EditorSettingsFolder settings;
    QvwobfreeAudioProcessor p;
    TestHandler h (p);
    TempFolder root;
    p.presetFolderValue = root.folder.getFullPathName();

    h.handleMenuItem (H::kMenuSaveAs);
    h.handleMenuItem (H::kMenuSetPresetFolder);
    // Both choosers are left open while their owner is destroyed.
    h.owner.reset();

    h.desktop->choose (root["Other"]);   // the folder chooser
    h.desktop->choose (root["Late"]);    // the save chooser
    // Neither late answer takes effect: no Late.zip is saved, and the preset folder stays at root.
    EXPECT_FALSE (root["Late.zip"].exists());
    EXPECT_EQ (p.getPresetFolder(), root.folder.getFullPathName());
}
