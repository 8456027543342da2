/*
 * Records which thread owns a recursive mutex, setting it on the outermost entry and clearing it
 * on the outermost exit.
 */
#include "QvLayerLock.h"

void QvLayerLock::enter() const noexcept
{
    mutex.lock();
    entered();
}

bool QvLayerLock::tryEnter() const noexcept
{
    if (! mutex.try_lock())
        return false;

    entered();
    return true;
}

void QvLayerLock::entered() const noexcept
{
    if (depth++ == 0)
        owner = juce::Thread::getCurrentThreadId();
}

void QvLayerLock::exit() const noexcept
{
    // Cleared before the unlock: once unlocked, another thread may enter and set its own id, which
    // a later store would erase.
    if (--depth == 0)
        owner = nullptr;

    mutex.unlock();
}

bool QvLayerLock::isHeldByCurrentThread() const noexcept
{
    return owner.load() == juce::Thread::getCurrentThreadId();
}
