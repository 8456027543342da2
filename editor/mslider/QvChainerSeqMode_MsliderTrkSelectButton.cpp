/*
 * Builds the multi-slider window's track selector: eight radio buttons, each coloured with its
 * track's colour. Buttons at index kActiveTrackCount and above show "----" and ignore the mouse,
 * so only those below it can be chosen. The panel paints an opaque dark background behind them.
 */
#include "QvChainerSeqMode_MsliderTrkSelectButton.h"

#include "core/engine/QvWOB_EngineTypes.h"
#include "laf/QvTrackColours.h"
#include "laf/sliders/QvCLAF_CtrlSlider.h"
#include "laf/buttons/QvCLAF_TrkSelectButton.h"

QvChainerSeqMode_MsliderTrkSelectButton::QvChainerSeqMode_MsliderTrkSelectButton()
    : QvWOB_RadioSelector ({ "Trk1", "Trk2", "Trk3", "Trk4", "Trk5", "Trk6", "Trk7", "Trk8" })
{
    setButtonLook (&makeLook<QvCLAF_TrkSelectButton>());
    setSliderLook (&makeLook<QvCLAF_CtrlSlider>());
    for (int i = 0; i < buttons.size(); ++i)
    {
        auto* b = buttons[i];
        // A shared radio group ID means turning one button on turns the others off.
        b->setRadioGroupId (1001);
        b->setTooltip ("changing multi-slider window display");
        if (i >= kActiveTrackCount)
        {
            b->setButtonText ("----");
            // Passing (false, false) lets clicks on both the button and its children fall through,
            // so the button cannot be selected by mouse.
            b->setInterceptsMouseClicks (false, false);
        }
        const auto c = trackColour (i);
        b->setColour (juce::TextButton::buttonOnColourId, c);
        // A transparent background when off, so only a selected button shows its track colour.
        b->setColour (juce::TextButton::buttonColourId, juce::Colour (0x00000000));
        b->setColour (juce::TextButton::textColourOnId, c.brighter (0.2f));
        b->setColour (juce::TextButton::textColourOffId, juce::Colour (0xff606060));
    }
    setOpaque (true);
}

QvChainerSeqMode_MsliderTrkSelectButton::~QvChainerSeqMode_MsliderTrkSelectButton() = default;

void QvChainerSeqMode_MsliderTrkSelectButton::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff030303));
}
