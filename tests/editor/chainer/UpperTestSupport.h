/*
 * Shared helpers for the upper-area tests. UpperFixture owns a real processor. raw reads a
 * parameter in its own range from the value-tree state. setRaw writes through the processor's
 * table index, scaled to what setParameterByIndex takes. press, drag, release and move call a
 * component's mouse handlers directly with events built by mouseEventAt, with no real mouse
 * involved. GestureRecorder listens to the named parameters for as long as it lives and logs their
 * gesture and value callbacks in arrival order, so a test creates it before the action it watches
 * and reads events or gestures afterwards.
 */
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/plugin/QvwobfreeAudioProcessor.h"
#include "tests/common/GuiTestSupport.h"
#include "tests/common/MessagePump.h"

namespace qvtest
{
    // The real processor and its parameter state, with the helpers the upper-area tests share.
    struct UpperFixture : public ::testing::Test
    {
        // Google Test builds a new fixture for each test, so every test starts from a fresh
        // processor and default parameter values.
        QvwobfreeAudioProcessor processor;

        juce::AudioProcessorValueTreeState& state() { return processor.getValueTreeState(); }

        // Value in the parameter's own range.
        float raw (const juce::String& id) { return state().getRawParameterValue (id)->load(); }

        void setRaw (const juce::String& id, float value)
        {
            // The ASSERT returns from setRaw on an unknown id and fails the test, so no write is
            // attempted with index -1.
            const int index = processor.getTable().indexOfId (id);
            ASSERT_GE (index, 0) << id;
            // The value is divided by the scale stored for that index; with a scale of 31, a raw
            // 15 is passed as 15 / 31.
            processor.setParameterByIndex (index, value / processor.getScaleOfIndex()[index]);
        }

        static void press (juce::Component& c, juce::Point<float> p)
        {
            // The press point doubles as the mouse-down position, which a later drag must pass
            // back as its from.
            c.mouseDown (mouseEventAt (c, p, juce::ModifierKeys::leftButtonModifier, p, false));
        }

        static void drag (juce::Component& c, juce::Point<float> p, juce::Point<float> from)
        {
            c.mouseDrag (mouseEventAt (c, p, juce::ModifierKeys::leftButtonModifier, from, true));
        }

        static void release (juce::Component& c, juce::Point<float> p)
        {
            // A release carries no button modifiers, as a real mouse-up does.
            c.mouseUp (mouseEventAt (c, p, juce::ModifierKeys(), p, false));
        }

        static void move (juce::Component& c, juce::Point<float> p)
        {
            c.mouseMove (mouseEventAt (c, p, juce::ModifierKeys(), p, false));
        }
    };

    // Records the gestures and value changes of some parameters, in order, as "begin id",
    // "end id" and "value id".
    class GestureRecorder : private juce::AudioProcessorParameter::Listener
    {
    public:
        GestureRecorder (juce::AudioProcessorValueTreeState& s, const juce::StringArray& ids)
        {
            // Ids without a parameter are skipped, which keeps params and names aligned entry for
            // entry.
            for (const auto& id : ids)
                if (auto* p = s.getParameter (id))
                {
                    params.push_back (p);
                    names.push_back (id);
                    p->addListener (this);
                }
        }

        // Listeners are removed here, so the recorder must be destroyed before the state it
        // listens to.
        ~GestureRecorder() override
        {
            for (auto* p : params)
                p->removeListener (this);
        }

        juce::StringArray events;

        // The events without the value changes.
        juce::StringArray gestures() const
        {
            juce::StringArray g;
            for (const auto& e : events)
                if (! e.startsWith ("value"))
                    g.add (e);
            return g;
        }

    private:
        juce::String nameOf (int index) const
        {
            // Linear search from the callback's parameter index back to the id given at
            // construction; "?" marks an index not registered here.
            for (size_t i = 0; i < params.size(); ++i)
                if (params[i]->getParameterIndex() == index)
                    return names[i];
            return "?";
        }

        void parameterValueChanged (int index, float) override { events.add ("value " + nameOf (index)); }
        void parameterGestureChanged (int index, bool starting) override
        {
            events.add ((starting ? "begin " : "end ") + nameOf (index));
        }

        std::vector<juce::AudioProcessorParameter*> params;
        std::vector<juce::String> names;
    };
}
