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

    // A full chunk whose last top-level number is not one: the text is parsed and the snapshot trees
    // and every value before that one are checked, then the whole state is refused. Checked once before timing:
    // refused (the state stays the defaults) while the same chunk uncorrupted is taken.
    void BM_RefuseFullSizeChunk (benchmark::State& s)
    {
        QvwobfreeAudioProcessor p;
        const auto defaults = qvstate::chunkOf (p);
        const auto good = fullChunk();
        auto chunk = good;

        // The snapshot trees are checked first, then the top-level attributes in their order; the
        // names that follow the parameters are free text.
        const auto state = qvstate::makeFullState();
        juce::String lastName;
        for (int a = state->getNumAttributes(); --a >= 0 && lastName.isEmpty();)
            if (p.getTable().indexOfId (state->getAttributeName (a)) >= 0)
                lastName = state->getAttributeName (a);
        const std::string text (static_cast<const char*> (chunk.getData()), chunk.getSize());
        const auto rootStart = text.find ("<" + state->getTagName().toStdString());
        const auto rootEnd = text.find ('>', rootStart);
        const auto at = text.rfind (" " + lastName.toStdString() + "=\"", rootEnd);
        if (rootStart == std::string::npos || rootEnd == std::string::npos || at == std::string::npos || at < rootStart)
        {
            s.SkipWithError ("the last top-level number was not found in the chunk");
            return;
        }
        chunk[at + 1 + lastName.length() + 2] = 'x';

        p.setStateInformation (chunk.getData(), (int) chunk.getSize());
        if (qvstate::chunkOf (p) != defaults)
        {
            s.SkipWithError ("the corrupted chunk was not refused");
            return;
        }
        {
            QvwobfreeAudioProcessor q;
            q.setStateInformation (good.getData(), (int) good.getSize());
            if (qvstate::chunkOf (q) != good)
            {
                s.SkipWithError ("the uncorrupted chunk was not taken");
                return;
            }
        }
        s.SetLabel ("refused at " + lastName.toStdString());

        for (auto _ : s)
            p.setStateInformation (chunk.getData(), (int) chunk.getSize());
    }
}

BENCHMARK (BM_InstanceConstruction)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_SaveFullState)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_LoadFullState)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_RefuseFullSizeChunk)->Unit (benchmark::kMillisecond);
