/*
 * Builds the master-chainer selector of a track row on top of the radio selector: eight buttons
 * labelled "1" to "8", where index 0 to 3 form the top row and 4 to 7 the bottom row. The
 * constructor gives every button its look, name, edges and colours. Buttons from kActiveTrackCount
 * on read "-" and take no clicks. Because "-" is not one of the value texts, the base's click
 * handling maps it to no value, while a parameter value can still light such a button. calcLayout
 * replaces the base's row of eight with the two rows, and resized in the base applies the areas.
 */
#include "editor/common/QvTrk_MasterChainerSelectButton.h"

#include "laf/QvTrackColours.h"
#include "laf/buttons/QvCLAF_FlatButton.h"
#include "laf/sliders/QvCLAF_CtrlSlider.h"

#include "core/engine/QvWOB_EngineTypes.h"
#include "editor/common/QvLayoutRules.h"

namespace
{
    juce::StringArray chainerTexts()
    {
        // Text i is "i+1", so value 0 is shown as "1" and value 7 as "8".
        juce::StringArray texts;
        for (int i = 1; i <= 8; ++i)
            texts.add (juce::String (i));
        return texts;
    }


    // Connected edges per button, in the same index order as calcLayout: corners join their row
    // neighbour and the button above or below, and middles join left and right.
    constexpr int edgesOf[8] = {
        juce::Button::ConnectedOnRight | juce::Button::ConnectedOnBottom,
        juce::Button::ConnectedOnLeft | juce::Button::ConnectedOnRight,
        juce::Button::ConnectedOnLeft | juce::Button::ConnectedOnRight,
        juce::Button::ConnectedOnLeft | juce::Button::ConnectedOnBottom,
        juce::Button::ConnectedOnRight | juce::Button::ConnectedOnTop,
        juce::Button::ConnectedOnLeft | juce::Button::ConnectedOnRight,
        juce::Button::ConnectedOnLeft | juce::Button::ConnectedOnRight,
        juce::Button::ConnectedOnLeft | juce::Button::ConnectedOnTop,
    };
}

QvTrk_MasterChainerSelectButton::QvTrk_MasterChainerSelectButton()
    : QvWOB_RadioSelector (chainerTexts())
{
    // Both looks are owned by the selector through makeLook and live until the selector goes.
    setButtonLook (&makeLook<QvCLAF_FlatButton>());
    setSliderLook (&makeLook<QvCLAF_CtrlSlider>());

    for (int i = 0; i < buttons.size(); ++i)
    {
        auto* b = buttons[i];
        b->setTooltip ("master block chainer of this track");
        // The choice is taken on press rather than on release.
        b->setTriggeredOnMouseDown (true);
        // Buttons past the playable chainers stay in the array, so indices still match values, but
        // they show "-" and are skipped by the mouse.
        if (i >= kActiveTrackCount)
        {
            b->setButtonText ("-");
            b->setInterceptsMouseClicks (false, false);
        }
        // The kit picks this button's font by this name.
        b->setName ("Mster Chainer Select");
        b->setConnectedEdges (edgesOf[i]);
        // Both fills are fully transparent, so only the text colour tells on from off, over the
        // background that paint draws.
        b->setColour (juce::TextButton::buttonOnColourId, juce::Colour (0x00000000));
        b->setColour (juce::TextButton::buttonColourId, juce::Colour (0x00000000));
        b->setColour (juce::TextButton::textColourOnId, trackColour (i).brighter (0.4f));
        b->setColour (juce::TextButton::textColourOffId, juce::Colour (0xff606060));
    }
    // Opaque is true only because paint fills every pixel.
    setOpaque (true);
}

QvTrk_MasterChainerSelectButton::~QvTrk_MasterChainerSelectButton() = default;

void QvTrk_MasterChainerSelectButton::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff2c2c2c));
}

void QvTrk_MasterChainerSelectButton::calcLayout()
{
    using namespace QvLayoutRules;
    const int W = getWidth(), H = getHeight();
    const int w = max0 (part (0.245f, W));
    const int h = max0 (H - part (0.51f, H));
    // Centres the four columns: for example, with W 100 and w 24 the row spans 96 pixels and
    // starts at x0 = 2.
    const int x0 = (int) ((double) (W - 4 * w) * 0.5);
    // The bottom row starts where the top row ends, but never lower than H - 1.
    const int bottomY = juce::jmin (h, H - 1);
    // The bottom row fills what is left above H - 1, at most h: for example, with H 40 and h 20 it
    // starts at 20 and is 19 high.
    const int bottomH = max0 (juce::jmin (h, H - 1 - bottomY));

    for (int k = 0; k < 4; ++k)
    {
        buttonAreas.set (k, { x0 + k * w, 0, w, h });
        buttonAreas.set (k + 4, { x0 + k * w, bottomY, w, bottomH });
    }
}
