#pragma once

// The editor drawn into an image without a display, with a pattern file applied first: what
// run.sh leaves beside the demo MIDI file. Header-only, so that the tests draw the same picture.

#include <juce_audio_processors/juce_audio_processors.h>

#include "core/plugin/QvwobfreeAudioProcessor.h"

namespace QvEditorPicture
{
    // Lines "index=normalised value"; blank lines and '#' comments are skipped. Refused whole
    // (nothing applied, error names the line) when any line is not of that form.
    inline bool applyPattern (QvwobfreeAudioProcessor& processor, const juce::File& file, juce::String& error)
    {
        if (! file.existsAsFile())
        {
            error = "no pattern file " + file.getFullPathName();
            return false;
        }

        juce::StringArray lines;
        file.readLines (lines);
        std::vector<std::pair<int, float>> values;
        for (auto line : lines)
        {
            line = line.trim();
            if (line.isEmpty() || line.startsWithChar ('#'))
                continue;
            const auto indexText = line.upToFirstOccurrenceOf ("=", false, false).trim();
            const auto valueText = line.fromFirstOccurrenceOf ("=", false, false).trim();
            const int index = indexText.getIntValue();
            const float value = valueText.getFloatValue();
            if (! line.containsChar ('=') || ! indexText.containsOnly ("0123456789") || indexText.isEmpty()
                || ! valueText.containsOnly ("0123456789.eE-+") || valueText.isEmpty()
                || ! juce::isPositiveAndBelow (index, processor.getTable().getNumParameters())
                || ! (value >= 0.0f && value <= 1.0f))
            {
                error = "bad line: " + line;
                return false;
            }
            values.emplace_back (index, value);
        }

        for (const auto& [index, value] : values)
            processor.setParameterByIndex (index, value);
        return true;
    }

    // The editor at its base size, after the message loop (run by pumpMessages for the given
    // milliseconds) has let every selector mirror its value.
    inline juce::Image render (QvwobfreeAudioProcessor& processor, const std::function<void (int)>& pumpMessages)
    {
        std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditor());
        editor->setSize (1260, 470);
        pumpMessages (300);
        return editor->createComponentSnapshot (editor->getLocalBounds(), true, 1.0f);
    }

    inline bool writePng (const juce::Image& image, const juce::File& file)
    {
        file.deleteFile();
        juce::FileOutputStream stream (file);
        juce::PNGImageFormat png;
        return stream.openedOk() && png.writeImageToStream (image, stream);
    }
}
