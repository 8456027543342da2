/*
 * Declares the container for one track's block units, which are created once in its constructor
 * and owned for its lifetime.
 */
#pragma once

#include <array>
#include <memory>

#include <juce_audio_processors/juce_audio_processors.h>

#include "editor/common/QvWOB_GuiCommon.h"
#include "editor/mslider/QvWOB_MsliderBlockUnit.h"

// The four multi-slider blocks of one track, side by side.
class QvWOB_MsliderTrkUnit : public QvWOB_GuiCommon
{
public:
    static constexpr int kNumBlocks = 4;

    QvWOB_MsliderTrkUnit (juce::AudioProcessorValueTreeState& state, juce::Button::Listener* buttonListener, int track);

    int getTrackIndex() const noexcept { return trackIndex; }
    // Returns nullptr for an index outside 0..3.
    QvWOB_MsliderBlockUnit* getBlockUnit (int b) const { return juce::isPositiveAndBelow (b, kNumBlocks) ? blockUnits[(size_t) b].get() : nullptr; }

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    void calcLayout();

    // Fixed at construction and passed to every block unit it builds.
    const int trackIndex;
    std::array<std::unique_ptr<QvWOB_MsliderBlockUnit>, kNumBlocks> blockUnits;
    juce::Rectangle<int> localArea;
    std::array<juce::Rectangle<int>, kNumBlocks> blockAreas;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QvWOB_MsliderTrkUnit)
};
