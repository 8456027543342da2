// libFuzzer entry points over the preset loader: the input is an archive file's bytes, loaded the
// way the preset menu loads a file. For every input: nothing crashes; a refused file changes
// nothing (parameters, names, preset name, current preset file); an accepted one names the file as
// current and saves, loads and saves again to the same bytes.

#include "core/engine/QvWOB_MainEngine.h"
#include "core/plugin/QvwobfreeAudioProcessor.h"
#include "editor/frame/QvMainMenuHandler.h"
#include "tests/fuzz/FuzzAssertionLogger.h"

#include <cstdint>
#include <cstdlib>
#include <unistd.h>

extern "C" int LLVMFuzzerInitialize (int* argc, char*** argv);
extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, size_t size);

// Set by the corpus replay; this target checks every input whole anyway.
bool qvFuzzCompareContentEveryInput = false;
std::vector<juce::MemoryBlock> qvFuzzFullSizeInputs();

namespace
{
    void require (bool condition, const char* what)
    {
        if (! condition)
        {
            std::fprintf (stderr, "preset fuzz: %s\n", what);
            std::abort();
        }
    }

    // No desktop here: boxes are counted, nothing is shown.
    struct SilentDesktop : QvMenuDesktop
    {
        void showMenu (const juce::PopupMenu&, const juce::PopupMenu::Options&, std::function<void (int)>) override {}
        void showMessage (juce::Component&, const juce::String&, juce::MessageBoxIconType) override { ++messages; }
        void askOkCancel (juce::Component&, const juce::String&, std::function<void (bool)>) override {}
        void closeAll() override {}
        int messages = 0;
    };

    struct Loader : QvMainMenuHandler
    {
        explicit Loader (QvwobfreeAudioProcessor& p) : QvMainMenuHandler (p)
        {
            auto silent = std::make_unique<SilentDesktop>();
            desktop = silent.get();
            setMenuDesktop (std::move (silent));
        }
        juce::Component* getMenuOwner() override { return &owner; }

        juce::Component owner;
        SilentDesktop* desktop = nullptr;
    };

    struct Fingerprint
    {
        std::vector<float> values;
        juce::String presetName, presetFile;
        juce::StringArray names;
        juce::ValueTree tracks;

        explicit Fingerprint (const QvwobfreeAudioProcessor& p)
            : presetName (p.getPresetName()), presetFile (p.currentPresetFile), tracks (p.getTrackSnapshots())
        {
            for (int i = 0; i < QvParamTable::kNumParameters; ++i)
                values.push_back (p.getParameterByIndex (i));
            for (int t = 0; t < QvParamTable::kNumTracks; ++t)
                names.add (p.getInstrumentName (t));
        }

        bool operator== (const Fingerprint& o) const
        {
            return values == o.values && presetName == o.presetName && presetFile == o.presetFile
                && names == o.names && tracks == o.tracks;
        }
    };

    juce::MemoryBlock chunkOf (QvwobfreeAudioProcessor& p)
    {
        juce::MemoryBlock block;
        p.getStateInformation (block);
        return block;
    }

    QvwobfreeAudioProcessor* processor = nullptr;
    Loader* loader = nullptr;
    juce::File folder;
}

// A preset as the plug-in saves it, of a full state: too large to commit, made at start.
std::vector<juce::MemoryBlock> qvFuzzFullSizeInputs()
{
    std::vector<juce::MemoryBlock> inputs;
    if (processor == nullptr)
        return inputs;

    for (int level : { 0, 1 })
    {
        juce::MemoryOutputStream xml;
        processor->createStateXml()->writeTo (xml);
        juce::ZipFile::Builder builder;
        builder.addEntry (new juce::MemoryInputStream (xml.getMemoryBlock(), true), level, "full.qvpreset", juce::Time());
        juce::MemoryOutputStream zip;
        builder.writeToStream (zip, nullptr);
        inputs.push_back (zip.getMemoryBlock());
    }
    return inputs;
}

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    static std::unique_ptr<juce::ScopedJuceInitialiser_GUI> framework;
    static std::unique_ptr<FuzzAssertionLogger> logger;
    static std::unique_ptr<QvwobfreeAudioProcessor> instance;
    static std::unique_ptr<Loader> handler;

    framework = std::make_unique<juce::ScopedJuceInitialiser_GUI>();
    logger = std::make_unique<FuzzAssertionLogger>();
    instance = std::make_unique<QvwobfreeAudioProcessor>();
    handler = std::make_unique<Loader> (*instance);
    processor = instance.get();
    loader = handler.get();

    folder = juce::File::getSpecialLocation (juce::File::tempDirectory)
                 .getChildFile ("qv-preset-fuzz-" + juce::String ((int) getpid()));
    folder.deleteRecursively();
    folder.createDirectory();
    folder.getChildFile ("input.zip").replaceWithText ("x");
    processor->presetFolderValue = folder.getFullPathName();

    // Registered last, so it runs before the framework's leak counters are destroyed.
    std::atexit ([]
    {
        folder.deleteRecursively();
        loader = nullptr;
        processor = nullptr;
        handler.reset();
        instance.reset();
        framework.reset();
        logger.reset();
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, size_t size)
{
    auto& p = *processor;
    auto& h = *loader;
    p.getUndoManager().clearUndoHistory();

    const auto file = folder.getChildFile ("input.zip");
    require (file.replaceWithData (data, size) || size == 0, "input not written");
    if (size == 0)
        require (file.create().wasOk(), "empty input not written");

    // The preset menu lists the one file as item 1; the current file is something else.
    h.createPresetMenu (folder.getFullPathName());
    require (h.getPresetPaths().size() == 1, "input not listed");
    p.setCurrentPresetFile (folder.getChildFile ("previous.zip").getFullPathName());

    const Fingerprint before (p);
    const int messagesBefore = h.desktop->messages;
    const bool accepted = h.loadPresetFile (1);

    if (! accepted)
    {
        require (Fingerprint (p) == before, "refused preset changed the state");
        require (h.desktop->messages == messagesBefore + 1, "refused preset not reported");
        return 0;
    }

    require (p.currentPresetFile == file.getFullPathName(), "loaded preset not current");
    p.getEngine()->runSnapshotSync();

    const auto first = chunkOf (p);
    p.setStateInformation (first.getData(), (int) first.getSize());
    require (chunkOf (p) == first, "save -> load -> save changed the state");
    return 0;
}
