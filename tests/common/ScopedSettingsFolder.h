#pragma once

// Points XDG_CONFIG_HOME at a fresh folder for the life of one test, so that settings the
// plug-in stores (CTest runs tests as parallel processes) never reach another test.

#include <juce_core/juce_core.h>

#include <cstdlib>

namespace qvtest
{
    class ScopedSettingsFolder
    {
    public:
        explicit ScopedSettingsFolder (const juce::File& f)
            : folder (f), saved (juce::SystemStats::getEnvironmentVariable ("XDG_CONFIG_HOME", {}))
        {
            folder.deleteRecursively();
            folder.createDirectory();
            setenv ("XDG_CONFIG_HOME", folder.getFullPathName().toRawUTF8(), 1);
        }

        ~ScopedSettingsFolder()
        {
            setenv ("XDG_CONFIG_HOME", saved.toRawUTF8(), 1);
            folder.deleteRecursively();
        }

        ScopedSettingsFolder (const ScopedSettingsFolder&) = delete;
        ScopedSettingsFolder& operator= (const ScopedSettingsFolder&) = delete;

        // The plug-in's settings file in that folder.
        juce::File file() const { return folder.getChildFile ("QV-Plugins/QV-WOB_free.ini"); }

        const juce::File folder;

    private:
        const juce::String saved;
    };
}
