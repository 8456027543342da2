// Replays the committed corpus through the fuzz target's checks, for builds without libFuzzer, in
// file-name order, then the full-size inputs the fuzzer is seeded with. Every input's snapshot
// trees are compared by content.

#include <juce_core/juce_core.h>

#include <cstdint>

extern "C" int LLVMFuzzerInitialize (int*, char***);
extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, size_t size);
extern bool qvFuzzCompareContentEveryInput;
std::vector<juce::MemoryBlock> qvFuzzFullSizeInputs();

int main (int argc, char** argv)
{
    qvFuzzCompareContentEveryInput = true;
    LLVMFuzzerInitialize (&argc, &argv);
    int replayed = 0;

    auto replay = [&replayed] (const juce::MemoryBlock& data)
    {
        LLVMFuzzerTestOneInput (static_cast<const std::uint8_t*> (data.getData()), data.getSize());
        ++replayed;
    };

    for (int i = 1; i < argc; ++i)
    {
        const juce::File folder (juce::File::getCurrentWorkingDirectory().getChildFile (argv[i]));
        auto files = folder.findChildFiles (juce::File::findFiles, false, "*");
        files.sort();

        for (const auto& file : files)
        {
            juce::MemoryBlock data;
            file.loadFileAsData (data);
            replay (data);
        }
    }

    const int committed = replayed;
    for (const auto& input : qvFuzzFullSizeInputs())
        replay (input);

    std::printf ("replayed %d inputs (%d committed, %d full-size)\n", replayed, committed, replayed - committed);
    return committed > 0 ? 0 : 1;
}
