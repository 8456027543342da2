/*
 * Turns the stacked strip into a track's mute and solo toggles. The constructor adds both buttons
 * with the flat look and click-to-toggle behaviour. setTrackColour colours their text.
 * attachToParameters ties each button to its track parameter, and calling it again moves both to
 * another track.
 */
#include "editor/tracks/QvTrk_TrkMuteSoloButton.h"

#include "editor/common/QvLookAndFeelReset.h"
#include "laf/QvTrackColours.h"

QvTrk_TrkMuteSoloButton::QvTrk_TrkMuteSoloButton()
    : QvTrk_StackedButtonStrip (0.47f, "M", "S")
{
    for (auto& b : buttons)
    {
        addAndMakeVisible (b);
        // The kit picks this button's font by this name.
        b.setName ("mutesolo");
        b.setLookAndFeel (&buttonLook);
        // The attachment reads and writes the button's toggle state, so a click must flip that
        // state for the parameter to follow.
        b.setClickingTogglesState (true);
        b.setMouseCursor (juce::MouseCursor::PointingHandCursor);
    }
    buttons[0].setConnectedEdges (juce::Button::ConnectedOnBottom);
    buttons[0].setTooltip ("track mute");
    buttons[1].setConnectedEdges (juce::Button::ConnectedOnTop);
    buttons[1].setTooltip ("track solo");
    // Declaring the strip opaque holds because the base's paint fills the whole area first.
    setOpaque (true);
}

QvTrk_TrkMuteSoloButton::~QvTrk_TrkMuteSoloButton()
{
    QvLookAndFeelReset::clear ({ &buttons[0], &buttons[1] });
    // The bindings are released here, before the buttons owned by the base are destroyed.
    for (auto& a : attachments)
        a.reset();
}

void QvTrk_TrkMuteSoloButton::setTrackColour (int trackIndex)
{
    if (! juce::isPositiveAndBelow (trackIndex, 8))
        return;
    setColourOnBoth (juce::TextButton::buttonOnColourId, juce::Colour (0x00000000));
    setColourOnBoth (juce::TextButton::buttonColourId, juce::Colour (0x00000000));
    setColourOnBoth (juce::TextButton::textColourOnId, trackColour (trackIndex).brighter (0.2f));
    setColourOnBoth (juce::TextButton::textColourOffId, juce::Colour (0xff606060));
}

void QvTrk_TrkMuteSoloButton::attachToParameters (juce::AudioProcessorValueTreeState& state, int trackIndex)
{
    // A 1-based track number: trackIndex 2 gives "trk3_mt" and "trk3_sl".
    const juce::String n (trackIndex + 1);
    const juce::String ids[] = { "trk" + n + "_mt", "trk" + n + "_sl" };
    for (int i = 0; i < 2; ++i)
    {
        // The old attachment is dropped first, so two never drive the same button at once.
        attachments[i].reset();
        attachments[i] = std::make_unique<juce::AudioProcessorValueTreeState::ButtonAttachment> (state, ids[i], buttons[i]);
    }
}
