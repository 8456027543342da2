/*
 * Paints the swing on/off button as a translucent rounded body, stronger and outlined when
 * toggled. The text is coloured from the toggle state the background paint stored; hover and press
 * change nothing.
 */
#include "laf/buttons/QvCLAF_SwingOnOffButton.h"
#include "laf/buttons/QvCLAF_ButtonShapes.h"
#include "laf/QvAlpha.h"

void QvCLAF_SwingOnOffButton::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&,
                                                    bool, bool)
{
    // Read back by drawButtonText, which the button paints after the background.
    lastToggleState = button.getToggleState();

    const auto w = (float) (button.getWidth() - 1), h = (float) (button.getHeight() - 1);
    // When a side is one pixel or less nothing is drawn, but the state above is still stored.
    if (w <= 0.0f || h <= 0.0f)
        return;

    const auto on = button.findColour (juce::TextButton::buttonOnColourId);
    const auto body = makeButtonBodyPath (button, w, h);

    g.setColour (withAlphaFraction (on.brighter (0.2f), lastToggleState ? 0.35f : 0.13f));
    g.fillPath (body);

    if (lastToggleState)
    {
        g.setColour (on.brighter (0.5f).withAlpha ((juce::uint8) 0xe6));
        g.strokePath (body, buttonStroke (0.7f));
    }
}

void QvCLAF_SwingOnOffButton::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool, bool)
{
    g.setFont (kitFont ("Exo2 Light", pointHeight (0.7f, button.getHeight(), PointForm::rounded)));
    g.setColour (lastToggleState ? button.findColour (juce::TextButton::textColourOnId).brighter (0.2f)
                                 : button.findColour (juce::TextButton::textColourOffId).withAlpha ((juce::uint8) 0xe6));
    drawFittedButtonText (g, button, { 0, 0, button.getWidth(), button.getHeight() });
}
