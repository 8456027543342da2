/*
 * Holds the eight chainer unit editors stacked on one rectangle, each built with the same button
 * listener.
 */
#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "editor/chainer/QvWOB_BlockChainerUnit.h"
#include "editor/common/QvWOB_GuiCommon.h"

// The eight chainer unit editors, all on one rectangle; the area shows one of them.
class QvWOB_BlockChainerMain : public QvWOB_GuiCommon
{
public:
    // One unit per block chainer; the constructor makes exactly this many.
    static constexpr int kNumUnits = 8;

    QvWOB_BlockChainerMain (juce::AudioProcessorValueTreeState& state, juce::Button::Listener* buttonListener);

    int getNumUnits() const noexcept { return units.size(); }
    // juce::OwnedArray returns nullptr for an index outside 0 to 7 instead of failing.
    QvWOB_BlockChainerUnit* getUnit (int i) const noexcept { return units[i]; }

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    void calcLayout();

    juce::OwnedArray<QvWOB_BlockChainerUnit> units;
    juce::Rectangle<int> localArea, unitArea;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QvWOB_BlockChainerMain)
};
