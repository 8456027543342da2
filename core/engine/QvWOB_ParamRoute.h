#pragma once

#include <juce_core/juce_core.h>

// Where a parameter ID goes inside the engine. Parsed from the ID's characters without allocating
// or looking anything up, so a parameter change is cheap on whatever thread it arrives.
class QvWOB_ParamRoute
{
public:
    enum class Target
    {
        none,
        track,         // a sequencer-block kind of `unit` (track 0..7)
        chainer,       // a chainer kind of `unit` (chainer 0..7)
        trackChannel,  // trk<n>_ch
        trackMute,     // trk<n>_mt
        swingAmount    // swg_amt
    };

    // Sequencer-block kinds, per track.
    static constexpr int kTrackDirection = 0;     // + block
    static constexpr int kTrackSize = 4;          // + block
    static constexpr int kTrackStepOn = 8;        // + 8 block + step
    static constexpr int kTrackVelocity = 40;
    static constexpr int kTrackProbability = 72;
    static constexpr int kTrackShift = 104;
    static constexpr int kTrackNote = 136;
    static constexpr int kTrackSnapshot = 137;
    static constexpr int kTrackMasterChainer = 138;
    static constexpr int kTrackSwingOn = 139;

    // Chainer kinds.
    static constexpr int kChainerDirection = 0;
    static constexpr int kChainerSpeed = 1;
    static constexpr int kChainerSize = 2;
    static constexpr int kChainerSnapshot = 3;
    static constexpr int kChainerEntry = 4;       // + entry 0..31

    Target target = Target::none;
    int unit = -1;
    int kind = -1;

    static QvWOB_ParamRoute parse (const juce::String& id) noexcept;
};
