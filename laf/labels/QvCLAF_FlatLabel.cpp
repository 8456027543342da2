/*
 * Fills the background and draws the text through the shared helper, keeping the label's own
 * justification.
 */
#include "QvCLAF_FlatLabel.h"
#include "QvKitLabelText.h"

void QvCLAF_FlatLabel::drawLabel (juce::Graphics& g, juce::Label& label)
{
    qvDrawKitLabelText (g, label, true, "Exo2 Medium", 0.8f, label.getJustificationType());
}

juce::Font QvCLAF_FlatLabel::getLabelFont (juce::Label& label)
{
    return label.getFont();
}
