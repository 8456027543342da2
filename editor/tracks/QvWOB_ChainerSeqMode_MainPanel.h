#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "editor/common/QvPositionBinding.h"
#include "editor/common/QvWOB_GuiCommon.h"
#include "editor/tracks/QvWOB_ChainerSeqMode_BlockUnitPanel.h"

// A track's four sequencer blocks side by side. It follows the engine's position value of the
// track (block x 10 + step) and lights the playing step in the playing block only.
class QvWOB_ChainerSeqMode_MainPanel : public QvWOB_GuiCommon
{
public:
    static constexpr int kNumBlocks = 4;

    QvWOB_ChainerSeqMode_MainPanel (juce::AudioProcessorValueTreeState& state,
                                    juce::Button::Listener* buttonListener,
                                    juce::ComboBox::Listener* comboListener, int trackIndex);
    ~QvWOB_ChainerSeqMode_MainPanel() override;

    // Listens to the engine's value through a value of our own that refers to it; binding itself
    // lights nothing.
    void bindPositionValue (const juce::Value& engineValue);

    // The block's Size selection as a step count; 0 for a block that does not exist.
    int getBlockStepCount (int block) const;
    // Shows n steps in the block's grid; nothing for a block that does not exist.
    void setBlockStepCount (int block, int n);

    // Null outside 0..3.
    QvWOB_ChainerSeqMode_BlockUnitPanel* getBlock (int block) const noexcept { return blocks[block]; }
    int getCurrentBlock() const noexcept { return currentBlock; }

    // The (block, step) a position code stands for: (code / 10, code % 10) for the 32 codes of
    // four blocks of eight steps; every other code, and a negative one, stands for (0, 0).
    static std::pair<int, int> decodePosition (int code);
    // The position text as a decimal integer: sign and leading digits; anything else reads 0.
    static int parsePositionText (const juce::String& text);

    void valueChanged (juce::Value&) override;
    void paint (juce::Graphics&) override;
    void resized() override;

private:
    const int trackIndex;
    QvPositionBinding position;
    int currentBlock = -1;
    bool binding = false;
    juce::OwnedArray<QvWOB_ChainerSeqMode_BlockUnitPanel> blocks;
    juce::Rectangle<int> blockAreas[kNumBlocks];
    juce::Path separators;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QvWOB_ChainerSeqMode_MainPanel)
};
