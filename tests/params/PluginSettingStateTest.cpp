/*
 * Tests how the processor keeps its per-user settings: where the settings file lives, the defaults
 * without it, the round trip through it, how bad or unreadable entries fall back, the 8 by 8 table
 * of output notes, and the mark on a modified preset name. Each test gets its own settings folder
 * through SettingsFolder. Its write builds a PROPERTIES file of name/val pairs for a processor
 * made afterwards to read. A processor reads the file as it starts and writes it only when it is
 * destroyed.
 */
#include "ParamTestSupport.h"
#include "tests/common/ProcessorTimers.h"
#include "tests/common/ScopedSettingsFolder.h"

#include <unistd.h>

using namespace qvtest;

namespace
{
    // Points XDG_CONFIG_HOME at a fresh folder inside the test home for one test. CTest runs the
    // tests as parallel processes, so the folder is named after the test and the process.
    juce::File freshSettingsFolder()
    {
        // Test name plus process id, so two processes running the same test still get different
        // folders.
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        return juce::File ("~").getChildFile ("settings-tests")
            .getChildFile (juce::String (info->name()) + "-" + juce::String ((int) getpid()));
    }

    class SettingsFolder : public ScopedSettingsFolder
    {
    public:
        SettingsFolder() : ScopedSettingsFolder (freshSettingsFolder()) {}

        // One VALUE child per key, each with name and val attributes, as the processor reads them.
        void write (const juce::StringPairArray& values) const
        {
            juce::XmlElement xml ("PROPERTIES");
            for (const auto& key : values.getAllKeys())
            {
                auto* e = xml.createNewChildElement ("VALUE");
                e->setAttribute ("name", key);
                e->setAttribute ("val", values[key]);
            }
            // The folder is made first, since the fresh folder need not exist yet.
            file().getParentDirectory().createDirectory();
            ASSERT_TRUE (xml.writeTo (file()));
        }
    };

    const juce::String defaultPresetFolder()
    {
        return juce::File::getSpecialLocation (juce::File::userDocumentsDirectory)
            .getChildFile ("QV-Plugins/QV-WOB_free").getFullPathName();
    }

    void expectDefaultNotes (const PluginSettingState& s)
    {
        // Track t of every set defaults to note 36 + t, so track 0 is 36 and track 7 is 43.
        for (int p = 0; p < 8; ++p)
            for (int t = 0; t < 8; ++t)
                EXPECT_EQ (s.getOutputNoteSet (p)[(size_t) t], 36 + t) << "set " << p << " track " << t;
    }
}

// The file sits in the user's config folder, never in the home folder itself.
TEST (PluginSettingState, FileLocation)
{
    const auto home = juce::File ("~").getFullPathName();
    struct Case { const char* xdg; juce::String expected; };
    // Only an absolute XDG_CONFIG_HOME is used; an empty or relative one falls back to .config
    // under the home folder.
    const Case cases[] = {
        { "/tmp/qv-config", "/tmp/qv-config/QV-Plugins/QV-WOB_free.ini" },
        { "", home + "/.config/QV-Plugins/QV-WOB_free.ini" },
        { "relative/config", home + "/.config/QV-Plugins/QV-WOB_free.ini" },
    };

    // The caller's value is read first and put back after the cases, so later tests in this
    // process see it unchanged.
    const auto saved = juce::SystemStats::getEnvironmentVariable ("XDG_CONFIG_HOME", {});
    for (const auto& c : cases)
    {
        setenv ("XDG_CONFIG_HOME", c.xdg, 1);
        EXPECT_EQ (PluginSettingState::createSettingsOptions().getDefaultFile().getFullPathName(), c.expected) << c.xdg;
    }
    setenv ("XDG_CONFIG_HOME", saved.toRawUTF8(), 1);
}

TEST (PluginSettingState, DefaultsWithoutAFile)
{
    SettingsFolder settings;
    QvwobfreeAudioProcessor p;

    EXPECT_EQ (p.getPresetFolder(), defaultPresetFolder());
    // 882 by 329 is the default window size, also expected below whenever a stored size is
    // rejected.
    EXPECT_EQ (p.getWindowSize(), std::make_pair (882, 329));
    EXPECT_FALSE (p.isUsingOpenGL());
    EXPECT_EQ (p.getPresetName(), juce::String ("Preset"));
    expectDefaultNotes (p);
}

// What one instance stores at its end, the next one reads at its start; the file holds every key.
TEST (PluginSettingState, RoundTripThroughTheFile)
{
    SettingsFolder settings;
    {
        QvwobfreeAudioProcessor p;
        p.presetFolderValue = "/srv/presets/wob";
        p.setWindowSize (1000, 400);
        // The setter takes a menu item id one above the note: 61 stores note 60, 128 stores 127
        // and 1 stores 0.
        p.setOutputNote (1, 0, 61);
        p.setOutputNote (7, 7, 128);
        p.setOutputNote (0, 4, 1);
        // Still inside the scope: the file appears only once p is destroyed.
        EXPECT_FALSE (settings.file().exists()) << "saved only at the end";
    }

    ASSERT_TRUE (settings.file().existsAsFile());
    const auto xml = juce::parseXML (settings.file());
    ASSERT_NE (xml, nullptr);
    int noteKeys = 0;
    for (auto* e : xml->getChildIterator())
        noteKeys += e->getStringAttribute ("name").startsWith ("set") ? 1 : 0;
    // 8 sets of 8 tracks: all 64 note keys are written, whether changed or not.
    EXPECT_EQ (noteKeys, 64);

    QvwobfreeAudioProcessor q;
    EXPECT_EQ (q.getPresetFolder(), juce::String ("/srv/presets/wob"));
    EXPECT_EQ (q.getWindowSize(), std::make_pair (1000, 400));
    EXPECT_EQ (q.getOutputNoteSet (1)[0], 60);
    EXPECT_EQ (q.getOutputNoteSet (7)[7], 127);
    EXPECT_EQ (q.getOutputNoteSet (0)[4], 0);
    // Set 0 track 3 was never changed and reads its default of 36 + 3.
    EXPECT_EQ (q.getOutputNoteSet (0)[3], 39);

    // The stored width is 1000: the same width with another height keeps 400.
    q.setWindowSize (1000, 373);
    EXPECT_EQ (q.getWindowSize(), std::make_pair (1000, 400));
}

// Whatever does not fit reads as its default; the rest of the file still counts.
TEST (PluginSettingState, BadValuesInTheFile)
{
    struct Case
    {
        const char* what;
        juce::StringPairArray file;
        juce::String folder;
        std::pair<int, int> window;
        // Stored under set2_trk3 but read as getOutputNoteSet (1)[2], because keys count sets and
        // tracks from 1 and the accessor counts from 0. Its default is 36 + 2 = 38.
        int noteOfSet2Track3;
    };

    const auto pairs = [] (std::initializer_list<std::pair<const char*, const char*>> kv)
    {
        juce::StringPairArray a;
        for (const auto& [k, v] : kv)
            a.set (k, v);
        return a;
    };

    const auto def = defaultPresetFolder();
    // Unlike the setter, the file holds the note itself, from 0 to 127. Anything else, fractions
    // included, leaves that one note at 38 while valid keys beside it still load. A bad width or
    // height rejects the whole size.
    const Case cases[] = {
        { "all good", pairs ({ { "presetLocation", "/p" }, { "window_width", "900" }, { "window_height", "500" }, { "set2_trk3", "70" } }), "/p", { 900, 500 }, 70 },
        { "lowest and highest notes", pairs ({ { "set2_trk3", "0" } }), def, { 882, 329 }, 0 },
        { "note above 127", pairs ({ { "set2_trk3", "128" }, { "window_width", "900" }, { "window_height", "500" } }), def, { 900, 500 }, 38 },
        { "negative note", pairs ({ { "set2_trk3", "-1" } }), def, { 882, 329 }, 38 },
        { "note not a number", pairs ({ { "set2_trk3", "loud" } }), def, { 882, 329 }, 38 },
        { "note with a fraction", pairs ({ { "set2_trk3", "60.5" } }), def, { 882, 329 }, 38 },
        { "width zero", pairs ({ { "window_width", "0" }, { "window_height", "500" } }), def, { 882, 329 }, 38 },
        { "height negative", pairs ({ { "window_width", "900" }, { "window_height", "-4" } }), def, { 882, 329 }, 38 },
        { "width not a number", pairs ({ { "window_width", "wide" }, { "window_height", "500" } }), def, { 882, 329 }, 38 },
        { "relative folder", pairs ({ { "presetLocation", "presets/wob" }, { "set2_trk3", "71" } }), def, { 882, 329 }, 71 },
        { "empty folder", pairs ({ { "presetLocation", "" } }), def, { 882, 329 }, 38 },
        // The stored width equals the default: the stored height is not taken.
        { "default width, other height", pairs ({ { "window_width", "882" }, { "window_height", "400" } }), def, { 882, 329 }, 38 },
    };

    for (const auto& c : cases)
    {
        SettingsFolder settings;
        // Written before the processor is made, since it reads the file as it starts.
        settings.write (c.file);

        QvwobfreeAudioProcessor p;
        EXPECT_EQ (p.getPresetFolder(), c.folder) << c.what;
        EXPECT_EQ (p.getWindowSize(), c.window) << c.what;
        EXPECT_EQ (p.getOutputNoteSet (1)[2], c.noteOfSet2Track3) << c.what;
    }
}

TEST (PluginSettingState, UnreadableFileGivesDefaults)
{
    SettingsFolder settings;
    settings.file().getParentDirectory().createDirectory();
    // The XML is cut off, so the file does not parse and even the one note in it is not taken.
    ASSERT_TRUE (settings.file().replaceWithText ("<PROPERTIES><VALUE name=\"set1_trk1\" val=\"99\""));

    QvwobfreeAudioProcessor p;
    EXPECT_EQ (p.getPresetFolder(), defaultPresetFolder());
    EXPECT_EQ (p.getWindowSize(), std::make_pair (882, 329));
    expectDefaultNotes (p);
}

TEST (PluginSettingState, OutputNotesAndTheirSets)
{
    SettingsFolder settings;
    QvwobfreeAudioProcessor p;

    struct Case { int set, track, itemId, expected; };
    // Item ids 1 to 128 map to notes 0 to 127. Ids 0, 129 and -3 are rejected and leave tracks 3,
    // 4 and 5 at 39, 40 and 41.
    const Case cases[] = {
        { 2, 0, 61, 60 }, { 2, 1, 1, 0 }, { 2, 2, 128, 127 },
        { 2, 3, 0, 39 }, { 2, 4, 129, 40 }, { 2, 5, -3, 41 },
    };
    for (const auto& c : cases)
    {
        p.setOutputNote (c.set, c.track, c.itemId);
        EXPECT_EQ (p.getOutputNoteSet (c.set)[(size_t) c.track], c.expected) << c.itemId;
    }

    // Sets and tracks out of range are ignored.
    p.setOutputNote (-1, 0, 50);
    p.setOutputNote (8, 0, 50);
    p.setOutputNote (0, 8, 50);
    p.setOutputNote (0, -1, 50);
    // Set 2 is left out because it holds the notes set above.
    for (const int s : { 0, 1, 3, 4, 5, 6, 7 })
        for (int t = 0; t < 8; ++t)
            EXPECT_EQ (p.getOutputNoteSet (s)[(size_t) t], 36 + t);

    // Copies set 2 into the trkN_nt parameters, whose raw values are the note numbers.
    p.applyOutputNoteSet (2);
    const float expected[] = { 60, 0, 127, 39, 40, 41, 42, 43 };
    for (int n = 1; n <= 8; ++n)
        EXPECT_EQ (rawValue (p, "trk" + juce::String (n) + "_nt"), expected[n - 1]) << n;

    // Attached only now, so the changes made by applying set 2 are not recorded.
    ChangeRecorder recorder (p);
    p.applyOutputNoteSet (8);
    p.applyOutputNoteSet (-1);
    // Sets outside 0 to 7 change no parameter at all.
    EXPECT_TRUE (recorder.take().empty());
}

TEST (PluginSettingState, PresetModifiedMark)
{
    SettingsFolder settings;
    QvwobfreeAudioProcessor p;

    struct Case { const char* name; const char* marked; };
    // A name holding a star anywhere is left as it is. Any other name gets one appended, and an
    // empty name becomes just "*".
    const Case cases[] = { { "Preset", "Preset*" }, { "Preset*", "Preset*" }, { "a*b", "a*b" }, { "", "*" } };
    for (const auto& c : cases)
    {
        p.setPresetName (c.name);
        p.markPresetModified();
        EXPECT_EQ (p.getPresetName(), juce::String (c.marked)) << c.name;
    }
}

// An edit just before a preset load or save must not mark the name that the load or save sets.
TEST (PluginSettingState, NewPresetNameStopsAPendingMark)
{
    SettingsFolder settings;
    QvwobfreeAudioProcessor p;
    // Settles the timers first so that nothing from construction is left to run into the test.
    settleTimers (p);

    // This edit makes a mark pending; setting the new name before the timers run must cancel it.
    p.setParameterByIndex (3, 1.0f);
    p.setPresetName ("Loaded");
    settleTimers (p);
    EXPECT_EQ (p.getPresetName(), juce::String ("Loaded"));

    // The next edit marks it.
    p.setParameterByIndex (4, 1.0f);
    settleTimers (p);
    EXPECT_EQ (p.getPresetName(), juce::String ("Loaded*"));

    // The path is kept as given in currentPresetFile.
    p.setCurrentPresetFile ("/srv/presets/Loaded.zip");
    EXPECT_EQ (p.currentPresetFile, juce::String ("/srv/presets/Loaded.zip"));
}
