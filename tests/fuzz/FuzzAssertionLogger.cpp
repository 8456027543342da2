/*
 * Installs itself as the framework's current logger for its lifetime, echoes every message to
 * stderr, and aborts the process on an assertion failure or leak report.
 */
#include "FuzzAssertionLogger.h"

#include <cstdio>
#include <cstdlib>

FuzzAssertionLogger::FuzzAssertionLogger()
{
    juce::Logger::setCurrentLogger (this);
}

FuzzAssertionLogger::~FuzzAssertionLogger()
{
    juce::Logger::setCurrentLogger (nullptr);
}

void FuzzAssertionLogger::logMessage (const juce::String& message)
{
    std::fprintf (stderr, "%s\n", message.toRawUTF8());

    if (message.contains ("JUCE Assertion failure") || message.contains ("Leaked objects"))
        std::abort();
}
