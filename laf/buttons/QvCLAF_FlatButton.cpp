/*
 * Paints the flat rounded toggle and radio buttons. The body takes the colour passed in, adjusted
 * for focus, enabled and pressed state, and gets a faint wash and outline in the on-text colour
 * when toggled or hovered. Text or an arrowhead follows, coloured by the toggle state.
 */
#include "laf/buttons/QvCLAF_FlatButton.h"
#include "laf/buttons/QvCLAF_ButtonShapes.h"

void QvCLAF_FlatButton::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour& backgroundColour,
                                              bool highlighted, bool down)
{
    // Saturation rises by 1.3 while the button or one of its children has keyboard focus; a
    // disabled button is drawn at half alpha.
    auto base = backgroundColour.withMultipliedSaturation (button.hasKeyboardFocus (true) ? 1.3f : 1.0f)
                                .withMultipliedAlpha (button.isEnabled() ? 1.0f : 0.5f);
    if (down)
        base = base.contrasting (0.2f);

    const auto w = (float) (button.getWidth() - 1), h = (float) (button.getHeight() - 1);
    if (w <= 0.0f || h <= 0.0f)
        return;

    const auto body = makeButtonBodyPath (button, w, h);
    g.setColour (base);
    g.fillPath (body);

    if (button.getToggleState() || highlighted)
    {
        const auto on = button.findColour (juce::TextButton::textColourOnId);
        g.setColour (on.withAlpha ((juce::uint8) 0x21));
        g.fillPath (body);
        g.setColour (on.withAlpha ((juce::uint8) 0xcc));
        g.strokePath (body, buttonStroke (1.0f));
    }
}

void QvCLAF_FlatButton::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool, bool)
{
    g.setColour (button.findColour (button.getToggleState() ? juce::TextButton::textColourOnId
                                                            : juce::TextButton::textColourOffId));

    const auto area = button.getLocalBounds().reduced (2, 1);
    const auto text = button.getButtonText();

    if (text == ">" || text == "<")
    {
        // The arrow returns before any font is chosen, and strokes in the text colour set above.
        drawDirectionTriangle (g, area.toFloat(), text == "<");
        return;
    }

    const auto name = button.getName();
    const int ha = area.getHeight();

    // The font size depends on the component name as it stands, from 0.68 to 0.73 of the inner
    // height.
    if (name == "Mster Chainer Select")
        g.setFont (kitFont ("Exo2 Regular", pointHeight (0.71f, ha, PointForm::truncated)));
    else if (name == "mutesolo")
        g.setFont (kitFont ("Exo2 SemiBold", pointHeight (0.68f, ha, PointForm::truncated)));
    else
        g.setFont (kitFont ("Exo2 SemiBold", pointHeight (0.73f, ha, PointForm::truncated)));

    drawFittedButtonText (g, button, area);
}
