/*
 * Builds a row of eight track switches, each tied to its own swg_onoff parameter, with its colours
 * taken from that track's colour. The switches themselves ignore the mouse, so presses and drags
 * reach this row. It finds the switch under the pointer and flips it with triggerClick, which goes
 * through the attachment to the parameter. lastTouched remembers the switch that was flipped last,
 * so a drag flips each switch once on entry and not again on every move inside it.
 */
#include "QvWOB_SwingOnOffButton.h"

#include "core/engine/QvWOB_EngineTypes.h"
#include "editor/common/QvLayoutRules.h"
#include "editor/common/QvLookAndFeelReset.h"
#include "laf/QvTrackColours.h"

QvWOB_SwingOnOffButton::QvWOB_SwingOnOffButton()
{
    for (int i = 0; i < kNumToggles; ++i)
    {
        // Owned by the toggles array, which deletes the buttons when the row is destroyed.
        auto* b = new juce::TextButton ("swingonoff");
        addAndMakeVisible (b);
        // Switches beyond the active track count are labelled "-" instead of a number.
        b->setButtonText (i < kActiveTrackCount ? juce::String (i + 1) : juce::String ("-"));
        b->setLookAndFeel (&toggleLook);
        // Without this a switch would capture the press, and the row's drag handling could not
        // reach its neighbours.
        b->setInterceptsMouseClicks (false, false);
        b->setClickingTogglesState (true);
        b->setTooltip ("Swing On/Off > Track" + juce::String (i + 1));

        const auto c = trackColour (i);
        b->setColour (juce::TextButton::buttonOnColourId, c.brighter (0.2f));
        b->setColour (juce::TextButton::buttonColourId, juce::Colour (0xff202020));
        b->setColour (juce::TextButton::textColourOnId, c.brighter (0.5f));
        b->setColour (juce::TextButton::textColourOffId, juce::Colour (0xff909090));
        // The first switch joins only on its right, the last only on its left and every middle one
        // on both sides, so the row draws as one strip.
        b->setConnectedEdges (i == 0 ? juce::Button::ConnectedOnRight
                              : i == kNumToggles - 1 ? juce::Button::ConnectedOnLeft
                                                     : juce::Button::ConnectedOnLeft | juce::Button::ConnectedOnRight);
        toggles.add (b);
    }
    setOpaque (true);
}

QvWOB_SwingOnOffButton::~QvWOB_SwingOnOffButton()
{
    for (auto& a : attachments)
        a.reset();
    QvLookAndFeelReset::clearTree (*this);
}

void QvWOB_SwingOnOffButton::attachToParameters (juce::AudioProcessorValueTreeState& state)
{
    for (int n = 1; n <= kNumToggles; ++n)
    {
        // Each old attachment is dropped before its replacement is made, so calling this again
        // never leaves two attachments on one switch; parameter ids run swg_onoff1 to swg_onoff8
        // for switches 0 to 7.
        attachments[(size_t) n - 1].reset();
        attachments[(size_t) n - 1] = std::make_unique<juce::AudioProcessorValueTreeState::ButtonAttachment> (
            state, "swg_onoff" + juce::String (n), *toggles[n - 1]);
    }
}

juce::Button* QvWOB_SwingOnOffButton::findButtonAt (juce::Point<int> p) const
{
    // Button bounds and event positions are both in this row's coordinates; the first switch that
    // contains the point wins.
    for (auto* b : toggles)
        if (b->getBounds().contains (p))
            return b;
    return nullptr;
}

void QvWOB_SwingOnOffButton::mouseDown (const juce::MouseEvent& e)
{
    lastTouched = findButtonAt (e.getPosition());
    if (lastTouched != nullptr)
    {
        lastTouched->setTooltip (pressTooltip);
        lastTouched->triggerClick();
    }
}

void QvWOB_SwingOnOffButton::mouseDrag (const juce::MouseEvent& e)
{
    auto* b = findButtonAt (e.getPosition());
    // Moving into a gap sets lastTouched to null, so dragging from switch 1 into a gap and back
    // into switch 1 flips it a second time.
    if (b != nullptr && b != lastTouched)
        b->triggerClick();
    lastTouched = b;
}

void QvWOB_SwingOnOffButton::mouseUp (const juce::MouseEvent&)
{
    lastTouched = nullptr;
}

void QvWOB_SwingOnOffButton::paint (juce::Graphics& g)
{
    g.fillAll (backgroundColour);
}

void QvWOB_SwingOnOffButton::calcLayout()
{
    localArea = getLocalBounds();
    for (int i = 0; i < kNumToggles; ++i)
        toggleAreas[(size_t) i] = QvLayoutRules::rowOfEight (getWidth(), getHeight(), i);
}

void QvWOB_SwingOnOffButton::resized()
{
    calcLayout();
    for (int i = 0; i < kNumToggles; ++i)
        toggles[i]->setBounds (toggleAreas[(size_t) i]);
}
