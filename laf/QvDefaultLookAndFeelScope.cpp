/*
 * Keeps the live scopes in creation order so the process-wide default look-and-feel follows the
 * newest one still alive, and returns to the framework's own once the last is destroyed.
 */
#include "QvDefaultLookAndFeelScope.h"

#include <algorithm>
#include <vector>

namespace
{
    // The live scopes, oldest first. Plain pointers: nothing here outlives its owner.
    std::vector<QvDefaultLookAndFeelScope*>& liveScopes()
    {
        static std::vector<QvDefaultLookAndFeelScope*> scopes;
        return scopes;
    }
}

QvDefaultLookAndFeelScope::QvDefaultLookAndFeelScope (juce::LookAndFeel& newDefault)
    : installed (newDefault)
{
    liveScopes().push_back (this);
    setDefault (&installed);
}

QvDefaultLookAndFeelScope::~QvDefaultLookAndFeelScope()
{
    auto& scopes = liveScopes();
    scopes.erase (std::remove (scopes.begin(), scopes.end(), this), scopes.end());

    // Only the scope whose look-and-feel is the current default hands it on, so destroying an
    // older scope leaves the default alone.
    if (&juce::LookAndFeel::getDefaultLookAndFeel() == &installed)
        setDefault (scopes.empty() ? nullptr : &scopes.back()->installed);
}

void QvDefaultLookAndFeelScope::setDefault (juce::LookAndFeel* newDefault)
{
    juce::LookAndFeel::setDefaultLookAndFeel (newDefault);
    juce::Typeface::clearTypefaceCache();
}
