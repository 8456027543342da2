/*
 * Shared drawing helpers for the button look-and-feels; each works only from its arguments and the
 * button's current size, colours and connected edges.
 */
#include "laf/buttons/QvCLAF_ButtonShapes.h"

juce::PathStrokeType buttonStroke (float thickness)
{
    return juce::PathStrokeType (thickness, juce::PathStrokeType::mitered, juce::PathStrokeType::butt);
}

void drawDirectionTriangle (juce::Graphics& g, const juce::Rectangle<float>& area, bool mirrored)
{
    const float aw = area.getWidth(), ah = area.getHeight();

    juce::Path arrow;
    // For a 30 x 20 area the three points are (12.3, 6.6), (23.1, 10.6) and (12.3, 14.6), measured
    // from the component's origin.
    arrow.startNewSubPath (0.41f * aw, 0.33f * ah);
    arrow.lineTo (0.77f * aw, 0.53f * ah);
    arrow.lineTo (0.41f * aw, 0.73f * ah);

    if (mirrored)
        arrow.applyTransform (juce::AffineTransform::scale (-1.0f, 1.0f, area.getX() + aw / 2.0f, 0.0f));

    // The thickness is 9% of the area height but never under one pixel, so a 20-pixel area gets
    // 1.8.
    g.strokePath (arrow, buttonStroke (juce::jmax (0.09f * ah, 1.0f)));
}

void drawSetAllGlyph (juce::Graphics& g, juce::TextButton& button)
{
    // Cuts a quarter of the width from each side and 32% of the height from top and bottom: a 40 x
    // 25 button leaves the box from (10, 8) to (30, 17).
    const auto r = button.getLocalBounds().toFloat()
                         .reduced (0.25f * (float) button.getWidth(), 0.32f * (float) button.getHeight());

    juce::Path triangle;
    triangle.addTriangle (r.getX(), r.getY(), r.getRight(), r.getY(), r.getCentreX(), r.getBottom());

    g.setColour (button.findColour (button.getState() == juce::Button::buttonDown ? juce::TextButton::textColourOnId
                                                                                  : juce::TextButton::textColourOffId));
    g.fillPath (triangle);
}

juce::Path makeButtonBodyPath (const juce::Button& button, float w, float h)
{
    const bool left = button.isConnectedOnLeft(), right = button.isConnectedOnRight();
    const bool top = button.isConnectedOnTop(), bottom = button.isConnectedOnBottom();

    juce::Path body;
    // The four flags are top-left, top-right, bottom-left and bottom-right; a button connected on
    // its left only gets square corners on that side.
    body.addRoundedRectangle (0.5f, 0.5f, w, h, 4.0f, 4.0f,
                              ! (left || top), ! (right || top), ! (left || bottom), ! (right || bottom));
    return body;
}

void drawRndRstBackground (juce::Graphics& g, juce::Button& button, bool highlighted, bool down)
{
    const auto area = button.getLocalBounds().reduced (1, 1);

    if (down)
    {
        g.setColour (button.findColour (juce::TextButton::buttonOnColourId));
        g.fillRect (area);
    }

    if (highlighted)
    {
        g.setColour (button.findColour (juce::TextButton::textColourOffId).withAlpha ((juce::uint8) 0x7f));
        g.drawRect (area.toFloat(), 1.0f);
    }
}

void drawFittedButtonText (juce::Graphics& g, const juce::Button& button, juce::Rectangle<int> area)
{
    g.drawFittedText (button.getButtonText(), area, juce::Justification::centred, 1, 0.3f);
}
