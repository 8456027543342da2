// Paint cost of the kit's menus, combo boxes and labels at their usual sizes, and the cost of a
// typeface built from the embedded bytes (what a typeface-cache miss pays).
#include <benchmark/benchmark.h>

#include "laf/QvCLAF_FlatMenu.h"
#include "laf/QvCLAF_Main.h"
#include "laf/QvDefaultLookAndFeelScope.h"
#include "laf/labels/QvCLAF_FlatLabel.h"

namespace
{
    // A popup menu of twelve 24-pixel items, 200 wide, as the main menu shows it.
    void BM_MainPopupMenu (benchmark::State& state)
    {
        QvCLAF_Main kit;
        QvDefaultLookAndFeelScope scope (kit);
        juce::Image image (juce::Image::ARGB, 200, 12 * 24, true);
        juce::Graphics g (image);

        for (auto _ : state)
        {
            kit.drawPopupMenuBackground (g, 200, 12 * 24);
            for (int i = 0; i < 12; ++i)
                kit.drawPopupMenuItem (g, { 0, i * 24, 200, 24 }, i == 5, true, i == 3, i == 1, i == 8,
                                       "Menu entry " + juce::String (i), i == 2 ? "Ctrl+Z" : "", nullptr, nullptr);
        }
    }
    BENCHMARK (BM_MainPopupMenu)->Unit (benchmark::kMicrosecond);

    // A combo box 100 x 20 and the eight-item list it opens.
    void BM_FlatMenuComboAndList (benchmark::State& state)
    {
        QvCLAF_Main defaultKit;
        QvDefaultLookAndFeelScope scope (defaultKit);
        QvCLAF_FlatMenu kit;
        juce::ComboBox box;
        box.setLookAndFeel (&kit);
        for (int i = 1; i <= 8; ++i)
            box.addItem ("Size " + juce::String (i), i);
        box.setSelectedId (8, juce::dontSendNotification);
        box.setBounds (0, 0, 100, 20);

        juce::Image image (juce::Image::ARGB, 100, 8 * 19 + 20, true);
        juce::Graphics g (image);

        for (auto _ : state)
        {
            box.paintEntireComponent (g, false);
            for (int i = 0; i < 8; ++i)
                kit.drawPopupMenuItem (g, { 0, 20 + i * 19, 100, 19 }, false, true, i == 2, i == 7, false,
                                       "Size " + juce::String (i + 1), {}, nullptr, nullptr);
        }
        box.setLookAndFeel (nullptr);
    }
    BENCHMARK (BM_FlatMenuComboAndList)->Unit (benchmark::kMicrosecond);

    // One caption label 60 x 20.
    void BM_FlatLabel (benchmark::State& state)
    {
        QvCLAF_Main defaultKit;
        QvDefaultLookAndFeelScope scope (defaultKit);
        QvCLAF_FlatLabel kit;
        juce::Label label ("l", "VELO");
        label.setLookAndFeel (&kit);
        label.setBounds (0, 0, 60, 20);
        juce::Image image (juce::Image::ARGB, 60, 20, true);
        juce::Graphics g (image);

        for (auto _ : state)
            label.paintEntireComponent (g, false);
        label.setLookAndFeel (nullptr);
    }
    BENCHMARK (BM_FlatLabel)->Unit (benchmark::kMicrosecond);

    // A typeface from the embedded bytes, checked for glyphs: the price of a cache miss.
    void BM_TypefaceFromEmbeddedBytes (benchmark::State& state)
    {
        QvCLAF_Base kit;
        const juce::Font font ("Exo2 Medium", 12.0f, juce::Font::bold);
        for (auto _ : state)
            benchmark::DoNotOptimize (kit.getTypefaceForFont (font));
    }
    BENCHMARK (BM_TypefaceFromEmbeddedBytes)->Unit (benchmark::kMicrosecond);
}
