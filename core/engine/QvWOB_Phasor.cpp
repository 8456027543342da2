/*
 * Stores the new rate, block size or tempo, then has the subclass's updateRate derive its
 * increments.
 */
#include "QvWOB_Phasor.h"

void QvWOB_Phasor::prepare (double newSampleRate, int newBlockSize)
{
    sampleRate = newSampleRate;
    blockSize = newBlockSize;
    updateRate();
}

void QvWOB_Phasor::setTempo (double newTempo)
{
    tempo = newTempo;
    updateRate();
}
