/*
 * Draws centred text through the shared helper with no fill, so the label's background colour
 * never shows.
 */
#include "QvCLAF_NoOutlineLabel.h"
#include "QvKitLabelText.h"

void QvCLAF_NoOutlineLabel::drawLabel (juce::Graphics& g, juce::Label& label)
{
    qvDrawKitLabelText (g, label, false, "Exo2 Medium", 0.65f, juce::Justification::centred);
}

juce::Font QvCLAF_NoOutlineLabel::getLabelFont (juce::Label& label)
{
    return label.getFont();
}
