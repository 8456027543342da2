#pragma once

#include <gtest/gtest.h>

#include "core/plugin/QvwobfreeAudioProcessor.h"
#include "editor/tracks/QvWOB_TrkPanelMain.h"
#include "laf/QvCLAF_Main.h"
#include "laf/QvDefaultLookAndFeelScope.h"
#include "tests/common/GuiTestSupport.h"
#include "tests/common/MessagePump.h"

namespace qvtracks
{
    // The size of one track row in the editor at its base size (1260 x 470).
    constexpr int kRowWidth = 1242, kRowHeight = 53;

    // Collects what a component asks to repaint: set on a parent of the row, it sees every
    // repaint of the row's children in the parent's coordinates.
    class RepaintRecorder : public juce::CachedComponentImage
    {
    public:
        void paint (juce::Graphics&) override {}
        bool invalidateAll() override { everything = true; return true; }
        bool invalidate (const juce::Rectangle<int>& area) override { areas.add (area); return true; }
        void releaseResources() override {}

        void reset() { areas.clear(); everything = false; }
        // Pixels covered by the requested areas (overlaps counted once).
        juce::int64 pixels() const
        {
            juce::int64 n = 0;
            for (auto r : areas)
                n += (juce::int64) r.getWidth() * r.getHeight();
            return n;
        }

        juce::RectangleList<int> areas;
        bool everything = false;
    };

    // Records the IDs of the clicked buttons, as the editor's dispatch would receive them.
    struct ClickRecorder : public juce::Button::Listener
    {
        void buttonClicked (juce::Button* b) override { ids.add (b->getComponentID()); }
        juce::StringArray ids;
    };

    struct LabelRecorder : public juce::Label::Listener
    {
        void labelTextChanged (juce::Label* l) override { ids.add (l->getComponentID()); texts.add (l->getText()); }
        juce::StringArray ids, texts;
    };

    // Stands in for the main panel: forwards Size changes to the row, as the main panel does.
    struct SizeForwarder : public juce::ComboBox::Listener
    {
        void comboBoxChanged (juce::ComboBox* box) override
        {
            ++calls;
            names.add (box->getName());
            if (row == nullptr)
                return;
            // "trk<t>block<b>"
            const int b = box->getName().fromLastOccurrenceOf ("block", false, false).getIntValue() - 1;
            row->setBlockStepCount (b, box->getSelectedId());
        }
        QvWOB_TrkPanelMain* row = nullptr;
        int calls = 0;
        juce::StringArray names;
    };

    inline void setParameter (juce::AudioProcessorValueTreeState& state, const juce::String& id, float value)
    {
        auto* p = state.getParameter (id);
        p->setValueNotifyingHost (p->convertTo0to1 (value));
    }

    inline float parameterValue (juce::AudioProcessorValueTreeState& state, const juce::String& id)
    {
        return state.getRawParameterValue (id)->load();
    }

    // A row of track 1 (or another) at the base size, inside a host that records repaints.
    class TrackRowFixture : public ::testing::Test
    {
    protected:
        void SetUp() override { makeRow (0); }
        void TearDown() override
        {
            if (row != nullptr)
                host.removeChildComponent (row.get());
            host.setCachedComponentImage (nullptr);
            row.reset();
        }

        void makeRow (int track, const juce::String& name = "Kick")
        {
            // The stand-in listens only to a row that is complete, as the main panel must.
            sizes.row = nullptr;
            if (row != nullptr)
                host.removeChildComponent (row.get());
            row.reset();
            row = std::make_unique<QvWOB_TrkPanelMain> (state, &clicks, &sizes, &labels, track, name);
            sizes.row = row.get();
            host.setSize (kRowWidth, kRowHeight);
            host.setVisible (true);
            host.addAndMakeVisible (*row);
            row->setBounds (0, 0, kRowWidth, kRowHeight);
            recorder = new RepaintRecorder();
            host.setCachedComponentImage (recorder);
            // The blocks read their Size boxes on the next message-loop turn.
            qvtest::pumpMessages (20);
        }

        QvWOB_ChainerSeqMode_MainPanel& seq() { return *row->getSeqPanel(); }
        QvChainerSeqMode_GridUnit& grid (int block) { return *seq().getBlock (block)->getGrid(); }

        QvwobfreeAudioProcessor processor;
        juce::AudioProcessorValueTreeState& state = processor.getValueTreeState();
        QvCLAF_Main mainLook;
        QvDefaultLookAndFeelScope defaultLook { mainLook };
        ClickRecorder clicks;
        LabelRecorder labels;
        SizeForwarder sizes;
        juce::Component host;
        RepaintRecorder* recorder = nullptr;   // owned by host
        std::unique_ptr<QvWOB_TrkPanelMain> row;
    };
}
