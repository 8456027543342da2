/*
 * Builds the three-toggle direction selector on the radio-selector base. The constructor gives the
 * base its labels, looks, tooltips and joined edges. setTrackColour sets the toggle colours from
 * the track colour. calcLayout places the three toggle areas side by side, centred, over the
 * rounded dark panel that paint draws.
 */
#include "editor/tracks/QvChainerSeqMode_SeqDirButton.h"

#include "laf/QvTrackColours.h"
#include "laf/buttons/QvCLAF_FlatButton.h"
#include "laf/sliders/QvCLAF_CtrlSlider.h"

namespace
{
    // Indexed by button position, so the order must follow the labels ">", "<", "?" given to the
    // base.
    const char* const tooltips[] = { "sequencer running direction : forward",
                                     "sequencer running direction : backward",
                                     "sequencer running direction : random" };
    // The left toggle joins only on its right, the middle on both sides and the right only on its
    // left, so the inner corners of the row stay square.
    constexpr int edges[] = { juce::Button::ConnectedOnRight,
                              juce::Button::ConnectedOnLeft | juce::Button::ConnectedOnRight,
                              juce::Button::ConnectedOnLeft };
}

QvChainerSeqMode_SeqDirButton::QvChainerSeqMode_SeqDirButton()
    : QvWOB_RadioSelector ({ ">", "<", "?" })
{
    setButtonLook (&makeLook<QvCLAF_FlatButton>());
    setSliderLook (&makeLook<QvCLAF_CtrlSlider>());

    for (int i = 0; i < buttons.size(); ++i)
    {
        buttons[i]->setTooltip (tooltips[i]);
        buttons[i]->setConnectedEdges (edges[i]);
    }
}

QvChainerSeqMode_SeqDirButton::~QvChainerSeqMode_SeqDirButton() = default;

void QvChainerSeqMode_SeqDirButton::setTrackColour (int index)
{
    // A rejected index also leaves colourIndex at its old value.
    if (! juce::isPositiveAndBelow (index, 8))
        return;

    colourIndex = index;
    const auto c = trackColour (index);
    // Both backgrounds are fully transparent, so only the text tells on from off: the brightened
    // track colour when on, grey when off.
    setButtonColour (juce::TextButton::buttonOnColourId, juce::Colour (0x00000000));
    setButtonColour (juce::TextButton::buttonColourId, juce::Colour (0x00000000));
    setButtonColour (juce::TextButton::textColourOnId, c.brighter (0.2f));
    setButtonColour (juce::TextButton::textColourOffId, juce::Colour (0xff606060));
}

void QvChainerSeqMode_SeqDirButton::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff3f3f3f));
    g.setColour (juce::Colour (0xff2b2b2b));
    g.fillRoundedRectangle (getLocalBounds().toFloat(), 4.0f);
}

void QvChainerSeqMode_SeqDirButton::calcLayout()
{
    const int W = getWidth(), H = getHeight();
    // Each toggle is 32% of the width, and the middle one is centred. For W = 100: bw = 32, x =
    // 34, areas at 2, 34 and 66, together 96 px wide.
    const int bw = juce::jmax (0, (int) (0.32f * (float) W));
    const int x = W / 2 - bw / 2;
    buttonAreas.set (0, { x - bw, 0, bw, H });
    buttonAreas.set (1, { x, 0, bw, H });
    buttonAreas.set (2, { x + bw, 0, bw, H });
}
