#include "ParamTestSupport.h"

#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>
#include "tests/common/ProcessorTimers.h"

using namespace qvtest;

namespace
{
    constexpr int kPastSoloGuardMs = 80;

    // Runs fn on a second thread while this (the message) thread keeps dispatching, as the
    // plug-in's message thread does beside the host's threads. Fails instead of hanging for good.
    void runBesideMessageLoop (std::function<void()> fn)
    {
        std::atomic<bool> done { false };
        std::thread worker ([&] { fn(); done = true; });

        const auto deadline = juce::Time::getMillisecondCounter() + 20000;
        while (! done && juce::Time::getMillisecondCounter() < deadline)
            pumpMessages (5);

        ASSERT_TRUE (done.load()) << "second thread still waiting: deadlock";
        worker.join();
    }

    // What the host's setParameter does through the wrapper: listeners run on the calling thread.
    void setFromHost (QvParamBase& p, const juce::String& id, float normalised)
    {
        auto* param = p.getValueTreeState().getParameter (id);
        param->setValueNotifyingHost (normalised);
    }

    void expectSoloed (QvParamBase& p, int soloed)
    {
        for (int n = 1; n <= 8; ++n)
        {
            const auto num = juce::String (n);
            EXPECT_EQ (rawValue (p, "trk" + num + "_sl"), n == soloed ? 1.0f : 0.0f) << n;
            EXPECT_EQ (rawValue (p, "trk" + num + "_mt"), n == soloed ? 0.0f : 1.0f) << n;
        }
    }
}

// From a host thread the host's call returns at once; the solo logic follows on the message thread
// (waiting there for the message thread could deadlock on the parameter's listener lock).
TEST (QvParamBaseThreads, SoloFromHostThreadIsAppliedWithMessageThreadExcluded)
{
    QvwobfreeAudioProcessor p;
    pumpMessages (kPastSoloGuardMs);

    ChangeRecorder recorder (p);
    runBesideMessageLoop ([&] { setFromHost (p, "trk3_sl", 1.0f); });
    settleTimers (p);
    expectSoloed (p, 3);

    const auto changes = recorder.take();
    int mutes = 0;
    for (const auto& c : changes)
    {
        if (p.getTable().getId (c.index).endsWith ("_mt"))
        {
            ++mutes;
            EXPECT_TRUE (c.messageThreadExcluded) << p.getTable().getId (c.index);
        }
    }
    EXPECT_GT (mutes, 0);
}

// Solo toggled from a host thread while the message thread edits other parameters and runs the
// timers: no deadlock, and the last solo stands exclusive. Worth running under ThreadSanitizer.
TEST (QvParamBaseThreads, SoloStormBesideMessageThreadEdits)
{
    QvwobfreeAudioProcessor p;
    pumpMessages (kPastSoloGuardMs);

    std::atomic<bool> done { false };
    std::thread host ([&]
    {
        for (int round = 0; round < 40; ++round)
        {
            setFromHost (p, "trk" + juce::String (round % 8 + 1) + "_sl", 1.0f);
            juce::Thread::sleep (round % 3);
        }
        done = true;
    });

    const int velocity = indexOf (p, "t1_b1_v1");
    int edits = 0;
    const auto deadline = juce::Time::getMillisecondCounter() + 20000;
    while (! done && juce::Time::getMillisecondCounter() < deadline)
    {
        p.setParameterByIndex (velocity, (float) (edits++ % 100) / 100.0f);
        // The message thread also sets the solos that the host thread is setting.
        if (edits % 5 == 0)
            p.setParameterByIndex (indexOf (p, "trk" + juce::String (edits % 8 + 1) + "_sl"), 1.0f);
        pumpMessages (1);
    }

    ASSERT_TRUE (done.load()) << "host thread still waiting: deadlock";
    host.join();

    // Changes inside one guard span leave several solos on; a fresh solo cleans up.
    pumpMessages (kPastSoloGuardMs);
    setRaw (p, "trk6_sl", 0.0f);
    pumpMessages (kPastSoloGuardMs);
    setRaw (p, "trk6_sl", 1.0f);
    expectSoloed (p, 6);
}

// On the audio thread nothing waits: the engine has the value at once, the solo logic and the
// timers follow on the message thread.
TEST (QvParamBaseThreads, ChangesOnTheAudioThreadAreAppliedByTheMessageThread)
{
    QvwobfreeAudioProcessor p;
    p.prepareToPlay (48000.0, 64);
    settleTimers (p);
    ASSERT_EQ (p.getPresetName(), juce::String ("Preset"));

    std::thread audio ([&]
    {
        juce::AudioBuffer<float> buffer (2, 64);
        juce::MidiBuffer midi;
        p.processBlock (buffer, midi);
        setFromHost (p, "trk2_sl", 1.0f);
        setFromHost (p, "msldr_rndrange", 0.25f);
    });
    audio.join();

    // The message thread has not run yet.
    EXPECT_EQ (rawValue (p, "trk2_sl"), 1.0f);
    EXPECT_EQ (rawValue (p, "trk1_mt"), 0.0f);
    EXPECT_EQ (p.getRandomRange(), 1.0f);

    settleTimers (p);
    expectSoloed (p, 2);
    EXPECT_FLOAT_EQ (p.getRandomRange(), 0.25f);
    EXPECT_EQ (p.getPresetName(), juce::String ("Preset*"));
}

namespace
{
    // Ends the run with a failure when the scope is still not left after a while: a deadlock of the
    // message thread itself cannot be failed from that thread.
    class HangGuard
    {
    public:
        explicit HangGuard (std::string what) : guard ([this, what = std::move (what)]
        {
            std::unique_lock<std::mutex> lock (mutex);
            if (! wake.wait_for (lock, std::chrono::seconds (30), [this] { return left; }))
            {
                ADD_FAILURE() << what << " did not return: deadlock";
                std::fprintf (stderr, "%s hangs: the test run ends here\n", what.c_str());
                std::fflush (stderr);
                std::_Exit (1);
            }
        })
        {
        }

        ~HangGuard()
        {
            {
                const std::lock_guard<std::mutex> lock (mutex);
                left = true;
            }
            wake.notify_all();
            guard.join();
        }

    private:
        std::mutex mutex;
        std::condition_variable wake;
        bool left = false;
        std::thread guard;
    };
}

// An editor control changes a parameter on the message thread while a host thread holds the layer
// (loading a state) and then writes the same parameter: the framework calls the layer holding
// that parameter's listener lock, so the message thread must not wait there for the layer's lock.
// Both calls return, and the host's later value stands.
TEST (QvParamBaseThreads, AControlChangeMeetsAHostThreadHoldingTheLayer)
{
    for (const auto* id : { "t1_b1_v1", "trk3_sl" })
    {
        SCOPED_TRACE (id);
        QvwobfreeAudioProcessor p;
        pumpMessages (kPastSoloGuardMs);

        std::atomic<bool> held { false }, controlCalling { false }, controlReturned { false }, hostDone { false };
        HangGuard guard ("a control's change beside a host thread holding the layer");

        std::thread host ([&]
        {
            const QvLayerLock::ScopedLockType lock (p.getLayerLock());
            held = true;
            // Until the control's change has returned, or has surely reached the layer and waits.
            while (! controlCalling)
                std::this_thread::yield();
            for (int i = 0; i < 100 && ! controlReturned; ++i)
                std::this_thread::sleep_for (std::chrono::milliseconds (5));
            setFromHost (p, id, 1.0f);
            hostDone = true;
        });

        while (! held)
            std::this_thread::yield();
        controlCalling = true;
        setFromHost (p, id, 0.0f);
        controlReturned = true;

        // Whoever holds the layer never waits for the message thread.
        host.join();
        EXPECT_TRUE (hostDone.load());

        settleTimers (p);
        EXPECT_EQ (p.getValueTreeState().getParameter (id)->getValue(), 1.0f);
    }
}

// The value tree and the undo history are written only under the layer's lock, also while a host
// thread and the editor change parameters and a host thread loads a state: the framework's own
// flush timer, which would write them on the message thread at any moment, does not run.
TEST (QvParamBaseThreads, TheValueTreeIsWrittenOnlyUnderTheLayersLock)
{
    QvwobfreeAudioProcessor p;
    pumpMessages (kPastSoloGuardMs);

    // The framework starts that timer only as it builds the state; nothing starts it later.
    auto& flushTimer = (juce::Timer&) p.getValueTreeState();
    EXPECT_FALSE (flushTimer.isTimerRunning()) << "the framework's flush timer runs";

    struct Writes : juce::ValueTree::Listener
    {
        explicit Writes (QvParamBase& layer) : p (layer) {}
        void valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier&) override
        {
            if (! p.getLayerLock().isHeldByCurrentThread())
            {
                const std::lock_guard<std::mutex> lock (mutex);
                unlocked.add (tree.getProperty ("id").toString());
            }
        }
        QvParamBase& p;
        std::mutex mutex;
        juce::StringArray unlocked;
    } writes (p);
    p.getValueTreeState().state.addListener (&writes);

    // The host's changes, spaced so that timers of every kind fire in between.
    runBesideMessageLoop ([&]
    {
        for (int i = 0; i < 20; ++i)
        {
            setFromHost (p, "t1_b1_v1", (float) (i % 10) / 10.0f);
            std::this_thread::sleep_for (std::chrono::milliseconds (15));
        }
    });
    // An editor control's changes.
    for (int i = 0; i < 10; ++i)
    {
        setFromHost (p, "t2_b1_v1", (float) (i % 10) / 10.0f);
        pumpMessages (15);
    }
    // A state loaded on a host thread.
    juce::MemoryBlock saved;
    p.getStateInformation (saved);
    setFromHost (p, "t3_b1_v1", 0.5f);
    runBesideMessageLoop ([&] { p.setStateInformation (saved.getData(), (int) saved.getSize()); });
    settleTimers (p);

    p.getValueTreeState().state.removeListener (&writes);
    EXPECT_TRUE (writes.unlocked.isEmpty()) << "written without the layer's lock: " << writes.unlocked.joinIntoString (", ");
    EXPECT_FALSE (flushTimer.isTimerRunning()) << "the framework's flush timer runs";
}
