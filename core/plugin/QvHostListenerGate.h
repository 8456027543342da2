#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>

// Stands in for the host's listener of a processor while a state that the host restores itself is
// applied, and holds back the parameter changes that the restoring thread makes: the host would take
// them for edits and mark a project it has just opened as modified. Everything else passes through:
// changes from other threads, gestures and the processor's other notices. The parameters' own
// listeners (an open editor's controls) are not the processor's and still hear every change.
class QvHostListenerGate : private juce::AudioProcessorListener
{
public:
    explicit QvHostListenerGate (juce::AudioProcessor& processor);
    ~QvHostListenerGate() override;

    // Holds the calling thread's changes back from the host for its life.
    class Hold
    {
    public:
        explicit Hold (QvHostListenerGate& g) : gate (g), holding (g.hold()) {}
        ~Hold() { if (holding) gate.release(); }

    private:
        QvHostListenerGate& gate;
        const bool holding;

        JUCE_DECLARE_NON_COPYABLE (Hold)
    };

private:
    // False, and nothing changes, when no host listener is known or a hold is on already.
    bool hold();
    void release();

    void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float value) override;
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override;
    void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int index) override;
    void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int index) override;

    juce::AudioProcessor& processor;
    // Kept after a hold ends: another thread may still be calling the gate from the list it read.
    std::atomic<juce::AudioProcessorListener*> host { nullptr };
    std::atomic<juce::Thread::ThreadID> holdingThread { nullptr };
    bool holding = false;

    JUCE_DECLARE_NON_COPYABLE (QvHostListenerGate)
};
