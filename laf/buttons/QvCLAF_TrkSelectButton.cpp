/*
 * Paints selector buttons. The background paint records the toggle state, tints the whole button
 * (stronger when selected, fainter on hover) and strokes a bar down each inner side when selected.
 * The text paint then reads that recorded state and also turns to the on text colour under the
 * mouse.
 */
#include "laf/buttons/QvCLAF_TrkSelectButton.h"
#include "laf/buttons/QvCLAF_ButtonShapes.h"

void QvCLAF_TrkSelectButton::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&,
                                                   bool highlighted, bool)
{
    // Stored for drawButtonText, which the button calls after its background, so the text follows
    // this paint's state even when several buttons share the look-and-feel.
    lastToggleState = button.getToggleState();
    const auto w = (float) juce::jmax (0, button.getWidth() - 2);
    const auto h = (float) juce::jmax (0, button.getHeight() - 2);

    const auto on = button.findColour (juce::TextButton::buttonOnColourId);
    const auto off = button.findColour (juce::TextButton::buttonColourId);

    juce::Colour fill = off;

    if (lastToggleState)
    {
        // Rebuilt on every selected paint, so the bars follow the current size; the path is
        // stroked only in this state.
        sideBarPath.clear();
        sideBarPath.startNewSubPath (1.0f, 1.0f);
        sideBarPath.lineTo (1.0f, h + 1.0f);
        sideBarPath.startNewSubPath (w + 1.0f, 1.0f);
        sideBarPath.lineTo (w + 1.0f, h + 1.0f);
        fill = on.withAlpha ((juce::uint8) 0x26);
    }
    else if (highlighted)
    {
        fill = on.withAlpha ((juce::uint8) 0x21);
    }

    g.setColour (fill);
    g.fillAll();

    if (lastToggleState)
    {
        g.setColour (on);
        g.strokePath (sideBarPath, buttonStroke (1.0f));
    }
}

void QvCLAF_TrkSelectButton::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool, bool)
{
    g.setFont (kitFont ("Exo2 SemiBold", pointHeight (0.63f, button.getHeight(), PointForm::rounded)));

    auto colour = button.findColour (lastToggleState ? juce::TextButton::textColourOnId
                                                     : juce::TextButton::textColourOffId);
    // Hover overrides the recorded state: an unselected button under the mouse still gets the on
    // text colour.
    if (button.isMouseOver (false))
        colour = button.findColour (juce::TextButton::textColourOnId);

    g.setColour (colour);
    drawFittedButtonText (g, button, button.getLocalBounds().reduced (1, 1));
}
