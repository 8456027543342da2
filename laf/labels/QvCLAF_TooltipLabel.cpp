/*
 * Fills the background and draws the text in Exo2 Regular, keeping the label's own justification.
 */
#include "QvCLAF_TooltipLabel.h"
#include "QvKitLabelText.h"

void QvCLAF_TooltipLabel::drawLabel (juce::Graphics& g, juce::Label& label)
{
    qvDrawKitLabelText (g, label, true, "Exo2 Regular", 0.8f, label.getJustificationType());
}

juce::Font QvCLAF_TooltipLabel::getLabelFont (juce::Label& label)
{
    return label.getFont();
}
