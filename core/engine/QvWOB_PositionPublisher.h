#pragma once

#include <juce_events/juce_events.h>

class QvWOB_PublishedPosition;

// Copies the positions that the audio thread wrote into their juce::Values, on the message thread.
class QvWOB_PositionPublisher : public juce::Timer
{
public:
    static constexpr int kIntervalMs = 20;

    QvWOB_PositionPublisher() = default;
    ~QvWOB_PositionPublisher() override;

    void add (QvWOB_PublishedPosition& position);

    // Starts the timer once a message loop exists; harmless to call again.
    void startIfPossible();

    void publishNow();
    void timerCallback() override;

private:
    juce::Array<QvWOB_PublishedPosition*> positions;

    JUCE_DECLARE_NON_COPYABLE (QvWOB_PositionPublisher)
};
