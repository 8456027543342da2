#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// A box whose list opens like the editor's menus, through the editor's menu desktop: the same watch
// closes it on Escape, on a press outside the plug-in's windows and when the host hides the
// editor. Outside an editor the list is the framework's own.
class QvWatchedComboBox : public juce::ComboBox
{
public:
    using juce::ComboBox::ComboBox;

    void showPopup() override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QvWatchedComboBox)
};
