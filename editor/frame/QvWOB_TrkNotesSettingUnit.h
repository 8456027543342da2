#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>

// One row of the output-note window: the eight tracks' note boxes of one output-note set.
class QvWOB_TrkNotesSettingUnit : public juce::Component
{
public:
    static constexpr int kNumTracks = 8;

    QvWOB_TrkNotesSettingUnit();
    ~QvWOB_TrkNotesSettingUnit() override;

    void paint (juce::Graphics&) override;
    void resized() override;
    void calcLayout();

    // Item ID = note + 1, text "C-2" .. "G8".
    static juce::String noteName (int note);

    int noteSetIndex = 0;
    std::array<juce::ComboBox, kNumTracks> combos;

    juce::Rectangle<int> wholeArea, innerArea, labelArea, comboRow;
    std::array<juce::Rectangle<int>, kNumTracks> comboAreas;

private:
    juce::LookAndFeel_V4 comboLook;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QvWOB_TrkNotesSettingUnit)
};
