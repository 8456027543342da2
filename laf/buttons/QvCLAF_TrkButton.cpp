/*
 * Paints a track button as a rounded rectangle inset by one pixel: filled in the on colour while
 * pressed and the plain button colour otherwise, with a one-pixel outline in the on colour on
 * hover. The text takes the on text colour only while pressed.
 */
#include "laf/buttons/QvCLAF_TrkButton.h"
#include "laf/buttons/QvCLAF_ButtonShapes.h"

void QvCLAF_TrkButton::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&,
                                             bool highlighted, bool down)
{
    // jmax keeps the inset rectangle at zero size, not negative, when the button is under 2 pixels
    // wide or tall.
    const juce::Rectangle<float> r (1.0f, 1.0f, (float) juce::jmax (0, button.getWidth() - 2),
                                    (float) juce::jmax (0, button.getHeight() - 2));

    g.setColour (button.findColour (down ? juce::TextButton::buttonOnColourId : juce::TextButton::buttonColourId));
    g.fillRoundedRectangle (r, 4.0f);

    if (highlighted)
    {
        g.setColour (button.findColour (juce::TextButton::buttonOnColourId));
        g.drawRoundedRectangle (r, 4.0f, 1.0f);
    }
}

void QvCLAF_TrkButton::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool, bool)
{
    // Not a name in the typeface table on purpose: it resolves to Exo 2 Regular.
    g.setFont (kitFont ("Exo2 RegularR", pointHeight (0.6f, button.getHeight(), PointForm::rounded)));
    // The state is read from the button, not from the unnamed flags, so hover alone never changes
    // the text colour.
    g.setColour (button.findColour (button.getState() == juce::Button::buttonDown ? juce::TextButton::textColourOnId
                                                                                  : juce::TextButton::textColourOffId));
    drawFittedButtonText (g, button, button.getLocalBounds().reduced (1, 1));
}
