/*
 * Draws a chain entry as four stacked bars. drawLinearSlider rebuilds the bar rectangles and both
 * colours only when the size it is given changes. It then tints and outlines the bar that
 * highlightedBarFor picks from the value. The background paint is empty, so nothing else shows.
 */
#include "laf/sliders/QvCLAF_BlockChainerGridSlider.h"

#include <cmath>

int QvCLAF_BlockChainerGridSlider::highlightedBarFor (double value) noexcept
{
    // The parameter's range keeps the value in 0..3, but a value from elsewhere (or NaN) must not
    // pick a bar outside the four.
    if (! std::isfinite (value) || value < 0.0 || value > 3.0)
        return -1;

    // Bars count from the top, so value 3 maps to bar 0 and value 0 to bar 3. A fraction is
    // truncated: 2.7 gives bar 1.
    return 3 - (int) value;
}

void QvCLAF_BlockChainerGridSlider::drawLinearSlider (juce::Graphics& g, int, int, int width, int height,
                                                      float, float, float,
                                                      juce::Slider::SliderStyle, juce::Slider& slider)
{
    // The colours are cached with the geometry, so a colour change on the slider shows only after
    // a resize.
    if (width != lastWidth || height != lastHeight)
    {
        lastWidth = width;
        lastHeight = height;

        const int w = slider.getWidth();
        area = { 0, 0, w, juce::jmax (0, slider.getHeight() - 1) };
        const int h = area.getHeight();

        // Example: a 41-pixel slider gives h = 40 and b = int(9.8) = 9. Then t = int(1 × 0.5) = 0,
        // and the bars start at y 0, 10, 20 and 30.
        int b = (int) (0.245f * (float) h);
        if (b < 1)
            b = 0;

        // t centres four bars and their three one-pixel gaps vertically.
        const int t = (int) ((float) (h - 4 * b - 3) * 0.5f);
        topOffset = (float) t;

        for (int i = 0; i < 4; ++i)
            bars[i] = { 0, t + i * (b + 1), w, b };

        frameColour = slider.findColour (juce::Slider::backgroundColourId);
        highlightColour = slider.findColour (juce::Slider::trackColourId);
    }

    // Bars of zero height, from a slider too small to hold them, mean nothing is drawn at all.
    if (bars[0].getHeight() <= 0)
        return;

    const int current = highlightedBarFor (slider.getValue());

    if (current >= 0)
    {
        g.setColour (highlightColour.withAlpha ((juce::uint8) 0x54));
        g.fillRect (bars[current]);
    }

    for (int i = 0; i < 4; ++i)
    {
        g.setColour (i == current ? highlightColour : frameColour);
        g.drawRect (bars[i], 1);
    }
}

void QvCLAF_BlockChainerGridSlider::drawLinearSliderBackground (juce::Graphics&, int, int, int, int,
                                                                float, float, float,
                                                                juce::Slider::SliderStyle, juce::Slider&)
{
}
