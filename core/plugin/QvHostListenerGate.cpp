#include "QvHostListenerGate.h"

QvHostListenerGate::QvHostListenerGate (juce::AudioProcessor& p) : processor (p) {}

QvHostListenerGate::~QvHostListenerGate()
{
    if (holding)
        release();
}

bool QvHostListenerGate::hold()
{
    if (holding || processor.wrapperType != juce::AudioProcessor::wrapperType_VST)
        return false;

    // The framework's VST2 wrapper gives no access to itself, but it is the processor's play head
    // and, from its constructor on, its listener too: it turns every parameter change that reaches
    // the processor's listeners into audioMasterAutomate.
    auto* found = dynamic_cast<juce::AudioProcessorListener*> (processor.getPlayHead());
    if (found == nullptr || found == this)
        return false;

    host = found;
    holdingThread = juce::Thread::getCurrentThreadId();
    holding = true;

    // In before the host's listener goes out, so that a change from another thread meanwhile
    // reaches the host at least once.
    processor.addListener (this);
    processor.removeListener (found);
    return true;
}

void QvHostListenerGate::release()
{
    processor.addListener (host.load());
    processor.removeListener (this);
    holdingThread = nullptr;
    holding = false;
}

void QvHostListenerGate::audioProcessorParameterChanged (juce::AudioProcessor* p, int index, float value)
{
    if (juce::Thread::getCurrentThreadId() == holdingThread.load())
        return;

    if (auto* h = host.load())
        h->audioProcessorParameterChanged (p, index, value);
}

void QvHostListenerGate::audioProcessorChanged (juce::AudioProcessor* p, const ChangeDetails& details)
{
    if (auto* h = host.load())
        h->audioProcessorChanged (p, details);
}

void QvHostListenerGate::audioProcessorParameterChangeGestureBegin (juce::AudioProcessor* p, int index)
{
    if (auto* h = host.load())
        h->audioProcessorParameterChangeGestureBegin (p, index);
}

void QvHostListenerGate::audioProcessorParameterChangeGestureEnd (juce::AudioProcessor* p, int index)
{
    if (auto* h = host.load())
        h->audioProcessorParameterChangeGestureEnd (p, index);
}
