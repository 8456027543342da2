/*
 * Builds the fixed parameter table once, in the constructor. Each row gets an ID, a display name,
 * a range from 0 to an end value and a default given in that range's own units. The rows are then
 * indexed by ID. The rows come in this order: tracks (142 rows each, 0..1135), four selectors
 * (1136..1139), eight chainers of 36 rows from 1140, the swing rows from 1428, and the global
 * track snapshot and randomise range at 1437 and 1438, filling all 1439.
 */
#include "QvParamTable.h"

namespace
{
    // Used as the interval of a range: 1 snaps the value to whole numbers, 0 leaves it continuous.
    constexpr float kStepped = 1.0f;
    constexpr float kContinuous = 0.0f;

    // Defaults per track, where entry 0 is track 1; master chainers are in 0..7 and output notes
    // in 0..127.
    const int trackMasterChainerDefaults[] = { 0, 1, 2, 0, 0, 0, 0, 0 };
    const int trackNoteDefaults[] = { 36, 38, 39, 42, 44, 41, 43, 45 };
}

QvParamTable::QvParamTable()
    : ids ((size_t) kNumParameters), names ((size_t) kNumParameters),
      ranges ((size_t) kNumParameters), defaults ((size_t) kNumParameters, 0.0f)
{
    // Track t starts at row 142·t, so track 3 starts at 426.
    for (int t = 0; t < kNumTracks; ++t)
        trackBase[(size_t) t] = kRowsPerTrack * t;

    for (int n = 1; n <= kNumTracks; ++n)
    {
        const int o = kRowsPerTrack * (n - 1);
        const juce::String trk ("Trk" + juce::String (n));
        setRow (o, "trk" + juce::String (n) + "_mc", trk + " Master Chainer", 7, kStepped,
                (float) trackMasterChainerDefaults[n - 1]);

        // Each block has ten rows from o+1 (direction, size, eight step switches) and 24 value
        // rows from o+41 (eight velocities, eight probabilities, eight shifts). For example, block
        // b=3 of track 1 has its direction at row 21 and its velocities at rows 89..96.
        for (int b = 1; b <= 4; ++b)
        {
            const int B = 10 * (b - 1);
            const int V = 24 * (b - 1);
            const juce::String idBlk ("t" + juce::String (n) + "_b" + juce::String (b));
            const juce::String nameBlk (trk + " Blk" + juce::String (b));

            setRow (o + 1 + B, idBlk + "_dir", nameBlk + " Dir", 2, kStepped, 0);
            // A size of 3 in 0..7 normalises to 3/7, which stepCountOfSize turns into four steps.
            setRow (o + 2 + B, idBlk + "_siz", nameBlk + " Size", 7, kStepped, 3);

            for (int s = 1; s <= 8; ++s)
            {
                const juce::String sn (s);
                setRow (o + 2 + B + s, idBlk + "_stp" + sn, nameBlk + " Step" + sn, 1, kStepped, 0);
                setRow (o + 40 + V + s, idBlk + "_v" + sn, nameBlk + " Velo" + sn, 1, kContinuous, 0.79f);
                setRow (o + 48 + V + s, idBlk + "_p" + sn, nameBlk + " Prob" + sn, 1, kContinuous, 1);
                setRow (o + 56 + V + s, idBlk + "_s" + sn, nameBlk + " Shift" + sn, 1, kContinuous, 0);
            }
        }

        // These five names carry "Trk1" for every track; stored projects and hosts show them so.
        const juce::String idTrk ("trk" + juce::String (n));
        // These five rows follow the last block's shift rows, which end at o+136.
        setRow (o + 137, idTrk + "_nt", "Trk1 OutNote", 127, kStepped, (float) trackNoteDefaults[n - 1]);
        setRow (o + 138, idTrk + "_ch", "Trk1 Midi CH", 15, kStepped, 0);
        setRow (o + 139, idTrk + "_mt", "Trk1 Mute", 1, kStepped, 0);
        setRow (o + 140, idTrk + "_sl", "Trk1 Solo", 1, kStepped, 0);
        setRow (o + 141, idTrk + "_ss", "Trk1 Snapshot", 7, kStepped, 0);
    }

    // These selectors sit between the last track row (1135) and the first chainer (1140).
    setRow (1136, "msldr_trk", "MSlider TrkSelect", 7, kStepped, 0);
    setRow (1137, "msldr_wndw", "ChainerSeq Wndw Select", 2, kStepped, 0);
    setRow (1138, "bclfo_select", "dummy", 2, kStepped, 0);
    setRow (1139, "bc_sel", "BC Unit Select", 7, kStepped, 0);

    for (int c = 1; c <= kNumChainers; ++c)
    {
        const int q = kFirstChainerIndex + kRowsPerChainer * (c - 1);
        const juce::String idBc ("bc" + juce::String (c));
        const juce::String nameBc ("BC" + juce::String (c));

        setRow (q, idBc + "_dir", nameBc + " SeqDir", 4, kStepped, 0);
        setRow (q + 1, idBc + "_spd", nameBc + " Speed", 3, kStepped, 1);
        setRow (q + 2, idBc + "_siz", nameBc + " Step Size", 31, kStepped, 3);

        // Chainer step defaults cycle 0,1,2,3 along the row, so step 6 defaults to 1.
        for (int k = 1; k <= 32; ++k)
            setRow (q + 2 + k, idBc + "_stp" + juce::String (k), nameBc + "Step" + juce::String (k),
                    3, kStepped, (float) ((k - 1) % 4));

        setRow (q + 35, idBc + "_ss", nameBc + " Snapshot", 7, kStepped, 0);
    }

    setRow (kSwingAmountIndex, "swg_amt", "Swing Amount", 1, kContinuous, 0);

    for (int n = 1; n <= kNumTracks; ++n)
        setRow (kSwingAmountIndex + n, "swg_onoff" + juce::String (n), "Swing OnOff " + juce::String (n),
                1, kStepped, 1);

    // Unlike the other snapshot selectors this one is continuous.
    setRow (kGlobalTrackSnapshotIndex, "g_trk_snap", "Global Track Snapshot", 7, kContinuous, 0);
    setRow (kRandomRangeIndex, "msldr_rndrange", "MSlider RndRange", 1, kContinuous, 1);

    // This runs only after every row is set; if an ID appeared twice, emplace would keep its first
    // index.
    for (int i = 0; i < kNumParameters; ++i)
        indexById.emplace (ids[(size_t) i], i);
}

void QvParamTable::setRow (int index, const juce::String& id, const juce::String& name,
                           float end, float interval, float defaultValue)
{
    ids[(size_t) index] = id;
    names[(size_t) index] = name;
    // Skew 1 makes the range linear; false makes it non-symmetric.
    ranges[(size_t) index] = juce::NormalisableRange<float> (0.0f, end, interval, 1.0f, false);
    defaults[(size_t) index] = defaultValue;
}

int QvParamTable::indexOfId (const juce::String& id) const
{
    const auto it = indexById.find (id);
    // An ID that is not in the table gives -1.
    return it == indexById.end() ? -1 : it->second;
}
