// qveditorpicture OUT.png [PATTERN.txt]
// Builds the plug-in's processor, applies a pattern file, opens the editor at its base size and
// writes what it paints into OUT.png. Needs no display; the user's settings are not touched.

#include "host/picture/EditorPicture.h"

#include <cstdio>
#include <cstdlib>

namespace juce
{
    // The framework's own Linux dispatch step (the build has no modal loops).
    bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
}

namespace
{
    void pumpMessages (int milliseconds)
    {
        const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) milliseconds;
        while (juce::Time::getMillisecondCounter() < end)
            if (! juce::dispatchNextMessageOnSystemQueue (true))
                juce::Thread::sleep (1);
    }
}

int main (int argc, char** argv)
{
    if (argc < 2 || argc > 3)
    {
        std::fprintf (stderr, "usage: qveditorpicture OUT.png [PATTERN.txt]\n");
        return 2;
    }

    // Settings of a throwaway folder: the picture shows the defaults and the user's file stays as it is.
    const auto settingsFolder = juce::File::createTempFile ("qveditorpicture");
    settingsFolder.createDirectory();
    setenv ("XDG_CONFIG_HOME", settingsFolder.getFullPathName().toRawUTF8(), 1);

    int result = 0;
    {
        juce::ScopedJuceInitialiser_GUI gui;
        auto processor = std::make_unique<QvwobfreeAudioProcessor>();
        const auto cwd = juce::File::getCurrentWorkingDirectory();

        juce::String error;
        if (argc == 3 && ! QvEditorPicture::applyPattern (*processor, cwd.getChildFile (argv[2]), error))
        {
            std::fprintf (stderr, "qveditorpicture: %s\n", error.toRawUTF8());
            result = 1;
        }

        if (result == 0)
        {
            const auto image = QvEditorPicture::render (*processor, pumpMessages);
            const auto out = cwd.getChildFile (argv[1]);
            if (QvEditorPicture::writePng (image, out))
                std::printf ("editor picture: %s (%dx%d)\n", out.getFullPathName().toRawUTF8(), image.getWidth(), image.getHeight());
            else
            {
                std::fprintf (stderr, "qveditorpicture: cannot write %s\n", argv[1]);
                result = 1;
            }
        }
        processor.reset();
    }
    settingsFolder.deleteRecursively();
    return result;
}
