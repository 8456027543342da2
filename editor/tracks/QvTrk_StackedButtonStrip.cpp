/*
 * Base layout for two stacked buttons. The constructor only sets their texts and keeps the height
 * fraction; derived strips add the buttons, looks and colours. resized computes the areas and then
 * places the buttons, and paint draws the rounded background over the whole strip.
 */
#include "editor/tracks/QvTrk_StackedButtonStrip.h"

#include "editor/common/QvLayoutRules.h"
#include "editor/common/QvLookAndFeelReset.h"

QvTrk_StackedButtonStrip::QvTrk_StackedButtonStrip (float buttonHeightFraction, const juce::String& firstText,
                                                    const juce::String& secondText)
    : fraction (buttonHeightFraction)
{
    buttons[0].setButtonText (firstText);
    buttons[1].setButtonText (secondText);
}

QvTrk_StackedButtonStrip::~QvTrk_StackedButtonStrip()
{
    QvLookAndFeelReset::clear ({ &buttons[0], &buttons[1] });
}

void QvTrk_StackedButtonStrip::setColourOnBoth (int colourId, juce::Colour c)
{
    for (auto& b : buttons)
        b.setColour (colourId, c);
}

void QvTrk_StackedButtonStrip::calcLayout()
{
    using namespace QvLayoutRules;
    const int W = getWidth(), H = getHeight();
    localArea = { 0, 0, W, H };
    // h is one button's height. y0 = (H - 2h) / 2 centres the pair: with H = 50 and h = 23, y0 =
    // 2, so the buttons sit at 2 and 25.
    const int h = max0 (part (fraction, H));
    const int y0 = (int) ((float) (H - 2 * h) * 0.5f);
    buttonAreas[0] = { 0, y0, max0 (W), h };
    buttonAreas[1] = { 0, y0 + h, max0 (W), h };
}

void QvTrk_StackedButtonStrip::resized()
{
    // The areas must be recomputed before the buttons are placed, because paint reads localArea
    // from the same step.
    calcLayout();
    buttons[0].setBounds (buttonAreas[0]);
    buttons[1].setBounds (buttonAreas[1]);
}

void QvTrk_StackedButtonStrip::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff3f3f3f));
    g.setColour (juce::Colour (0xff2b2b2b));
    g.fillRoundedRectangle (localArea.toFloat(), 4.0f);
}
