#include "QvEditorAlert.h"

#include "QvLaterAnswer.h"

QvEditorAlert::QvEditorAlert (juce::Component& ownerToCover, const juce::String& message, juce::MessageBoxIconType icon,
                              const juce::StringArray& buttons, std::function<void (int)> onDone)
    : owner (&ownerToCover), done (std::move (onDone))
{
    jassert (buttons.size() >= 1 && buttons.size() <= 3);
    window.reset (ownerToCover.getLookAndFeel().createAlertWindow ({}, message, buttons[0], buttons[1], buttons[2],
                                                                   icon, juce::jlimit (1, 3, buttons.size()), &ownerToCover));

    // The window's own buttons would end a modal state that does not exist here.
    for (auto* child : window->getChildren())
        if (auto* button = dynamic_cast<juce::Button*> (child))
            button->onClick = [this, result = button->getCommandID()] { choose (result); };

    // Taking it into the veil takes it off the desktop, where the framework put it.
    addAndMakeVisible (*window);
    setInterceptsMouseClicks (true, true);
    ownerToCover.addAndMakeVisible (this);
    ownerToCover.addComponentListener (this);
    setBounds (ownerToCover.getLocalBounds());
    toFront (false);

    // Return, Escape and the buttons' letters answer it: it takes the keyboard while it is open,
    // as a text field being edited does.
    getProperties().set ("qvTakesKeys", true);
    window->setWantsKeyboardFocus (true);
    window->grabKeyboardFocus();
}

QvEditorAlert::~QvEditorAlert()
{
    if (owner != nullptr)
        owner->removeComponentListener (this);
    // The window dies before the veil that holds it.
    window.reset();
}

void QvEditorAlert::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colours::black.withAlpha ((juce::uint8) 0x60));
}

void QvEditorAlert::resized()
{
    // Centred; a small editor shows the box scaled down to fit rather than cut off.
    const int w = window->getWidth(), h = window->getHeight();
    if (w <= 0 || h <= 0)
        return;

    const auto room = getLocalBounds().reduced (4).toFloat();
    const float scale = juce::jmin (1.0f, room.getWidth() / (float) w, room.getHeight() / (float) h);
    window->setTopLeftPosition (0, 0);
    window->setTransform (juce::AffineTransform::scale (scale)
                              .translated (room.getCentreX() - scale * (float) w * 0.5f,
                                           room.getCentreY() - scale * (float) h * 0.5f));
}

void QvEditorAlert::componentMovedOrResized (juce::Component& c, bool, bool wasResized)
{
    if (wasResized)
        setBounds (c.getLocalBounds());
}

void QvEditorAlert::choose (int result)
{
    if (chosen)
        return;

    chosen = true;
    setVisible (false);
    QvLaterAnswer::deliver (*this, &QvEditorAlert::done, result);
}
