/*
 * Derives beats per sample from tempo and rate: the 4 and 0.25 cancel, leaving (tempo / 60) /
 * sampleRate, so 120 bpm at 48000 Hz gives 2 / 48000.
 */
#include "QvWOB_MasterPhasor.h"

void QvWOB_MasterPhasor::recomputeBeatsPerSample() noexcept
{
    beatsPerSample = (float) (1.0 / ((60.0 / (double) tempo) * 4.0 * 0.25) / sampleRate);
}
