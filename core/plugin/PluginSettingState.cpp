#include "PluginSettingState.h"

PluginSettingState::PluginSettingState()
    : presetNameValue (juce::var ("Preset"))
{
    for (int p = 0; p < 8; ++p)
        for (int t = 0; t < 8; ++t)
            outputNotes[p][t] = 36 + t;
}

PluginSettingState::~PluginSettingState() = default;

void PluginSettingState::loadSettings() {}

void PluginSettingState::saveSettings() {}

void PluginSettingState::markPresetModified()
{
    const auto name = presetNameValue.toString();
    if (! name.contains ("*"))
        presetNameValue.setValue (name + "*");
}

std::pair<int, int> PluginSettingState::getWindowSize() const
{
    if (windowWidth > 0)
        return { windowWidth, windowHeight };
    return { defaultWindowWidth, defaultWindowHeight };
}

void PluginSettingState::setWindowSize (int width, int height)
{
    if (width != windowWidth)
    {
        windowWidth = width;
        windowHeight = height;
    }
}
