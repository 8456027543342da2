/*
 * Draws a rotary slider as a number box: a background fill, the value as a padded percentage, and
 * corner brackets while the mouse is over or dragging. Two named sliders also show their name
 * before the value in a smaller font. Only the bracket path and its stroke width are cached, and
 * they are rebuilt when the given width changes.
 */
#include "laf/sliders/QvCLAF_NumbBoxSlider.h"

juce::String QvCLAF_NumbBoxSlider::percentText (double value)
{
    // Values round to whole percent and pad to three digits: 0.5 gives "050%", 0.004 gives "000%"
    // and 1.234 gives "123%".
    return juce::String (juce::roundToInt (100.0 * value)).paddedLeft ('0', 3) + "%";
}

void QvCLAF_NumbBoxSlider::drawRotarySlider (juce::Graphics& g, int, int, int width, int height,
                                             float, float, float, juce::Slider& slider)
{
    const int w = slider.getWidth();
    const int h = slider.getHeight();

    // Only the width is checked, so a change of height alone keeps the old bracket size and
    // stroke.
    if (width != lastWidth)
    {
        lastWidth = width;
        area = { 0, 0, w, h };

        const auto fw = (float) w, fh = (float) h;
        // Each bracket arm is 30% of the height, truncated: a 20-pixel-high box gives 6-pixel arms
        // in each corner.
        const auto m = (float) (int) (0.3f * fh);
        bracketPath.clear();
        bracketPath.startNewSubPath (0.0f, m);       bracketPath.lineTo (0.0f, 0.0f);  bracketPath.lineTo (m, 0.0f);
        bracketPath.startNewSubPath (0.0f, fh - m);  bracketPath.lineTo (0.0f, fh);    bracketPath.lineTo (m, fh);
        bracketPath.startNewSubPath (fw, m);         bracketPath.lineTo (fw, 0.0f);    bracketPath.lineTo (fw - m, 0.0f);
        bracketPath.startNewSubPath (fw, fh - m);    bracketPath.lineTo (fw, fh);      bracketPath.lineTo (fw - m, fh);
        // The stroke is at least one pixel wide. Height 20 gives 1.8.
        bracketStrokeWidth = juce::jmax (1.0f, 0.09f * (float) height);
    }

    g.fillAll (slider.findColour (juce::Slider::backgroundColourId));

    // The text follows the current size; only the brackets keep the cached one.
    const juce::Rectangle<int> textArea (0, 0, w, h);
    const auto value = percentText (slider.getValue());
    const auto name = slider.getName();
    g.setColour (slider.findColour (juce::Slider::textBoxTextColourId));

    // Only these two names get the name prefix and the smaller Exo2 Medium font. Every other
    // slider shows the value alone in bold Exo2 Light at 75% of the height.
    if (name == "SetAll" || name == "Rnd Range")
    {
        g.setFont (kitFont ("Exo2 Medium", pointHeight (0.55f, h, PointForm::truncated)));
        // The text stays on one line and is squeezed to as little as 0.3 of its width before it is
        // cut.
        g.drawFittedText (name + " " + value, textArea, juce::Justification::centred, 1, 0.3f);
    }
    else
    {
        g.setFont (juce::Font ("Exo2 Light", (float) (int) (0.75f * (float) h), juce::Font::bold));
        g.drawFittedText (value, textArea, juce::Justification::centred, 1, 0.3f);
    }

    if (slider.isMouseOverOrDragging())
    {
        g.setColour (slider.findColour (juce::Slider::textBoxOutlineColourId));
        g.strokePath (bracketPath, juce::PathStrokeType (bracketStrokeWidth, juce::PathStrokeType::mitered,
                                                         juce::PathStrokeType::butt));
    }
}
