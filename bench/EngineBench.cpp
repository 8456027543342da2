// Cost of one audio block: the engine's processMidiBlock and the processor's processBlock, at 200 BPM
// and 48 kHz with every step of the three played tracks on. "x_realtime" is the block's real-time
// budget (n / 48000 s) divided by the time it took; its inverse is the fraction of the budget used.
#include "EngineTestSupport.h"

#include "core/plugin/QvwobfreeAudioProcessor.h"

#include <benchmark/benchmark.h>

namespace
{
    constexpr double kRate = 48000.0;
    constexpr double kTempo = 200.0;
    constexpr double kLoopBeats = 64.0;

    qvtest::Overrides allStepsOn()
    {
        qvtest::Overrides o;
        for (int t = 1; t <= 3; ++t)
            for (int b = 1; b <= 4; ++b)
                for (int s = 1; s <= 8; ++s)
                    o.emplace_back ("t" + std::to_string (t) + "_b" + std::to_string (b) + "_stp" + std::to_string (s), 1.0f);
        return o;
    }

    juce::AudioPlayHead::PositionInfo positionAt (double ppq)
    {
        juce::AudioPlayHead::PositionInfo info;
        info.setBpm (kTempo);
        info.setIsPlaying (true);
        info.setPpqPosition (ppq);
        info.setIsLooping (true);
        info.setLoopPoints (juce::AudioPlayHead::LoopPoints { 0.0, kLoopBeats });
        return info;
    }

    double advance (double ppq, int n)
    {
        // Beats per sample are tempo / 60 / rate; a 512-sample block moves 512 × 200 / 60 / 48000
        // ≈ 0.0356 beats.
        ppq += n * kTempo / 60.0 / kRate;
        // A single subtraction is enough for the wrap, since even 4096 samples move only about
        // 0.28 beats, far less than the 64-beat loop.
        return ppq >= kLoopBeats ? ppq - kLoopBeats : ppq;
    }

    void setRealtimeCounter (benchmark::State& state, int n)
    {
        // With kIsIterationInvariantRate the value is multiplied by the iteration count and
        // divided by elapsed time; a 512-sample block is 10.67 ms, so 0.1 ms per block reads as
        // about 107.
        state.counters["x_realtime"] = benchmark::Counter (n / kRate, benchmark::Counter::kIsIterationInvariantRate);
    }
}

static void BM_ProcessMidiBlock (benchmark::State& state)
{
    const int n = (int) state.range (0);
    qvtest::HostSetup h;
    h.blocks = { n };
    h.tempo = kTempo;
    qvtest::EngineRig rig (h, allStepsOn());

    double ppq = 0.0;
    for (auto _ : state)
    {
        // The play-head answer is replaced before each block, so every call sees the position
        // advanced by the previous block.
        rig.playHead.answer = positionAt (ppq);
        // Clearing keeps the output events of one block from piling onto the next.
        rig.midi.clear();
        rig.engine.processMidiBlock (rig.midi, n, false);
        benchmark::DoNotOptimize (rig.midi.data.getRawDataPointer());
        ppq = advance (ppq, n);
    }
    setRealtimeCounter (state, n);
}

static void BM_ProcessorProcessBlock (benchmark::State& state)
{
    const int n = (int) state.range (0);
    QvwobfreeAudioProcessor processor;
    const auto& t = qvtest::table();
    // Each step id is turned into its parameter index through the table, and that parameter is set
    // to 1.
    for (const auto& [id, value] : allStepsOn())
        processor.setParameterByIndex (t.indexOfId (juce::String (id)), value);

    qvtest::FakePlayHead playHead;
    processor.setPlayHead (&playHead);
    processor.prepareToPlay (kRate, n);
    juce::AudioBuffer<float> audio (2, n);
    juce::MidiBuffer midi;
    // Reserving 65536 bytes up front keeps the buffer's growth out of the timed loop.
    midi.ensureSize (1 << 16);

    double ppq = 0.0;
    for (auto _ : state)
    {
        playHead.answer = positionAt (ppq);
        midi.clear();
        processor.processBlock (audio, midi);
        benchmark::DoNotOptimize (midi.data.getRawDataPointer());
        ppq = advance (ppq, n);
    }
    setRealtimeCounter (state, n);
}

// The arguments are block sizes in samples.
BENCHMARK (BM_ProcessMidiBlock)->Arg (32)->Arg (512)->Arg (4096);
BENCHMARK (BM_ProcessorProcessBlock)->Arg (32)->Arg (512)->Arg (4096);
