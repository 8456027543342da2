#pragma once

#include "editor/common/QvWOB_GuiCommon.h"
#include "laf/QvCLAF_FlatMenu.h"

#include <array>

// One row of the output-note window: the eight tracks' note boxes of one output-note set.
class QvWOB_TrkNotesSettingUnit : public QvWOB_GuiCommon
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
    QvCLAF_FlatMenu comboLook;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QvWOB_TrkNotesSettingUnit)
};
