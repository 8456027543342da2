/*
 * Checks the parameter table against expectations worked out by hand. Three tests share one table:
 * the first compares sample rows of each family for id, name, range and default. The second
 * rebuilds every track and chainer index from its own formula and compares it with `indexOfId`.
 * The third checks that all 1439 rows are filled and that no id repeats. The tests only read the
 * table, so one static instance serves them all.
 */
#include <gtest/gtest.h>

#include "core/plugin/QvParamTable.h"

namespace
{
    // Built on the first call and reused by every later test, since nothing here changes it.
    const QvParamTable& table()
    {
        static const QvParamTable t;
        return t;
    }

    // Expected values for one index; the range start, skew and symmetric skew are the same for all
    // rows, so the test checks them as fixed values instead of storing them here.
    struct Row
    {
        int index;
        const char* id;
        const char* name;
        // An interval of 1 marks a stepped parameter and 0 a continuous one, as in the Velo, Prob
        // and Shift rows.
        float end, interval, defaultValue;
    };

    // One row per family and its edges; indices worked out from the row layout by hand.
    const Row rows[] = {
        { 0, "trk1_mc", "Trk1 Master Chainer", 7, 1, 0 },
        { 142, "trk2_mc", "Trk2 Master Chainer", 7, 1, 1 },
        { 284, "trk3_mc", "Trk3 Master Chainer", 7, 1, 2 },
        { 426, "trk4_mc", "Trk4 Master Chainer", 7, 1, 0 },
        { 1, "t1_b1_dir", "Trk1 Blk1 Dir", 2, 1, 0 },
        { 2, "t1_b1_siz", "Trk1 Blk1 Size", 7, 1, 3 },
        { 3, "t1_b1_stp1", "Trk1 Blk1 Step1", 1, 1, 0 },
        { 10, "t1_b1_stp8", "Trk1 Blk1 Step8", 1, 1, 0 },
        { 11, "t1_b2_dir", "Trk1 Blk2 Dir", 2, 1, 0 },
        { 40, "t1_b4_stp8", "Trk1 Blk4 Step8", 1, 1, 0 },
        { 41, "t1_b1_v1", "Trk1 Blk1 Velo1", 1, 0, 0.79f },
        { 49, "t1_b1_p1", "Trk1 Blk1 Prob1", 1, 0, 1 },
        { 57, "t1_b1_s1", "Trk1 Blk1 Shift1", 1, 0, 0 },
        { 64, "t1_b1_s8", "Trk1 Blk1 Shift8", 1, 0, 0 },
        { 65, "t1_b2_v1", "Trk1 Blk2 Velo1", 1, 0, 0.79f },
        { 136, "t1_b4_s8", "Trk1 Blk4 Shift8", 1, 0, 0 },
        { 169, "t2_b3_stp5", "Trk2 Blk3 Step5", 1, 1, 0 },   // 142 + 2 + 20 + 5
        { 235, "t2_b3_v5", "Trk2 Blk3 Velo5", 1, 0, 0.79f }, // 142 + 40 + 48 + 5
        { 711, "t6_b1_dir", "Trk6 Blk1 Dir", 2, 1, 0 },
        { 137, "trk1_nt", "Trk1 OutNote", 127, 1, 36 },
        { 279, "trk2_nt", "Trk1 OutNote", 127, 1, 38 },
        { 421, "trk3_nt", "Trk1 OutNote", 127, 1, 39 },
        { 705, "trk5_nt", "Trk1 OutNote", 127, 1, 44 },
        { 1131, "trk8_nt", "Trk1 OutNote", 127, 1, 45 },
        { 138, "trk1_ch", "Trk1 Midi CH", 15, 1, 0 },
        { 848, "trk6_ch", "Trk1 Midi CH", 15, 1, 0 },
        { 139, "trk1_mt", "Trk1 Mute", 1, 1, 0 },
        { 140, "trk1_sl", "Trk1 Solo", 1, 1, 0 },
        { 141, "trk1_ss", "Trk1 Snapshot", 7, 1, 0 },
        { 1135, "trk8_ss", "Trk1 Snapshot", 7, 1, 0 },
        { 1136, "msldr_trk", "MSlider TrkSelect", 7, 1, 0 },
        { 1137, "msldr_wndw", "ChainerSeq Wndw Select", 2, 1, 0 },
        { 1138, "bclfo_select", "dummy", 2, 1, 0 },
        { 1139, "bc_sel", "BC Unit Select", 7, 1, 0 },
        { 1140, "bc1_dir", "BC1 SeqDir", 4, 1, 0 },
        { 1141, "bc1_spd", "BC1 Speed", 3, 1, 1 },
        { 1142, "bc1_siz", "BC1 Step Size", 31, 1, 3 },
        { 1143, "bc1_stp1", "BC1Step1", 3, 1, 0 },
        { 1174, "bc1_stp32", "BC1Step32", 3, 1, 3 },
        { 1175, "bc1_ss", "BC1 Snapshot", 7, 1, 0 },
        { 1257, "bc4_stp7", "BC4Step7", 3, 1, 2 },   // 1140 + 108 + 2 + 7
        { 1258, "bc4_stp8", "BC4Step8", 3, 1, 3 },
        { 1259, "bc4_stp9", "BC4Step9", 3, 1, 0 },
        { 1226, "bc3_stp12", "BC3Step12", 3, 1, 3 }, // 1140 + 72 + 2 + 12
        { 1427, "bc8_ss", "BC8 Snapshot", 7, 1, 0 },
        { 1428, "swg_amt", "Swing Amount", 1, 0, 0 },
        { 1429, "swg_onoff1", "Swing OnOff 1", 1, 1, 1 },
        { 1436, "swg_onoff8", "Swing OnOff 8", 1, 1, 1 },
        { 1437, "g_trk_snap", "Global Track Snapshot", 7, 0, 0 },
        { 1438, "msldr_rndrange", "MSlider RndRange", 1, 0, 1 },
    };
}

// Each row is checked in both directions: by index for id, name, range and default, and by id back
// to the same index. A row moved in the table fails both ways.
TEST (QvParamTable, RowsOfEveryFamily)
{
    for (const auto& r : rows)
    {
        SCOPED_TRACE (r.id);
        EXPECT_EQ (table().getId (r.index), juce::String (r.id));
        EXPECT_EQ (table().getName (r.index), juce::String (r.name));
        // Every range starts at 0, has skew 1 and no symmetric skew. `getRangeEnd` must agree with
        // `getRange().end`.
        EXPECT_EQ (table().getRange (r.index).start, 0.0f);
        EXPECT_EQ (table().getRange (r.index).end, r.end);
        EXPECT_EQ (table().getRangeEnd (r.index), r.end);
        EXPECT_EQ (table().getRange (r.index).interval, r.interval);
        EXPECT_EQ (table().getRange (r.index).skew, 1.0f);
        EXPECT_FALSE (table().getRange (r.index).symmetricSkew);
        EXPECT_FLOAT_EQ (table().getDefault (r.index), r.defaultValue);
        EXPECT_EQ (table().indexOfId (r.id), r.index);
    }
}

// Every index formula, checked against an independent walk over all tracks, blocks and steps.
TEST (QvParamTable, IndexFormulasOfAllTracksAndChainers)
{
    // Default out-notes of tracks 1 to 8, checked at the end of each track's loop; for example,
    // track 5 gives 44 at index 4 * 142 + 137 = 705, the trk5_nt row.
    const int notes[] = { 36, 38, 39, 42, 44, 41, 43, 45 };
    for (int n = 1; n <= 8; ++n)
    {
        // Each track spans 142 indices. The Master Chainer sits at offset 0, four blocks of dir,
        // size and eight steps (10 each) fill 1 to 40, the Velo, Prob and Shift groups of 24 per
        // block start after 40, and five tail entries fill 137 to 141. For example, t2_b3_stp5 =
        // 142 + 2 + 20 + 5 = 169.
        const int o = 142 * (n - 1);
        EXPECT_EQ (table().getTrackBase (n - 1), o);
        EXPECT_EQ (table().indexOfId ("trk" + juce::String (n) + "_mc"), o);
        for (int b = 1; b <= 4; ++b)
        {
            const juce::String blk ("t" + juce::String (n) + "_b" + juce::String (b));
            EXPECT_EQ (table().indexOfId (blk + "_dir"), o + 1 + 10 * (b - 1));
            EXPECT_EQ (table().indexOfId (blk + "_siz"), o + 2 + 10 * (b - 1));
            for (int s = 1; s <= 8; ++s)
            {
                EXPECT_EQ (table().indexOfId (blk + "_stp" + juce::String (s)), o + 2 + 10 * (b - 1) + s);
                // For block b, Prob is 8 after Velo and Shift 16 after, so t1_b4_s8 = 56 + 72 + 8
                // = 136, the index just before the tail.
                EXPECT_EQ (table().indexOfId (blk + "_v" + juce::String (s)), o + 40 + 24 * (b - 1) + s);
                EXPECT_EQ (table().indexOfId (blk + "_p" + juce::String (s)), o + 48 + 24 * (b - 1) + s);
                EXPECT_EQ (table().indexOfId (blk + "_s" + juce::String (s)), o + 56 + 24 * (b - 1) + s);
            }
        }
        // The tail names read "Trk1" on every track, and the test pins them as they stand.
        const char* tail[] = { "_nt", "_ch", "_mt", "_sl", "_ss" };
        const char* tailNames[] = { "Trk1 OutNote", "Trk1 Midi CH", "Trk1 Mute", "Trk1 Solo", "Trk1 Snapshot" };
        for (int k = 0; k < 5; ++k)
        {
            EXPECT_EQ (table().indexOfId ("trk" + juce::String (n) + tail[k]), o + 137 + k);
            EXPECT_EQ (table().getName (o + 137 + k), juce::String (tailNames[k]));
        }
        EXPECT_EQ (table().getDefault (o + 137), (float) notes[n - 1]);
    }

    // Chainers start at 1140, after the eight tracks (8 * 142 = 1136) and four global rows at 1136
    // to 1139. Each chainer takes 36 indices: dir, spd, siz, 32 steps and ss. For example,
    // bc4_stp7 = 1140 + 108 + 2 + 7 = 1257.
    for (int c = 1; c <= 8; ++c)
    {
        const int q = 1140 + 36 * (c - 1);
        const juce::String bc ("bc" + juce::String (c));
        EXPECT_EQ (table().indexOfId (bc + "_dir"), q);
        EXPECT_EQ (table().indexOfId (bc + "_spd"), q + 1);
        EXPECT_EQ (table().indexOfId (bc + "_siz"), q + 2);
        for (int k = 1; k <= 32; ++k)
        {
            EXPECT_EQ (table().indexOfId (bc + "_stp" + juce::String (k)), q + 2 + k);
            // Step defaults cycle through 0, 1, 2, 3: step 12 gives 11 % 4 = 3 and step 9 gives 0.
            EXPECT_EQ (table().getDefault (q + 2 + k), (float) ((k - 1) % 4));
        }
        EXPECT_EQ (table().indexOfId (bc + "_ss"), q + 35);
    }
}

TEST (QvParamTable, AllIdsDistinctAndEveryRowFilled)
{
    // 1439 = 1140 + 8 * 36 chainer rows (up to 1427), then Swing Amount, eight Swing OnOff
    // switches, the global track snapshot and the RndRange row (1428 to 1438).
    ASSERT_EQ (table().getNumParameters(), 1439);
    std::set<juce::String> seen;
    for (int i = 0; i < table().getNumParameters(); ++i)
    {
        EXPECT_FALSE (table().getId (i).isEmpty()) << i;
        EXPECT_FALSE (table().getName (i).isEmpty()) << i;
        // Every range end is positive, so no parameter has a zero-width range.
        EXPECT_GT (table().getRangeEnd (i), 0.0f) << i;
        // `insert` returns false for an id already seen, which names the duplicate.
        EXPECT_TRUE (seen.insert (table().getId (i)).second) << table().getId (i);
    }
    // An unknown id gives -1 instead of any row.
    EXPECT_EQ (table().indexOfId ("nope"), -1);
}
