/*
 * Paints the top bar's buttons as a grey fill, lighter while pressed, and a frame that turns light
 * when hovered. "<" and ">" get a left-pointing arrowhead, other texts fitted light text. The text
 * paint reads textArea, which the background paint sets, so it relies on the background being
 * painted first.
 */
#include "laf/buttons/QvCLAF_MenuButton.h"
#include "laf/buttons/QvCLAF_ButtonShapes.h"
#include "laf/QvAlpha.h"

void QvCLAF_MenuButton::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&,
                                              bool highlighted, bool down)
{
    const int w = button.getWidth();

    // Rebuilt only when the width changes; a new height at the same width keeps the old areas.
    if (w != cachedWidth)
    {
        cachedWidth = w;
        boundsArea = { 0, 0, w, button.getHeight() };
        insetArea = boundsArea.reduced (0, 0);
        textArea = insetArea.reduced (1, 0);
    }

    g.fillAll (juce::Colour (0xff252525).contrasting (down ? 0.2f : 0.1f));
    g.setColour (highlighted ? juce::Colour (0xffaaaaaa) : juce::Colour (0xff000000));
    g.drawRect (insetArea.toFloat(), 1.0f);
}

void QvCLAF_MenuButton::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool, bool)
{
    const auto text = button.getButtonText();
    const auto tw = (float) textArea.getWidth(), th = (float) textArea.getHeight();

    if (text == "<" || text == ">")
    {
        // The stroke is 7% of the text height, never under half a pixel: 20 gives 1.4.
        const auto thickness = juce::jmax (0.07f * th, 0.5f);
        auto at = [tw, th] (float fx, float fy)
        {
            // Points are truncated to whole pixels: with a 30 x 20 text area the arrowhead runs
            // (22, 6), (12, 10), (22, 14).
            return juce::Point<float> ((float) (int) (fx * tw), (float) (int) (fy * th));
        };

        chevronPath.clear();
        chevronPath.startNewSubPath (at (0.75f, 0.3f));
        chevronPath.lineTo (at (0.41f, 0.5f));
        chevronPath.lineTo (at (0.75f, 0.7f));

        if (button.getState() == juce::Button::buttonDown)
            g.setColour (button.findColour (juce::TextButton::textColourOnId));
        else
            g.setColour (withAlphaFraction (button.findColour (juce::TextButton::textColourOffId),
                                            button.isMouseOverOrDragging() ? 1.0f : 0.9f));

        g.strokePath (chevronPath, buttonStroke (thickness));
        return;
    }

    g.setColour (juce::Colour (0xffdddddd));
    g.setFont (kitFont ("Exo2 Medium", pointHeight (0.67f, textArea.getHeight(), PointForm::truncated)));
    drawFittedButtonText (g, button, textArea);
}
