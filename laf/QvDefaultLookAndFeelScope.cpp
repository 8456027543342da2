#include "QvDefaultLookAndFeelScope.h"

QvDefaultLookAndFeelScope::QvDefaultLookAndFeelScope (juce::LookAndFeel& newDefault)
{
    setDefault (&newDefault);
}

QvDefaultLookAndFeelScope::~QvDefaultLookAndFeelScope()
{
    setDefault (nullptr);
}

void QvDefaultLookAndFeelScope::setDefault (juce::LookAndFeel* newDefault)
{
    juce::LookAndFeel::setDefaultLookAndFeel (newDefault);
    juce::Typeface::clearTypefaceCache();
}
