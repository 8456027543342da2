// Pieces of the engine that the scenario table does not show as MIDI: position values, the
// snapshot sync, chainer records, value guards, ID routing and parameter changes from another thread.
#include "EngineTestSupport.h"
#include "../common/MessagePump.h"

#include "core/engine/QvWOB_BlockChainerV2.h"
#include "core/engine/QvWOB_NumericGuard.h"
#include "core/engine/QvWOB_ParamRoute.h"

#include <gtest/gtest.h>

#include <atomic>
#include <climits>
#include <random>
#include <thread>

using namespace qvtest;

namespace
{
    // Counts listener callbacks and notes whether each one arrived on the message thread;
    // `onMessageThread` starts true and, through the `&&`, stays false once any call comes from
    // another thread.
    struct CountingListener : juce::Value::Listener
    {
        void valueChanged (juce::Value&) override
        {
            ++calls;
            onMessageThread = onMessageThread && juce::MessageManager::getInstance()->isThisTheMessageThread();
        }
        int calls = 0;
        bool onMessageThread = true;
    };
}

// The position Values are fetched before any block runs, so the test can show that rendering alone
// leaves them untouched and only the timer writes them.
TEST (EnginePositions, AudioThreadWritesOnlyAtomicsTimerPublishes)
{
    HostSetup h;
    // Steps 1 and 2 of block 1 on track 1 are switched on, so the track position has somewhere to
    // move.
    EngineRig rig (h, { { "t1_b1_stp1", 1 }, { "t1_b1_stp2", 1 } });
    auto trackValue = rig.engine.getSeqBlockPositionValue (0);
    auto chainValue = rig.engine.getChainerPositionValue (0);
    CountingListener listener;
    trackValue.addListener (&listener);

    // 6144 samples is exactly twelve 512-sample blocks at the default host setup.
    rig.run (6144);   // step 2 (block 1, step 1) fired at 5999
    // A void value shows no one has set it yet: the audio path only stores into the engine's
    // atomics.
    EXPECT_TRUE (trackValue.getValue().isVoid()) << "the audio path must not touch the Value";
    EXPECT_EQ (listener.calls, 0);

    // The publishing timer runs on the message thread.
    ASSERT_TRUE (pumpUntil ([&] { return listener.calls >= 1; }));
    // The timer has now published what the audio thread stored; the chainer is still on its first
    // entry, so its Value reads 0.
    EXPECT_EQ ((int) trackValue.getValue(), trackPositionCode (0, 1));
    EXPECT_EQ ((int) chainValue.getValue(), 0);
    EXPECT_GE (listener.calls, 1);
    EXPECT_TRUE (listener.onMessageThread);

    rig.run (24000);      // to 30144: chain entry 1 from 23999 (block 2), its step 2 (off) at 29998 moves the position at once
    // Publishes at once instead of waiting for the timer, so the values can be checked straight
    // after the run.
    rig.engine.publishPositionsNow();
    EXPECT_EQ ((int) chainValue.getValue(), 1);
    EXPECT_EQ ((int) trackValue.getValue(), trackPositionCode (1, 1));

    trackValue.removeListener (&listener);
}

TEST (EnginePositions, StopSetsTrackPositionToZero)
{
    HostSetup h;
    // The block that starts at sample 6144 is the first one the host reports as stopped.
    h.stopAt = 6144;
    EngineRig rig (h, { { "t1_b1_stp1", 1 }, { "t1_b1_stp2", 1 } });
    auto trackValue = rig.engine.getSeqBlockPositionValue (0);
    // Twelve blocks end exactly at 6144, so every block of this run still plays.
    rig.run (6144);
    rig.engine.publishPositionsNow();
    EXPECT_EQ ((int) trackValue.getValue(), 1);
    // One stopped block is enough for the published track position to drop to 0.
    rig.run (512);
    rig.engine.publishPositionsNow();
    EXPECT_EQ ((int) trackValue.getValue(), 0);
}

TEST (EnginePositions, ValuesExistFromConstructionAndAreShared)
{
    // No prepareToPlay: the Values must exist from construction on.
    QvWOB_MainEngine engine;
    auto a = engine.getSeqBlockPositionValue (2);
    auto b = engine.getSeqBlockPositionValue (2);
    // Two fetches for one unit share a source, and a track Value is never the chainer Value of the
    // same index.
    EXPECT_TRUE (a.refersToSameSourceAs (b));
    EXPECT_FALSE (a.refersToSameSourceAs (engine.getChainerPositionValue (2)));
}

namespace
{
    // A state element as the snapshot store writes it: track tree, then chainer tree.
    std::unique_ptr<juce::XmlElement> stateWith (const std::function<void (juce::ValueTree&, juce::ValueTree&)>& fill, bool withChainerTree = true)
    {
        // Track unit `u` takes the 137 ids starting at 142*u, and chainer unit `u` the 35 starting
        // at 1140 + 36*u; these match the counts the rig passes to setSnapshotCounts.
        const auto& t = table();
        juce::ValueTree trk ("snapshot_trk"), bc ("snapshot_bc");
        // Eight units, each with eight snapshot slots named snap1..snap8.
        for (int u = 0; u < 8; ++u)
        {
            juce::ValueTree tu ("trk" + juce::String (u + 1)), bu ("bcunit" + juce::String (u + 1));
            for (int s = 0; s < 8; ++s)
            {
                juce::ValueTree ts ("snap" + juce::String (s + 1)), bs ("snap" + juce::String (s + 1));
                for (int i = 0; i < 137; ++i)
                    ts.setProperty (t.getId (142 * u + i), t.getDefault (142 * u + i) / t.getRangeEnd (142 * u + i), nullptr);
                for (int i = 0; i < 35; ++i)
                    bs.setProperty (t.getId (1140 + 36 * u + i), t.getDefault (1140 + 36 * u + i) / t.getRangeEnd (1140 + 36 * u + i), nullptr);
                tu.appendChild (ts, nullptr);
                bu.appendChild (bs, nullptr);
            }
            trk.appendChild (tu, nullptr);
            bc.appendChild (bu, nullptr);
        }
        // `fill` runs after the defaults are written, so a test can overwrite or remove any
        // property.
        fill (trk, bc);

        // The root holds the track tree first and then, unless left out, the chainer tree.
        auto state = std::make_unique<juce::XmlElement> ("QVWOBFREE");
        state->addChildElement (trk.createXml().release());
        if (withChainerTree)
            state->addChildElement (bc.createXml().release());
        return state;
    }
}

TEST (EngineSnapshots, SyncCopiesEverySlotAfterTheTimer)
{
    HostSetup h;
    EngineRig rig (h);
    auto state = stateWith ([] (juce::ValueTree& trk, juce::ValueTree& bc)
    {
        auto t1s1 = trk.getChild (0).getChildWithName ("snap1");
        t1s1.setProperty ("t1_b1_stp1", 1.0, nullptr);
        t1s1.setProperty ("t1_b1_siz", 1.0, nullptr);            // 7
        t1s1.removeProperty ("t1_b1_v2", nullptr);                // missing reads as 0
        auto t1s6 = trk.getChild (0).getChildWithName ("snap6");
        t1s6.setProperty ("trk1_mc", 4.0 / 7.0, nullptr);         // aimed at slot 6, not the active one
        t1s6.setProperty ("t1_b2_dir", 1.0, nullptr);             // 2
        auto bc1s1 = bc.getChild (0).getChildWithName ("snap1");
        bc1s1.setProperty ("bc1_siz", (double) (1.0f / 31.0f), nullptr);   // scales back to 0.99999997: still 1
        bc1s1.setProperty ("bc1_spd", 0.0, nullptr);
    });

    // Loading only hands the trees over; no slot changes until the timer does the copy.
    rig.engine.loadSnapshotTrees (*state);
    EXPECT_FALSE (rig.engine.getBlock (0).getSlot (0).stepOn[0][0].load()) << "nothing before the timer";
    // The timer stops itself after one sync, so waiting for it to stop means the copy is done.
    ASSERT_TRUE (pumpUntil ([&] { return ! rig.engine.isTimerRunning(); }));

    const auto& s0 = rig.engine.getBlock (0).getSlot (0);
    EXPECT_TRUE (s0.stepOn[0][0].load());
    EXPECT_EQ (s0.size[0].load(), 7);
    EXPECT_FLOAT_EQ (s0.velocity[0][1].load(), 0.0f);
    // An untouched velocity reads back as its table default, scaled from the stored fraction.
    EXPECT_FLOAT_EQ (s0.velocity[0][0].load(), 0.79f);
    EXPECT_EQ (rig.engine.getBlock (0).getSlot (5).direction[1].load(), 2);
    // The master chainer comes from the active slot, so the 4/7 written into slot 6 leaves block 0
    // on chainer 0.
    EXPECT_EQ (rig.engine.getBlock (0).getMasterChainer(), 0);
    EXPECT_EQ (rig.engine.getBlock (1).getMasterChainer(), 1);
    // 1/31 in float, times 31, lands just under 1; the stepped conversion still yields 1.
    EXPECT_EQ (rig.engine.getChainer (0).getSlot (0).size.load(), 1);
    EXPECT_EQ (rig.engine.getChainer (0).getSlot (0).speed.load(), 0);
    // Slot 4 of chainer 1 was not edited, so it keeps the default speed.
    EXPECT_EQ (rig.engine.getChainer (0).getSlot (3).speed.load(), 1);
}

TEST (EngineSnapshots, OneChildReplacesOnlyTheTrackTreeAndNoChildDoesNothing)
{
    HostSetup h;
    EngineRig rig (h);

    juce::XmlElement empty ("QVWOBFREE");
    // A root with no children queues nothing, so no timer starts.
    rig.engine.loadSnapshotTrees (empty);
    EXPECT_FALSE (rig.engine.isTimerRunning());

    auto first = stateWith ([] (juce::ValueTree&, juce::ValueTree& bc)
    {
        // Sets the size of chainer 2, slot 2, to 0 through the chainer tree.
        bc.getChild (1).getChildWithName ("snap2").setProperty ("bc2_siz", 0.0, nullptr);
    });
    rig.engine.loadSnapshotTrees (*first);
    ASSERT_TRUE (pumpUntil ([&] { return ! rig.engine.isTimerRunning(); }));
    EXPECT_EQ (rig.engine.getChainer (1).getSlot (1).size.load(), 0);

    // Built without the chainer tree, so this load carries only track data.
    auto onlyTracks = stateWith ([] (juce::ValueTree& trk, juce::ValueTree&)
    {
        trk.getChild (2).getChildWithName ("snap1").setProperty ("t3_b1_stp8", 1.0, nullptr);
    }, false);
    rig.engine.loadSnapshotTrees (*onlyTracks);
    // A load with one child still starts the timer.
    EXPECT_TRUE (rig.engine.isTimerRunning());
    ASSERT_TRUE (pumpUntil ([&] { return ! rig.engine.isTimerRunning(); })) << "one shot";
    EXPECT_TRUE (rig.engine.getBlock (2).getSlot (0).stepOn[0][7].load());
    EXPECT_EQ (rig.engine.getChainer (1).getSlot (1).size.load(), 0) << "chainer tree kept";
}

TEST (EngineChainer, RatesFollowSpeedAndTempo)
{
    QvWOB_BlockChainerV2 c (0);
    c.prepare (48000.0, 512);
    // Storing the speed and refreshing the rate are separate steps; the rate changes only on
    // refresh.
    c.setValueByKind (QvWOB_ParamRoute::kChainerSpeed, 0, 1.0f);
    c.refreshRateIfSpeedChanged();
    c.setTempo (120.0);
    // 120 bpm at 48000 Hz is 24000 samples a beat; speed value 1 gives one beat a chain step, so
    // the phase grows 1/24000 per sample.
    EXPECT_DOUBLE_EQ (c.getPhaseIncrement(), 1.0 / 24000.0);    // one beat a chain step
    EXPECT_DOUBLE_EQ (c.getSamplesPerBeat(), 24000.0);
    c.setValueByKind (QvWOB_ParamRoute::kChainerSpeed, 0, 3.0f);
    EXPECT_DOUBLE_EQ (c.getPhaseIncrement(), 1.0 / 24000.0) << "applied on the audio thread only";
    c.refreshRateIfSpeedChanged();
    // Speed value 3 gives four beats a step: 4 × 24000 = 96000 samples.
    EXPECT_DOUBLE_EQ (c.getPhaseIncrement(), 1.0 / 96000.0);    // four beats
}

TEST (EngineChainer, CrossingRecordAndQuietBlocks)
{
    QvWOB_BlockChainerV2 c (0);
    c.prepare (48000.0, 512);
    c.setValueByKind (QvWOB_ParamRoute::kChainerSpeed, 0, 1.0f);
    c.setTempo (120.0);
    // 2 beats a second over 48000 samples: 1/24000 beat per sample.
    const double beatsPerSample = 120.0 / 60.0 / 48000.0;

    QvWOB_ChainStepInfo info;
    QvWOB_PlayPosition pos;
    pos.ppqPosition = 0.5;
    // The first advance is a restart, reported at sample 0 on chain entry 0.
    c.advance (pos, info, beatsPerSample, 512);                // the restart
    EXPECT_TRUE (info.blockChanged);
    EXPECT_EQ (info.changeSample, 0);
    EXPECT_EQ (info.blockIndex, 0);

    // Moving the position by exactly one block's length is continuous play; with no boundary
    // crossed, `blockIndex` reads -1.
    pos.ppqPosition += 512 * beatsPerSample;
    c.advance (pos, info, beatsPerSample, 512);
    EXPECT_FALSE (info.blockChanged);
    EXPECT_EQ (info.blockIndex, -1);
    EXPECT_EQ (info.numChanges, 0);
    EXPECT_FLOAT_EQ (info.samplesPerBeat, 24000.0f);

    // A locate to 312.5 samples before the block's end: the boundary at 199.5 begins on sample 201.
    pos.ppqPosition = 1.0 - (512.0 - 312.5) * beatsPerSample;
    // The position jumps back from about 0.52 to just below 1.0, so the locate is followed by the
    // crossing of beat 1.0 inside this block.
    c.advance (pos, info, beatsPerSample, 512);
    ASSERT_TRUE (info.blockChanged);
    EXPECT_EQ (info.numChanges, 1);
    EXPECT_EQ (info.changeSample, 201);
    // Crossing beat 1.0 at speed 1 moves the chain to its next entry.
    EXPECT_EQ (info.blockIndex, 1);                            // second chain entry
    EXPECT_FLOAT_EQ (info.phaseOffset, 0.0f);

    // Loop from 4.5 with its end 240 samples into the block: the wrap re-bases, offsets the phase by
    // 0.5 and begins on the sample before the loop end.
    QvWOB_BlockChainerV2 l (0);
    l.prepare (48000.0, 512);
    l.setValueByKind (QvWOB_ParamRoute::kChainerSpeed, 0, 1.0f);
    l.setTempo (120.0);
    QvWOB_PlayPosition looping;
    looping.loopStart = 4.5;
    looping.loopEnd = 8.5;
    looping.ppqPosition = 8.49;
    looping.isLooping = looping.loopActive = true;
    // 8.49 lies 0.01 beat, which is 240 samples, before the loop end at 8.5.
    l.advance (looping, info, beatsPerSample, 512);
    ASSERT_EQ (info.numChanges, 2);                            // the start, then the wrap
    EXPECT_EQ (info.changes[1].changeSample, 239);
    EXPECT_FLOAT_EQ (info.changes[1].phaseOffset, 0.5f);
    EXPECT_EQ (info.changes[1].blockIndex, 0);                 // counter 4.5 mod 4 -> 0
}

TEST (EngineGuards, SaturatingConversions)
{
    using G = QvWOB_NumericGuard;
    // Out-of-range floats saturate to the int limits, NaN gives 0 and infinity gives INT_MAX.
    EXPECT_EQ (G::saturatingInt (1.0e30f), INT_MAX);
    EXPECT_EQ (G::saturatingInt (-1.0e30f), INT_MIN);
    EXPECT_EQ (G::saturatingInt (std::numeric_limits<float>::quiet_NaN()), 0);
    EXPECT_EQ (G::saturatingInt (std::numeric_limits<double>::infinity()), INT_MAX);
    // Fractions are dropped, not rounded: 4199.9 gives 4199.
    EXPECT_EQ (G::saturatingInt (4199.9f), 4199);
    EXPECT_EQ (G::steppedValue ((float) (1.0f / 31.0f) * 31.0f, 0, 31), 1);
    // 2.5 gives 2 while 0.99999997 (line above) gives 1, so the stepped value is neither a plain
    // floor nor round-half-up.
    EXPECT_EQ (G::steppedValue (2.5f, 0, 7), 2);
    // Results are clamped into the given range at both ends.
    EXPECT_EQ (G::steppedValue (99.0f, 0, 7), 7);
    EXPECT_EQ (G::steppedValue (-3.0f, 0, 7), 0);
}

TEST (EngineGuards, TempoOutsideOneToThousandIsIgnored)
{
    QvWOB_MainEngine engine;
    engine.prepareToPlay (48000.0, 512);
    engine.setTempo (120.0);
    // Each value is zero, negative, below 1, above 1000 or not finite; the engine keeps the last
    // good tempo, 120.
    for (double bad : { 0.0, -1.0, 0.5, 1000.01, std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity() })
    {
        engine.setTempo (bad);
        EXPECT_FLOAT_EQ (engine.getTempo(), 120.0f) << bad;
    }
    // Both bounds, 1 and 1000, are accepted.
    engine.setTempo (1000.0);
    EXPECT_FLOAT_EQ (engine.getTempo(), 1000.0f);
    engine.setTempo (1.0);
    EXPECT_FLOAT_EQ (engine.getTempo(), 1.0f);
    // An accepted tempo also reaches the chainers.
    EXPECT_FLOAT_EQ (engine.getChainer (0).getTempo(), 1.0f);
    // At 1 bpm the engine advances 1/60 beat a second, so 1/60/48000 beat per sample.
    EXPECT_FLOAT_EQ (engine.getBeatsPerSample(), (float) (1.0 / 60.0 / 48000.0));
}

TEST (EngineGuards, SwingAmountScaledAndClamped)
{
    QvWOB_MainEngine engine;
    engine.onParameterChanged ("swg_amt", 1.0f);
    // A parameter value of 1.0 is scaled to a swing amount of 0.51.
    EXPECT_FLOAT_EQ (engine.getSwingAmount(), 0.51f);
    engine.onParameterChanged ("swg_amt", 5.0f);
    // 5.0 is out of range and ends at the same 0.51; NaN afterwards leaves it at 0.51 too.
    EXPECT_FLOAT_EQ (engine.getSwingAmount(), 0.51f);
    engine.onParameterChanged ("swg_amt", std::numeric_limits<float>::quiet_NaN());
    EXPECT_FLOAT_EQ (engine.getSwingAmount(), 0.51f);
}

namespace
{
    // One expected parse result; rows with target `none` expect unit -1 and kind -1.
    struct RouteRow { const char* id; QvWOB_ParamRoute::Target target; int unit; int kind; };
}

TEST (EngineParamRoute, IdsMapToTheirKinds)
{
    using T = QvWOB_ParamRoute::Target;
    // Track kinds per unit: dir 0..3, siz 4..7, then eight stp, v, p and s entries per block from
    // 8, 40, 72 and 104, then nt 136, ss 137, mc 138, swg_onoff 139. For t3_b2_stp8: 8 + 8·(2−1) +
    // (8−1) = 23.
    const RouteRow rows[] = {
        { "trk1_mc", T::track, 0, 138 },
        { "t1_b1_dir", T::track, 0, 0 },
        { "t2_b4_dir", T::track, 1, 3 },
        { "t8_b3_siz", T::track, 7, 6 },
        { "t1_b1_stp1", T::track, 0, 8 },
        { "t3_b2_stp8", T::track, 2, 8 + 8 + 7 },
        { "t1_b4_v8", T::track, 0, 40 + 24 + 7 },
        { "t5_b1_p1", T::track, 4, 72 },
        { "t1_b2_s3", T::track, 0, 104 + 8 + 2 },
        { "trk4_nt", T::track, 3, 136 },
        { "trk2_ss", T::track, 1, 137 },
        { "swg_onoff6", T::track, 5, 139 },
        { "trk3_ch", T::trackChannel, 2, 0 },
        { "trk8_mt", T::trackMute, 7, 0 },
        { "swg_amt", T::swingAmount, -1, 0 },
        { "bc1_dir", T::chainer, 0, 0 },
        { "bc4_spd", T::chainer, 3, 1 },
        { "bc8_siz", T::chainer, 7, 2 },
        { "bc2_ss", T::chainer, 1, 3 },
        { "bc1_stp1", T::chainer, 0, 4 },
        { "bc3_stp32", T::chainer, 2, 35 },
        { "trk1_sl", T::none, -1, -1 },
        { "g_trk_snap", T::none, -1, -1 },
        { "msldr_trk", T::none, -1, -1 },
        { "bc1_stp33", T::none, -1, -1 },
        { "bc9_dir", T::none, -1, -1 },
        { "t1_b5_dir", T::none, -1, -1 },
        { "t1_b1_stp9", T::none, -1, -1 },
        { "t1_b1_stp01", T::none, -1, -1 },
        { "trk1_mcx", T::none, -1, -1 },
        { "swg_onoff9", T::none, -1, -1 },
        { "", T::none, -1, -1 },
    };

    // Each row is checked in full: target, unit and kind, with the id printed on failure.
    for (const auto& row : rows)
    {
        const auto r = QvWOB_ParamRoute::parse (row.id);
        EXPECT_EQ (r.target, row.target) << row.id;
        EXPECT_EQ (r.unit, row.unit) << row.id;
        EXPECT_EQ (r.kind, row.kind) << row.id;
    }
}

TEST (EngineParamRoute, EveryTableIdOfTrackAndChainerRoutes)
{
    const auto& t = table();
    for (int i = 0; i < t.getNumParameters(); ++i)
    {
        const auto r = QvWOB_ParamRoute::parse (t.getId (i));
        // The table gives each track unit 142 ids, 1136 for eight; only offsets 0..137 are
        // expected to route to a track.
        const bool trackRow = i < 1136 && (i % 142) <= 137;
        // The chainer ids fill 1140..1427, eight units of 36.
        const bool chainerRow = i >= 1140 && i < 1428;
        if (trackRow)
        {
            EXPECT_EQ (r.target, QvWOB_ParamRoute::Target::track) << t.getId (i);
        }
        if (chainerRow)
        {
            EXPECT_EQ (r.target, QvWOB_ParamRoute::Target::chainer) << t.getId (i);
        }
    }
}

// Parameter changes from another thread while blocks render: every value the audio thread reads is
// an atomic, so this must run clean (the test command runs it under ThreadSanitizer), with events
// inside blocks. The rendering goes on until the writer has made changes during it.
TEST (EngineThreads, ParameterChangesWhileRendering)
{
    HostSetup h;
    // At 300 bpm steps come quickly, so events fall inside many blocks.
    h.tempo = 300.0;
    Overrides all;
    // All 32 steps of blocks 1–4 on track 1 are switched on, so the run produces note events.
    for (int b = 1; b <= 4; ++b)
        for (int s = 1; s <= 8; ++s)
            all.emplace_back ("t1_b" + std::to_string (b) + "_stp" + std::to_string (s), 1.0f);
    EngineRig rig (h, all);

    std::atomic<bool> done { false };
    std::atomic<long> writes { 0 };
    std::thread writer ([&]
    {
        const auto& t = table();
        std::mt19937 rng (7);
        while (! done.load())
        {
            const int i = (int) (rng() % (unsigned) t.getNumParameters());
            const float end = t.getRangeEnd (i);
            // Values go up to 0.5 past each end of a parameter's range, so the guards are
            // exercised while blocks render.
            rig.engine.onParameterChanged (t.getId (i), std::uniform_real_distribution<float> (-0.5f, end + 0.5f) (rng));
            writes.fetch_add (1);
        }
    });

    std::vector<Event> events;
    const long writesBefore = writes.load();
    long writesDuring = 0;
    // At least 4000 blocks; after that, rendering goes on, up to 400000 blocks, until the writer
    // has made 1000 changes since rendering began.
    for (int block = 0; block < 4000 || (writesDuring < 1000 && block < 400000); ++block)
    {
        const juce::int64 start = rig.now;
        const auto before = events.size();
        // runBlock is called directly with 256 frames, bypassing run's loop-end cutting, so each
        // event must fall inside its own block.
        rig.runBlock (256, events);
        for (size_t e = before; e < events.size(); ++e)
            ASSERT_TRUE (events[e].sample >= start && events[e].sample < start + 256);
        writesDuring = writes.load() - writesBefore;
    }
    // The writer must see `done` before join, or join never returns.
    done = true;
    writer.join();

    EXPECT_GE (writesDuring, 1000) << "the writer must change parameters while blocks render";
    EXPECT_FALSE (events.empty());
}
