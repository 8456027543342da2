/*
 * Builds an eight-button radio selector labelled 1 to 8, with a slider look and a button look
 * created through makeLook. The buttons are joined edge to edge, and three colour schemes are
 * available: the default grey one, a track scheme and a chainer scheme. Each scheme goes through
 * applyScheme, which sets the four button colours and the background that paint fills. When the
 * selector is attached to g_trk_snap, parameterAttached switches every button to the
 * master-snapshot look.
 */
#include "editor/common/QvBlockChainer_SnapshotButton.h"

#include "laf/QvTrackColours.h"
#include "laf/buttons/QvCLAF_BlockChainerDirButton.h"
#include "laf/buttons/QvCLAF_MasterTrkSnapButton.h"
#include "laf/sliders/QvCLAF_CtrlSlider.h"

namespace
{
    juce::StringArray slotTexts()
    {
        juce::StringArray texts;
        // Labels run from "1" to "8" for slot indices 0 to 7.
        for (int i = 1; i <= QvBlockChainer_SnapshotButton::kNumSlots; ++i)
            texts.add (juce::String (i));
        return texts;
    }

}

QvBlockChainer_SnapshotButton::QvBlockChainer_SnapshotButton()
    : QvWOB_RadioSelector (slotTexts())
{
    setSliderLook (&makeLook<QvCLAF_CtrlSlider>());
    buttonLook = &makeLook<QvCLAF_BlockChainerDirButton>();
    masterSnapLook = &makeLook<QvCLAF_MasterTrkSnapButton>();
    setButtonLook (buttonLook);

    for (int i = 0; i < buttons.size(); ++i)
    {
        auto* b = buttons[i];
        b->setName ("snapbutton");
        int edges = 0;
        // The first button joins only on its right, the last only on its left and each middle one
        // on both sides.
        if (i > 0)
            edges |= juce::Button::ConnectedOnLeft;
        if (i < buttons.size() - 1)
            edges |= juce::Button::ConnectedOnRight;
        b->setConnectedEdges (edges);
    }

    // The default grey scheme applies until setTrackColours or setChainerColours is called.
    applyScheme (juce::Colour (0xffdddddd), juce::Colour (0xff232323), juce::Colour (0xffdddddd),
                 juce::Colour (0xff707070), juce::Colour (0xff232323));
    setOpaque (true);
}

QvBlockChainer_SnapshotButton::~QvBlockChainer_SnapshotButton() = default;

void QvBlockChainer_SnapshotButton::setButtonTooltips (const juce::String& text)
{
    for (auto* b : buttons)
        b->setTooltip (text);
}

void QvBlockChainer_SnapshotButton::setTrackColours (int trackIndex)
{
    const auto c = trackColour (trackIndex);
    applyScheme (c.brighter (0.2f), juce::Colour (0xff202020), c.brighter (0.5f), juce::Colour (0xff707070),
                 juce::Colour (0xff2c2c2c));
}

void QvBlockChainer_SnapshotButton::setChainerColours (int chainerIndex)
{
    const auto c = trackColour (chainerIndex);
    // Unlike the track scheme, the off colour here is the chainer colour itself, and the off text
    // is that colour at about half alpha.
    applyScheme (c.brighter (0.2f), c, c.brighter (0.3f), c.withAlpha ((juce::uint8) 0x7f), juce::Colour (0xff030303));
}

void QvBlockChainer_SnapshotButton::paint (juce::Graphics& g)
{
    g.fillAll (backgroundColour);
}

void QvBlockChainer_SnapshotButton::parameterAttached (const juce::String& parameterId)
{
    // Only the global track snapshot swaps the look; the check avoids setting a look a button
    // already has.
    if (parameterId == "g_trk_snap" && masterSnapLook != nullptr)
        for (auto* b : buttons)
            if (&b->getLookAndFeel() != masterSnapLook)
                b->setLookAndFeel (masterSnapLook);
}

void QvBlockChainer_SnapshotButton::applyScheme (juce::Colour on, juce::Colour off, juce::Colour textOn,
                                                 juce::Colour textOff, juce::Colour background)
{
    setButtonColour (juce::TextButton::buttonOnColourId, on);
    setButtonColour (juce::TextButton::buttonColourId, off);
    setButtonColour (juce::TextButton::textColourOnId, textOn);
    setButtonColour (juce::TextButton::textColourOffId, textOff);
    backgroundColour = background;
    // The background is only used in paint, so a repaint is needed for the new scheme to show.
    repaint();
}
