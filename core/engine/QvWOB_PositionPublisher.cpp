/*
 * Publishes a registered list of positions, on a 20 ms timer or on demand, letting each one copy
 * its latest audio-thread value into its juce::Value.
 */
#include "QvWOB_PositionPublisher.h"

#include "QvWOB_PublishedPosition.h"

QvWOB_PositionPublisher::~QvWOB_PositionPublisher()
{
    stopTimer();
}

void QvWOB_PositionPublisher::add (QvWOB_PublishedPosition& position)
{
    // Only the address is kept, so each added position must stay alive while publishing can run.
    positions.add (&position);
}

void QvWOB_PositionPublisher::startIfPossible()
{
    if (! isTimerRunning() && juce::MessageManager::getInstanceWithoutCreating() != nullptr)
        startTimer (kIntervalMs);
}

void QvWOB_PositionPublisher::publishNow()
{
    for (auto* p : positions)
        p->publish();
}

void QvWOB_PositionPublisher::timerCallback()
{
    publishNow();
}
