/*
 * Draws only a one-pixel frame along the full bounds, in the label's background colour.
 */
#include "QvCLAF_LedLabel.h"

void QvCLAF_LedLabel::drawLabel (juce::Graphics& g, juce::Label& label)
{
    g.setColour (label.findColour (juce::Label::backgroundColourId));
    g.drawRect (juce::Rectangle<float> (0.0f, 0.0f, (float) label.getWidth(), (float) label.getHeight()), 1.0f);
}
