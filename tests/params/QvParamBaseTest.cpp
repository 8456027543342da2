#include "ParamTestSupport.h"
#include "tests/common/ProcessorTimers.h"

using namespace qvtest;

namespace
{
    constexpr int kPastSoloGuardMs = 80;

    juce::String trk (int n, const char* suffix) { return "trk" + juce::String (n) + suffix; }
}

// Values cross by index normalised; the parameter holds them in its own range.
TEST (QvParamBase, SetAndGetByIndexAcrossFamilies)
{
    struct Case { const char* id; float normalised; float raw; float readBack; };
    const Case cases[] = {
        { "trk1_mc", 3.0f / 7.0f, 3.0f, 3.0f / 7.0f },
        { "t2_b3_dir", 0.5f, 1.0f, 0.5f },
        { "t2_b3_siz", 1.0f, 7.0f, 1.0f },
        { "t2_b3_stp5", 1.0f, 1.0f, 1.0f },
        { "t2_b3_v5", 0.25f, 0.25f, 0.25f },
        { "t8_b4_p8", 0.6f, 0.6f, 0.6f },
        { "t1_b1_s1", 0.1f, 0.1f, 0.1f },
        { "trk3_nt", 60.0f / 127.0f, 60.0f, 60.0f / 127.0f },
        { "trk5_ch", 9.0f / 15.0f, 9.0f, 9.0f / 15.0f },
        { "msldr_wndw", 0.5f, 1.0f, 0.5f },
        { "bc8_siz", 1.0f, 31.0f, 1.0f },
        { "bc4_stp32", 2.0f / 3.0f, 2.0f, 2.0f / 3.0f },
        { "swg_amt", 0.42f, 0.42f, 0.42f },
        { "swg_onoff3", 0.0f, 0.0f, 0.0f },
        { "g_trk_snap", 3.7f / 7.0f, 3.7f, 3.7f / 7.0f },
        { "msldr_rndrange", 0.3f, 0.3f, 0.3f },
        // Outside 0..1 is clamped.
        { "trk2_nt", 1.5f, 127.0f, 1.0f },
        { "bc2_spd", -0.2f, 0.0f, 0.0f },
        // A stepped parameter snaps to its nearest step.
        { "trk1_mc", 0.5f, 4.0f, 4.0f / 7.0f },
    };

    QvwobfreeAudioProcessor p;
    for (const auto& c : cases)
    {
        const int index = indexOf (p, c.id);
        p.setParameterByIndex (index, c.normalised);
        EXPECT_NEAR (rawValue (p, c.id), c.raw, 1e-5) << c.id;
        EXPECT_NEAR (p.getParameterByIndex (index), c.readBack, 1e-6) << c.id;
    }
}

TEST (QvParamBase, IgnoresValuesThatAreNotFiniteAndIndicesOutOfRange)
{
    QvwobfreeAudioProcessor p;
    const int velocity = indexOf (p, "t1_b1_v1");
    p.setParameterByIndex (velocity, 0.5f);

    ChangeRecorder recorder (p);
    for (const float bad : { std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                             -std::numeric_limits<float>::infinity() })
        p.setParameterByIndex (velocity, bad);

    for (const int index : { -1, QvParamTable::kNumParameters, 100000 })
    {
        p.setParameterByIndex (index, 1.0f);
        EXPECT_EQ (p.getParameterByIndex (index), 0.0f) << index;
    }

    EXPECT_TRUE (recorder.take().empty());
    EXPECT_FLOAT_EQ (p.getParameterByIndex (velocity), 0.5f);
}

// A NaN handed on by the framework (a host may send one) moves no slot, mute or randomise range.
TEST (QvParamBase, RoutedChangesIgnoreValuesThatAreNotNumbers)
{
    QvwobfreeAudioProcessor p;
    setRaw (p, "g_trk_snap", 4.0f);
    setRaw (p, "trk1_ss", 3.0f);
    setRaw (p, "t1_b1_v1", 0.2f);
    setRaw (p, "bc2_ss", 5.0f);
    setRaw (p, "msldr_rndrange", 0.3f);
    setRaw (p, "trk2_sl", 1.0f);
    pumpMessages (kPastSoloGuardMs);

    const float nan = std::numeric_limits<float>::quiet_NaN();
    for (const char* id : { "trk1_ss", "bc2_ss", "g_trk_snap", "trk2_sl", "msldr_rndrange" })
        p.parameterChanged (id, nan);
    pumpMessages (50);

    EXPECT_EQ (p.getTrackSnapshotSlot (0), 3);
    EXPECT_FLOAT_EQ (rawValue (p, "t1_b1_v1"), 0.2f);
    EXPECT_EQ (p.getChainerSnapshotSlot (1), 5);
    EXPECT_EQ (p.getGlobalSnapshotSlot(), 4);
    EXPECT_FLOAT_EQ (p.getRandomRange(), 0.3f);
    for (int n = 1; n <= 8; ++n)
        EXPECT_EQ (rawValue (p, trk (n, "_mt")), n == 2 ? 0.0f : 1.0f) << n;
}

// Soloing track 2 silences every other track and clears their solos; solo off unmutes all, also the
// tracks the user had muted.
TEST (QvParamBase, SoloIsExclusiveAndSoloOffUnmutesAll)
{
    QvwobfreeAudioProcessor p;
    setRaw (p, "trk5_mt", 1.0f);
    setRaw (p, "trk1_sl", 1.0f);
    pumpMessages (kPastSoloGuardMs);

    setRaw (p, "trk2_sl", 1.0f);
    for (int n = 1; n <= 8; ++n)
    {
        EXPECT_EQ (rawValue (p, trk (n, "_sl")), n == 2 ? 1.0f : 0.0f) << n;
        EXPECT_EQ (rawValue (p, trk (n, "_mt")), n == 2 ? 0.0f : 1.0f) << n;
    }

    pumpMessages (kPastSoloGuardMs);
    setRaw (p, "trk2_sl", 0.0f);
    for (int n = 1; n <= 8; ++n)
    {
        EXPECT_EQ (rawValue (p, trk (n, "_sl")), 0.0f) << n;
        EXPECT_EQ (rawValue (p, trk (n, "_mt")), 0.0f) << n;
    }
}

// A second solo change within 50 ms of the first moves only its own parameter; after the guard the
// next one is exclusive again.
TEST (QvParamBase, SoloGuardLastsFiftyMilliseconds)
{
    QvwobfreeAudioProcessor p;
    pumpMessages (kPastSoloGuardMs);

    setRaw (p, "trk2_sl", 1.0f);
    setRaw (p, "trk3_sl", 1.0f);
    EXPECT_EQ (rawValue (p, "trk2_sl"), 1.0f);
    EXPECT_EQ (rawValue (p, "trk3_sl"), 1.0f);
    EXPECT_EQ (rawValue (p, "trk2_mt"), 0.0f);
    EXPECT_EQ (rawValue (p, "trk3_mt"), 1.0f);

    pumpMessages (kPastSoloGuardMs);
    setRaw (p, "trk4_sl", 1.0f);
    for (int n = 1; n <= 8; ++n)
    {
        EXPECT_EQ (rawValue (p, trk (n, "_sl")), n == 4 ? 1.0f : 0.0f) << n;
        EXPECT_EQ (rawValue (p, trk (n, "_mt")), n == 4 ? 0.0f : 1.0f) << n;
    }
}

// While a state is applied, its solos and mutes are taken as they come.
TEST (QvParamBase, SoloDuringStateLoadLeavesMutesAndSolos)
{
    TestProcessor p;
    pumpMessages (kPastSoloGuardMs);

    p.stateLoading = true;
    setRaw (p, "trk1_sl", 1.0f);
    setRaw (p, "trk2_sl", 1.0f);
    setRaw (p, "trk3_mt", 1.0f);
    p.stateLoading = false;

    EXPECT_EQ (rawValue (p, "trk1_sl"), 1.0f);
    EXPECT_EQ (rawValue (p, "trk2_sl"), 1.0f);
    for (int n = 1; n <= 8; ++n)
        EXPECT_EQ (rawValue (p, trk (n, "_mt")), n == 3 ? 1.0f : 0.0f) << n;

    // No guard was left behind by the load.
    setRaw (p, "trk4_sl", 1.0f);
    EXPECT_EQ (rawValue (p, "trk1_sl"), 0.0f);
    EXPECT_EQ (rawValue (p, "trk4_mt"), 0.0f);
    EXPECT_EQ (rawValue (p, "trk3_mt"), 1.0f);
}

// A solo change with all the mutes it causes is one undo step.
TEST (QvParamBase, SoloUndoesAndRedoesInOneStep)
{
    QvwobfreeAudioProcessor p;
    settleTimers (p);
    p.getUndoManager().clearUndoHistory();

    setRaw (p, "trk3_sl", 1.0f);
    settleTimers (p);

    p.undo();
    for (int n = 1; n <= 8; ++n)
    {
        EXPECT_EQ (rawValue (p, trk (n, "_sl")), 0.0f) << n;
        EXPECT_EQ (rawValue (p, trk (n, "_mt")), 0.0f) << n;
    }

    pumpMessages (kPastSoloGuardMs);
    p.redo();
    EXPECT_EQ (rawValue (p, "trk3_sl"), 1.0f);
    for (int n = 1; n <= 8; ++n)
        EXPECT_EQ (rawValue (p, trk (n, "_mt")), n == 3 ? 0.0f : 1.0f) << n;

    // Nothing more to undo or redo: both do nothing.
    p.redo();
    p.undo();
    p.undo();
    EXPECT_EQ (rawValue (p, "trk3_sl"), 0.0f);
}

// Every parameter returns to its default except the output notes of the three played tracks;
// the whole reset runs with the initialising flag up and is undone in one step.
TEST (QvParamBase, InitializeResetsAllButThePlayedTracksNotes)
{
    QvwobfreeAudioProcessor p;
    const auto& table = p.getTable();
    // Solos would rewrite the mutes and snapshot selectors the values: both are left at default.
    for (int i = 0; i < QvParamTable::kNumParameters; ++i)
    {
        const auto& id = table.getId (i);
        if (! id.endsWith ("_sl") && ! id.endsWith ("_ss") && id != "g_trk_snap")
            p.setParameterByIndex (i, p.getParameterByIndex (i) > 0.5f ? 0.2f : 0.8f);
    }

    settleTimers (p);
    std::vector<float> before;
    for (int i = 0; i < QvParamTable::kNumParameters; ++i)
        before.push_back (p.getParameterByIndex (i));

    ChangeRecorder recorder (p);
    p.initializeAllParameters();
    EXPECT_FALSE (p.isInitialising());

    const auto changes = recorder.take();
    ASSERT_FALSE (changes.empty());
    for (const auto& c : changes)
        EXPECT_TRUE (c.initialising) << table.getId (c.index);

    for (int i = 0; i < QvParamTable::kNumParameters; ++i)
    {
        const auto& id = table.getId (i);
        if (id == "trk1_nt" || id == "trk2_nt" || id == "trk3_nt")
            EXPECT_EQ (p.getParameterByIndex (i), before[(size_t) i]) << id;
        else
            EXPECT_NEAR (rawValue (p, i), table.getDefault (i), 1e-6) << id;
    }

    const float notes[] = { 42, 44, 41, 43, 45 };
    for (int n = 4; n <= 8; ++n)
        EXPECT_EQ (rawValue (p, trk (n, "_nt")), notes[n - 4]) << n;

    settleTimers (p);
    p.undo();
    for (int i = 0; i < QvParamTable::kNumParameters; ++i)
        EXPECT_NEAR (p.getParameterByIndex (i), before[(size_t) i], 1e-6) << table.getId (i);
}
