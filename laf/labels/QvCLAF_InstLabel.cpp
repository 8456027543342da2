/*
 * Fills the background and draws centred text through the shared helper, ignoring the label's
 * justification.
 */
#include "QvCLAF_InstLabel.h"
#include "QvKitLabelText.h"

void QvCLAF_InstLabel::drawLabel (juce::Graphics& g, juce::Label& label)
{
    qvDrawKitLabelText (g, label, true, "Exo2 Light", 0.69f, juce::Justification::centred);
}

juce::Font QvCLAF_InstLabel::getLabelFont (juce::Label& label)
{
    return label.getFont();
}
