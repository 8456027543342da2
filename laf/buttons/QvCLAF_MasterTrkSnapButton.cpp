/*
 * Paints the global track-snapshot slots as a one-pixel frame and fitted text, both switching to
 * the on colours when toggled; hovering lights the frame but not the text.
 */
#include "laf/buttons/QvCLAF_MasterTrkSnapButton.h"
#include "laf/buttons/QvCLAF_ButtonShapes.h"

void QvCLAF_MasterTrkSnapButton::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&,
                                                       bool highlighted, bool)
{
    g.setColour (button.findColour (button.getToggleState() || highlighted ? juce::TextButton::buttonOnColourId
                                                                           : juce::TextButton::buttonColourId));
    g.drawRect (button.getLocalBounds().toFloat(), 1.0f);
}

void QvCLAF_MasterTrkSnapButton::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool, bool)
{
    // The font comes from 0.63 of the full height, while the text is fitted into the bounds inset
    // by one pixel.
    g.setFont (kitFont ("Exo2 Medium", pointHeight (0.63f, button.getHeight(), PointForm::rounded)));
    g.setColour (button.findColour (button.getToggleState() ? juce::TextButton::textColourOnId
                                                            : juce::TextButton::textColourOffId));
    drawFittedButtonText (g, button, button.getLocalBounds().reduced (1, 1));
}
