// Scenario table: parameter overrides, what the host does, and the MIDI that must come out.
// Expectations are worked out by hand; at 48 kHz and 120 BPM a beat is 24000 samples and the
// +0.0001 beat restart offset is 2.4 samples, so a chain boundary at beat b lands at 24000 b - 1.
// Inside a chain step starting at C, step c of a block of size s starts at C + c * 24000 / (s + 1) - 1
// (the phase is one increment ahead and the 0.00001 slack is under a sample); L = 24000 / (s + 1).
#include "EngineTestSupport.h"

#include <gtest/gtest.h>

#include <climits>

using namespace qvtest;

namespace
{
    constexpr int N1 = 36;   // track 1's default note

    struct Row
    {
        std::string name;
        Overrides overrides;
        HostSetup host;
        juce::int64 length = 48000;
        std::vector<Event> expected;
        std::vector<std::vector<int>> partitions;   // block patterns that must all give `expected`
        int statusFilter = 0;                       // compare only events of this kind (0x90, 0x80, 0xB0)
        juce::int64 from = 0;                       // compare only events at or after this sample
        std::vector<TimedChange> changes;
        bool startAlignment = false;
    };

    Overrides stepsOn (int track, int block, std::initializer_list<int> steps)
    {
        Overrides o;
        for (int s : steps)
            o.emplace_back ("t" + std::to_string (track) + "_b" + std::to_string (block) + "_stp" + std::to_string (s), 1.0f);
        return o;
    }

    Overrides operator+ (Overrides a, const Overrides& b)
    {
        a.insert (a.end(), b.begin(), b.end());
        return a;
    }

    // Note-ons of one chain step each at speed 0 (12000 samples a chain step): 0, then 12000 m - 1.
    std::vector<Event> chainNotes (std::initializer_list<int> velocities)
    {
        std::vector<Event> out;
        juce::int64 m = 0;
        for (int v : velocities)
        {
            out.push_back (on (m == 0 ? 0 : 12000 * m - 1, N1, v));
            ++m;
        }
        return out;
    }

    HostSetup host (std::initializer_list<int> blocks = { 512 })
    {
        HostSetup h;
        h.blocks = blocks;
        return h;
    }

    const Overrides kFourSteps = stepsOn (1, 1, { 1, 2, 3, 4 });

    // Steps 1 to 4 of block 1 at the defaults: on at 0, 5999, 11999, 17999, each off 3000 later.
    const std::vector<Event> kFourStepNotes {
        on (0, N1), off (3000, N1), on (5999, N1), off (8999, N1),
        on (11999, N1), off (14999, N1), on (17999, N1), off (20999, N1) };

    std::vector<Row> rows()
    {
        std::vector<Row> r;

        r.push_back ({ "ForwardSize4AtEveryBlockSize", kFourSteps, host(), 48000, kFourStepNotes,
                       { { 1 }, { 7 }, { 500 }, { 512 }, { 4096 }, { 37, 512, 129, 1000 } } });

        // Reverse plays steps 3, 2, 1, 0 while c runs 0..3: velocities 0.4, 0.3, 0.2, 0.1 -> 51, 38, 25, 13.
        r.push_back ({ "ReverseBlock",
                       kFourSteps + Overrides { { "t1_b1_dir", 1 }, { "t1_b1_v1", 0.1f }, { "t1_b1_v2", 0.2f },
                                                { "t1_b1_v3", 0.3f }, { "t1_b1_v4", 0.4f } },
                       host(), 24000,
                       { on (0, N1, 51), off (3000, N1), on (5999, N1, 38), off (8999, N1),
                         on (11999, N1, 25), off (14999, N1), on (17999, N1, 13), off (20999, N1) },
                       { { 512 }, { 4096 }, { 7 } } });

        // round(v * 127): 0 -> 0 (a real note-on, later its own note-off), 1 -> 127, 0.5 -> 63.5 -> 64, 0.79 -> 100.
        r.push_back ({ "VelocityRounding",
                       kFourSteps + Overrides { { "t1_b1_v1", 0.0f }, { "t1_b1_v2", 1.0f }, { "t1_b1_v3", 0.5f }, { "t1_b1_v4", 0.79f } },
                       host(), 24000,
                       { on (0, N1, 0), off (3000, N1), on (5999, N1, 127), off (8999, N1),
                         on (11999, N1, 64), off (14999, N1), on (17999, N1, 100), off (20999, N1) },
                       { { 512 } } });

        // Size 8: L = 3000, steps at 3000 c - 1, note-off 1500 later.
        r.push_back ({ "Size8", stepsOn (1, 1, { 1, 2, 3, 4, 5, 6, 7, 8 }) + Overrides { { "t1_b1_siz", 7 } },
                       host(), 24000,
                       { on (0, N1), off (1500, N1), on (2999, N1), off (4499, N1), on (5999, N1), off (7499, N1),
                         on (8999, N1), off (10499, N1), on (11999, N1), off (13499, N1), on (14999, N1), off (16499, N1),
                         on (17999, N1), off (19499, N1), on (20999, N1), off (22499, N1) },
                       { { 512 }, { 4096 }, { 1 } } });

        // Size 1: one step of L = 24000, note-off 12000 later; step 2 lies outside the block.
        r.push_back ({ "Size1", stepsOn (1, 1, { 1, 2 }) + Overrides { { "t1_b1_siz", 0 } },
                       host(), 24000, { on (0, N1), off (12000, N1) }, { { 512 }, { 4096 } } });

        // Size 7: L = 3428.5715; step c where (k + 1) >= c * 23999.9998 / 7.00001 -> 3428, 6857, ..., 20571; off +1714.
        r.push_back ({ "Size7", stepsOn (1, 1, { 1, 2, 7 }) + Overrides { { "t1_b1_siz", 6 } },
                       host(), 24000,
                       { on (0, N1), off (1714, N1), on (3428, N1), off (5142, N1), on (20571, N1), off (22285, N1) },
                       { { 512 }, { 500 } } });

        // Speed 0: chain steps of 12000 (block 2 at 11999, block 1 again at 47999); L stays 6000 -> off +3000.
        r.push_back ({ "Speed0",
                       Overrides { { "bc1_spd", 0 }, { "t1_b1_stp1", 1 }, { "t1_b1_v1", 0.2f }, { "t1_b2_stp1", 1 }, { "t1_b2_v1", 0.4f } },
                       host(), 50000,
                       { on (0, N1, 25), off (3000, N1), on (11999, N1, 51), off (14999, N1), on (47999, N1, 25) },
                       { { 512 }, { 4096 } } });

        // Speed 2: chain steps of 48000, steps of 12000 at 12000 c - 1, L 6000 -> off +3000.
        r.push_back ({ "Speed2",
                       Overrides { { "bc1_spd", 2 }, { "t1_b1_stp1", 1 }, { "t1_b1_stp2", 1 }, { "t1_b2_stp1", 1 }, { "t1_b2_v1", 0.4f } },
                       host(), 50000,
                       { on (0, N1), off (3000, N1), on (11999, N1), off (14999, N1), on (47999, N1, 51) },
                       { { 512 }, { 4096 } } });

        // Speed 3: chain steps of 96000, steps at 24000 c - 1.
        r.push_back ({ "Speed3",
                       Overrides { { "bc1_spd", 3 }, { "t1_b1_stp1", 1 }, { "t1_b1_stp2", 1 }, { "t1_b2_stp1", 1 }, { "t1_b2_v1", 0.4f } },
                       host(), 97000,
                       { on (0, N1), off (3000, N1), on (23999, N1), off (26999, N1), on (95999, N1, 51) },
                       { { 512 } } });

        // Chainer directions, chain size 4 at speed 0; entries 0 1 2 3 name blocks 1..4 (velocities 25 51 76 102).
        const auto chainRow = [] (std::string name, Overrides extra, std::initializer_list<int> velocities, double start = 0.0)
        {
            Row row { std::move (name), oneStepBlocksWithVelocities() + Overrides { { "bc1_spd", 0 } } + extra,
                      host(), 119000, chainNotes (velocities), { { 512 }, { 4096 } }, 0x90 };
            row.host.startPpq = start;
            return row;
        };
        r.push_back (chainRow ("ChainForward", {}, { 25, 51, 76, 102, 25, 51, 76, 102, 25, 51 }));
        r.push_back (chainRow ("ChainReverse", { { "bc1_dir", 1 } }, { 102, 76, 51, 25, 102, 76, 51, 25, 102, 76 }));
        // 0 1 2 3 2 1 0 1 2 3
        r.push_back (chainRow ("ChainBackAndForth", { { "bc1_dir", 2 } }, { 25, 51, 76, 102, 76, 51, 25, 51, 76, 102 }));
        // 0 1 2 3 3 2 1 0 0 1
        r.push_back (chainRow ("ChainBackAndForthRepeat", { { "bc1_dir", 3 } }, { 25, 51, 76, 102, 102, 76, 51, 25, 25, 51 }));
        // Two entries naming blocks 4 and 2.
        r.push_back (chainRow ("ChainSize2Entries", { { "bc1_siz", 1 }, { "bc1_stp1", 3 }, { "bc1_stp2", 1 } },
                               { 102, 51, 102, 51, 102, 51, 102, 51, 102, 51 }));
        // Start at beat 6: counter 6 mod 4 = 2.
        r.push_back (chainRow ("ChainStartAtBeat6", {}, { 76, 102, 25, 51, 76, 102, 25, 51, 76, 102 }, 6.0));
        // Three entries from beat 5: counter 1, index 1 mod 3.
        r.push_back (chainRow ("ChainSize3FromBeat5", { { "bc1_siz", 2 } }, { 51, 76, 25, 51, 76, 25, 51, 76, 25, 51 }, 5.0));
        r.push_back (chainRow ("ChainSize1BackAndForth", { { "bc1_siz", 0 }, { "bc1_dir", 2 } }, { 25, 25, 25, 25, 25, 25, 25, 25, 25, 25 }));

        // Shift 1 -> 0.7 L = 0.7f * 6000 = 4200 (single precision), maxNoteLength 1799 -> off +1800;
        // shift 0.5 -> 0.35f * 6000 = 2100 after 5999, maxNoteLength 3899 -> off +3000.
        r.push_back ({ "Shift", stepsOn (1, 1, { 1, 2 }) + Overrides { { "t1_b1_s1", 1.0f }, { "t1_b1_s2", 0.5f } },
                       host(), 24000, { on (4200, N1), off (6000, N1), on (8099, N1), off (11099, N1) },
                       { { 512 }, { 4096 }, { 7 } } });

        // Swing 1 -> 0.51: odd steps wait (int)(0.51f * 6000) = 3060, maxNoteLength 2939 -> off +2940.
        r.push_back ({ "SwingOnOddSteps", kFourSteps + Overrides { { "swg_amt", 1.0f } }, host(), 24000,
                       { on (0, N1), off (3000, N1), on (9059, N1), off (11999, N1), on (11999, N1), off (14999, N1),
                         on (21059, N1), off (23999, N1) },
                       { { 512 }, { 4096 } } });

        // Swing plus shift 1 on step 2: 0.7 + 0.51 limited to 0.9 -> 5400; maxNoteLength 599 -> off +600.
        r.push_back ({ "SwingPlusShiftLimited", stepsOn (1, 1, { 1, 2 }) + Overrides { { "swg_amt", 1.0f }, { "t1_b1_s2", 1.0f } },
                       host(), 24000, { on (0, N1), off (3000, N1), on (11399, N1), off (11999, N1) }, { { 512 } } });

        // Reverse, size 4: c = 0..3 plays steps 4, 3, 2, 1 (velocities 51, 38, 25, 13). Swing, shift and
        // probability are each placed so that reading them from the wrong one of c and the step moves a note.
        const Overrides reversed = kFourSteps + Overrides { { "t1_b1_dir", 1 }, { "t1_b1_v1", 0.1f }, { "t1_b1_v2", 0.2f },
                                                            { "t1_b1_v3", 0.3f }, { "t1_b1_v4", 0.4f } };
        // Swing follows time: the 2nd and 4th notes wait 3060 (steps 3 and 1), off +2940.
        r.push_back ({ "ReverseSwingOnSecondAndFourthInTime", reversed + Overrides { { "swg_amt", 1.0f } }, host(), 24000,
                       { on (0, N1, 51), off (3000, N1), on (9059, N1, 38), off (11999, N1), on (11999, N1, 25), off (14999, N1),
                         on (21059, N1, 13), off (23999, N1) },
                       { { 512 }, { 4096 }, { 7 } } });
        // Shift 1 on step 1 only: step 1 plays last in time, at 17999 + 4200 = 22199, off +1800.
        r.push_back ({ "ReverseShiftOnStep1MovesLastNote", reversed + Overrides { { "t1_b1_s1", 1.0f } }, host(), 24000,
                       { on (0, N1, 51), off (3000, N1), on (5999, N1, 38), off (8999, N1), on (11999, N1, 25), off (14999, N1),
                         on (22199, N1, 13), off (23999, N1) },
                       { { 512 }, { 4096 }, { 7 } } });
        // Probability 0 on step 4 only: step 4 plays first in time, so the first note is silent.
        r.push_back ({ "ReverseProbabilityZeroOnStep4SilencesFirstNote", reversed + Overrides { { "t1_b1_p4", 0.0f } }, host(), 24000,
                       { on (5999, N1, 38), off (8999, N1), on (11999, N1, 25), off (14999, N1), on (17999, N1, 13), off (20999, N1) },
                       { { 512 }, { 4096 }, { 7 } } });

        r.push_back ({ "SwingSwitchedOffForTrack", kFourSteps + Overrides { { "swg_amt", 1.0f }, { "swg_onoff1", 0 } },
                       host(), 24000, kFourStepNotes, { { 512 } } });
        r.push_back ({ "SwingAmountZero", kFourSteps + Overrides { { "swg_amt", 0.0f }, { "swg_onoff1", 1 } },
                       host(), 24000, kFourStepNotes, { { 512 } } });

        r.push_back ({ "ProbabilityOne", kFourSteps + Overrides { { "t1_b1_p1", 1 }, { "t1_b1_p2", 1 }, { "t1_b1_p3", 1 }, { "t1_b1_p4", 1 } },
                       host(), 24000, kFourStepNotes, { { 512 } } });
        r.push_back ({ "ProbabilityZeroNeverPlays", kFourSteps + Overrides { { "t1_b1_p1", 0 }, { "t1_b1_p2", 0 }, { "t1_b1_p3", 0 }, { "t1_b1_p4", 0 } },
                       host(), 24000, {}, { { 512 } } });
        // The shifted note of step 1 (4200, due 6000) still ends when step 2's silent note falls due at 5999.
        r.push_back ({ "ProbabilityZeroStillEndsPrevious", stepsOn (1, 1, { 1, 2 }) + Overrides { { "t1_b1_s1", 1.0f }, { "t1_b1_p2", 0.0f } },
                       host(), 24000, { on (4200, N1), off (5999, N1) }, { { 512 } } });

        // Muted from the block at 6144 to the block at 12288: step 3 (11999) is silent, the sounding
        // note's note-off still goes out.
        {
            Row row { "MuteKeepsNoteOffs", kFourSteps, host(), 24000,
                      { on (0, N1), off (3000, N1), on (5999, N1), off (8999, N1), on (17999, N1), off (20999, N1) },
                      { { 512 } } };
            row.changes = { { 6144, "trk1_mt", 1.0f }, { 12288, "trk1_mt", 0.0f } };
            r.push_back (row);
        }

        // Channel 16: status 0x9F / 0x8F.
        r.push_back ({ "Channel16", kFourSteps + Overrides { { "trk1_ch", 15 } }, host(), 6000,
                       { on (0, N1, 100, 16), off (3000, N1, 16), on (5999, N1, 100, 16) }, { { 512 } } });

        // Channel 5 from the block at 4096: the first note ends on channel 1, the next plays on 5.
        {
            Row row { "ChannelChangeWhilePlaying", kFourSteps, host(), 9000,
                      { on (0, N1), off (3000, N1), on (5999, N1, 100, 5), off (8999, N1, 5) }, { { 512 } } };
            row.changes = { { 4096, "trk1_ch", 4 } };
            r.push_back (row);
        }

        // Note 40 from 1024 while 36 sounds: the note-off is for 36.
        {
            Row row { "NoteChangeWhileSounding", kFourSteps, host(), 9000,
                      { on (0, N1), off (3000, N1), on (5999, 40), off (8999, 40) }, { { 512 }, { 4096 } } };
            row.changes = { { 0, "trk1_nt", 36 }, { 1024, "trk1_nt", 40 } };
            r.push_back (row);
        }

        // Stopped from 10240: All Notes Off in the second stopped block (10752), positions 0..7.
        {
            Row row { "StopSendsAllNotesOffOnce", kFourSteps, host(), 20000,
                      { on (0, N1), off (3000, N1), on (5999, N1), off (8999, N1),
                        cc123 (10752), cc123 (10753), cc123 (10754), cc123 (10755),
                        cc123 (10756), cc123 (10757), cc123 (10758), cc123 (10759) },
                      { { 512 } } };
            row.host.stopAt = 10240;
            r.push_back (row);
        }

        // Stopped at 8704 while 5999's note sounds (due 8999, 295 into block 8704): All Notes Off at 9216;
        // its countdown stands still; at the restart from 0 (20480) the new note ends it first.
        {
            Row row { "StopFreezesCountdownRestartEndsIt", kFourSteps, host(), 30000,
                      { on (0, N1), off (3000, N1), on (5999, N1),
                        cc123 (9216), cc123 (9217), cc123 (9218), cc123 (9219), cc123 (9220), cc123 (9221), cc123 (9222), cc123 (9223),
                        off (20480, N1), on (20480, N1), off (23480, N1), on (26479, N1), off (29479, N1) },
                      { { 512 } } };
            row.host.stopAt = 8704;
            row.host.resumeAt = 20480;
            row.host.resumePpq = 0.0;
            r.push_back (row);
        }

        // Track 3 (note 39, chainer 3) set to channel 16 while stopped: plays on 16 from the first playing
        // block (2048); the next stop's All Notes Off goes out on the channels in use, track 3's at 10754.
        {
            Row row { "ChannelSetWhileStopped", stepsOn (3, 1, { 1 }), host(), 12000,
                      { on (2048, 39, 100, 16), off (5048, 39, 16),
                        cc123 (10752), cc123 (10753), cc123 (10754, 16), cc123 (10755), cc123 (10756), cc123 (10757), cc123 (10758), cc123 (10759) },
                      { { 512 } } };
            row.host.stopAt = 0;
            row.host.resumeAt = 2048;
            row.host.resumePpq = 0.0;
            row.host.stopAgainAt = 10240;
            row.changes = { { 512, "trk3_ch", 15 } };
            r.push_back (row);
        }

        // Loop 4..8 from beat 4: chain entries 0..3 at 0, 23999, 47999, 71999; the loop end (beat 8, 96000)
        // falls inside block 95744 of a host that does not cut its block there: the wrap step lands on
        // the sample before it, 95999, with the counter re-based to 4 mod 4 = 0: block 1 again.
        {
            Row row { "LoopWrapRebasesChain", stepsOn (1, 1, { 1 }), host(), 100000,
                      { on (0, N1), off (3000, N1), on (95999, N1), off (98999, N1) }, { { 512 } } };
            row.host.looping = true;
            row.host.loopStart = 4.0;
            row.host.loopEnd = 8.0;
            row.host.startPpq = 4.0;
            r.push_back (row);
        }

        // Loop 4.5..8.5: block 1 restarts at phase offset 0.5 (step 3). Chain entry 0 comes back at
        // 83999 (beat 8); its step 3 would fall on the loop end, where the block rests instead: the
        // wrap on the sample before the loop end (95999) plays step 3, once.
        {
            Row row { "LoopStartOffset", stepsOn (1, 1, { 3, 4 }), host(), 100000,
                      { on (95999, N1), off (98999, N1) }, { { 512 } } };
            row.host.looping = true;
            row.host.loopStart = 4.5;
            row.host.loopEnd = 8.5;
            row.host.startPpq = 4.5;
            row.from = 90000;
            r.push_back (row);
        }

        // Start alignment from 12.5001: no block runs until the position's fraction drops below 0.1 (block
        // 12288, beat 13.0121, counter 1 -> block 2); the next boundary, beat 14, is (14 - 12.5001) * 24000 =
        // 35997.6 without the offset -> 35999, block 3.
        {
            Row row { "StartAlignmentWaitsForBeat",
                      stepsOn (1, 2, { 1 }) + stepsOn (1, 3, { 1 }) + Overrides { { "t1_b3_v1", 0.4f } },
                      host(), 40000, { on (12288, N1), off (15288, N1), on (35999, N1, 51), off (38999, N1) }, { { 512 } } };
            row.host.startPpq = 12.5001;
            row.startAlignment = true;
            r.push_back (row);
        }

        // Start alignment from 12.2001: fraction 0.2002 < 0.3 runs at once; boundary at (13 - 12.2001) * 24000 = 19197.6 -> 19199.
        {
            Row row { "StartAlignmentRunsAtOnce",
                      stepsOn (1, 1, { 1 }) + stepsOn (1, 2, { 1 }) + Overrides { { "t1_b2_v1", 0.4f } },
                      host(), 24000, { on (0, N1), off (3000, N1), on (19199, N1, 51), off (22199, N1) }, { { 512 } } };
            row.host.startPpq = 12.2001;
            row.startAlignment = true;
            r.push_back (row);
        }

        // Start at beat 0.95 (0.9501 with the offset): the first chain step lasts to beat 1, where the
        // second begins ((1 - 0.9501) * 24000 = 1197.6 -> 1199) with block 2, whatever the block size.
        {
            Row row { "StartInLastTenthOfChainStep",
                      stepsOn (1, 1, { 1 }) + stepsOn (1, 2, { 1 }) + Overrides { { "t1_b2_v1", 0.4f } },
                      host(), 30000, { on (0, N1), off (1199, N1), on (1199, N1, 51), off (4199, N1) },
                      { { 512 }, { 7 }, { 4096 }, { 32768 }, { 30000 } } };
            row.host.startPpq = 0.95;
            r.push_back (row);
        }

        // No tempo from the host: the engine keeps 10 BPM, a beat of 288000, L = 72000, steps at 72000 c - 1.
        {
            Row row { "HostWithoutTempo", stepsOn (1, 1, { 1, 2 }), host(), 96000,
                      { on (0, N1), off (36000, N1), on (71999, N1) }, { { 512 } } };
            row.host.reportsTempo = false;
            r.push_back (row);
        }
        for (double bad : { 0.0, -120.0, 1000.5, 5000.0, std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity() })
        {
            Row row { "TempoOutOfRangeIgnored" + std::to_string (r.size()), stepsOn (1, 1, { 1, 2 }), host(), 96000,
                      { on (0, N1), off (36000, N1), on (71999, N1) }, { { 512 } } };
            row.host.reportedTempo = bad;
            r.push_back (row);
        }

        // Speed 0 gives steps of 3000 while L stays 6000, so each note is still due (+3000) one
        // sample after the next note-on (2999, 5999, 8999): its note-off goes out at that note-on, before it.
        r.push_back ({ "SamePitchOverlapEndsBeforeNextNote", kFourSteps + Overrides { { "bc1_spd", 0 } }, host(), 12500,
                       { on (0, N1), off (2999, N1), on (2999, N1), off (5999, N1), on (5999, N1), off (8999, N1), on (8999, N1), off (11999, N1) },
                       { { 512 }, { 4096 }, { 1 }, { 7 } } });

        // 400 BPM, speed 0: chain steps of 3600 (offset 0.72 -> boundaries at 3600 m + 1), steps
        // of 900 at C + 900 c - 1, L = 1800 -> off +900; blocks of 4096 hold several steps and chain steps.
        {
            Overrides all;
            for (int b = 1; b <= 4; ++b)
                all = all + stepsOn (1, b, { 1, 2, 3, 4 });
            Row row { "StepsShorterThanTheBlock", all + Overrides { { "bc1_spd", 0 } }, host(), 8000,
                      { on (0, N1), off (899, N1), on (899, N1), off (1799, N1), on (1799, N1), off (2699, N1), on (2699, N1),
                        off (3599, N1), on (3601, N1), off (4500, N1), on (4500, N1), off (5400, N1), on (5400, N1),
                        off (6300, N1), on (6300, N1), off (7200, N1), on (7201, N1) },
                      { { 4096 }, { 512 }, { 1000 }, { 3 }, { 8000 } } };
            row.host.tempo = 400.0;
            r.push_back (row);
        }

        // All Notes Off in blocks of 5 samples (second stopped block at 30): positions min(t, 4).
        {
            Row row { "AllNotesOffInShortBlock", kFourSteps, host ({ 5 }), 40,
                      { cc123 (30), cc123 (31), cc123 (32), cc123 (33), cc123 (34), cc123 (34), cc123 (34), cc123 (34) },
                      { { 5 } }, 0xB0 };
            row.host.stopAt = 25;
            r.push_back (row);
        }

        // Values outside their ranges are clamped, not-finite ones ignored: block 4 of size 8 (L 3000,
        // off +1500), velocity 1, note 127, channel 16, speed 3, one chain entry naming block 4, chainer 1.
        r.push_back ({ "OutOfRangeValuesClamped",
                       Overrides { { "t1_b4_siz", 12 }, { "t1_b4_stp1", 1 }, { "t1_b4_v1", 7 }, { "trk1_nt", 300 }, { "trk1_ch", 40 },
                                   { "bc1_spd", 9 }, { "bc1_siz", -3 }, { "bc1_stp1", 5 }, { "trk1_mc", -4 },
                                   { "t1_b4_stp1", std::numeric_limits<float>::quiet_NaN() },
                                   { "bc1_dir", std::numeric_limits<float>::infinity() } },
                       host(), 20000, { on (0, 127, 127, 16), off (1500, 127, 16) }, { { 512 } } });

        // From beat -2.5 the counter starts at -2; back and forth (table 0 1 2 3 2 1) reads
        // entries 4, 5, 0, 1 -> blocks 3 2 1 2; with repeated ends (0 1 2 3 3 2 1 0) entries 6, 7, 0, 1.
        r.push_back (chainRow ("NegativeCounterBackAndForth", { { "bc1_dir", 2 } }, { 76, 51, 25, 51 }, -2.5));
        r.back().length = 47000;
        r.push_back (chainRow ("NegativeCounterBackAndForthRepeat", { { "bc1_dir", 3 } }, { 51, 25, 25, 51 }, -2.5));
        r.back().length = 47000;
        // Forward keeps the clamp to entry 0 for a negative counter.
        r.push_back (chainRow ("NegativeCounterForward", {}, { 25, 25, 25, 51 }, -2.5));
        r.back().length = 47000;

        // Track 1 leaves channel 1 (now 5) while its note sounds and no other track uses 1:
        // the stop's All Notes Off block (1536) ends that note first.
        {
            Overrides channels;
            for (int t = 2; t <= 8; ++t)
                channels.emplace_back ("trk" + std::to_string (t) + "_ch", 2.0f);
            Row row { "NoteOnPreviousChannelEndsAtStop", stepsOn (1, 1, { 1 }) + channels, host(), 2048,
                      { on (0, N1), off (1536, N1), cc123 (1536, 5), cc123 (1537, 3), cc123 (1538, 3), cc123 (1539, 3),
                        cc123 (1540, 3), cc123 (1541, 3), cc123 (1542, 3), cc123 (1543, 3) },
                      { { 512 } } };
            row.changes = { { 512, "trk1_ch", 4 } };
            row.host.stopAt = 1024;
            r.push_back (row);
        }

        // The first bypassed block (10240) releases everything like a stop; later ones are silent;
        // playing again restarts from the host's position (beat 0.853, counter 0) at 20480.
        {
            Row row { "BypassReleasesNotes", kFourSteps, host(), 24000,
                      { on (0, N1), off (3000, N1), on (5999, N1), off (8999, N1),
                        cc123 (10240), cc123 (10241), cc123 (10242), cc123 (10243), cc123 (10244), cc123 (10245), cc123 (10246), cc123 (10247),
                        on (20480, N1), off (23480, N1) },
                      { { 512 } } };
            row.host.bypassFrom = 10240;
            row.host.bypassTo = 20480;
            r.push_back (row);
        }

        // Three tracks on chainers 1..3: at one sample track 1 comes before track 2 before track 3.
        r.push_back ({ "TracksInOrder", stepsOn (1, 1, { 1 }) + stepsOn (2, 1, { 1 }) + stepsOn (3, 1, { 1 }), host(), 6000,
                       { on (0, 36), on (0, 38), on (0, 39), off (3000, 36), off (3000, 38), off (3000, 39) }, { { 512 }, { 1 } } });

        // A master chainer that is never advanced (6): the block starts step 1 once, L = 0, so the note
        // ends on the next sample and nothing follows.
        r.push_back ({ "UnadvancedMasterChainer", kFourSteps + Overrides { { "trk1_mc", 5 } }, host(), 48000,
                       { on (0, N1), off (1, N1) }, { { 512 } } });

        return r;
    }

    class EngineScenario : public ::testing::TestWithParam<Row> {};

    void PrintTo (const Row& row, std::ostream* os) { *os << row.name; }
}

TEST_P (EngineScenario, ProducesExpectedMidi)
{
    const auto& row = GetParam();
    auto partitions = row.partitions;
    if (partitions.empty())
        partitions.push_back (row.host.blocks);

    for (const auto& blocks : partitions)
    {
        auto h = row.host;
        h.blocks = blocks;
        EngineRig rig (h, row.overrides, row.startAlignment);
        rig.schedule (row.changes);

        std::vector<Event> got;
        for (const auto& e : only (rig.run (row.length), row.statusFilter))
            if (e.sample >= row.from && e.sample < row.length)
                got.push_back (e);

        EXPECT_EQ (got, row.expected) << "blocks of " << blocks.front() << (blocks.size() > 1 ? " (mixed)" : "");
    }
}

INSTANTIATE_TEST_SUITE_P (Table, EngineScenario, ::testing::ValuesIn (rows()),
                          [] (const ::testing::TestParamInfo<Row>& rowInfo) { return rowInfo.param.name; });
