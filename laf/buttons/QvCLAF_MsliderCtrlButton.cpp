/*
 * Paints the multi-slider control buttons as a rounded body that shifts with press and hover and
 * gets an on-colour wash while pressed. The texts "1" to "4" become two-segment arrowheads and any
 * other text is fitted. The text colour comes from the down flag the background paint stored.
 */
#include "laf/buttons/QvCLAF_MsliderCtrlButton.h"
#include "laf/buttons/QvCLAF_ButtonShapes.h"

void QvCLAF_MsliderCtrlButton::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour& backgroundColour,
                                                     bool highlighted, bool down)
{
    auto base = backgroundColour.withMultipliedSaturation (button.hasKeyboardFocus (true) ? 1.3f : 1.0f)
                                .withMultipliedAlpha (button.isEnabled() ? 1.0f : 0.5f);

    // Stored before the size check, so a button too small to draw still records it for
    // drawButtonText.
    lastDownState = down;

    if (down)
        base = base.contrasting (0.2f);
    else if (highlighted)
        base = base.contrasting (0.1f);

    const auto w = (float) (button.getWidth() - 1), h = (float) (button.getHeight() - 1);
    if (w <= 0.0f || h <= 0.0f)
        return;

    const auto body = makeButtonBodyPath (button, w, h);
    g.setColour (base);
    g.fillPath (body);

    const auto on = button.findColour (juce::TextButton::buttonOnColourId);

    if (down)
    {
        g.setColour (on.withAlpha ((juce::uint8) 0x7f));
        g.fillPath (body);
    }

    if (highlighted)
    {
        g.setColour (on.withAlpha ((juce::uint8) 0xe6));
        g.strokePath (body, buttonStroke (1.0f));
    }
}

void QvCLAF_MsliderCtrlButton::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool, bool)
{
    const int w = button.getWidth(), h = button.getHeight();

    g.setFont (kitFont ("Exo2 Medium", pointHeight (0.7f, h, PointForm::rounded)));
    g.setColour (button.findColour (lastDownState ? juce::TextButton::textColourOnId
                                                  : juce::TextButton::textColourOffId));

    // Shift directions, as fractions of the size: left, right, up, down.
    static constexpr float arrows[4][6] = {
        { 0.6f,  0.7f, 0.4f, 0.5f, 0.6f,  0.3f },
        { 0.4f,  0.7f, 0.6f, 0.5f, 0.4f,  0.3f },
        { 0.35f, 0.7f, 0.5f, 0.4f, 0.65f, 0.7f },
        { 0.35f, 0.4f, 0.5f, 0.7f, 0.65f, 0.4f },
    };

    const auto text = button.getButtonText();
    // The length check keeps a text such as "12" from matching at the start of "1234"; "1" gives
    // row 0 and "4" row 3, anything else -1.
    const int which = text.length() == 1 ? juce::String ("1234").indexOf (text) : -1;

    if (which < 0)
    {
        drawFittedButtonText (g, button, { 0, 0, w, h });
        return;
    }

    const auto* a = arrows[which];
    // For "3" on a 20 x 20 button the points come out (7, 14), (10, 8) and (13, 14): an upward
    // arrowhead.
    auto at = [w, h] (float fx, float fy)
    {
        return juce::Point<float> ((float) (int) (fx * (float) w), (float) (int) (fy * (float) h));
    };

    chevronPath.clear();
    chevronPath.startNewSubPath (at (a[0], a[1]));
    chevronPath.lineTo (at (a[2], a[3]));
    chevronPath.lineTo (at (a[4], a[5]));
    g.strokePath (chevronPath, buttonStroke (1.0f));
}
