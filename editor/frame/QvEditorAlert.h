#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// A message box drawn inside the editor: a veil over the whole editor that takes the clicks, with
// the framework's alert window on it. It is no window and no modal component of its own, so it
// goes with the editor and never keeps the host from closing or deleting the editor.
class QvEditorAlert : public juce::Component,
                      private juce::ComponentListener
{
public:
    // One to three buttons, made by the owner's look-and-feel as for any alert window (with
    // two, the first answers 1 and the second 0); the chosen button's result reaches done later,
    // from the message loop.
    QvEditorAlert (juce::Component& owner, const juce::String& message, juce::MessageBoxIconType icon,
                   const juce::StringArray& buttons, std::function<void (int)> done);
    ~QvEditorAlert() override;

    void paint (juce::Graphics&) override;
    void resized() override;
    // Keys the box does not answer stop here: nothing behind it takes keys while it is open.
    bool keyPressed (const juce::KeyPress&) override { return true; }

    // What a click on a button does; tests use it too.
    void choose (int result);
    juce::AlertWindow& getWindow() noexcept { return *window; }

private:
    void componentMovedOrResized (juce::Component&, bool wasMoved, bool wasResized) override;

    juce::Component::SafePointer<juce::Component> owner;
    std::unique_ptr<juce::AlertWindow> window;
    std::function<void (int)> done;
    bool chosen = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QvEditorAlert)
};
