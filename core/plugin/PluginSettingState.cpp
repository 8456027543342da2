/*
 * Keeps what belongs to the user in an XML properties file: the preset folder, renderer flag,
 * window size and eight sets of eight output notes. It also holds the current preset's name and
 * file. loadSettings reads each value, checks it against its range and otherwise keeps the default
 * the constructor set; saveSettings writes the same keys back. The preset name is read and written
 * under the parameter layer's lock. Changes made off the message thread reach presetNameValue
 * through an async update, which also refreshes the editor. A note set is pushed into the
 * parameter layer as note parameters scaled to 0..1.
 */
#include "PluginSettingState.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include "QvParamBase.h"

namespace
{
    constexpr int kLowestNote = 0;
    constexpr int kHighestNote = 127;

    // An integer stored under key, or fallback when it is missing or not a plain integer.
    int readInt (const juce::PropertiesFile& props, const juce::String& key, int fallback)
    {
        if (! props.containsKey (key))
            return fallback;

        const auto text = props.getValue (key).trim();
        const auto digits = text.startsWithChar ('-') ? text.substring (1) : text;

        // The sign is dropped only for this check, and more than nine digits could overflow an
        // int, so they read as fallback. For example, "-12" gives -12, while "+5", "12abc" and "-"
        // give fallback.
        if (digits.isEmpty() || digits.length() > 9 || ! digits.containsOnly ("0123456789"))
            return fallback;

        return text.getIntValue();
    }

    juce::File getConfigFolder()
    {
        // The framework puts settings in the home folder itself on Linux and reads XDG_CONFIG_HOME
        // only from user-dirs.dirs; the XDG rule is the environment variable, if absolute.
        const auto xdg = juce::SystemStats::getEnvironmentVariable ("XDG_CONFIG_HOME", {});
        // An unset variable comes back as the empty default, which does not start with '/', so
        // ~/.config is used.
        if (xdg.startsWithChar ('/'))
            return juce::File (xdg);

        return juce::File ("~/.config");
    }
}

PluginSettingState::PluginSettingState (QvParamBase& layer)
    : presetNameValue (juce::var ("Preset")),
      parameterLayer (layer)
{
    for (int p = 0; p < kNumNoteSets; ++p)
    {
        // Both numbers are one-based in the file: set index 0, track 0 is stored under
        // "set1_trk1".
        noteSetKeyPrefix[(size_t) p] = "set" + juce::String (p + 1) + "_trk";

        // Notes 36..43, one per track, in every set; getOutputNoteSet falls back to the same
        // values for an unknown set.
        for (int t = 0; t < kNumTracks; ++t)
            outputNotes[p][t] = 36 + t;
    }
}

PluginSettingState::~PluginSettingState() = default;

juce::PropertiesFile::Options PluginSettingState::createSettingsOptions()
{
    juce::PropertiesFile::Options options;
    options.applicationName = "QV-WOB_free";
    options.filenameSuffix = "ini";
   #if JUCE_LINUX || JUCE_BSD
    // An absolute folder name replaces the framework's home-folder default.
    options.folderName = getConfigFolder().getChildFile ("QV-Plugins").getFullPathName();
   #else
    options.folderName = "QV-Plugins";
   #endif
    options.osxLibrarySubFolder = "Application Support";
    options.commonToAllUsers = false;
    options.ignoreCaseOfKeyNames = false;
    options.doNotSave = false;
    options.millisecondsBeforeSaving = 3000;
    options.storageFormat = juce::PropertiesFile::storeAsXML;
    return options;
}

juce::File PluginSettingState::getDefaultPresetFolder()
{
    return juce::File::getSpecialLocation (juce::File::userDocumentsDirectory).getChildFile ("QV-Plugins/QV-WOB_free");
}

void PluginSettingState::loadSettings()
{
    appProperties.setStorageParameters (createSettingsOptions());
    auto* props = appProperties.getUserSettings();
    if (props == nullptr)
        return;

    // Everything read here comes from a file the user can edit: what does not fit reads as default.
    const auto folder = props->getValue ("presetLocation");
    // A missing key reads as an empty string, which is not absolute, so the default Documents
    // folder is used.
    presetFolderValue = juce::File::isAbsolutePath (folder) ? folder : getDefaultPresetFolder().getFullPathName();

    useOpenGL = props->getBoolValue ("openglonoff", false);

    int width = readInt (*props, "window_width", defaultWindowWidth);
    int height = readInt (*props, "window_height", defaultWindowHeight);
    // Both sizes are reset together, so a bad value in one is never paired with a saved value in
    // the other.
    if (width <= 0 || height <= 0)
    {
        width = defaultWindowWidth;
        height = defaultWindowHeight;
    }
    setWindowSize (width, height);

    for (int p = 0; p < kNumNoteSets; ++p)
    {
        for (int t = 0; t < kNumTracks; ++t)
        {
            // The constructor's note is the fallback, and a number outside 0..127 leaves it in
            // place.
            const int note = readInt (*props, noteSetKeyPrefix[(size_t) p] + juce::String (t + 1), outputNotes[p][t]);
            if (note >= kLowestNote && note <= kHighestNote)
                outputNotes[p][t] = note;
        }
    }
}

void PluginSettingState::saveSettings()
{
    // createSettingsOptions always names the application, so an empty name means loadSettings
    // never set the storage options.
    if (appProperties.getStorageParameters().applicationName.isEmpty())
        appProperties.setStorageParameters (createSettingsOptions());

    auto* props = appProperties.getUserSettings();
    if (props == nullptr)
        return;

    props->setValue ("presetLocation", presetFolderValue.toString());
    props->setValue ("openglonoff", useOpenGL);

    const auto [width, height] = getWindowSize();
    props->setValue ("window_width", width);
    props->setValue ("window_height", height);

    for (int p = 0; p < kNumNoteSets; ++p)
        for (int t = 0; t < kNumTracks; ++t)
            props->setValue (noteSetKeyPrefix[(size_t) p] + juce::String (t + 1), outputNotes[p][t]);

    // A file that cannot be written loses the changes silently.
    props->saveIfNeeded();
}

void PluginSettingState::markPresetModified()
{
    const QvLayerLock::ScopedLockType lock (parameterLayer.getLayerLock());
    // Any '*' already in the name leaves it alone, so repeated edits add only one.
    if (! presetName.contains ("*"))
        storePresetName (presetName + "*");
}

void PluginSettingState::setPresetName (const juce::String& name)
{
    const QvLayerLock::ScopedLockType lock (parameterLayer.getLayerLock());
    // An edit made just before a load or save must not mark the new name.
    parameterLayer.cancelPresetModifiedMark();
    storePresetName (name);
}

juce::String PluginSettingState::getPresetName() const
{
    const QvLayerLock::ScopedLockType lock (parameterLayer.getLayerLock());
    return presetName;
}

void PluginSettingState::storePresetName (const juce::String& name)
{
    presetName = name;

    auto* mm = juce::MessageManager::getInstanceWithoutCreating();
    // presetNameValue is set directly only on the message thread, or when there is no message
    // manager; other threads leave it to handleAsyncUpdate.
    if (mm == nullptr || mm->isThisTheMessageThread())
        presetNameValue.setValue (name);
    else
        triggerAsyncUpdate();
}

void PluginSettingState::handleAsyncUpdate()
{
    // The name is read again under the lock, so several names stored before one update show as the
    // latest. This also runs for showStateOnMessageThread.
    presetNameValue.setValue (getPresetName());
    showStateInEditor();
}

void PluginSettingState::choosePresetFolder()
{
    JUCE_ASSERT_MESSAGE_THREAD

    const auto current = presetFolderValue.toString();
    // A folder that is not absolute, empty included, falls back to the default preset folder.
    const auto folder = juce::File::isAbsolutePath (current) ? juce::File (current) : getDefaultPresetFolder();

    // Kept until its callback has run; replaced by the next call, or closed with this object.
    folderChooser = std::make_unique<juce::FileChooser> ("Select Preset Folder of QV-WOB_free",
                                                         folder.getParentDirectory(), juce::String(), true);

    folderChooser->launchAsync (juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectDirectories,
                                [this] (const juce::FileChooser& chooser)
                                {
                                    const auto chosen = chooser.getResult();
                                    // A cancelled dialog gives an empty File, which leaves the
                                    // folder unchanged.
                                    if (chosen != juce::File())
                                        presetFolderValue = chosen.getFullPathName();
                                });
}

void PluginSettingState::setCurrentPresetFileFromState (const juce::String& path)
{
    // Absolute in the platform's own form first: the framework's path parser asserts on others.
   #if JUCE_WINDOWS
    const auto isAbsolute = [] (const juce::String& p) { return juce::File::isAbsolutePath (p); };
   #else
    const auto isAbsolute = [] (const juce::String& p) { return p.startsWithChar ('/'); };
   #endif
    const auto folder = presetFolderValue.toString();
    // Cleared first, so that every rejected path leaves the current file empty.
    currentPresetFile.clear();

    if (! isAbsolute (path) || ! isAbsolute (folder))
        return;

    const juce::File file (path);
    // The extension test ignores case. For example, with folder "/p", "/p/x/a.ZIP" is taken if the
    // file exists, while "/p/a.xml" and "/q/a.zip" are not.
    if (file.getFileExtension().equalsIgnoreCase (".zip") && file.isAChildOf (juce::File (folder)) && file.existsAsFile())
        currentPresetFile = file.getFullPathName();
}

std::pair<int, int> PluginSettingState::getWindowSize() const
{
    // Until a positive width is stored, the default pair is returned.
    if (windowWidth > 0)
        return { windowWidth, windowHeight };
    return { defaultWindowWidth, defaultWindowHeight };
}

void PluginSettingState::setWindowSize (int width, int height)
{
    // Only a new width stores the pair; the same width with another height keeps the stored height.
    if (width != windowWidth)
    {
        windowWidth = width;
        windowHeight = height;
    }
}

PluginSettingState::NoteSet PluginSettingState::getOutputNoteSet (int set) const
{
    NoteSet notes {};
    // An unknown set gives the default notes 36+t instead of failing.
    for (int t = 0; t < kNumTracks; ++t)
        notes[(size_t) t] = juce::isPositiveAndBelow (set, kNumNoteSets) ? outputNotes[set][t] : 36 + t;
    return notes;
}

void PluginSettingState::setOutputNote (int set, int track, int itemId)
{
    // Item ids 1..128 are accepted; id 0, any id above 128, and a set or track out of range leave
    // the notes unchanged.
    if (! juce::isPositiveAndBelow (set, kNumNoteSets) || ! juce::isPositiveAndBelow (track, kNumTracks)
        || itemId < kLowestNote + 1 || itemId > kHighestNote + 1)
        return;

    // Item id 61 stores note 60.
    outputNotes[set][track] = itemId - 1;
}

void PluginSettingState::applyOutputNoteSet (int set)
{
    if (! juce::isPositiveAndBelow (set, kNumNoteSets))
        return;

    // All eight note parameters are set inside one layer action.
    parameterLayer.runLayerAction ([&]
    {
        // The note divided by 127 is the parameter's 0..1 value: note 36 becomes about 0.283.
        for (int t = 0; t < kNumTracks; ++t)
            parameterLayer.setParameterByIndex (parameterLayer.getNoteIndexOfTrack (t),
                                                (float) outputNotes[set][t] / (float) kHighestNote);
    });
}
