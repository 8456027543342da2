/*
 * Paints the SetAll button and its output-note menu button as a one-pixel frame inset by one
 * pixel, filled with the on colour while pressed and framed in it while hovered; the text "tri"
 * becomes a filled triangle.
 */
#include "laf/buttons/QvCLAF_SetAllMasterChainerButton.h"
#include "laf/buttons/QvCLAF_ButtonShapes.h"

void QvCLAF_SetAllMasterChainerButton::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&,
                                                             bool highlighted, bool down)
{
    // Clamped at zero so a button under two pixels gives an empty rectangle, not a negative one.
    const juce::Rectangle<float> r (1.0f, 1.0f, (float) juce::jmax (0, button.getWidth() - 2),
                                    (float) juce::jmax (0, button.getHeight() - 2));
    const auto on = button.findColour (juce::TextButton::buttonOnColourId);

    if (down)
    {
        g.setColour (on);
        g.fillRect (r);
    }

    g.setColour (highlighted ? on : button.findColour (juce::TextButton::buttonColourId));
    g.drawRect (r, 1.0f);
}

void QvCLAF_SetAllMasterChainerButton::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool, bool)
{
    if (button.getButtonText() == "tri")
    {
        // The glyph picks its own colour and size, so no font is set.
        drawSetAllGlyph (g, button);
        return;
    }

    g.setFont (kitFont ("Exo2 Medium", pointHeight (0.6f, button.getHeight(), PointForm::rounded)));
    g.setColour (button.findColour (button.getState() == juce::Button::buttonDown ? juce::TextButton::textColourOnId
                                                                                  : juce::TextButton::textColourOffId));
    drawFittedButtonText (g, button, button.getLocalBounds().reduced (1, 1));
}
