/*
 * Checks the plug-in's saved state: the element createStateXml writes, the binary chunk and the
 * text form built from it, faithful round trips, the rules for missing, extra and malformed input,
 * and how a load reaches the host, the undo history, the engine and other threads. The helpers
 * wrapAsChunk and applyChunk build chunks from raw text and feed them in as a host would. A fake
 * VST2 host counts the notifications a processor sends it. The bad-input table drives one
 * parameterised test that expects each input to be refused whole.
 */
#include <gtest/gtest.h>

#include "core/engine/QvWOB_MainEngine.h"
#include "core/plugin/QvStateXmlParser.h"
#include "StateTestSupport.h"

#include <thread>

using namespace qvstate;

namespace
{
    // Builds the chunk layout the test at 459 checks: a 4-byte magic, a 4-byte length of the text
    // alone, the text, then one zero byte. JUCE's writeInt writes little-endian, so 100 bytes of
    // text give a 109-byte chunk whose length field reads 100.
    juce::MemoryBlock wrapAsChunk (const void* text, size_t numBytes)
    {
        juce::MemoryOutputStream out;
        out.writeInt (0x21324356);
        out.writeInt ((int) numBytes);
        out.write (text, numBytes);
        out.writeByte (0);
        return out.getMemoryBlock();
    }

    // Hands the whole chunk to setStateInformation the way a host restores a project; the size is
    // narrowed to int.
    void applyChunk (QvwobfreeAudioProcessor& p, const juce::MemoryBlock& chunk)
    {
        p.setStateInformation (chunk.getData(), (int) chunk.getSize());
    }
}

TEST (QvPluginState, FreshInstanceWritesTheDocumentedElement)
{
    QvwobfreeAudioProcessor p;
    const auto state = p.createStateXml();

    EXPECT_EQ (state->getTagName(), juce::String ("QVWOBFREE"));
    // Two leading attributes (pluginVersion, presetName), then one per parameter, then eight
    // instrument names; the name checks below pin that order at each boundary.
    ASSERT_EQ (state->getNumAttributes(), 2 + 1439 + 8);
    EXPECT_EQ (state->getAttributeName (0), juce::String ("pluginVersion"));
    // The version is compared with 1.1f widened to double, so the stored number is the float's
    // exact value and not the literal 1.1.
    EXPECT_EQ (state->getDoubleAttribute ("pluginVersion"), (double) 1.1f);
    EXPECT_EQ (state->getAttributeName (1), juce::String ("presetName"));
    EXPECT_EQ (state->getStringAttribute ("presetName"), juce::String ("Preset"));
    EXPECT_EQ (state->getAttributeName (2), juce::String ("trk1_mc"));
    EXPECT_EQ (state->getAttributeName (2 + 1438), juce::String ("msldr_rndrange"));
    EXPECT_EQ (state->getAttributeName (2 + 1439), juce::String ("instname_trk1"));
    EXPECT_EQ (state->getStringAttribute ("instname_trk1"), juce::String ("---"));
    EXPECT_FLOAT_EQ ((float) state->getDoubleAttribute ("trk1_nt"), 36.0f / 127.0f);
    EXPECT_EQ (state->getDoubleAttribute ("t1_b1_v1"), (double) 0.79f);

    // The three snapshot trees come in a fixed order (tracks, chainers, global); the "wrong child
    // order" bad input below relies on that order being enforced.
    ASSERT_EQ (state->getNumChildElements(), 3);
    EXPECT_EQ (state->getChildElement (0)->getTagName(), juce::String ("snapshot_trk"));
    EXPECT_EQ (state->getChildElement (1)->getTagName(), juce::String ("snapshot_bc"));
    EXPECT_EQ (state->getChildElement (2)->getTagName(), juce::String ("snapshot_gtrk"));
}

TEST (QvPluginState, ChunkAndTextCarryTheFrameworksForms)
{
    QvwobfreeAudioProcessor p;
    const auto chunk = chunkOf (p);
    const auto* bytes = static_cast<const char*> (chunk.getData());

    // More than 9 bytes means at least one byte of text besides the 8 header bytes and the
    // terminator.
    ASSERT_GT (chunk.getSize(), 9u);
    EXPECT_EQ (juce::ByteOrder::littleEndianInt (bytes), 0x21324356u);
    // The length excludes the header and the trailing zero, hence size minus 9.
    EXPECT_EQ (juce::ByteOrder::littleEndianInt (bytes + 4), chunk.getSize() - 9);
    EXPECT_EQ (bytes[chunk.getSize() - 1], 0);
    const auto chunkText = juce::String::fromUTF8 (bytes + 8, (int) chunk.getSize() - 9);
    EXPECT_TRUE (chunkText.startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?> <QVWOBFREE "));
    // The chunk holds the XML on one line, while getStateAsText below uses CRLF line breaks and a
    // blank line after the declaration.
    EXPECT_FALSE (chunkText.containsAnyOf ("\r\n"));

    juce::String text;
    p.getStateAsText (text);
    EXPECT_TRUE (text.startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n<QVWOBFREE "));
    EXPECT_TRUE (text.contains ("\r\n"));
}

TEST (QvPluginState, ChunkRoundTripIsFaithfulAndStable)
{
    // makeFullState moves every parameter, name and slot away from its default, so a value the
    // reader dropped would show as a difference.
    const auto full = makeFullState();
    QvwobfreeAudioProcessor a;
    ASSERT_TRUE (a.readStateXml (full.get()));
    const auto first = chunkOf (a);

    QvwobfreeAudioProcessor b;
    applyChunk (b, first);
    // A second save of the loaded chunk must give the same bytes, so reading and writing are
    // stable as well as faithful.
    EXPECT_EQ (chunkOf (b), first);

    for (int i = 0; i < QvParamTable::kNumParameters; ++i)
        EXPECT_NEAR (b.getParameterByIndex (i), nonDefaultValue (b.getTable(), i), 1e-6) << b.getTable().getId (i);

    EXPECT_EQ (b.getPresetName(), full->getStringAttribute ("presetName"));
    for (int t = 0; t < 8; ++t)
        EXPECT_EQ (b.getInstrumentName (t), full->getStringAttribute ("instname_trk" + juce::String (t + 1)));

    // Slots other than the active ones keep what the state stored (the active ones are refreshed
    // from the parameters on every save).
    const auto* storedTracks = full->getChildElement (0);
    // The active slot is the value nonDefaultValue gives parameter 141, scaled to eight slots and
    // rounded; the next slot, wrapping modulo 8 (7 gives 0), is one the save does not refresh.
    const int active = juce::roundToInt (nonDefaultValue (b.getTable(), 141) * 7.0f);
    const int other = (active + 1) % 8;
    EXPECT_DOUBLE_EQ (stored (b.getTrackSnapshots(), 0, other, "t1_b2_v3"),
                      storedTracks->getChildElement (0)->getChildElement (other)->getDoubleAttribute ("t1_b2_v3"));
    // Chainer and global trees are compared with processor a's and not with the input XML, since a
    // save refreshes the active slots.
    EXPECT_TRUE (b.getGlobalSnapshots().isEquivalentTo (a.getGlobalSnapshots()));
    EXPECT_TRUE (b.getChainerSnapshots().isEquivalentTo (a.getChainerSnapshots()));
}

TEST (QvPluginState, TextRoundTripIsFaithfulAndStable)
{
    const auto full = makeFullState();
    QvwobfreeAudioProcessor a;
    ASSERT_TRUE (a.readStateXml (full.get()));
    juce::String first;
    a.getStateAsText (first);

    QvwobfreeAudioProcessor b;
    // The text path must succeed on its own output and then produce identical text and identical
    // chunks.
    ASSERT_TRUE (b.setStateFromText (first));
    juce::String second;
    b.getStateAsText (second);

    EXPECT_EQ (second, first);
    EXPECT_EQ (chunkOf (b), chunkOf (a));
}

TEST (QvPluginState, LoadFollowsThePartsRulesForMissingAndExtraAttributes)
{
    QvwobfreeAudioProcessor p;
    auto state = p.createStateXml();
    // A lowercase tag is still accepted here, while the "wrong tag" bad input below is refused.
    state->setTagName ("qvwobfree");
    state->removeAttribute ("t1_b1_p1");
    state->removeAttribute ("instname_trk3");
    state->removeAttribute ("presetName");
    state->setAttribute ("instname_trk2", "Snare");
    state->setAttribute ("lastPresetFolder", "/presets/a.qvpreset");
    state->setAttribute ("somethingElse", "kept out");
    state->setAttribute ("t1_b1_v2", 5.0);

    ASSERT_TRUE (p.readStateXml (state.get()));
    // The removed parameter attribute ends at 0 and the out-of-range 5.0 ends clamped to 1.
    EXPECT_EQ (get (p, "t1_b1_p1"), 0.0f);
    EXPECT_EQ (get (p, "t1_b1_v2"), 1.0f);
    EXPECT_EQ (p.getInstrumentName (1), juce::String ("Snare"));
    // A missing instrument name reads back as "---" and a missing preset name as empty.
    EXPECT_EQ (p.getInstrumentName (2), juce::String ("---"));
    EXPECT_EQ (p.getPresetName(), juce::String());
    // Not an archive inside the preset folder: a later Save must not write there.
    EXPECT_EQ (p.currentPresetFile, juce::String());

    // The writer has no preset file: a round trip empties it.
    ASSERT_TRUE (p.readStateXml (p.createStateXml().get()));
    EXPECT_EQ (p.currentPresetFile, juce::String());
}

// The length field claims far more text than the chunk holds; the loader still parses the text
// present. The length 0x80000000 in the test at 936 is refused instead.
TEST (QvPluginState, ChunkLengthBeyondTheDataParsesWhatIsThere)
{
    QvwobfreeAudioProcessor source;
    set (source, "t2_b2_v2", 0.125f);
    auto chunk = chunkOf (source);
    // The length field sits right after the 4-byte magic.
    auto* length = static_cast<char*> (chunk.getData()) + 4;
    const juce::uint32 big = 0x7fffffff;
    memcpy (length, &big, 4);

    QvwobfreeAudioProcessor p;
    applyChunk (p, chunk);
    EXPECT_NEAR (get (p, "t2_b2_v2"), 0.125f, 1e-6);
}

// Mended: while a state loads, its own solos and mutes win over the exclusive solo.
TEST (QvPluginState, SolosAndMutesOfTheStateWin)
{
    // Tracks 2 and 3 are both soloed, and the mutes differ from the solos; all of them must read
    // back exactly as the state stored them.
    QvwobfreeAudioProcessor p;
    auto state = p.createStateXml();
    state->setAttribute ("trk2_sl", 1.0);
    state->setAttribute ("trk3_sl", 1.0);
    state->setAttribute ("trk1_mt", 0.0);
    state->setAttribute ("trk4_mt", 1.0);

    ASSERT_TRUE (p.readStateXml (state.get()));
    EXPECT_EQ (get (p, "trk2_sl"), 1.0f);
    EXPECT_EQ (get (p, "trk3_sl"), 1.0f);
    EXPECT_EQ (get (p, "trk1_mt"), 0.0f);
    EXPECT_EQ (get (p, "trk3_mt"), 0.0f);
    EXPECT_EQ (get (p, "trk4_mt"), 1.0f);
}

TEST (QvPluginState, ALoadIsOneUndoStep)
{
    const auto full = makeFullState();
    QvwobfreeAudioProcessor p;
    set (p, "t1_b1_v1", 0.5f);
    // Closing the step first keeps the edit to 0.5 out of the load's transaction, so one undo
    // takes back the load alone.
    closeUndoStep (p);

    ASSERT_TRUE (p.readStateXml (full.get()));
    closeUndoStep (p);
    p.undo();

    EXPECT_NEAR (get (p, "t1_b1_v1"), 0.5f, 1e-6);
    // The undo also returns the selectors and the recorded slots to 0, not just the parameter
    // values.
    EXPECT_EQ (selected (p, "trk1_ss"), 0);
    EXPECT_EQ (p.getTrackSnapshotSlot (0), 0);
    EXPECT_EQ (p.getGlobalSnapshotSlot(), 0);
}

TEST (QvPluginState, EngineTakesEverySlotAfterALoad)
{
    const auto full = makeFullState();
    QvwobfreeAudioProcessor p;
    ASSERT_TRUE (p.readStateXml (full.get()));
    // The engine doubles as a juce::Timer that runs while slot data still waits to be synced;
    // pumping until it stops lets every slot reach the engine.
    auto& syncTimer = static_cast<juce::Timer&> (*p.getEngine());
    ASSERT_TRUE (qvtest::pumpUntil ([&] { return ! syncTimer.isTimerRunning(); }));

    const auto& block = p.getEngine()->getBlock (2);
    // getBlock (2) is track 3, and probability[1][4] holds its b2 p5 value, zero-based, so each
    // engine slot is compared with the stored t3_b2_p5 of the same slot.
    for (int slot = 0; slot < 8; ++slot)
        EXPECT_NEAR (block.getSlot (slot).probability[1][4].load(),
                     (float) stored (p.getTrackSnapshots(), 2, slot, "t3_b2_p5"), 1e-6) << slot;
}

// Mended: the host's chunk calls may come on a thread beside the message thread.
TEST (QvPluginState, ChunkCallsFromAHostThreadRunBesideTheMessageThread)
{
    const auto full = makeFullState();
    QvwobfreeAudioProcessor source;
    ASSERT_TRUE (source.readStateXml (full.get()));
    const auto chunk = chunkOf (source);

    QvwobfreeAudioProcessor p;
    juce::MemoryBlock written;
    std::atomic<bool> done { false };

    // The chunk calls run on their own thread; the message loop must keep running meanwhile, or a
    // chunk call that waits on the message thread would hang.
    std::thread host ([&]
    {
        applyChunk (p, chunk);
        p.getStateInformation (written);
        done = true;
    });

    // Pumps messages in 5 ms turns until the host thread is done, and joins only then, so the
    // message thread never blocks while the other thread may need it.
    while (! done)
        qvtest::pumpMessages (5);
    host.join();

    EXPECT_EQ (written, chunk);
}

//==============================================================================
namespace
{
    // The framework's VST2 wrapper as a processor sees it: its play head and its listener, which
    // tells the host of every parameter change as an edit.
    struct FakeVstHost : juce::AudioPlayHead, juce::AudioProcessorListener
    {
        // No position is reported; only the listener role matters to these tests.
        juce::Optional<PositionInfo> getPosition() const override { return {}; }
        void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override { ++edits; }
        void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override { ++otherNotices; }

        // Parameter changes count as edits and other change notices separately. Both are atomics
        // because notices may arrive from whichever thread made the change.
        std::atomic<int> edits { 0 }, otherNotices { 0 };
    };

    // What an open editor's controls are: listeners of the parameters themselves.
    struct ParameterWatcher : juce::AudioProcessorParameter::Listener
    {
        // Counts every value change, as an editor's controls would see it.
        void parameterValueChanged (int, float) override { ++changes; }
        void parameterGestureChanged (int, bool) override {}
        std::atomic<int> changes { 0 };
    };

    // A processor built as the VST2 wrapper builds it, with the wrapper's listener attached.
    struct ProcessorInVstHost
    {
        // The wrapper type is read as the processor is built, so it is set to VST just for this
        // construction and then reset, leaving later processors undefined.
        ProcessorInVstHost()
            : processor ([]
              {
                  juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_VST);
                  auto p = std::make_unique<QvwobfreeAudioProcessor>();
                  juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Undefined);
                  return p;
              }())
        {
            processor->setPlayHead (&host);
            processor->addListener (&host);
        }

        ~ProcessorInVstHost()
        {
            // Detaches in the reverse order of attaching.
            processor->removeListener (&host);
            processor->setPlayHead (nullptr);
        }

        // Declared before the processor, so the processor is destroyed first and the host it
        // points at outlives it.
        FakeVstHost host;
        std::unique_ptr<QvwobfreeAudioProcessor> processor;
    };
}

// A state the host restores itself (a project, or a program) is no edit of the user's: the host
// hears of none of its values, then or when the timers have run, while the parameters' own
// listeners hear them all and a later edit reaches the host again.
TEST (QvPluginState, AStateTheHostRestoresIsNoEditForTheHost)
{
    const auto full = makeFullState();
    QvwobfreeAudioProcessor source;
    ASSERT_TRUE (source.readStateXml (full.get()));
    const auto chunk = chunkOf (source);

    // Covers both restore paths a host uses: the whole project chunk and the current program's
    // chunk.
    for (const bool asProgram : { false, true })
    {
        SCOPED_TRACE (asProgram ? "program" : "project");
        ProcessorInVstHost h;
        auto& p = *h.processor;
        ParameterWatcher watcher;
        auto* watched = p.getParameters()[indexOf (p, "t1_b1_v1")];
        watched->addListener (&watcher);

        if (asProgram)
            p.setCurrentProgramStateInformation (chunk.getData(), (int) chunk.getSize());
        else
            applyChunk (p, chunk);
        // Runs the pending timers so a notice sent late would still be counted.
        qvtest::settleTimers (p);

        EXPECT_EQ (h.host.edits.load(), 0);
        EXPECT_EQ (chunkOf (p), chunk);
        // The restore must still reach the parameters' own listeners.
        EXPECT_GT (watcher.changes.load(), 0) << "an open editor would not show the restored value";

        set (p, "t1_b1_v1", 0.125f);
        // Exactly one edit: the restore must not leave host notices switched off or counted twice.
        EXPECT_EQ (h.host.edits.load(), 1) << "the host stopped hearing edits after the restore";
        watched->removeListener (&watcher);
    }
}

// While the host restores a state on one thread, a change another thread makes meanwhile (the
// host's automation, the user) is no part of the restore: the host hears of it, once.
TEST (QvPluginState, AChangeFromAnotherThreadDuringARestoreReachesTheHostOnce)
{
    const auto full = makeFullState();
    QvwobfreeAudioProcessor source;
    ASSERT_TRUE (source.readStateXml (full.get()));
    const auto chunk = chunkOf (source);

    ProcessorInVstHost h;
    auto& p = *h.processor;

    // The first value the restore sets starts the other thread's change and waits for it.
    struct ChangeFromAnotherThread : juce::AudioProcessorParameter::Listener
    {
        // The first value change the restore makes starts a thread that moves another parameter
        // and joins it, so that change lands while the restore is still running on this thread.
        void parameterValueChanged (int, float) override
        {
            // exchange lets only the first call start the thread; the later changes of the restore
            // pass through.
            if (! started.exchange (true))
                std::thread ([this] { other->setValueNotifyingHost (0.5f); }).join();
        }
        void parameterGestureChanged (int, bool) override {}

        juce::AudioProcessorParameter* other = nullptr;
        std::atomic<bool> started { false };
    } trigger;
    trigger.other = p.getParameters()[indexOf (p, "t3_b4_p2")];
    auto* first = p.getParameters()[indexOf (p, "t1_b1_v1")];
    first->addListener (&trigger);

    applyChunk (p, chunk);
    first->removeListener (&trigger);
    ASSERT_TRUE (trigger.started.load());
    // The change from the other thread must count once and the restore itself not at all, both
    // right away and after the timers.
    EXPECT_EQ (h.host.edits.load(), 1) << "right after the restore";
    qvtest::settleTimers (p);
    EXPECT_EQ (h.host.edits.load(), 1) << "once the timers have run";
}

// Loads the user makes in the editor change the project, and the host hears of them.
TEST (QvPluginState, LoadsTheUserMakesStillTellTheHost)
{
    const auto full = makeFullState();
    QvwobfreeAudioProcessor source;
    ASSERT_TRUE (source.readStateXml (full.get()));
    const auto chunk = chunkOf (source);
    juce::String text;
    source.getStateAsText (text);

    using Step = std::function<void (QvwobfreeAudioProcessor&)>;
    // Restoring the chunk prepares a state without telling the host, so the cases that need an
    // earlier state get one.
    const Step restore = [&] (auto& p) { applyChunk (p, chunk); };
    struct Case { const char* name; Step prepare, load; };
    const Case cases[] = {
        { "preset", {}, [&] (auto& p) { ASSERT_TRUE (p.readStateXml (full.get())); } },
        { "paste", {}, [&] (auto& p) { ASSERT_TRUE (p.setStateFromText (text)); } },
        { "initialise", restore, [] (auto& p) { p.initializeAllParameters(); } },
        { "undo", restore, [] (auto& p) { p.undo(); } },
        { "redo", [&] (auto& p) { restore (p); closeUndoStep (p); p.undo(); }, [] (auto& p) { p.redo(); } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        ProcessorInVstHost h;
        auto& p = *h.processor;
        if (c.prepare)
            c.prepare (p);
        // Closes any prepared step so the load under test forms its own transaction.
        closeUndoStep (p);

        const int before = h.host.edits.load();
        c.load (p);
        closeUndoStep (p);
        // Each of these loads must raise the host's edit count.
        EXPECT_GT (h.host.edits.load(), before);
    }
}

//==============================================================================
namespace
{
    // A named way of spoiling the valid text; make receives the valid text and returns the bad
    // bytes.
    struct BadInput
    {
        const char* name;
        std::function<std::string (const std::string& valid)> make;
    };

    // Replaces only the first occurrence; the jassert fails a debug build if the pattern is
    // absent, so the case would not quietly test the valid text.
    std::string replaced (std::string s, const std::string& from, const std::string& to)
    {
        const auto at = s.find (from);
        jassert (at != std::string::npos);
        return s.replace (at, from.size(), to);
    }

    // Parses, changes the element and writes it out again, for damage that is well-formed XML with
    // a wrong structure.
    std::string edited (const std::string& valid, const std::function<void (juce::XmlElement&)>& edit)
    {
        auto xml = juce::parseXML (juce::String::fromUTF8 (valid.data(), (int) valid.size()));
        edit (*xml);
        return xml->toString().toStdString();
    }

    // Gives depth nested empty elements with no other content; 200000 levels test that the parser
    // does not fail on depth.
    std::string nested (int depth)
    {
        std::string s;
        for (int i = 0; i < depth; ++i) s += "<a>";
        for (int i = 0; i < depth; ++i) s += "</a>";
        return s;
    }

    const BadInput badInputs[] = {
        { "empty", [] (const std::string&) { return std::string(); } },
        { "only the declaration", [] (const std::string&) { return std::string ("<?xml version=\"1.0\"?>"); } },
        { "truncated", [] (const std::string& v) { return v.substr (0, v.size() / 2); } },
        { "last byte cut", [] (const std::string& v) { return v.substr (0, v.rfind ('>')); } },
        { "wrong tag", [] (const std::string& v) { return replaced (replaced (v, "<QVWOBFREE", "<QVWOBFREEX"), "</QVWOBFREE>", "</QVWOBFREEX>"); } },
        { "wrong child order", [] (const std::string& v) { return edited (v, [] (juce::XmlElement& e)
            {
                // Moves the track tree behind the chainer tree, so the order becomes chainers,
                // tracks, global.
                auto* tracks = e.getChildElement (0);
                e.removeChildElement (tracks, false);
                e.insertChildElement (tracks, 1);
            }); } },
        { "missing trees", [] (const std::string& v) { return edited (v, [] (juce::XmlElement& e) { e.deleteAllChildElements(); }); } },
        { "missing global tree", [] (const std::string& v) { return edited (v, [] (juce::XmlElement& e) { e.removeChildElement (e.getChildElement (2), true); }); } },
        { "slot node missing", [] (const std::string& v) { return edited (v, [] (juce::XmlElement& e)
            {
                // Removes slot 5 of chainer unit 3, leaving that unit one slot short.
                auto* unit = e.getChildElement (1)->getChildElement (3);
                unit->removeChildElement (unit->getChildElement (5), true);
            }); } },
        { "foreign id in a slot", [] (const std::string& v) { return edited (v, [] (juce::XmlElement& e)
            { e.getChildElement (0)->getChildElement (1)->getChildElement (0)->setAttribute ("t1_b1_v1", 0.5); }); } },
        { "text inside a tree", [] (const std::string& v) { return replaced (v, "<snap1 ", "junk<snap1 "); } },
        { "non-numeric value", [] (const std::string& v) { return edited (v, [] (juce::XmlElement& e) { e.setAttribute ("t1_b1_v1", "abc"); }); } },
        { "number with junk", [] (const std::string& v) { return edited (v, [] (juce::XmlElement& e) { e.setAttribute ("trk2_nt", "0.5x"); }); } },
        { "nan value", [] (const std::string& v) { return edited (v, [] (juce::XmlElement& e) { e.setAttribute ("swg_amt", "nan"); }); } },
        { "inf value", [] (const std::string& v) { return edited (v, [] (juce::XmlElement& e) { e.setAttribute ("swg_amt", "-inf"); }); } },
        { "nan in a slot", [] (const std::string& v) { return edited (v, [] (juce::XmlElement& e)
            { e.getChildElement (0)->getChildElement (0)->getChildElement (7)->setAttribute ("t1_b1_v1", "NaN"); }); } },
        { "huge number", [] (const std::string& v) { return edited (v, [] (juce::XmlElement& e) { e.setAttribute ("t1_b1_v1", "1e39"); }); } },
        { "number beyond double", [] (const std::string& v) { return edited (v, [] (juce::XmlElement& e) { e.setAttribute ("trk1_mc", "1e999"); }); } },
        { "huge number in a slot", [] (const std::string& v) { return edited (v, [] (juce::XmlElement& e)
            { e.getChildElement (2)->getChildElement (4)->setAttribute ("trk3_ss", "-4e40"); }); } },
        { "attribute twice", [] (const std::string& v) { return replaced (v, " t1_b1_v1=", " t1_b1_v1=\"0.5\" t1_b1_v1="); } },
        { "deep nesting", [] (const std::string&) { return nested (200000); } },
        { "entity definitions", [] (const std::string& v)
            { return replaced (replaced (v, "?>", "?><!DOCTYPE QVWOBFREE [<!ENTITY a \"&b;&b;\"><!ENTITY b \"&a;\">]>"), "presetName=\"", "presetName=\"&a;"); } },
        { "character data", [] (const std::string& v) { return replaced (v, "<snapshot_trk>", "<snapshot_trk><![CDATA[x]]>"); } },
        { "invalid character reference", [] (const std::string& v) { return replaced (v, "presetName=\"", "presetName=\"&#0;"); } },
        { "foreign encoding", [] (const std::string& v) { return replaced (v, "UTF-8", "ISO-8859-1"); } },
        { "invalid UTF-8", [] (const std::string& v) { return replaced (v, "presetName=\"", "presetName=\"\xc3\x28"); } },
        { "zero byte", [] (const std::string& v) { return replaced (v, "presetName=\"", std::string ("presetName=\"\0", 13)); } },
        { "junk after the element", [] (const std::string& v) { return v + "<QVWOBFREE/>"; } },
        { "10 MB of junk", [] (const std::string&)
            {
                // Seed 1 keeps the junk the same on every run; the random bytes will almost surely
                // hold zeros and invalid UTF-8, so this case only goes through the chunk path.
                std::string junk (10 * 1024 * 1024, ' ');
                std::mt19937 random (1);
                for (auto& c : junk) c = (char) (random() & 0xff);
                return junk;
            } },
        { "10 MB of text", [] (const std::string& v) { return replaced (v, "presetName=\"", "presetName=\"" + std::string (10 * 1024 * 1024, 'x')); } },
    };

    class BadInputTest : public ::testing::TestWithParam<BadInput>
    {
    protected:
        // Builds the valid text once for the suite from the full state, so each case spoils a text
        // with every part filled.
        static void SetUpTestSuite()
        {
            QvwobfreeAudioProcessor p;
            const auto full = makeFullState();
            p.readStateXml (full.get());
            validText = new std::string (p.createStateXml()->toString().toStdString());
        }

        static void TearDownTestSuite()
        {
            delete validText;
            validText = nullptr;
        }

        // A heap pointer created in SetUpTestSuite and freed in TearDownTestSuite, so the string
        // exists only while the suite runs.
        static std::string* validText;
    };

    std::string* BadInputTest::validText = nullptr;
}

TEST_P (BadInputTest, IsRefusedWhole)
{
    QvwobfreeAudioProcessor p;
    // Each case starts from the full state, with a marker preset file and a closed undo step, so
    // any partial load would show in one of the checks below.
    ASSERT_TRUE (p.setStateFromText (juce::String::fromUTF8 (validText->data(), (int) validText->size())));
    p.currentPresetFile = "/kept";
    closeUndoStep (p);
    const auto before = chunkOf (p);

    const auto bad = GetParam().make (*validText);
    // Every bad input goes through the chunk path, wrapped with a correct header.
    applyChunk (p, wrapAsChunk (bad.data(), bad.size()));

    // Only input without zero bytes and with valid UTF-8 can travel as a juce::String, so only
    // that input also tries the text path.
    const bool isText = bad.find ('\0') == std::string::npos
                        && juce::CharPointer_UTF8::isValidString (bad.data(), (int) bad.size());
    if (isText)
    {
        EXPECT_FALSE (p.setStateFromText (juce::String::fromUTF8 (bad.data(), (int) bad.size())));
    }

    // Refused whole: the same chunk, the marker file kept, no open undo actions, and the loading
    // flag cleared.
    EXPECT_EQ (chunkOf (p), before);
    EXPECT_EQ (p.currentPresetFile, juce::String ("/kept"));
    EXPECT_EQ (p.getUndoManager().getNumActionsInCurrentTransaction(), 0);
    EXPECT_FALSE (p.isStateLoading());
}

// gtest test names allow only letters, digits and underscores: spaces and dashes become
// underscores and anything else is dropped, so "invalid UTF-8" becomes invalid_UTF_8.
INSTANTIATE_TEST_SUITE_P (QvPluginState, BadInputTest, ::testing::ValuesIn (badInputs),
                          [] (const ::testing::TestParamInfo<BadInput>& caseInfo)
                          {
                              auto name = juce::String (caseInfo.param.name).replaceCharacters (" -", "__");
                              return name.retainCharacters ("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_").toStdString();
                          });

TEST (QvPluginState, MalformedChunkHeadersAreRefused)
{
    QvwobfreeAudioProcessor source;
    set (source, "t1_b1_v1", 0.5f);
    const auto valid = chunkOf (source);

    // Copies the valid chunk and overwrites only its length field.
    auto withLength = [&valid] (juce::uint32 length)
    {
        auto c = valid;
        memcpy (static_cast<char*> (c.getData()) + 4, &length, 4);
        return c;
    };
    auto withMagic = [&valid] (juce::uint32 magic)
    {
        auto c = valid;
        memcpy (c.getData(), &magic, 4);
        return c;
    };

    // The header alone with no text, a zero length, a length with the top bit set, and a magic one
    // above the right one; each must leave a fresh processor as it was.
    const juce::MemoryBlock cases[] = {
        juce::MemoryBlock (valid.getData(), 8),
        withLength (0),
        withLength (0x80000000u),
        withMagic (0x21324357u),
    };

    for (const auto& chunk : cases)
    {
        QvwobfreeAudioProcessor p;
        const auto before = chunkOf (p);
        applyChunk (p, chunk);
        EXPECT_EQ (chunkOf (p), before);
    }

    QvwobfreeAudioProcessor p;
    // A null pointer with a size, and a real pointer with size 0, must both be ignored, leaving
    // t1_b1_v1 at its default of 0.79.
    p.setStateInformation (nullptr, 100);
    p.setStateInformation (valid.getData(), 0);
    EXPECT_EQ (get (p, "t1_b1_v1"), 0.79f);
}
