#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Makes a look-and-feel the framework's default for its own lifetime. The framework's typeface
// cache is global and keyed by name only, so it is cleared on every change of the default:
// otherwise faces resolved under the old default keep being served under the new one.
// Declare it after the look-and-feel it installs, so that it resets the default first.
//
// The default is process-wide and several editors (plug-in instances) can be open at once: the
// default is always the look-and-feel of the newest scope still alive, and the framework's own
// when none is, so closing one editor leaves another's fonts alone. Message thread only.
class QvDefaultLookAndFeelScope
{
public:
    explicit QvDefaultLookAndFeelScope (juce::LookAndFeel& newDefault);
    ~QvDefaultLookAndFeelScope();

    // Sets the default (nullptr: the framework's own) and clears the typeface cache.
    static void setDefault (juce::LookAndFeel* newDefault);

private:
    juce::LookAndFeel& installed;

    JUCE_DECLARE_NON_COPYABLE (QvDefaultLookAndFeelScope)
};
