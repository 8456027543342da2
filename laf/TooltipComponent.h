#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The editor's tooltip line: a label that polls the mouse every 123 ms and shows the tooltip of
// the component under the pointer, or nothing. The owner styles and places it.
class TooltipComponent : public juce::Label,
                         public juce::Timer
{
public:
    TooltipComponent();
    ~TooltipComponent() override;

    // The component's own tooltip when it is a tooltip client not blocked by a modal component;
    // otherwise (and for null) empty. A parent's tooltip never stands in for its child's.
    virtual juce::String getTooltipTextFor (juce::Component*);

    void timerCallback() override;

    static constexpr int pollIntervalMs = 123;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TooltipComponent)
};
