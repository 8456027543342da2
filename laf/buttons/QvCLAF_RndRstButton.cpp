/*
 * Paints the randomise and clear buttons with the shared background, transparent until pressed or
 * hovered, and fitted text. Its font is sized from the smaller side and its colour follows the
 * pressed state.
 */
#include "laf/buttons/QvCLAF_RndRstButton.h"
#include "laf/buttons/QvCLAF_ButtonShapes.h"

void QvCLAF_RndRstButton::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&,
                                                bool highlighted, bool down)
{
    drawRndRstBackground (g, button, highlighted, down);
}

void QvCLAF_RndRstButton::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool, bool)
{
    g.setFont (kitFont ("Exo2 Medium", pointHeight (0.72f, juce::jmin (button.getWidth(), button.getHeight()), PointForm::rounded)));
    g.setColour (button.findColour (button.getState() == juce::Button::buttonDown ? juce::TextButton::textColourOnId
                                                                                  : juce::TextButton::textColourOffId));
    drawFittedButtonText (g, button, button.getLocalBounds().reduced (1, 1));
}
