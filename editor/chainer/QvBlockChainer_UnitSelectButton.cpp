/*
 * A radio selector over the eight chainer units, one toggle per unit, each coloured after its
 * chainer and drawn as a joined strip.
 */
#include "QvBlockChainer_UnitSelectButton.h"

#include "core/engine/QvWOB_EngineTypes.h"
#include "laf/QvTrackColours.h"
#include "laf/sliders/QvCLAF_CtrlSlider.h"
#include "laf/buttons/QvCLAF_TrkSelectButton.h"

QvBlockChainer_UnitSelectButton::QvBlockChainer_UnitSelectButton()
    : QvWOB_RadioSelector ({ "Chner1", "Chner2", "Chner3", "Chner4", "Chner5", "Chner6", "Chner7", "Chner8" })
{
    setButtonLook (&makeLook<QvCLAF_TrkSelectButton>());
    setSliderLook (&makeLook<QvCLAF_CtrlSlider>());
    selectSlider.setName ("Bc Unit Select");

    const int last = buttons.size() - 1;
    for (int i = 0; i <= last; ++i)
    {
        auto* b = buttons[i];
        b->setName ("chainer select");
        // Toggles from kActiveTrackCount on read "----" and take no clicks, so only played units
        // can be picked by mouse.
        if (i >= kActiveTrackCount)
        {
            b->setButtonText ("----");
            b->setInterceptsMouseClicks (false, false);
        }
        b->setTooltip ("changing block chainer window display");
        // Joined on their inner edges so the eight toggles draw as one strip.
        b->setConnectedEdges ((i > 0 ? juce::Button::ConnectedOnLeft : 0) | (i < last ? juce::Button::ConnectedOnRight : 0));
        const auto c = trackColour (i);
        b->setColour (juce::TextButton::buttonOnColourId, c);
        // The unlit background is fully transparent, so only the selected unit shows its colour as
        // a fill.
        b->setColour (juce::TextButton::buttonColourId, juce::Colour (0x00000000));
        b->setColour (juce::TextButton::textColourOnId, c.brighter (0.3f));
        b->setColour (juce::TextButton::textColourOffId, juce::Colour (0xff606060));
    }
    setOpaque (true);
}

QvBlockChainer_UnitSelectButton::~QvBlockChainer_UnitSelectButton() = default;

void QvBlockChainer_UnitSelectButton::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff030303));
}
