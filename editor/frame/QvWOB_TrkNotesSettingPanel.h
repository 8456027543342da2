#pragma once

#include "QvWOB_TrkNotesSettingUnit.h"
#include "laf/buttons/QvCLAF_CopyPasteButton.h"

// The output-note window's content: a heading, a column per track and a row per output-note set,
// and a Close button. Its boxes and its button report to the editor by component ID; the window
// edits only the stored sets.
class QvWOB_TrkNotesSettingPanel : public QvWOB_GuiCommon
{
public:
    static constexpr int kNumSets = 8;

    QvWOB_TrkNotesSettingPanel();
    ~QvWOB_TrkNotesSettingPanel() override;

    void paint (juce::Graphics&) override;
    void resized() override;
    void calcLayout();

    void setCloseListener (juce::Button::Listener* listener);
    void setComboIds (juce::ComboBox::Listener* listener);
    // Row set selects the given notes, without notification; a note with no item selects nothing.
    void refreshSet (int set, const std::array<int, 8>& notes);

    // A window manager's close control does what the Close button does.
    void userTriedToCloseWindow() override;

    juce::TextButton closeButton;
    std::array<QvWOB_TrkNotesSettingUnit, kNumSets> rows;

    juce::Rectangle<int> wholeArea, titleArea, closeArea, headerArea;
    std::array<juce::Rectangle<int>, kNumSets> rowAreas;

private:
    QvCLAF_CopyPasteButton closeLook;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QvWOB_TrkNotesSettingPanel)
};
