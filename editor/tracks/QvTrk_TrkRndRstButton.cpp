/*
 * Turns the stacked strip into a track-wide randomise and clear pair. The constructor adds both
 * buttons with their look and tooltips. setTrackColour fills them with the track colour.
 * setupButtons names them with block 5, which the four per-block pairs (blocks 1 to 4) never use.
 */
#include "editor/tracks/QvTrk_TrkRndRstButton.h"

#include "editor/common/QvLookAndFeelReset.h"
#include "laf/QvTrackColours.h"

QvTrk_TrkRndRstButton::QvTrk_TrkRndRstButton()
    : QvTrk_StackedButtonStrip (0.48f, "R", "C")
{
    for (auto& b : buttons)
    {
        addAndMakeVisible (b);
        b.setLookAndFeel (&buttonLook);
        b.setMouseCursor (juce::MouseCursor::PointingHandCursor);
    }
    buttons[0].setConnectedEdges (juce::Button::ConnectedOnBottom);
    buttons[0].setTooltip ("randomize all grid states of this track");
    buttons[1].setConnectedEdges (juce::Button::ConnectedOnTop);
    buttons[1].setTooltip ("clear all grid states of this track");
    setOpaque (true);
}

QvTrk_TrkRndRstButton::~QvTrk_TrkRndRstButton()
{
    // Our look dies before the base's destructor runs.
    QvLookAndFeelReset::clear ({ &buttons[0], &buttons[1] });
}

void QvTrk_TrkRndRstButton::setTrackColour (int trackIndex)
{
    if (! juce::isPositiveAndBelow (trackIndex, 8))
        return;
    const auto c = trackColour (trackIndex);
    // Unlike the mute/solo strip, here the background carries the colour. The text turns dark when
    // on, and off text is the brightened colour at alpha 0xa6 of 255.
    setColourOnBoth (juce::TextButton::buttonOnColourId, c.brighter (0.2f));
    setColourOnBoth (juce::TextButton::buttonColourId, c);
    setColourOnBoth (juce::TextButton::textColourOnId, juce::Colour (0xff121212));
    setColourOnBoth (juce::TextButton::textColourOffId, c.brighter (0.1f).withAlpha ((juce::uint8) 0xa6));
}

void QvTrk_TrkRndRstButton::setupButtons (juce::Button::Listener* listener, int trackIndex)
{
    const juce::String n (trackIndex + 1);
    // trackIndex 1 gives "rnd_trk2_blk5" and "rst_trk2_blk5".
    buttons[0].setComponentID ("rnd_trk" + n + "_blk5");
    buttons[1].setComponentID ("rst_trk" + n + "_blk5");
    // The IDs are set even without a listener, which then simply means no one hears the clicks.
    if (listener != nullptr)
        for (auto& b : buttons)
            b.addListener (listener);
}
