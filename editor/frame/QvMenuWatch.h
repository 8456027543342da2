#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

// Closes the editor's open popups (its menus and its boxes' lists), choosing nothing, where the
// framework's own menus do not see it: a mouse button pressed outside every window of the plug-in
// (in the host's windows, whose clicks never reach the plug-in), however short the press, and the
// host hiding the editor's window. It also holds the keyboard for the popup while one is open, so
// that Escape and the arrow keys reach it.
class QvMenuWatch : private juce::Timer
{
public:
    QvMenuWatch();
    ~QvMenuWatch() override;

    // From a popup's opening (editor: the component the popup belongs to) until its answer.
    void start (juce::Component& editor);
    void stop();

    bool isWatching() const noexcept { return isTimerRunning(); }

private:
    void timerCallback() override;
    bool isEditorWindowShown();
    void dismiss();

    class KeySink;
    struct Connection;

    juce::Component::SafePointer<juce::Component> editor;
    std::unique_ptr<KeySink> sink;
    std::unique_ptr<Connection> x;

    JUCE_DECLARE_NON_COPYABLE (QvMenuWatch)
};
