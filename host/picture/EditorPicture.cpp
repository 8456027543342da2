// qveditorpicture OUT.png [PATTERN.txt]
// Builds the plug-in's processor, applies a pattern file (lines "index=normalised value", '#'
// comments), opens the editor at its base size and writes what it paints into OUT.png. Needs no
// display; the user's settings are not touched.

#include <juce_audio_processors/juce_audio_processors.h>

#include "core/plugin/QvwobfreeAudioProcessor.h"

#include <cstdio>
#include <cstdlib>

namespace juce
{
    // The framework's own Linux dispatch step (the build has no modal loops).
    bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
}

namespace
{
    void pump (int milliseconds)
    {
        const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) milliseconds;
        while (juce::Time::getMillisecondCounter() < end)
            if (! juce::dispatchNextMessageOnSystemQueue (true))
                juce::Thread::sleep (1);
    }

    bool applyPattern (QvwobfreeAudioProcessor& processor, const juce::File& file)
    {
        juce::StringArray lines;
        file.readLines (lines);
        for (auto line : lines)
        {
            line = line.trim();
            if (line.isEmpty() || line.startsWithChar ('#'))
                continue;
            const int index = line.upToFirstOccurrenceOf ("=", false, false).getIntValue();
            const float value = line.fromFirstOccurrenceOf ("=", false, false).getFloatValue();
            if (! line.containsChar ('=') || ! juce::isPositiveAndBelow (index, processor.getTable().getNumParameters()))
            {
                std::fprintf (stderr, "qveditorpicture: bad line: %s\n", line.toRawUTF8());
                return false;
            }
            processor.setParameterByIndex (index, juce::jlimit (0.0f, 1.0f, value));
        }
        return true;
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

        if (argc == 3 && ! applyPattern (*processor, juce::File::getCurrentWorkingDirectory().getChildFile (argv[2])))
            result = 1;

        if (result == 0)
        {
            std::unique_ptr<juce::AudioProcessorEditor> editor (processor->createEditor());
            editor->setSize (1260, 470);
            pump (300);  // selectors mirror their parameters on the next turns of the loop

            const auto image = editor->createComponentSnapshot (editor->getLocalBounds(), true, 1.0f);
            const auto out = juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]);
            out.deleteFile();
            juce::FileOutputStream stream (out);
            juce::PNGImageFormat png;
            if (! stream.openedOk() || ! png.writeImageToStream (image, stream))
            {
                std::fprintf (stderr, "qveditorpicture: cannot write %s\n", argv[1]);
                result = 1;
            }
            else
            {
                std::printf ("editor picture: %s (%dx%d)\n", out.getFullPathName().toRawUTF8(), image.getWidth(), image.getHeight());
            }
            editor.reset();
        }
        processor.reset();
    }
    settingsFolder.deleteRecursively();
    return result;
}
