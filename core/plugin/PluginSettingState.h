#pragma once

#include <juce_data_structures/juce_data_structures.h>

// What belongs to the user rather than to a project: preset folder, window size, output-note sets,
// plus the current preset name and file.
class PluginSettingState
{
public:
    PluginSettingState();
    virtual ~PluginSettingState();

    void loadSettings();
    void saveSettings();

    void markPresetModified();
    void setPresetName (const juce::String& name) { presetNameValue.setValue (name); }
    juce::String getPresetName() const { return presetNameValue.toString(); }

    std::pair<int, int> getWindowSize() const;
    void setWindowSize (int width, int height);

protected:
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
    int outputNotes[8][8] {};

    JUCE_DECLARE_NON_COPYABLE (PluginSettingState)
};
