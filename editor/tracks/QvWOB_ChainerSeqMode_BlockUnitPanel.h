#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "editor/common/QvWOB_GuiCommon.h"
#include "editor/frame/QvWatchedComboBox.h"
#include "editor/tracks/QvChainerSeqMode_GridUnit.h"
#include "editor/tracks/QvChainerSeqMode_SeqDirButton.h"
#include "editor/tracks/QvGui_RndRstButton.h"
#include "laf/QvCLAF_FlatMenu.h"

// One sequencer block of a track row: the step grid above; block number, direction, Size box and
// the "R"/"C" pair below.
class QvWOB_ChainerSeqMode_BlockUnitPanel : public QvWOB_GuiCommon
{
public:
    QvWOB_ChainerSeqMode_BlockUnitPanel (juce::AudioProcessorValueTreeState& state,
                                         juce::Button::Listener* buttonListener,
                                         juce::ComboBox::Listener* comboListener,
                                         int trackIndex, int blockIndex);
    ~QvWOB_ChainerSeqMode_BlockUnitPanel() override;

    void setStepCount (int n);
    void setStepLedsVisible (bool shouldBeVisible);
    void setCurrentStep (int step);

    // The Size box, named "trk<t>block<b>"; the main panel listens to it.
    juce::ComboBox& getSizeBox() noexcept { return sizeBox; }
    // The Size box's selection as a step count, 0 without a selection.
    int getSelectedStepCount() const { return sizeBox.getSelectedItemIndex() + 1; }

    QvChainerSeqMode_GridUnit* getGrid() noexcept { return grid.get(); }
    QvChainerSeqMode_SeqDirButton& getDirectionSelector() noexcept { return dirSelector; }
    QvGui_RndRstButton& getRndRstPair() noexcept { return rndRstPair; }

    void paint (juce::Graphics&) override;
    void resized() override;
    void handleAsyncUpdate() override;

private:
    void calcLayout();

    const int trackIndex, blockIndex;

    QvCLAF_FlatMenu menuLook;
    QvGui_RndRstButton rndRstPair;
    std::unique_ptr<QvChainerSeqMode_GridUnit> grid;
    QvChainerSeqMode_SeqDirButton dirSelector;
    QvWatchedComboBox sizeBox;
    std::unique_ptr<juce::AudioProcessorValueTreeState::ComboBoxAttachment> sizeAttachment;

    juce::Rectangle<int> gridArea, numberArea, dirArea, sizeArea, rndRstArea;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QvWOB_ChainerSeqMode_BlockUnitPanel)
};
