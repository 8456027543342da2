#pragma once

// The engine's time base: host sample rate, largest block and the tempo in beats per sample.
class QvWOB_MasterPhasor
{
public:
    QvWOB_MasterPhasor() = default;
    virtual ~QvWOB_MasterPhasor() = default;

protected:
    void recomputeBeatsPerSample() noexcept;

    double sampleRate = 44100.0;
    int blockSize = 512;
    float tempo = 10.0f;
    float beatsPerSample = 0.0f;
};
