/*
 * Declares the component for one block chainer, built from the shared parameter state, its chainer
 * index and a button listener. Getters hand out the grid, selectors, combo boxes and copy and
 * paste buttons so an owner can wire or inspect them. The speed and size boxes are kept in step
 * with parameters through their attachments. The private rectangles hold the computed layout for
 * every sub-area, next to the private calcLayout, resized and the two setUp helpers.
 */
#pragma once

#include <memory>

#include <juce_audio_processors/juce_audio_processors.h>

#include "editor/chainer/QvBlockChainer_GridUnit.h"
#include "editor/chainer/QvBlockChainer_SeqDirButton.h"
#include "editor/common/QvBlockChainer_SnapshotButton.h"
#include "editor/common/QvWOB_GuiCommon.h"
#include "laf/buttons/QvCLAF_CopyPasteButton.h"
#include "laf/QvCLAF_FlatMenu.h"

// The editor of one block chainer: chain grid with its row labels and step numbers, a control
// row (direction, speed, size) and a snapshot row (snapshot slot, copy, paste).
class QvWOB_BlockChainerUnit : public QvWOB_GuiCommon
{
public:
    QvWOB_BlockChainerUnit (juce::AudioProcessorValueTreeState& state, int chainerIndex,
                            juce::Button::Listener* buttonListener);
    ~QvWOB_BlockChainerUnit() override;

    // Forwards an engine value to this unit; the chainer holder calls it only after checking that
    // getGrid is not null.
    void bindChainerPositionValue (const juce::Value& engineValue);

    int getChainerIndex() const noexcept { return chainerIndex; }
    QvBlockChainer_GridUnit* getGrid() noexcept { return grid.get(); }
    QvBlockChainer_SeqDirButton& getDirectionSelector() noexcept { return directionSelector; }
    QvBlockChainer_SnapshotButton& getSnapshotSelector() noexcept { return snapshotSelector; }
    juce::ComboBox& getSpeedBox() noexcept { return speedBox; }
    juce::ComboBox& getSizeBox() noexcept { return sizeBox; }
    juce::TextButton& getCopyButton() noexcept { return copyButton; }
    juce::TextButton& getPasteButton() noexcept { return pasteButton; }

    void paint (juce::Graphics&) override;
    void resized() override;
    void comboBoxChanged (juce::ComboBox*) override;

private:
    void calcLayout();
    void setUpComboBox (juce::ComboBox&);
    void setUpButton (juce::TextButton&, const juce::String& text, const juce::String& id,
                      juce::Button::Listener*);

    // Fixed at construction and never changed.
    const int chainerIndex;
    const juce::Colour colour;
    // The look objects are declared before the widgets that use them, so they are destroyed after
    // those widgets.
    QvCLAF_FlatMenu menuLook;
    QvCLAF_CopyPasteButton copyPasteLook;

    // Held by pointer and may be null, which is why outside callers test getGrid before using it.
    std::unique_ptr<QvBlockChainer_GridUnit> grid;
    QvBlockChainer_SeqDirButton directionSelector;
    QvBlockChainer_SnapshotButton snapshotSelector;
    juce::ComboBox speedBox, sizeBox;
    // These are declared after both combo boxes, so they are destroyed first and each detaches
    // while its box still exists.
    std::unique_ptr<juce::AudioProcessorValueTreeState::ComboBoxAttachment> sizeAttachment, speedAttachment;
    juce::TextButton copyButton, pasteButton;

    juce::Rectangle<int> numberBand, labelColumn, gridArea, controlRow, controlBand, directionArea,
                         speedArea, sizeArea, snapshotRow, snapshotBand, snapshotArea, copyPasteArea,
                         copyArea, pasteArea;
    // One rectangle for each of four grid rows.
    juce::Rectangle<int> rowAreas[4];
    int rowHeight = 0;
    int numberBoxWidth = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QvWOB_BlockChainerUnit)
};
