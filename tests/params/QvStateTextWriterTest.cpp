// The host's chunk is written straight as text; it must be byte for byte what the framework makes
// of the state element, for every kind of value a state can hold.

#include "ParamTestSupport.h"

#include <random>

#include "core/plugin/QvStateTextWriter.h"

using namespace qvtest;

namespace
{
    juce::MemoryBlock chunkOf (QvwobfreeAudioProcessor& p)
    {
        juce::MemoryBlock chunk;
        p.getStateInformation (chunk);
        return chunk;
    }

    juce::MemoryBlock frameworkChunkOf (QvwobfreeAudioProcessor& p)
    {
        juce::MemoryBlock chunk;
        juce::AudioProcessor::copyXmlToBinary (*p.createStateXml(), chunk);
        return chunk;
    }
}

TEST (QvStateTextWriter, ChunkIsWhatTheFrameworkWritesForTheElement)
{
    const juce::String names[] = { "---", "", "Kick & Snare", "<\"quoted\">", "it's", "two\nlines\r\ttab",
                                   juce::CharPointer_UTF8 ("Gr\xc3\xbc\xc3\x9f \xe2\x9c\x93"), "a=b;c:d/e" };

    QvwobfreeAudioProcessor p;
    EXPECT_TRUE (chunkOf (p) == frameworkChunkOf (p)) << "fresh instance";

    std::mt19937 random (7);
    std::uniform_real_distribution<float> unit (0.0f, 1.0f);

    for (int round = 0; round < 3; ++round)
    {
        for (int i = 0; i < 300; ++i)
            p.setParameterByIndex ((int) (unit (random) * (QvParamTable::kNumParameters - 1)), unit (random));

        for (int t = 0; t < 8; ++t)
            p.setInstrumentName (t, names[(size_t) (t + round) % std::size (names)]);
        p.setPresetName (names[(size_t) round + 2]);

        const auto ours = chunkOf (p), framework = frameworkChunkOf (p);
        ASSERT_EQ (ours.getSize(), framework.getSize()) << "round " << round;
        EXPECT_TRUE (ours == framework) << "round " << round;
    }
}
