// The real processor's processBlock must not touch the heap once playing: all steps on for the three
// tracks, through stops (All Notes Off), restarts, a bypass and a loop. Every operator new made on
// this thread while counting is switched on is counted.
#include "EngineTestSupport.h"

#include "core/plugin/QvwobfreeAudioProcessor.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace
{
    thread_local bool countingOnThisThread = false;
    std::atomic<long> allocations { 0 };

    void* allocate (std::size_t size)
    {
        if (countingOnThisThread)
            allocations.fetch_add (1);
        if (void* p = std::malloc (size == 0 ? 1 : size))
            return p;
        throw std::bad_alloc();
    }

    void* allocateAligned (std::size_t size, std::align_val_t alignment)
    {
        if (countingOnThisThread)
            allocations.fetch_add (1);
        const auto a = std::max<std::size_t> ((std::size_t) alignment, sizeof (void*));
        if (void* p = std::aligned_alloc (a, (size + a - 1) / a * a))
            return p;
        throw std::bad_alloc();
    }

    struct CountAllocations
    {
        CountAllocations() { allocations = 0; countingOnThisThread = true; }
        ~CountAllocations() { countingOnThisThread = false; }
    };
}

void* operator new (std::size_t size) { return allocate (size); }
void* operator new[] (std::size_t size) { return allocate (size); }
void* operator new (std::size_t size, const std::nothrow_t&) noexcept { try { return allocate (size); } catch (...) { return nullptr; } }
void* operator new[] (std::size_t size, const std::nothrow_t&) noexcept { try { return allocate (size); } catch (...) { return nullptr; } }
void* operator new (std::size_t size, std::align_val_t a) { return allocateAligned (size, a); }
void* operator new[] (std::size_t size, std::align_val_t a) { return allocateAligned (size, a); }
void operator delete (void* p) noexcept { std::free (p); }
void operator delete[] (void* p) noexcept { std::free (p); }
void operator delete (void* p, std::size_t) noexcept { std::free (p); }
void operator delete[] (void* p, std::size_t) noexcept { std::free (p); }
void operator delete (void* p, std::align_val_t) noexcept { std::free (p); }
void operator delete[] (void* p, std::align_val_t) noexcept { std::free (p); }
void operator delete (void* p, std::size_t, std::align_val_t) noexcept { std::free (p); }
void operator delete[] (void* p, std::size_t, std::align_val_t) noexcept { std::free (p); }

namespace
{
    struct Host
    {
        explicit Host (QvwobfreeAudioProcessor& p, int blockSize) : processor (p), n (blockSize)
        {
            audio.setSize (2, n);
            hostMidi.ensureSize (1 << 16);
            processor.setPlayHead (&playHead);
            processor.prepareToPlay (48000.0, n);
        }

        void block (bool playing, bool bypassed = false)
        {
            juce::AudioPlayHead::PositionInfo info;
            info.setBpm (200.0);
            info.setIsPlaying (playing);
            info.setPpqPosition (ppq);
            info.setIsLooping (true);
            info.setLoopPoints (juce::AudioPlayHead::LoopPoints { 0.0, 16.0 });
            playHead.answer = info;

            hostMidi.clear();
            if (bypassed)
                processor.processBlockBypassed (audio, hostMidi);
            else
                processor.processBlock (audio, hostMidi);

            for (const auto meta : hostMidi)
                events += meta.numBytes > 0 ? 1 : 0;

            if (playing)
            {
                ppq += n * 200.0 / 60.0 / 48000.0;
                if (ppq >= 16.0)
                    ppq -= 16.0;
            }
        }

        QvwobfreeAudioProcessor& processor;
        const int n;
        qvtest::FakePlayHead playHead;
        juce::AudioBuffer<float> audio;
        juce::MidiBuffer hostMidi;
        double ppq = 0.0;
        long events = 0;
    };

    void switchAllStepsOn (QvwobfreeAudioProcessor& processor)
    {
        const auto& t = qvtest::table();
        for (int i = 0; i < t.getNumParameters(); ++i)
        {
            const auto id = t.getId (i);
            const bool step = id.startsWith ("t1_") || id.startsWith ("t2_") || id.startsWith ("t3_");
            if (step && id.contains ("_stp"))
                processor.setParameterByIndex (i, 1.0f);
        }
        // Some swing and shift, so delayed notes and their countdowns are in play too.
        processor.setParameterByIndex (t.indexOfId ("swg_amt"), 0.6f);
        processor.setParameterByIndex (t.indexOfId ("t1_b1_s2"), 0.8f);
    }
}

TEST (EngineAllocations, SteadyStateProcessBlockNeverAllocates)
{
    for (int n : { 32, 512, 4096 })
    {
        QvwobfreeAudioProcessor processor;
        switchAllStepsOn (processor);
        Host host (processor, n);

        // Warm-up: the first blocks hand over the play head and settle the buffers.
        for (int i = 0; i < 8; ++i)
            host.block (true);

        {
            CountAllocations counting;
            for (int round = 0; round < 3; ++round)
            {
                for (int i = 0; i < 48000 * 6 / n; ++i)
                    host.block (true);
                for (int i = 0; i < 4; ++i)           // stop: reset, then All Notes Off
                    host.block (false);
                for (int i = 0; i < 4; ++i)           // bypassed after playing: All Notes Off
                    host.block (true, true);
                for (int i = 0; i < 48000 / n + 1; ++i)
                    host.block (true);
            }
            EXPECT_EQ (allocations.load(), 0) << "blocks of " << n;
        }
        EXPECT_GT (host.events, 1000) << "the run must really play";
    }
}

// The counter itself: an allocation made while counting is seen.
TEST (EngineAllocations, CounterSeesAnAllocation)
{
    long seen = 0;
    {
        CountAllocations counting;
        auto v = std::make_unique<std::vector<int>> (100, 7);
        seen = allocations.load() + (v->back() == 7 ? 0 : 100);
    }
    EXPECT_GE (seen, 2);
}
