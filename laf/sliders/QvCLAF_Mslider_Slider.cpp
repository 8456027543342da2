/*
 * Draws a multi-slider bar as a level that runs from the value's height down to the bottom, with a
 * marker strip at the level's top. The geometry and the marker colour are rebuilt only when the
 * given size changes. The track colour is read on every paint.
 */
#include "laf/sliders/QvCLAF_Mslider_Slider.h"

void QvCLAF_Mslider_Slider::drawLinearSlider (juce::Graphics& g, int, int, int width, int height,
                                              float, float, float,
                                              juce::Slider::SliderStyle, juce::Slider& slider)
{
    if (width != lastWidth || height != lastHeight)
    {
        lastWidth = width;
        lastHeight = height;

        const int w = slider.getWidth();
        const int h = slider.getHeight();
        area = { 0, 0, w, h };
        // Example: width 40 gives k = 5, so the bar and marker are 30 wide and inset 5 pixels on
        // each side. Height 200 gives a 7-pixel marker.
        const int k = (int) (0.13f * (float) w);
        bar = { k, 0, juce::jmax (0, w - 2 * k), h };
        marker = { k, 0, w - 2 * k, juce::jmax (0, (int) (0.035f * (float) h)) };
        markerColour = slider.findColour (juce::Slider::thumbColourId);
    }

    const int h = area.getHeight();

    // Below 0 the level would start under the slider and is clipped anyway; the upper clamp only
    // keeps a wild value from overflowing the int conversion (and NaN reads as 0).
    const float p = juce::jlimit (0.0f, 1.0f, 1.0f - (float) slider.getValue());
    // Example: value 0.75 on height 200 gives p = 0.25 and top = 50. The fill keeps the full bar
    // height, so its part past the bottom lies outside the slider.
    const int top = (int) ((float) h * p);

    g.setColour (slider.findColour (juce::Slider::trackColourId));
    g.fillRect (bar.withY (top));

    // Keeps the marker inside the slider at value 0: top is 200 and the marker sits at 193.
    const int markerTop = juce::jmin (top, h - marker.getHeight());
    // The marker is fully opaque while the mouse button is held, otherwise 204 of 255.
    g.setColour (markerColour.withAlpha ((juce::uint8) (slider.isMouseButtonDown() ? 255 : 204)));
    g.fillRect (marker.withY (markerTop));
}

void QvCLAF_Mslider_Slider::drawLinearSliderBackground (juce::Graphics&, int, int, int, int,
                                                        float, float, float,
                                                        juce::Slider::SliderStyle, juce::Slider&)
{
}
