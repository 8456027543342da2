// Replays the committed corpus through the fuzz target's checks, for builds without libFuzzer.

#include <juce_core/juce_core.h>

#include <cstdint>

extern "C" int LLVMFuzzerInitialize (int*, char***);
extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, size_t size);

int main (int argc, char** argv)
{
    LLVMFuzzerInitialize (&argc, &argv);
    int replayed = 0;

    for (int i = 1; i < argc; ++i)
    {
        const juce::File folder (juce::File::getCurrentWorkingDirectory().getChildFile (argv[i]));

        for (const auto& entry : juce::RangedDirectoryIterator (folder, false, "*", juce::File::findFiles))
        {
            juce::MemoryBlock data;
            entry.getFile().loadFileAsData (data);
            LLVMFuzzerTestOneInput (static_cast<const std::uint8_t*> (data.getData()), data.getSize());
            ++replayed;
        }
    }

    std::printf ("replayed %d inputs\n", replayed);
    return replayed > 0 ? 0 : 1;
}
