// Cost of the plug-in state: an instance built as the host builds one, and the host's chunk saved
// and loaded with every parameter away from its default and every snapshot slot filled.
#include "StateTestSupport.h"

#include <benchmark/benchmark.h>

namespace
{
    juce::MemoryBlock fullChunk()
    {
        QvwobfreeAudioProcessor p;
        const auto state = qvstate::makeFullState();
        p.readStateXml (state.get());
        return qvstate::chunkOf (p);
    }

    void BM_InstanceConstruction (benchmark::State& s)
    {
        for (auto _ : s)
        {
            QvwobfreeAudioProcessor p;
            benchmark::DoNotOptimize (&p);
        }
    }

    void BM_SaveFullState (benchmark::State& s)
    {
        QvwobfreeAudioProcessor p;
        const auto chunk = fullChunk();
        p.setStateInformation (chunk.getData(), (int) chunk.getSize());

        for (auto _ : s)
        {
            juce::MemoryBlock block;
            p.getStateInformation (block);
            benchmark::DoNotOptimize (block.getData());
        }
        s.counters["bytes"] = (double) chunk.getSize();
    }

    // Alternates between the full state and the defaults, so that every load changes every
    // parameter; the undo history is cleared each time, as it would otherwise only grow.
    void BM_LoadFullState (benchmark::State& s)
    {
        QvwobfreeAudioProcessor p;
        const juce::MemoryBlock chunks[] = { fullChunk(), qvstate::chunkOf (p) };
        int next = 0;

        for (auto _ : s)
        {
            const auto& chunk = chunks[next];
            next ^= 1;
            p.setStateInformation (chunk.getData(), (int) chunk.getSize());
            p.getUndoManager().clearUndoHistory();
        }
    }

    // A full chunk whose very last number is not one: parsing and every check run, then the
    // whole state is refused.
    void BM_RefuseFullSizeChunk (benchmark::State& s)
    {
        QvwobfreeAudioProcessor p;
        auto chunk = fullChunk();
        const std::string text (static_cast<const char*> (chunk.getData()), chunk.getSize());
        chunk[text.rfind ("trk8_ss=\"") + 9] = 'x';

        for (auto _ : s)
            p.setStateInformation (chunk.getData(), (int) chunk.getSize());
    }
}

BENCHMARK (BM_InstanceConstruction)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_SaveFullState)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_LoadFullState)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_RefuseFullSizeChunk)->Unit (benchmark::kMillisecond);
