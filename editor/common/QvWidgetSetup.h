#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Set-ups that several panels share word for word.
namespace QvWidgetSetup
{
    // A rotary number box: drag up and down, no text box, the kit's arc from 1.3 pi to 2.7 pi, an
    // up-down cursor. The caller adds it, names it (the kit draws by the name) and attaches it.
    void setupNumberBox (juce::Slider& box, juce::LookAndFeel* look);

    // Popup colours of a flat combo box drawn in the colour c: background c.darker(0.5), text
    // 0xff232323, highlighted text c.brighter(0.15) on the given highlight background.
    void setFlatMenuPopupColours (juce::LookAndFeel& look, juce::Colour c, juce::Colour highlightBackground);

    // Items "Size 1" to "Size <count>" with item IDs 1 to count.
    void fillSizeCombo (juce::ComboBox& box, int count);
}
