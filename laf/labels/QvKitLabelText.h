#pragma once

#include "../QvCLAF_Base.h"

// The one-line label text that the kit's text labels share: optional background fill, a kit font
// sized from the label's height, the label's text colour at full alpha even when disabled, the
// text squeezed down to 0.1 of its width before it is cut, never wrapped.
inline void qvDrawKitLabelText (juce::Graphics& g, juce::Label& label, bool fillBackground,
                                const juce::String& typefaceName, float k,
                                juce::Justification justification)
{
    const int w = label.getWidth();
    const int h = label.getHeight();

    if (fillBackground)
        g.fillAll (label.findColour (juce::Label::backgroundColourId));

    g.setFont (QvCLAF_Base::kitFont (typefaceName, QvCLAF_Base::pointHeight (k, h, QvCLAF_Base::PointForm::rounded)));
    g.setColour (label.findColour (juce::Label::textColourId));

    const juce::Rectangle<int> textArea (1, 1, juce::jmax (0, w - 2), juce::jmax (0, h - 2));
    g.drawFittedText (label.getText(), textArea, justification, 1, 0.1f);
}
