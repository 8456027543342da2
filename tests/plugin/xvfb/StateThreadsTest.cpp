// A host saves and loads the state on a thread of its own while the editor is open. While the
// editor is open the message loop runs on the host's GUI thread, which may be waiting for that very
// thread: the calls never wait for the message thread, what they read or apply is whole, and the
// editor shows the loaded state once the message thread runs again.

#include <gtest/gtest.h>

#include "core/plugin/QvwobfreeAudioProcessor.h"
#include "editor/QvwobfreeAudioProcessorEditor.h"
#include "tests/common/MessagePump.h"
#include "tests/common/ScopedSettingsFolder.h"
#include "tests/state/FullState.h"
#include "tests/state/StateTestSupport.h"

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <thread>

namespace
{
    using namespace qvstate;

    bool hasDisplay()
    {
        const char* d = std::getenv ("DISPLAY");
        return d != nullptr && d[0] != 0;
    }

    // Runs fn on a thread of its own while this thread, the message thread, runs no message for up
    // to timeoutMs; true when fn ended in that time. Then runs the message loop until fn has ended,
    // so that a call that waits for the message thread finishes all the same.
    bool endsWhileTheMessageThreadWaits (std::function<void()> fn, int timeoutMs)
    {
        std::atomic<bool> done { false };
        std::thread worker ([&] { fn(); done = true; });

        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds (timeoutMs);
        while (! done && std::chrono::steady_clock::now() < end)
            std::this_thread::sleep_for (std::chrono::milliseconds (1));

        const bool inTime = done;
        qvtest::pumpUntil ([&] { return done.load(); }, 120000);
        worker.join();
        return inTime;
    }

    juce::Component* findById (juce::Component& root, const juce::String& id)
    {
        if (root.getComponentID() == id)
            return &root;
        for (auto* child : root.getChildren())
            if (auto* found = findById (*child, id))
                return found;
        return nullptr;
    }

    // A processor with its editor open on the desktop, as a host shows it.
    class StateThreads : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            if (! hasDisplay())
                GTEST_SKIP() << "no DISPLAY";

            const auto full = makeFullState();
            {
                QvwobfreeAudioProcessor source;
                ASSERT_TRUE (source.readStateXml (full.get()));
                fullChunk = chunkOf (source);
                defaultChunk = chunkOf (*processor);
            }

            editor.reset (processor->createEditorIfNeeded());
            ASSERT_NE (editor, nullptr);
            editor->addToDesktop (0);
            editor->setVisible (true);
            qvtest::pumpMessages (100);
        }

        void TearDown() override
        {
            // As the host's wrapper deletes it.
            if (editor != nullptr)
                processor->editorBeingDeleted (editor.get());
            editor.reset();
            qvtest::pumpMessages (20);
        }

        juce::String instrumentLabelText (int track)
        {
            auto* label = dynamic_cast<juce::Label*> (findById (*editor, "trk" + juce::String (track + 1) + "_instlabel"));
            return label != nullptr ? label->getText() : juce::String ("(no label)");
        }

        qvtest::ScopedSettingsFolder settings { juce::File::createTempFile ("state-threads") };
        std::unique_ptr<QvwobfreeAudioProcessor> processor = std::make_unique<QvwobfreeAudioProcessor>();
        std::unique_ptr<juce::AudioProcessorEditor> editor;
        juce::MemoryBlock fullChunk, defaultChunk;
    };
}

// The host's GUI thread makes no idle call meanwhile: a save, a load and a save again return at
// once and give back what was loaded; the editor shows the load when the loop runs again.
TEST_F (StateThreads, ChunkCallsFromAWorkerNeedNoMessageLoop)
{
    juce::MemoryBlock before, after;
    const bool inTime = endsWhileTheMessageThreadWaits ([&]
    {
        before = chunkOf (*processor);
        processor->setStateInformation (fullChunk.getData(), (int) fullChunk.getSize());
        after = chunkOf (*processor);
    }, 5000);

    EXPECT_TRUE (inTime) << "the chunk calls waited for the message thread";
    EXPECT_EQ (before, defaultChunk);
    EXPECT_EQ (after, fullChunk);

    const auto full = makeFullState();
    const auto name = full->getStringAttribute ("instname_trk1");
    EXPECT_TRUE (qvtest::pumpUntil ([&]
    {
        return instrumentLabelText (0) == name && processor->presetNameValue.toString() == full->getStringAttribute ("presetName");
    })) << instrumentLabelText (0) << " / " << processor->presetNameValue.toString();

    // What the editor's controls show: the parameters' own values, through their attachments.
    auto* stepSwitch = processor->getValueTreeState().getParameter ("t1_b1_s1");
    ASSERT_NE (stepSwitch, nullptr);
    EXPECT_EQ (stepSwitch->getValue(), (float) full->getDoubleAttribute ("t1_b1_s1"));
}

// The message thread is busy all the while: its timers and the editor run, it saves the state as
// Copy does, and later the user changes parameters. Each save of the worker gives back the state it
// loaded just before, whole.
TEST_F (StateThreads, ChunkCallsFromAWorkerWhileTheMessageThreadIsBusy)
{
    constexpr int kRounds = 12;
    std::atomic<bool> done { false };
    std::atomic<int> torn { 0 }, rounds { 0 };
    std::atomic<bool> userEdits { false };

    std::thread worker ([&]
    {
        for (int i = 0; i < kRounds; ++i)
        {
            const auto& chunk = (i % 2 == 0) ? fullChunk : defaultChunk;
            processor->setStateInformation (chunk.getData(), (int) chunk.getSize());
            if (! userEdits && chunkOf (*processor) != chunk)
                ++torn;
            ++rounds;
            if (i == kRounds / 2)
                userEdits = true;
        }
        done = true;
    });

    juce::String text;
    float value = 0.0f;
    const auto end = juce::Time::getMillisecondCounter() + 120000u;
    while (! done && juce::Time::getMillisecondCounter() < end)
    {
        qvtest::pumpMessages (3);
        editor->repaint();
        juce::ignoreUnused (processor->getPresetName(), processor->getInstrumentName (2));
        processor->getStateAsText (text);
        if (userEdits)
        {
            value = value > 0.5f ? 0.1f : 0.9f;
            processor->setParameterByIndex (2, value);
        }
    }
    worker.join();

    EXPECT_EQ (rounds.load(), kRounds);
    EXPECT_EQ (torn.load(), 0) << "a save gave a state other than the one loaded just before";
    EXPECT_TRUE (text.contains ("QVWOBFREE"));

    // The last load was the default state; the editor's names follow a load made now.
    processor->setStateInformation (fullChunk.getData(), (int) fullChunk.getSize());
    const auto full = makeFullState();
    EXPECT_TRUE (qvtest::pumpUntil ([&] { return instrumentLabelText (2) == full->getStringAttribute ("instname_trk3"); }))
        << instrumentLabelText (2);
}
