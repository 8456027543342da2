#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// Hands a dialog's answer to its caller later, from the message loop: the answer may delete the
// dialog, which must not happen inside its own button's click. A dialog deleted before then
// answers nothing; its answer is given once.
class QvLaterAnswer
{
public:
    template <typename Dialog, typename Signature, typename Result>
    static void deliver (Dialog& dialog, std::function<Signature> Dialog::* done, Result result)
    {
        juce::MessageManager::callAsync ([safe = juce::Component::SafePointer<Dialog> (&dialog), done, result]
        {
            if (safe == nullptr)
                return;
            auto callback = std::move ((*safe).*done);
            (*safe).*done = nullptr;
            if (callback)
                callback (result);
        });
    }
};
