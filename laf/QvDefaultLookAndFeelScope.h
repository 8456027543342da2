#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Makes a look-and-feel the framework's default for its own lifetime. The framework's typeface
// cache is global and keyed by name only, so it is cleared on every change of the default:
// otherwise faces resolved under the old default keep being served under the new one.
// Declare it after the look-and-feel it installs, so that it resets the default first.
class QvDefaultLookAndFeelScope
{
public:
    explicit QvDefaultLookAndFeelScope (juce::LookAndFeel& newDefault);
    ~QvDefaultLookAndFeelScope();

    // Sets the default (nullptr: the framework's own) and clears the typeface cache.
    static void setDefault (juce::LookAndFeel* newDefault);

private:
    JUCE_DECLARE_NON_COPYABLE (QvDefaultLookAndFeelScope)
};
