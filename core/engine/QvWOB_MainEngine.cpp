/*
 * Drives every active track once per audio block. It reads the host transport, resets the chainers
 * and blocks while stopped, and otherwise builds the play position that the chainers advance on.
 * The blocks then render their notes from the chainers' step info. A start-alignment gate can hold
 * back the first playing blocks. After playing, the second block that does not run sends
 * all-notes-off.
 */
#include "QvWOB_MainEngine.h"

#include <algorithm>
#include <cmath>

namespace
{
    // Added to the host position only on the first playing block after a stop; the chainers get it
    // as startOffset and shift the loop points by it.
    constexpr double kRestartOffsetBeats = 0.0001;
}

QvWOB_MainEngine::QvWOB_MainEngine() = default;

QvWOB_MainEngine::~QvWOB_MainEngine()
{
    stopTimer();
}

// Returns a default, not-playing position when the play head is ignored or missing, or gives no
// position.
QvWOB_MainEngine::HostPosition QvWOB_MainEngine::readHost()
{
    HostPosition host;
    if (ignorePlayHead)
        return host;

    auto* hostPlayHead = getPlayHead();
    if (hostPlayHead == nullptr)
        return host;

    const auto info = hostPlayHead->getPosition();
    if (! info.hasValue())
        return host;

    // Tempo follows the host even while it stands still.
    if (const auto bpm = info->getBpm())
    {
        // Tempo is applied even while stopped; tempoValid is true only for a tempo in the usable
        // range.
        applyTempo (*bpm);
        host.tempoValid = isUsableTempo (*bpm);
    }

    // A missing position reads as 0; a non-finite one makes the next line count the host as
    // stopped.
    host.ppq = info->getPpqPosition().orFallback (0.0);
    host.playing = info->getIsPlaying() && std::isfinite (host.ppq);
    host.looping = info->getIsLooping();

    if (const auto loop = info->getLoopPoints())
    {
        host.loopStart = loop->ppqStart;
        host.loopEnd = loop->ppqEnd;
    }
    return host;
}

// Runs on every stopped or bypassed block; restartPending makes the next playing block re-align
// and take the start offset.
void QvWOB_MainEngine::runStopSequence()
{
    for (int i = 0; i < kActiveTrackCount; ++i)
    {
        chainerAt (i).resetForStop();
        blockAt (i).reset();
        blockAt (i).positionValue.write (0);
    }
    restartPending = true;
}

bool QvWOB_MainEngine::decideRun (double p)
{
    if (! alignStart)
        return true;

    if (restartPending)
    {
        restartPending = false;
        aligned = false;
        const float f = (float) (p - std::floor ((float) p));
        if (f < 0.3)
        {
            aligned = true;
            return true;
        }
        return false;
    }

    if (! aligned)
    {
        // Waiting for the next beat: the first block near it runs.
        const double d = p - std::floor ((float) p);
        if (d < (double) 0.1f)
        {
            aligned = true;
            return true;
        }
        return false;
    }

    return true;
}

void QvWOB_MainEngine::sendAllNotesOff (juce::MidiBuffer& midi, int n)
{
    // Disarms the notice so it is sent once per stop; clearing the buffer drops whatever the
    // blocks rendered this block.
    stopNoticeArmed = false;
    midi.clear();

    // Bit c-1 is set for each channel c that some track uses, so notes on any other channel are
    // released below.
    juce::uint32 coveredChannels = 0;
    for (int t = 0; t < kTrackCount; ++t)
        coveredChannels |= 1u << (std::clamp (activeChannel[t], 1, 16) - 1);

    for (int t = 0; t < kTrackCount; ++t)
    {
        // Spreads the events so that track t writes at sample t, clipped to the block's last
        // sample.
        const int pos = std::min (t, n - 1);

        // A note on a channel the track has since left would otherwise hang.
        if (t < kActiveTrackCount)
            blockAt (t).releaseNotesOutside (midi, coveredChannels, pos);

        // A control change on the track's channel with controller 123, the MIDI All Notes Off
        // message.
        const juce::uint8 bytes[3] = { (juce::uint8) (0xb0 | (std::clamp (activeChannel[t], 1, 16) - 1)), 123, 0 };
        midi.addEvent (bytes, 3, pos);
    }
}

void QvWOB_MainEngine::processMidiBlock (juce::MidiBuffer& midi, int n, bool)
{
    // An empty block leaves the stop, alignment and notice state untouched.
    if (n <= 0)
        return;

    for (int i = 0; i < kActiveTrackCount; ++i)
        chainerAt (i).refreshRateIfSpeedChanged();

    const auto host = readHost();
    bool run = false;

    if (! host.playing)
    {
        runStopSequence();
    }
    else
    {
        const double offset = restartPending ? kRestartOffsetBeats : 0.0;
        const double p = host.ppq + offset;
        // Counts as looping only when the position lies within the loop points.
        const bool looping = host.looping && host.loopStart <= p && p <= host.loopEnd;

        // Kept in double: a float's step grows with the song (some samples at bar 500).
        playPosition.loopEnd = host.loopEnd;
        playPosition.loopStart = host.loopStart;
        playPosition.ppqPosition = p;
        playPosition.startOffset = offset;
        playPosition.isLooping = looping;
        playPosition.loopActive = host.looping;
        playPosition.tempoFromHost = host.tempoValid;

        // Mute and channel changes reach the tracks only on playing blocks.
        takePendingMuteAndChannel();

        if (decideRun (p))
        {
            stopNoticeCountdown = 2;
            stopNoticeArmed = true;
            run = true;
        }
    }

    if (run)
    {
        // On blocks that do not run, chainStepInfo keeps the previous block's contents, and the
        // blocks get run as false.
        for (int i = 0; i < kActiveTrackCount; ++i)
            chainerAt (i).advance (playPosition, chainStepInfo[i], (double) beatsPerSample, n);
    }

    const float swing = swingAmount.load (std::memory_order_relaxed);
    // The blocks render on every block, running or not.
    for (int t = 0; t < kActiveTrackCount; ++t)
        blockAt (t).renderBlock (midi, chainStepInfo, swing, activeMute[t], activeChannel[t], run, n);

    // stopNoticeCountdown is reset to 2 on each running block, so the notice goes out on the
    // second non-running block after one.
    if (! run && stopNoticeArmed && --stopNoticeCountdown <= 0)
        sendAllNotesOff (midi, n);
}

// midi is cleared first, so a bypassed block never passes on the host's input.
void QvWOB_MainEngine::processBypassedBlock (juce::MidiBuffer& midi, int n)
{
    midi.clear();
    if (n <= 0)
        return;

    runStopSequence();

    // Only armed if a block has run since the last notice, so repeated bypassed blocks send it
    // once.
    if (stopNoticeArmed)
        sendAllNotesOff (midi, n);
}
