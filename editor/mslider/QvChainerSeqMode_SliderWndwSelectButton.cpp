/*
 * Offers a three-way vertical radio choice labelled V, P and S, bound through its base to the
 * selector whose index picks the multi-slider attribute. The constructor styles the stacked
 * buttons so they read as one joined column. calcLayout centres the middle cell and places the
 * other two directly above and below it. setTrackColours recolours only the texts, to follow the
 * shown track.
 */
#include "QvChainerSeqMode_SliderWndwSelectButton.h"

#include "core/plugin/QvParamTable.h"
#include "editor/common/QvLayoutRules.h"
#include "laf/QvTrackColours.h"
#include "laf/sliders/QvCLAF_CtrlSlider.h"
#include "laf/buttons/QvCLAF_FlatButton.h"

QvChainerSeqMode_SliderWndwSelectButton::QvChainerSeqMode_SliderWndwSelectButton()
    : QvWOB_RadioSelector ({ "V", "P", "S" })
{
    setButtonLook (&makeLook<QvCLAF_FlatButton>());
    setSliderLook (&makeLook<QvCLAF_CtrlSlider>());
    const char* const tips[] = { "multi-slider window : velocity", "multi-slider window : probability",
                                 "multi-slider window : timing shift" };
    // The top button joins below, the middle joins both ways and the bottom joins above, matching
    // the stacking in calcLayout. Each table is indexed by the same i as the three labels given to
    // the base.
    const int edges[] = { juce::Button::ConnectedOnBottom, juce::Button::ConnectedOnTop | juce::Button::ConnectedOnBottom,
                          juce::Button::ConnectedOnTop };
    for (int i = 0; i < buttons.size(); ++i)
    {
        buttons[i]->setConnectedEdges (edges[i]);
        buttons[i]->setTooltip (tips[i]);
    }
    setOpaque (true);
}

QvChainerSeqMode_SliderWndwSelectButton::~QvChainerSeqMode_SliderWndwSelectButton() = default;

void QvChainerSeqMode_SliderWndwSelectButton::setTrackColours (int track)
{
    if (! juce::isPositiveAndBelow (track, QvParamTable::kNumTracks))
        return;
    // An out-of-range track returns above without touching colourTrack or any colour. Backgrounds
    // stay fixed for every track, and only the "on" text takes the track colour.
    colourTrack = track;
    setButtonColour (juce::TextButton::buttonOnColourId, juce::Colour (0x00000000));
    setButtonColour (juce::TextButton::buttonColourId, juce::Colour (0x00000000));
    setButtonColour (juce::TextButton::textColourOnId, trackColour (track).brighter (0.2f));
    setButtonColour (juce::TextButton::textColourOffId, juce::Colour (0xff505050));
}

void QvChainerSeqMode_SliderWndwSelectButton::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff030303));
}

void QvChainerSeqMode_SliderWndwSelectButton::calcLayout()
{
    const int w = getWidth();
    const int h = getHeight();
    const int c = QvLayoutRules::part (0.32f, h);
    // py is the top of the middle cell, which centres that cell. If c came out as 32 for h = 100,
    // the rows would start at 2, 34 and 66.
    const int py = h / 2 - c / 2;
    buttonAreas.set (0, { 0, py - c, w, c });
    buttonAreas.set (1, { 0, py, w, c });
    buttonAreas.set (2, { 0, py + c, w, c });
}
