/*
 * Paints the Copy, Paste and Close buttons as a rounded body, filled with the on colour while
 * pressed and outlined when hovered. The text is coloured by the pressed state.
 */
#include "laf/buttons/QvCLAF_CopyPasteButton.h"
#include "laf/buttons/QvCLAF_ButtonShapes.h"

void QvCLAF_CopyPasteButton::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&,
                                                   bool highlighted, bool down)
{
    // One pixel in from each edge; the clamp keeps a button under two pixels from giving a
    // negative size.
    bodyArea = { 1.0f, 1.0f, (float) juce::jmax (button.getWidth() - 2, 0), (float) juce::jmax (button.getHeight() - 2, 0) };

    g.setColour (button.findColour (down ? juce::TextButton::buttonOnColourId : juce::TextButton::buttonColourId));
    g.fillRoundedRectangle (bodyArea, 3.0f);

    if (highlighted)
    {
        g.setColour (button.findColour (juce::TextButton::buttonOnColourId).withAlpha ((juce::uint8) 0xcc));
        g.drawRoundedRectangle (bodyArea, 3.0f, 1.0f);
    }
}

void QvCLAF_CopyPasteButton::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool, bool)
{
    // Sized from the smaller side, so a narrow button gets a smaller font than its height alone
    // would give.
    g.setFont (kitFont ("Exo2 Medium", pointHeight (0.59f, juce::jmin (button.getWidth(), button.getHeight()), PointForm::rounded)));
    g.setColour (button.findColour (button.getState() == juce::Button::buttonDown ? juce::TextButton::textColourOnId
                                                                                  : juce::TextButton::textColourOffId));
    drawFittedButtonText (g, button, button.getLocalBounds().reduced (1, 1));
}
