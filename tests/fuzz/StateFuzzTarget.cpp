// libFuzzer entry points over the state readers: the host chunk (inputs that start with the
// chunk's magic) and the clipboard text (all others). For every input: nothing crashes; refused
// input changes nothing; an accepted one saves, loads and saves again to the same bytes.

#include "core/engine/QvWOB_MainEngine.h"
#include "core/plugin/QvStateXmlParser.h"
#include "core/plugin/QvwobfreeAudioProcessor.h"
#include "FuzzAssertionLogger.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize (int* argc, char*** argv);
extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, size_t size);

namespace
{
    QvwobfreeAudioProcessor* processor = nullptr;

    void require (bool condition, const char* what)
    {
        if (! condition)
        {
            std::fprintf (stderr, "state fuzz: %s\n", what);
            std::abort();
        }
    }

    juce::MemoryBlock chunkOf (QvwobfreeAudioProcessor& p)
    {
        juce::MemoryBlock block;
        p.getStateInformation (block);
        return block;
    }

    // Cheap enough for every input: a refused load must leave all of it as it was.
    struct Fingerprint
    {
        std::vector<float> values;
        juce::String presetName, presetFile;
        juce::StringArray names;
        juce::ValueTree tracks, chainers, global;

        explicit Fingerprint (const QvwobfreeAudioProcessor& p)
            : presetName (p.getPresetName()), presetFile (p.currentPresetFile),
              tracks (p.getTrackSnapshots()), chainers (p.getChainerSnapshots()), global (p.getGlobalSnapshots())
        {
            for (int i = 0; i < QvParamTable::kNumParameters; ++i)
                values.push_back (p.getParameterByIndex (i));
            for (int t = 0; t < QvParamTable::kNumTracks; ++t)
                names.add (p.getInstrumentName (t));
        }

        bool operator== (const Fingerprint& o) const
        {
            // The trees are replaced, never edited, by a load: the same objects mean untouched.
            return values == o.values && presetName == o.presetName && presetFile == o.presetFile
                && names == o.names && tracks == o.tracks && chainers == o.chainers && global == o.global;
        }
    };

    bool startsWithChunkMagic (const std::uint8_t* data, size_t size)
    {
        return size >= 4 && juce::ByteOrder::littleEndianInt (data) == QvStateXmlParser::kChunkMagic;
    }

    bool isText (const std::uint8_t* data, size_t size)
    {
        return size > 0 && size < (size_t) std::numeric_limits<int>::max()
            && memchr (data, 0, size) == nullptr
            && juce::CharPointer_UTF8::isValidString (reinterpret_cast<const char*> (data), (int) size);
    }
}

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    static std::unique_ptr<juce::ScopedJuceInitialiser_GUI> framework;
    static std::unique_ptr<FuzzAssertionLogger> logger;
    static std::unique_ptr<QvwobfreeAudioProcessor> instance;

    framework = std::make_unique<juce::ScopedJuceInitialiser_GUI>();
    logger = std::make_unique<FuzzAssertionLogger>();
    instance = std::make_unique<QvwobfreeAudioProcessor>();
    processor = instance.get();

    // Registered last, so it runs before the framework's leak counters are destroyed.
    std::atexit ([]
    {
        processor = nullptr;
        instance.reset();
        framework.reset();
        logger.reset();
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, size_t size)
{
    auto& p = *processor;
    // One undo step would otherwise grow for the whole run.
    p.getUndoManager().clearUndoHistory();
    const Fingerprint before (p);
    bool accepted = false;

    if (startsWithChunkMagic (data, size))
    {
        // What setStateInformation does on the message thread, with its outcome visible.
        const auto state = QvStateXmlParser::parseChunk (data, (int) juce::jmin (size, (size_t) std::numeric_limits<int>::max()));
        accepted = p.readStateXml (state.get());
    }
    else if (isText (data, size))
    {
        accepted = p.setStateFromText (juce::String::fromUTF8 (reinterpret_cast<const char*> (data), (int) size));
    }

    if (! accepted)
    {
        require (Fingerprint (p) == before, "refused input changed the state");
        return 0;
    }

    // The engine reads the trees it was handed, as its 100 ms sync would.
    p.getEngine()->runSnapshotSync();

    const auto first = chunkOf (p);
    p.setStateInformation (first.getData(), (int) first.getSize());
    require (chunkOf (p) == first, "save -> load -> save changed the state");
    return 0;
}
