/*
 * Holds shared widget set-ups: a rotary number box, the popup colours of a flat combo box, and a
 * combo list of sizes.
 */
#include "editor/common/QvWidgetSetup.h"

namespace QvWidgetSetup
{
    void setupNumberBox (juce::Slider& box, juce::LookAndFeel* look)
    {
        box.setLookAndFeel (look);
        box.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
        box.setTextBoxStyle (juce::Slider::NoTextBox, true, 20, 20);
        // The start angle is below the end angle, and false lets the drag pass the ends of the
        // arc.
        box.setRotaryParameters (juce::MathConstants<float>::pi * 1.3f, juce::MathConstants<float>::pi * 2.7f, false);
        box.setMouseCursor (juce::MouseCursor::UpDownResizeCursor);
    }

    void setFlatMenuPopupColours (juce::LookAndFeel& look, juce::Colour c, juce::Colour highlightBackground)
    {
        look.setColour (juce::PopupMenu::backgroundColourId, c.darker (0.5f));
        look.setColour (juce::PopupMenu::textColourId, juce::Colour (0xff232323));
        look.setColour (juce::PopupMenu::highlightedTextColourId, c.brighter (0.15f));
        look.setColour (juce::PopupMenu::highlightedBackgroundColourId, highlightBackground);
    }

    void fillSizeCombo (juce::ComboBox& box, int count)
    {
        // Clearing sends no notice, so the combo's listeners do not see the refill as a choice.
        box.clear (juce::dontSendNotification);
        // IDs start at 1 because a ComboBox uses ID 0 for no selection.
        for (int n = 1; n <= count; ++n)
            box.addItem ("Size " + juce::String (n), n);
    }
}
