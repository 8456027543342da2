#pragma once

#include "editor/common/QvWOB_GuiCommon.h"

// Two full-width buttons stacked and centred vertically on a rounded dark background: the track
// row's randomise/clear and mute/solo strips. Each button is a fraction of the strip's height.
class QvTrk_StackedButtonStrip : public QvWOB_GuiCommon
{
public:
    // The derived strip owns the buttons' look and clears it in its own destructor.
    QvTrk_StackedButtonStrip (float buttonHeightFraction, const juce::String& firstText,
                              const juce::String& secondText);
    ~QvTrk_StackedButtonStrip() override;

    juce::TextButton& getButton (int index) noexcept { return buttons[index == 0 ? 0 : 1]; }

    void paint (juce::Graphics&) override;
    void resized() override;

protected:
    // Sets one colour on both buttons.
    void setColourOnBoth (int colourId, juce::Colour c);

    juce::TextButton buttons[2];
    juce::Rectangle<int> localArea, buttonAreas[2];

private:
    void calcLayout();

    const float fraction;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QvTrk_StackedButtonStrip)
};
