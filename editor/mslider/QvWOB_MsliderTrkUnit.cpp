/*
 * Creates one track's four block units and lays them out side by side, at equal widths with small
 * gaps, with the group centred.
 */
#include "QvWOB_MsliderTrkUnit.h"

QvWOB_MsliderTrkUnit::QvWOB_MsliderTrkUnit (juce::AudioProcessorValueTreeState& state,
                                            juce::Button::Listener* buttonListener, int track)
    : trackIndex (track)
{
    for (int b = 0; b < kNumBlocks; ++b)
    {
        blockUnits[(size_t) b] = std::make_unique<QvWOB_MsliderBlockUnit> (state, buttonListener, trackIndex, b);
        addAndMakeVisible (*blockUnits[(size_t) b]);
    }
    setOpaque (true);
}

void QvWOB_MsliderTrkUnit::calcLayout()
{
    const int w = getWidth();
    localArea = getLocalBounds();
    const int g = (int) (0.011f * (float) w);
    const int c = juce::jmax (0, (int) ((float) (w - 3 * g) * 0.249f));
    // With w = 400: g = 4, c = 96 and d = 2, so the blocks start at 2, 102, 202 and 302.
    const int d = (int) ((float) (w - 4 * c - 3 * g) * 0.5f);
    for (int b = 0; b < kNumBlocks; ++b)
        blockAreas[(size_t) b] = { d + b * (c + g), 0, c, getHeight() };
}

void QvWOB_MsliderTrkUnit::resized()
{
    calcLayout();
    for (int b = 0; b < kNumBlocks; ++b)
        if (blockUnits[(size_t) b] != nullptr)
            blockUnits[(size_t) b]->setBounds (blockAreas[(size_t) b]);
}

void QvWOB_MsliderTrkUnit::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff030303));
}
