/*
 * Constructs the base with no buses; its MIDI and parameter hooks do nothing.
 */
#include "QvProcBase.h"

QvProcBase::QvProcBase()
    : juce::AudioProcessor (BusesProperties())
{
}

void QvProcBase::processMidiBlock (juce::MidiBuffer&, int, bool) {}

void QvProcBase::onParameterChanged (const juce::String&, float) {}
