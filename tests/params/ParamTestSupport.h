#pragma once

#include <gtest/gtest.h>

#include <mutex>
#include <set>
#include <thread>
#include <utility>
#include <vector>

#include "core/plugin/QvwobfreeAudioProcessor.h"
#include "tests/common/MessagePump.h"

namespace qvtest
{
    // The processor with the flag that a state load sets, for tests that play a load.
    struct TestProcessor : public QvwobfreeAudioProcessor
    {
        using QvParamBase::stateLoading;
    };

    inline int indexOf (const QvParamBase& p, const juce::String& id)
    {
        const int index = p.getTable().indexOfId (id);
        EXPECT_GE (index, 0) << id;
        return index;
    }

    // Value in the parameter's own range, as the engine sees it.
    inline float rawValue (QvParamBase& p, const juce::String& id)
    {
        return p.getValueTreeState().getRawParameterValue (id)->load();
    }

    inline float rawValue (QvParamBase& p, int index)
    {
        return rawValue (p, p.getParameterIds()[index]);
    }

    inline void setRaw (QvParamBase& p, const juce::String& id, float value)
    {
        const int index = indexOf (p, id);
        p.setParameterByIndex (index, value / p.getScaleOfIndex()[index]);
    }

    // What the host's setParameter does through the wrapper, from a thread of the host's own;
    // returns when the host's call has returned. Values normalised.
    inline void changeFromHostThread (QvParamBase& p, const std::vector<std::pair<int, float>>& changes)
    {
        std::thread host ([&]
        {
            for (const auto& [index, value] : changes)
                p.getValueTreeState().getParameter (p.getParameterIds()[index])->setValueNotifyingHost (value);
        });
        host.join();
    }

    // Records every parameter change with the layer's flags at that moment; thread-safe.
    class ChangeRecorder : private juce::AudioProcessorValueTreeState::Listener
    {
    public:
        struct Change
        {
            int index;
            float value;
            bool blockOperationBusy, initialising, messageThreadExcluded;
        };

        explicit ChangeRecorder (QvParamBase& layer) : p (layer)
        {
            for (const auto& id : p.getParameterIds())
                p.getValueTreeState().addParameterListener (id, this);
        }

        ~ChangeRecorder() override
        {
            for (const auto& id : p.getParameterIds())
                p.getValueTreeState().removeParameterListener (id, this);
        }

        std::vector<Change> take()
        {
            const std::lock_guard<std::mutex> lock (mutex);
            return std::exchange (changes, {});
        }

        std::set<int> changedIndices()
        {
            std::set<int> s;
            for (const auto& c : take())
                s.insert (c.index);
            return s;
        }

    private:
        void parameterChanged (const juce::String& id, float value) override
        {
            const Change c { p.getTable().indexOfId (id), value, p.isBlockOperationBusy(), p.isInitialising(),
                             juce::MessageManager::existsAndIsLockedByCurrentThread() };
            const std::lock_guard<std::mutex> lock (mutex);
            changes.push_back (c);
        }

        QvParamBase& p;
        std::mutex mutex;
        std::vector<Change> changes;
    };
}
