#pragma once

// Counts and the small records that pass between the engine, the chainers and the blocks.

constexpr int kActiveTrackCount = 3;   // tracks (and chainers) this build plays
constexpr int kTrackCount = 8;
constexpr int kChainerCount = 8;
constexpr int kBlocksPerTrack = 4;
constexpr int kStepsPerBlock = 8;
constexpr int kChainEntries = 32;
constexpr int kSnapshotSlots = 8;

// Chain steps one audio block can hold. A chain step lasts at least half a beat at 1000 BPM, so
// this covers blocks of about 15000 samples at 8 kHz and far more at usual rates.
constexpr int kMaxChainChangesPerBlock = 64;

// Where the host is, as the engine hands it to each chainer every running block.
struct QvWOB_PlayPosition
{
    double loopEnd = 0.0;
    double loopStart = 0.0;
    double ppqPosition = 0.0;
    double startOffset = 0.0;   // what the engine added to the host's position (not to the loop points)
    bool isLooping = false;     // the host loops and the position lies inside the loop
    bool loopActive = false;    // the host loops, wherever the position lies
    bool tempoFromHost = true;  // the host gave a usable tempo for this block
};

// One new chain step inside an audio block.
struct QvWOB_ChainChange
{
    int changeSample = 0;
    int blockIndex = 0;
    float phaseOffset = 0.0f;
    float restPhase = 1.0f;   // the block's phase at which its next chain step or the loop end comes
};

// What a chainer tells the blocks that follow it after each advance. The single-change fields
// describe the first new chain step; `changes` lists every one in sample order.
struct QvWOB_ChainStepInfo
{
    float samplesPerBeat = 0.0f;
    float phaseIncrement = 0.0f;
    float phaseOffset = 0.0f;
    int changeSample = 0;
    int blockIndex = 0;
    bool blockChanged = false;

    int numChanges = 0;
    QvWOB_ChainChange changes[kMaxChainChangesPerBlock] {};
};

// The int the editor shows for a track: block * 10 + step, both from 0.
constexpr int trackPositionCode (int block, int step) noexcept { return block * 10 + step; }
