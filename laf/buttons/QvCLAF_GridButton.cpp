/*
 * Paints a sequencer step as a dark cell with an outline, filled with a radial glow when toggled.
 * Geometry, colours and gradient are rebuilt only when the width or height changes, so a colour
 * change at an unchanged size shows once the size changes.
 */
#include "laf/buttons/QvCLAF_GridButton.h"

void QvCLAF_GridButton::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&,
                                              bool highlighted, bool)
{
    const int w = button.getWidth(), h = button.getHeight();

    if (w != cachedWidth || h != cachedHeight)
    {
        cachedWidth = w;
        cachedHeight = h;
        cornerSize = 2.0f;
        lineThickness = 0.7f;

        // The side inset is 3.3% of the width, rounded, and at least one pixel: a width of 30
        // gives 1, 60 gives 2.
        const int inset = juce::jmax (1, juce::roundToInt (0.033f * (float) w));
        outerArea = button.getLocalBounds().toFloat().reduced ((float) inset, 0.0f);
        innerArea = outerArea.reduced (1.0f, 1.0f);

        onColour = button.findColour (juce::TextButton::buttonOnColourId);
        offColour = button.findColour (juce::TextButton::buttonColourId);

        const auto centre = innerArea.getCentre();
        const auto glow = onColour.brighter (0.6f);
        // Radial: full glow at the centre, fading to a nearly transparent glow at the point
        // (centre x, 1.1 times the inner width).
        glowGradient = juce::ColourGradient (glow, centre.x, centre.y,
                                             glow.withAlpha ((juce::uint8) 0x06), centre.x, 1.1f * innerArea.getWidth(),
                                             true);
    }

    g.setColour (offColour);
    g.fillRoundedRectangle (outerArea, lineThickness);

    juce::Colour outline;

    if (button.getToggleState())
    {
        g.setGradientFill (glowGradient);
        g.fillRoundedRectangle (innerArea, cornerSize);
        outline = onColour.brighter (0.3f).withAlpha ((juce::uint8) 0x59);
    }
    else
    {
        outline = onColour.withAlpha ((juce::uint8) 0x73);
    }

    g.setColour (outline);
    g.drawRoundedRectangle (innerArea, cornerSize, lineThickness);

    // Drawn over the state outline, so hovering a step strengthens its edge whether it is on or
    // off.
    if (highlighted)
    {
        g.setColour (onColour.withAlpha ((juce::uint8) 0xe6));
        g.drawRoundedRectangle (innerArea, cornerSize, lineThickness);
    }
}

void QvCLAF_GridButton::drawButtonText (juce::Graphics&, juce::TextButton&, bool, bool)
{
}
