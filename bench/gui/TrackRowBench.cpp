// What a playback-position update costs a track row: the area it asks to repaint and the time to
// paint that area, beside a repaint of the whole row.
#include <benchmark/benchmark.h>

#include "core/plugin/QvwobfreeAudioProcessor.h"
#include "editor/tracks/QvWOB_TrkPanelMain.h"
#include "laf/QvCLAF_Main.h"
#include "laf/QvDefaultLookAndFeelScope.h"

namespace
{
    constexpr int kRowWidth = 1242, kRowHeight = 53;   // one row at the editor's base size

    // Set on the row's parent, it receives every repaint request of the row and its children.
    struct DirtyAreas : public juce::CachedComponentImage
    {
        void paint (juce::Graphics&) override {}
        bool invalidateAll() override { all = true; return true; }
        bool invalidate (const juce::Rectangle<int>& r) override { areas.add (r); return true; }
        void releaseResources() override {}
        juce::RectangleList<int> areas;
        bool all = false;
    };

    struct RowSetup
    {
        RowSetup()
        {
            for (int b = 1; b <= 4; ++b)
            {
                auto* p = processor.getValueTreeState().getParameter ("t1_b" + juce::String (b) + "_siz");
                p->setValueNotifyingHost (1.0f);
            }
            host.setSize (kRowWidth, kRowHeight);
            host.setVisible (true);
            host.addAndMakeVisible (row);
            row.setBounds (0, 0, kRowWidth, kRowHeight);
            row.bindPositionValue (position);
            for (int b = 0; b < 4; ++b)
                row.setBlockStepCount (b, 8);
            dirty = new DirtyAreas();
            host.setCachedComponentImage (dirty);
        }

        ~RowSetup()
        {
            host.setCachedComponentImage (nullptr);
            host.removeChildComponent (&row);
        }

        // Plays the next step of a four-block, eight-step walk, as the engine reports it.
        void nextPosition()
        {
            step = (step + 1) % 32;
            position.setValue ((step / 8) * 10 + step % 8);
            row.getSeqPanel()->valueChanged (position);
        }

        QvwobfreeAudioProcessor processor;
        QvCLAF_Main look;
        QvDefaultLookAndFeelScope defaultLook { look };
        juce::Value position;
        juce::Component host;
        QvWOB_TrkPanelMain row { processor.getValueTreeState(), nullptr, nullptr, nullptr, 0, "Kick" };
        DirtyAreas* dirty = nullptr;
        int step = 0;
        juce::Image canvas { juce::Image::ARGB, kRowWidth, kRowHeight, true };
    };

    juce::int64 pixelsOf (const juce::RectangleList<int>& areas)
    {
        juce::int64 n = 0;
        for (auto r : areas)
            n += (juce::int64) r.getWidth() * r.getHeight();
        return n;
    }

    // One position update and the repaint of what it marked dirty.
    void BM_PositionUpdatePaintDirty (benchmark::State& s)
    {
        RowSetup setup;
        juce::int64 pixels = 0, updates = 0;
        for (auto _ : s)
        {
            setup.dirty->areas.clear();
            setup.nextPosition();
            pixels += pixelsOf (setup.dirty->areas);
            ++updates;

            juce::Graphics g (setup.canvas);
            g.reduceClipRegion (setup.dirty->areas);
            setup.row.paintEntireComponent (g, true);
        }
        s.counters["dirty_px_per_update"] = (double) pixels / (double) juce::jmax ((juce::int64) 1, updates);
        s.counters["row_px"] = (double) kRowWidth * kRowHeight;
    }

    // The same update followed by a repaint of the whole row.
    void BM_PositionUpdatePaintFullRow (benchmark::State& s)
    {
        RowSetup setup;
        for (auto _ : s)
        {
            setup.nextPosition();
            juce::Graphics g (setup.canvas);
            setup.row.paintEntireComponent (g, true);
        }
        s.counters["painted_px_per_update"] = (double) kRowWidth * kRowHeight;
    }
}

BENCHMARK (BM_PositionUpdatePaintDirty)->Unit (benchmark::kMicrosecond);
BENCHMARK (BM_PositionUpdatePaintFullRow)->Unit (benchmark::kMicrosecond);
