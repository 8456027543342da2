#include "TooltipComponent.h"

TooltipComponent::TooltipComponent() : juce::Label ("tooltip", {})
{
    // A touch screen has no hover, so there is nothing to follow.
    if (juce::Desktop::getInstance().getMainMouseSource().canHover())
        startTimer (pollIntervalMs);
}

TooltipComponent::~TooltipComponent()
{
    stopTimer();
}

juce::String TooltipComponent::getTooltipTextFor (juce::Component* c)
{
    if (auto* client = dynamic_cast<juce::TooltipClient*> (c))
        if (! c->isCurrentlyBlockedByAnotherModalComponent())
            return client->getTooltip();

    return {};
}

void TooltipComponent::timerCallback()
{
    auto source = juce::Desktop::getInstance().getMainMouseSource();
    auto* under = source.getType() == juce::MouseInputSource::InputSourceType::mouse
                      ? source.getComponentUnderMouse()
                      : nullptr;

    // Label ignores a text equal to the one shown, so an unchanged tooltip costs no repaint.
    setText (getTooltipTextFor (under), juce::dontSendNotification);
}
