#pragma once

#include <juce_core/juce_core.h>

#include <atomic>
#include <mutex>

// Keeps the parameter layer's actions apart: a state saved or loaded on a host's thread, the
// timers and the editor's actions on the message thread. Any thread but the audio thread may take
// it, and whoever holds it never waits for the message thread, so a host thread never waits for the
// host's GUI thread (which runs the message loop while the editor is open). Reentrant.
class QvLayerLock
{
public:
    void enter() const noexcept;
    bool tryEnter() const noexcept;
    void exit() const noexcept;

    bool isHeldByCurrentThread() const noexcept;

    using ScopedLockType = juce::GenericScopedLock<QvLayerLock>;
    using ScopedTryLockType = juce::GenericScopedTryLock<QvLayerLock>;

private:
    void entered() const noexcept;

    mutable std::recursive_mutex mutex;
    mutable std::atomic<juce::Thread::ThreadID> owner { nullptr };
    mutable int depth = 0;
};
