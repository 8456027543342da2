#pragma once

// Time base shared by the chainer and the sequencer block: sample rate, tempo and a phase that
// runs from 0 to 1 over one chain step. Audio thread (and the host thread in prepare).
class QvWOB_Phasor
{
public:
    QvWOB_Phasor() = default;
    virtual ~QvWOB_Phasor() = default;

    void prepare (double newSampleRate, int newBlockSize);
    void setTempo (double newTempo);
    virtual void updateRate() = 0;

    double getPhase() const noexcept { return phase; }
    void setPhase (double newPhase) noexcept { phase = newPhase; }
    double getPhaseIncrement() const noexcept { return phaseIncrement; }
    double getSamplesPerBeat() const noexcept { return samplesPerBeat; }
    double getTempo() const noexcept { return tempo; }
    double getSampleRate() const noexcept { return sampleRate; }

protected:
    double sampleRate = 44100.0;
    int blockSize = 512;
    double tempo = 10.0;
    double samplesPerBeat = 0.0;
    double phase = 0.0;
    double phaseIncrement = 0.0;
};
