#pragma once

#include "QvWOB_EngineTypes.h"
#include "QvWOB_MainEngineBase.h"

// The audio path: turns the host's transport into the tracks' notes, block by block.
class QvWOB_MainEngine : public QvWOB_MainEngineBase
{
public:
    QvWOB_MainEngine();
    ~QvWOB_MainEngine() override;

    // Audio thread, under the processor's lock. The flag has no effect.
    void processMidiBlock (juce::MidiBuffer& midi, int numSamples, bool flag) override;

    // Audio thread, under the processor's lock, for a block the host bypasses: the first one after
    // playing releases every note as a stop does; none of them writes anything else.
    void processBypassedBlock (juce::MidiBuffer& midi, int numSamples);

private:
    struct HostPosition
    {
        bool playing = false;
        double ppq = 0.0;
        bool looping = false;
        double loopStart = 0.0;
        double loopEnd = 0.0;
        bool tempoValid = false;
    };

    HostPosition readHost();
    void runStopSequence();
    // Whether a playing block steps (start alignment).
    bool decideRun (double p);
    void sendAllNotesOff (juce::MidiBuffer& midi, int numSamples);

    // The current block's host position, as the chainers get it.
    QvWOB_PlayPosition playPosition;

    QvWOB_ChainStepInfo chainStepInfo[kChainerCount] {};
};
