// Replays the committed corpus through the fuzz target's checks, for builds without libFuzzer, in
// file-name order, then the full-size inputs a target offers (the state target: those the fuzzer
// is seeded with; it also compares every input's snapshot trees by content here).

#include <juce_core/juce_core.h>

#include <cstdint>

extern "C" int LLVMFuzzerInitialize (int*, char***);
extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, size_t size);
// Optional hooks of a target: the state target compares more on replay and adds full-size inputs.
extern bool qvFuzzCompareContentEveryInput __attribute__ ((weak));
std::vector<juce::MemoryBlock> qvFuzzFullSizeInputs() __attribute__ ((weak));

int main (int argc, char** argv)
{
    if (&qvFuzzCompareContentEveryInput != nullptr)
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
    if (qvFuzzFullSizeInputs != nullptr)
        for (const auto& input : qvFuzzFullSizeInputs())
            replay (input);

    std::printf ("replayed %d inputs (%d committed, %d full-size)\n", replayed, committed, replayed - committed);
    return committed > 0 ? 0 : 1;
}
