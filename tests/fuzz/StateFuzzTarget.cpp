// libFuzzer entry points over the state readers: the host chunk (inputs that start with the
// chunk's magic) and the clipboard text (all others). For every input: nothing crashes; refused
// input changes nothing; an accepted one saves, loads and saves again to the same bytes.

#include "core/engine/QvWOB_MainEngine.h"
#include "core/plugin/QvStateXmlParser.h"
#include "core/plugin/QvwobfreeAudioProcessor.h"
#include "tests/state/FullState.h"
#include "FuzzAssertionLogger.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize (int* argc, char*** argv);
extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, size_t size);

// The corpus replay compares the snapshot trees by content after every input; the fuzzer, where
// that walk would dominate the small inputs, after every eighth.
extern bool qvFuzzCompareContentEveryInput;
bool qvFuzzCompareContentEveryInput = false;

namespace
{
    QvwobfreeAudioProcessor* processor = nullptr;
    juce::uint64 inputCount = 0;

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

    // A refused load must leave all of it as it was. The trees are replaced, never edited, by a
    // load, so the same objects are expected; their content is compared too when asked for, so a
    // reader that edits a tree in place before refusing shows.
    struct Fingerprint
    {
        std::vector<float> values;
        juce::String presetName, presetFile;
        juce::StringArray names;
        juce::ValueTree tracks, chainers, global;
        juce::ValueTree tracksCopy, chainersCopy, globalCopy;

        Fingerprint (const QvwobfreeAudioProcessor& p, bool withContent)
            : presetName (p.getPresetName()), presetFile (p.currentPresetFile),
              tracks (p.getTrackSnapshots()), chainers (p.getChainerSnapshots()), global (p.getGlobalSnapshots())
        {
            for (int i = 0; i < QvParamTable::kNumParameters; ++i)
                values.push_back (p.getParameterByIndex (i));
            for (int t = 0; t < QvParamTable::kNumTracks; ++t)
                names.add (p.getInstrumentName (t));
            if (withContent)
            {
                tracksCopy = tracks.createCopy();
                chainersCopy = chainers.createCopy();
                globalCopy = global.createCopy();
            }
        }

        void requireUnchangedIn (const QvwobfreeAudioProcessor& p) const
        {
            const Fingerprint now (p, false);
            require (values == now.values, "refused input changed a parameter");
            require (presetName == now.presetName && presetFile == now.presetFile && names == now.names,
                     "refused input changed a name");
            require (tracks == now.tracks && chainers == now.chainers && global == now.global,
                     "refused input replaced a snapshot tree");
            if (tracksCopy.isValid())
                require (tracks.isEquivalentTo (tracksCopy) && chainers.isEquivalentTo (chainersCopy)
                             && global.isEquivalentTo (globalCopy),
                         "refused input edited a snapshot tree");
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

    // Full-size inputs (about 250 KB each): the chunk and the clipboard text of a state with every
    // parameter away from its default and every snapshot slot filled.
    std::vector<juce::MemoryBlock> fullSizeInputs()
    {
        QvwobfreeAudioProcessor source;
        const auto state = qvstate::makeFullState();
        require (source.readStateXml (state.get()), "the full-size state was refused");

        juce::String text;
        source.getStateAsText (text);
        return { chunkOf (source), juce::MemoryBlock (text.toRawUTF8(), text.getNumBytesAsUTF8()) };
    }

    void writeFullSizeSeeds (const juce::File& folder)
    {
        require (folder.createDirectory().wasOk(), "cannot create the seed folder");
        int n = 0;
        for (const auto& input : fullSizeInputs())
            require (folder.getChildFile ("full-size-" + juce::String (++n)).replaceWithData (input.getData(), input.getSize()),
                     "cannot write a seed");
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

    // The framework counts the live objects of each class in a counter that is created with the
    // first object of the class and checked when it is destroyed at exit, in the reverse order of
    // creation. The hook below must run before every such check, so every class an input can
    // create is created first: a full-size state goes through both readers, saved and loaded,
    // leaving undo steps, before the hook is registered. Every input ends without undo steps.
    {
        const auto inputs = fullSizeInputs();
        for (const auto& input : inputs)
            LLVMFuzzerTestOneInput (static_cast<const std::uint8_t*> (input.getData()), input.getSize());
        const auto& chunk = inputs.front();
        processor->setStateInformation (chunk.getData(), (int) chunk.getSize());
        processor->getUndoManager().clearUndoHistory();
        inputCount = 0;
    }

    std::atexit ([]
    {
        processor = nullptr;
        instance.reset();
        framework.reset();
        logger.reset();
    });

    // QV_FUZZ_SEEDS=<folder>: write the full-size seeds there (the test command passes the folder
    // to the fuzzer as a corpus; libFuzzer reads its corpora after this returns).
    const auto seeds = juce::SystemStats::getEnvironmentVariable ("QV_FUZZ_SEEDS", {});
    if (seeds.isNotEmpty())
        writeFullSizeSeeds (juce::File::getCurrentWorkingDirectory().getChildFile (seeds));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, size_t size)
{
    auto& p = *processor;
    const bool compareContent = qvFuzzCompareContentEveryInput || inputCount++ % 8 == 0;
    const Fingerprint before (p, compareContent);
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
        before.requireUnchangedIn (p);
    }
    else
    {
        // The engine reads the trees it was handed, as its 100 ms sync would.
        p.getEngine()->runSnapshotSync();

        const auto first = chunkOf (p);
        p.setStateInformation (first.getData(), (int) first.getSize());
        require (chunkOf (p) == first, "save -> load -> save changed the state");
    }

    // No undo step outlives an input: the history would grow for the whole run, and what is left
    // alive at exit must not depend on which input came last.
    p.getUndoManager().clearUndoHistory();
    return 0;
}

// The replay adds the full-size inputs to the committed corpus.
std::vector<juce::MemoryBlock> qvFuzzFullSizeInputs();
std::vector<juce::MemoryBlock> qvFuzzFullSizeInputs() { return fullSizeInputs(); }
