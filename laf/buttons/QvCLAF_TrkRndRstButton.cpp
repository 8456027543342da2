/*
 * Hands the background to the shared drawRndRstBackground shape and draws the label in bold Exo2
 * Medium, using the on text colour only while pressed.
 */
#include "laf/buttons/QvCLAF_TrkRndRstButton.h"
#include "laf/buttons/QvCLAF_ButtonShapes.h"

void QvCLAF_TrkRndRstButton::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&,
                                                   bool highlighted, bool down)
{
    drawRndRstBackground (g, button, highlighted, down);
}

void QvCLAF_TrkRndRstButton::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool, bool)
{
    // A pixel height from the longer side, not a point height.
    const auto pixels = (float) juce::roundToInt (0.67f * (float) juce::jmax (button.getWidth(), button.getHeight()));
    // Example: a 30 by 18 button gives 0.67 × 30 = 20.1, which rounds to a 20-pixel font.
    g.setFont (juce::Font ("Exo2 Medium", pixels, juce::Font::bold));
    g.setColour (button.findColour (button.getState() == juce::Button::buttonDown ? juce::TextButton::textColourOnId
                                                                                  : juce::TextButton::textColourOffId));
    drawFittedButtonText (g, button, button.getLocalBounds().reduced (1, 1));
}
