/*
 * A five-way radio selector for a block chainer's running direction, one joined toggle per
 * direction, coloured after the chainer and laid out as a centred row of equal buttons.
 */
#include "QvBlockChainer_SeqDirButton.h"

#include "core/plugin/QvParamTable.h"
#include "editor/common/QvLayoutRules.h"
#include "laf/QvTrackColours.h"
#include "laf/buttons/QvCLAF_BlockChainerDirButton.h"
#include "laf/sliders/QvCLAF_CtrlSlider.h"

namespace
{
    // One entry per toggle, in the same order as the labels given to the base; the constructor
    // indexes this array by button number.
    const char* const kTooltips[] = {
        "sequencer running direction : forward",
        "sequencer running direction : backward",
        "sequencer running direction : for/back1",
        "sequencer running direction : for/back2",
        "sequencer running direction : random",
    };
}

QvBlockChainer_SeqDirButton::QvBlockChainer_SeqDirButton()
    : QvWOB_RadioSelector ({ ">", "<", "><1", "><2", "?" })
{
    setButtonLook (&makeLook<QvCLAF_BlockChainerDirButton>());
    setSliderLook (&makeLook<QvCLAF_CtrlSlider>());
    const int last = buttons.size() - 1;
    for (int i = 0; i <= last; ++i)
    {
        buttons[i]->setTooltip (kTooltips[i]);
        // Inner edges are joined so the five toggles draw as one strip: the first is open only on
        // its right, the last only on its left.
        buttons[i]->setConnectedEdges ((i > 0 ? juce::Button::ConnectedOnLeft : 0)
                                       | (i < last ? juce::Button::ConnectedOnRight : 0));
    }
    setOpaque (true);
}

QvBlockChainer_SeqDirButton::~QvBlockChainer_SeqDirButton() = default;

void QvBlockChainer_SeqDirButton::setTrackColour (int index)
{
    if (! juce::isPositiveAndBelow (index, QvParamTable::kNumChainers))
        return;
    colourIndex = index;
    const auto c = trackColour (index);
    // Lit toggles are brighter than unlit ones; unlit text is about half transparent.
    setButtonColour (juce::TextButton::buttonOnColourId, c.brighter (0.2f));
    setButtonColour (juce::TextButton::buttonColourId, c);
    setButtonColour (juce::TextButton::textColourOnId, c.brighter (0.3f));
    setButtonColour (juce::TextButton::textColourOffId, c.withAlpha ((juce::uint8) 0x7f));
}

void QvBlockChainer_SeqDirButton::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff030303));
}

void QvBlockChainer_SeqDirButton::calcLayout()
{
    // Each button is 19.5% of the width and the row is centred. At a width of 200, 39-pixel
    // buttons fill 195 pixels and start at x 2.
    const int bw = QvLayoutRules::part (0.195f, getWidth());
    const int x0 = (int) ((float) (getWidth() - buttons.size() * bw) * 0.5f);
    for (int i = 0; i < buttons.size(); ++i)
        buttonAreas.set (i, { x0 + i * bw, 0, bw, getHeight() });
}
