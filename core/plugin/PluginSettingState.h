#pragma once

#include <juce_data_structures/juce_data_structures.h>

class QvParamBase;
namespace juce { class FileChooser; }

// What belongs to the user rather than to a project: preset folder, window size, output-note sets
// and the renderer flag, kept in a per-user settings file; plus the current preset name and file.
class PluginSettingState : private juce::AsyncUpdater
{
public:
    static constexpr int kNumNoteSets = 8;
    static constexpr int kNumTracks = 8;
    using NoteSet = std::array<int, kNumTracks>;

    explicit PluginSettingState (QvParamBase& parameterLayer);
    virtual ~PluginSettingState();

    // Read at the end of the processor's construction, written at its destruction.
    void loadSettings();
    void saveSettings();

    // <config>/QV-Plugins/QV-WOB_free.ini, <config> being $XDG_CONFIG_HOME or ~/.config.
    static juce::PropertiesFile::Options createSettingsOptions();
    static juce::File getDefaultPresetFolder();

    // The preset name may be set and read on any thread (a host's thread saves and loads states);
    // presetNameValue, which the editor shows, follows on the message thread.
    void markPresetModified();
    void setPresetName (const juce::String& name);
    juce::String getPresetName() const;

    void setCurrentPresetFile (const juce::String& path) { currentPresetFile = path; }
    // A preset file named by a state is taken only when it is an existing archive inside the preset
    // folder, since Save rewrites it; otherwise the current file becomes empty.
    void setCurrentPresetFileFromState (const juce::String& path);
    std::pair<int, int> getDefaultWindowSize() const { return { defaultWindowWidth, defaultWindowHeight }; }
    juce::String getPresetFolder() const { return presetFolderValue.toString(); }
    // Asks for a new preset folder; the answer arrives later, on the message thread.
    void choosePresetFolder();

    std::pair<int, int> getWindowSize() const;
    void setWindowSize (int width, int height);

    // Set 0..7, track 0..7; the note menus use item id = note + 1.
    NoteSet getOutputNoteSet (int set) const;
    void setOutputNote (int set, int track, int itemId);
    void applyOutputNoteSet (int set);

    bool isUsingOpenGL() const noexcept { return useOpenGL; }

protected:
    // Shows in an open editor what a state loaded on another thread brought, on the message thread.
    void showStateOnMessageThread() { triggerAsyncUpdate(); }
    virtual void showStateInEditor() {}

    juce::ApplicationProperties appProperties;
    std::atomic<bool> playHeadHandedOver { false };
    bool useOpenGL = false;

public:
    juce::String currentPresetFile;
    juce::String lastSaveFolder;
    juce::Value presetNameValue;
    juce::Value presetFolderValue;

protected:
    int windowWidth = 882, windowHeight = 329;
    const int defaultWindowWidth = 882, defaultWindowHeight = 329;
    std::array<juce::String, kNumNoteSets> noteSetKeyPrefix;
    int outputNotes[kNumNoteSets][kNumTracks] {};

private:
    void handleAsyncUpdate() override;
    // Sets the name under the layer's lock; shows it at once on the message thread.
    void storePresetName (const juce::String& name);

    QvParamBase& parameterLayer;
    // Under the layer's lock.
    juce::String presetName { "Preset" };
    std::unique_ptr<juce::FileChooser> folderChooser;

    JUCE_DECLARE_NON_COPYABLE (PluginSettingState)
};
