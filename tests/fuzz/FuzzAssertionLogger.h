#pragma once

#include <juce_core/juce_core.h>

// Installed while fuzzing: a framework assertion or leak report is a finding, so it stops the run
// the way a crash does.
class FuzzAssertionLogger : public juce::Logger
{
public:
    FuzzAssertionLogger();
    ~FuzzAssertionLogger() override;

    void logMessage (const juce::String& message) override;
};
