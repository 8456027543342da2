/*
 * Paints the chainer snapshot and direction buttons as a translucent rounded body that is stronger
 * when toggled, outlined when toggled or hovered. The text or arrowhead takes its colour from the
 * toggle state the background paint stored.
 */
#include "laf/buttons/QvCLAF_BlockChainerDirButton.h"
#include "laf/buttons/QvCLAF_ButtonShapes.h"
#include "laf/QvAlpha.h"

void QvCLAF_BlockChainerDirButton::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&,
                                                         bool highlighted, bool)
{
    // Stored for drawButtonText, which the button paints after this in the same pass.
    lastToggleState = button.getToggleState();

    // One pixel less than the size, because the body path starts at 0.5; a side of one pixel or
    // less draws no background.
    const auto w = (float) (button.getWidth() - 1), h = (float) (button.getHeight() - 1);
    if (w <= 0.0f || h <= 0.0f)
        return;

    const auto on = button.findColour (juce::TextButton::buttonOnColourId);
    const auto body = makeButtonBodyPath (button, w, h);

    g.setColour (withAlphaFraction (on, lastToggleState ? 0.35f : 0.12f));
    g.fillPath (body);

    if (lastToggleState || highlighted)
    {
        g.setColour (on.withAlpha ((juce::uint8) 0xe6));
        g.strokePath (body, buttonStroke (1.0f));
    }
}

void QvCLAF_BlockChainerDirButton::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool, bool)
{
    g.setColour (button.findColour (lastToggleState ? juce::TextButton::textColourOnId
                                                    : juce::TextButton::textColourOffId));

    const auto text = button.getButtonText();

    if (text == ">" || text == "<")
    {
        // For a 40-pixel-wide button f is 4: the area loses 4 on each side and 1 at top and
        // bottom, then 4 more on the arrow's back side, leaving 28 wide.
        const int f = (int) (0.1f * (float) button.getWidth());
        auto r = button.getLocalBounds().reduced (f, 1).toFloat();
        const auto cut = juce::jmin ((float) f, r.getWidth());

        if (text == ">")
            r.removeFromLeft (cut);
        else
            r.removeFromRight (cut);

        drawDirectionTriangle (g, r, text == "<");
        return;
    }

    g.setFont (kitFont ("Exo2 Light", pointHeight (0.7f, button.getHeight(), PointForm::rounded)));
    drawFittedButtonText (g, button, { 0, 0, button.getWidth(), button.getHeight() });
}
