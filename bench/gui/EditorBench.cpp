// The editor's cost as a user meets it: from the host's request to the first full paint, at the
// base size and at the largest scale, and one full repaint of an open editor.

#include <benchmark/benchmark.h>

#include "core/plugin/QvwobfreeAudioProcessor.h"
#include "editor/QvwobfreeAudioProcessorEditor.h"

namespace
{
    // The processor is built outside the timed loop: that is the host's cost, not the editor's.
    // Its settings live in a throwaway folder, so that no stored size interferes.
    std::unique_ptr<QvwobfreeAudioProcessor> makeProcessor()
    {
        static const bool settingsMoved = []
        {
            const auto folder = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("qveditorbench-settings");
            folder.createDirectory();
            setenv ("XDG_CONFIG_HOME", folder.getFullPathName().toRawUTF8(), 1);
            return true;
        }();
        juce::ignoreUnused (settingsMoved);
        return std::make_unique<QvwobfreeAudioProcessor>();
    }

    void paintWhole (juce::Component& c, juce::Image& image)
    {
        juce::Graphics g (image);
        c.paintEntireComponent (g, true);
    }

    void BM_EditorOpenToFirstPaint (benchmark::State& state)
    {
        const int scaleTenths = (int) state.range (0);
        const int w = 1260 * scaleTenths / 10, h = 470 * scaleTenths / 10;
        auto processorOwner = makeProcessor();
        auto& processor = *processorOwner;
        juce::Image image (juce::Image::ARGB, w, h, true);

        for (auto _ : state)
        {
            std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditor());
            editor->setSize (w, h);
            paintWhole (*editor, image);
            benchmark::DoNotOptimize (image.getPixelAt (w / 2, h / 2));
        }
        state.SetLabel (std::to_string (w) + "x" + std::to_string (h));
    }

    void BM_EditorFullRepaint (benchmark::State& state)
    {
        const int scaleTenths = (int) state.range (0);
        const int w = 1260 * scaleTenths / 10, h = 470 * scaleTenths / 10;
        auto processorOwner = makeProcessor();
        auto& processor = *processorOwner;
        std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditor());
        editor->setSize (w, h);
        juce::Image image (juce::Image::ARGB, w, h, true);

        for (auto _ : state)
        {
            paintWhole (*editor, image);
            benchmark::DoNotOptimize (image.getPixelAt (w / 2, h / 2));
        }
        state.SetLabel (std::to_string (w) + "x" + std::to_string (h));
    }
}

BENCHMARK (BM_EditorOpenToFirstPaint)->Arg (10)->Arg (80)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_EditorFullRepaint)->Arg (10)->Arg (80)->Unit (benchmark::kMillisecond);
