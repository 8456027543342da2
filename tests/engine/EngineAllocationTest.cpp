// The real processor's processBlock must not touch the heap once playing: all steps on for the three
// tracks, through stops (All Notes Off), restarts, a bypass and a loop. Every heap allocation made on
// this thread while counting is switched on is counted: operator new and the framework's buffers both
// end in the malloc family, which this executable replaces (or, under a sanitizer that owns the heap,
// watches through the sanitizer's allocation hook).
#include "EngineTestSupport.h"

#include "core/plugin/QvwobfreeAudioProcessor.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <functional>
#include <malloc.h>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
 #define QV_ALLOCATION_HOOK 1
#elif defined(__has_feature)
 #if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || __has_feature(memory_sanitizer)
  #define QV_ALLOCATION_HOOK 1
 #endif
#endif

namespace
{
    thread_local bool countingOnThisThread = false;
    std::atomic<long> allocations { 0 };

    inline void countOne()
    {
        if (countingOnThisThread)
            allocations.fetch_add (1, std::memory_order_relaxed);
    }

    struct CountAllocations
    {
        CountAllocations() { allocations = 0; countingOnThisThread = true; }
        ~CountAllocations() { countingOnThisThread = false; }
    };
}

#if QV_ALLOCATION_HOOK
// The sanitizer runtime's hook (declared here: not every compiler ships its header).
extern "C" int __sanitizer_install_malloc_and_free_hooks (void (*) (const volatile void*, std::size_t),
                                                          void (*) (const volatile void*));

namespace
{
    void onAllocation (const volatile void*, std::size_t) { countOne(); }
    void onRelease (const volatile void*) {}
    const int hookInstalled = __sanitizer_install_malloc_and_free_hooks (onAllocation, onRelease);
}
#else
// glibc lets an executable replace its allocator; these forward to glibc's own one, so memory from
// either side may be released by the other.
extern "C"
{
    void* __libc_malloc (std::size_t);
    void* __libc_calloc (std::size_t, std::size_t);
    void* __libc_realloc (void*, std::size_t);
    void* __libc_memalign (std::size_t, std::size_t);
    void __libc_free (void*);

    void* malloc (std::size_t size) { countOne(); return __libc_malloc (size); }
    void* calloc (std::size_t n, std::size_t size) { countOne(); return __libc_calloc (n, size); }
    void* realloc (void* p, std::size_t size) { countOne(); return __libc_realloc (p, size); }
    void free (void* p) { __libc_free (p); }
    void* memalign (std::size_t alignment, std::size_t size) { countOne(); return __libc_memalign (alignment, size); }
    void* aligned_alloc (std::size_t alignment, std::size_t size) { countOne(); return __libc_memalign (alignment, size); }

    int posix_memalign (void** out, std::size_t alignment, std::size_t size)
    {
        countOne();
        if (alignment % sizeof (void*) != 0 || (alignment & (alignment - 1)) != 0)
            return EINVAL;
        void* p = __libc_memalign (alignment, size);
        if (p == nullptr)
            return ENOMEM;
        *out = p;
        return 0;
    }
}
namespace { const int hookInstalled = 1; }
#endif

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

// The counter itself: every member of the malloc family, operator new, and a framework MIDI buffer
// that grows while events are added are all seen.
TEST (EngineAllocations, CounterSeesEveryKindOfAllocation)
{
    ASSERT_NE (hookInstalled, 0);
    static void* volatile sink = nullptr;   // keeps the compiler from dropping an unused allocation

    const std::vector<std::pair<const char*, std::function<void()>>> kinds {
        { "malloc", [] { sink = std::malloc (40); std::free (sink); } },
        { "calloc", [] { sink = std::calloc (10, 4); std::free (sink); } },
        { "realloc", [] { void* p = std::malloc (8); countingOnThisThread = true; allocations = 0;
                          sink = std::realloc (p, 1 << 16); std::free (sink); } },
        { "aligned_alloc", [] { sink = std::aligned_alloc (64, 128); std::free (sink); } },
        { "posix_memalign", [] { void* p = nullptr; if (posix_memalign (&p, 64, 128) == 0) sink = p; std::free (p); } },
        { "operator new", [] { auto v = std::make_unique<std::vector<int>> (100, 7); sink = v.get(); } },
        { "MidiBuffer::addEvent", [] {
              juce::MidiBuffer buffer;
              for (int i = 0; i < 2000; ++i)
                  buffer.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), i);
              sink = &buffer; } },
    };

    for (const auto& [name, allocate] : kinds)
    {
        long seen = 0;
        {
            CountAllocations counting;
            allocate();
            seen = allocations.load();
        }
        EXPECT_GE (seen, 1) << name;
    }
}
