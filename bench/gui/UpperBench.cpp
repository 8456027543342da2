// Paint cost of the upper area's live updates at the editor's base size: a chain-step change
// repaints the two indicators concerned, a multi-slider drag step the bar and the read-out that
// changed; the full repaint of the upper area is the comparison. Each update benchmark paints
// exactly the components whose look the update changed (found by comparing their state before
// and after), clipped to their bounds, as the framework's repaint of those components would.
#include <benchmark/benchmark.h>

#include "core/plugin/QvwobfreeAudioProcessor.h"
#include "editor/chainer/QvWOB_ChainerLfoMain.h"
#include "editor/mslider/QvWOB_MsliderMain.h"
#include "laf/QvCLAF_Main.h"
#include "laf/QvDefaultLookAndFeelScope.h"
#include "tests/common/GuiTestSupport.h"
#include "tests/common/MessagePump.h"

namespace
{
    // The two panels where the upper-panel container puts them at 1260 x 470.
    struct UpperArea
    {
        QvwobfreeAudioProcessor processor;
        // The editor's kit serves the fonts, as in the editor.
        QvCLAF_Main kit;
        QvDefaultLookAndFeelScope kitScope { kit };
        juce::Component upper;
        QvWOB_MsliderMain window { processor.getValueTreeState(), nullptr, nullptr };
        QvWOB_ChainerLfoMain area { processor.getValueTreeState(), nullptr };
        juce::Image image { juce::Image::ARGB, 1260, 233, true };

        UpperArea()
        {
            upper.setSize (1260, 233);
            upper.addAndMakeVisible (window);
            upper.addAndMakeVisible (area);
            window.setBounds (0, 0, 855, 233);
            area.setBounds (857, 0, 402, 233);
            qvtest::pumpMessages (30);
        }

        ~UpperArea() { upper.removeAllChildren(); }

        // Paints the area as the framework repaints the region given (in the area's coordinates).
        void paintRegion (juce::Rectangle<int> region)
        {
            juce::Graphics g (image);
            g.reduceClipRegion (region);
            upper.paintEntireComponent (g, false);
        }

        juce::Rectangle<int> boundsInUpper (juce::Component& c) { return upper.getLocalArea (&c, c.getLocalBounds()); }
    };

    void BM_FullUpperRepaint (benchmark::State& st)
    {
        UpperArea u;
        for (auto _ : st)
            u.paintRegion (u.upper.getLocalBounds());
        st.SetLabel ("1260 x 233");
    }
    BENCHMARK (BM_FullUpperRepaint)->Unit (benchmark::kMicrosecond);

    // The whole editor at its base size, track rows included, for comparison.
    void BM_FullEditorRepaint (benchmark::State& st)
    {
        QvwobfreeAudioProcessor processor;
        std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditor());
        editor->setSize (1260, 470);
        qvtest::pumpMessages (30);
        juce::Image image (juce::Image::ARGB, 1260, 470, true);
        for (auto _ : st)
        {
            juce::Graphics g (image);
            editor->paintEntireComponent (g, false);
        }
        st.SetLabel ("1260 x 470");
    }
    BENCHMARK (BM_FullEditorRepaint)->Unit (benchmark::kMicrosecond);

    void BM_ChainStepUpdate (benchmark::State& st)
    {
        UpperArea u;
        juce::Value step;
        u.area.bindChainerPositionValue (0, step);
        auto* grid = u.area.getChainerHolder()->getUnit (0)->getGrid();
        int next = 0;
        std::int64_t dirtyPixels = 0;
        for (auto _ : st)
        {
            float before[32];
            for (int i = 0; i < 32; ++i)
                before[i] = grid->getIndicator (i).getAlpha();

            st.PauseTiming();
            next = (next + 1) % 32;
            step = next;
            qvtest::pumpUntil ([&] { return grid->getCurrentStep() == next; }, 1000);
            st.ResumeTiming();

            juce::RectangleList<int> dirty;
            for (int i = 0; i < 32; ++i)
                if (grid->getIndicator (i).getAlpha() != before[i])
                    dirty.add (u.boundsInUpper (grid->getIndicator (i)));
            for (const auto& r : dirty)
            {
                u.paintRegion (r);
                dirtyPixels += r.getWidth() * r.getHeight();
            }
        }
        st.counters["dirty_px"] = benchmark::Counter ((double) dirtyPixels, benchmark::Counter::kAvgIterations);
    }
    BENCHMARK (BM_ChainStepUpdate)->Unit (benchmark::kMicrosecond);

    void BM_MultiSliderDragUpdate (benchmark::State& st)
    {
        UpperArea u;
        auto* block = u.window.getTrackUnit (0)->getBlockUnit (1);
        auto* unit = block->getSliderUnit (0);
        const juce::Point<float> start (10.0f, 20.0f);
        unit->mouseDown (qvtest::mouseEventAt (*unit, start));
        int n = 0;
        std::int64_t dirtyPixels = 0;
        for (auto _ : st)
        {
            double values[4];
            juce::String texts[4];
            for (int i = 0; i < 4; ++i)
            {
                values[i] = unit->getSlider (i).getValue();
                texts[i] = block->getReadout (0).getLabel (i).getText();
            }

            // One drag step: across the four bars, each at a new height.
            ++n;
            const juce::Point<float> p ((float) ((n * 47) % 188) + 3.0f, (float) (12 + (n * 7) % 60));
            unit->mouseDrag (qvtest::mouseEventAt (*unit, p, juce::ModifierKeys::leftButtonModifier, start, true));

            juce::RectangleList<int> dirty;
            for (int i = 0; i < 4; ++i)
            {
                if (unit->getSlider (i).getValue() != values[i])
                    dirty.add (u.boundsInUpper (unit->getSlider (i)));
                if (block->getReadout (0).getLabel (i).getText() != texts[i])
                    dirty.add (u.boundsInUpper (block->getReadout (0).getLabel (i)));
            }
            for (const auto& r : dirty)
            {
                u.paintRegion (r);
                dirtyPixels += r.getWidth() * r.getHeight();
            }
        }
        unit->mouseUp (qvtest::mouseEventAt (*unit, start, juce::ModifierKeys()));
        st.counters["dirty_px"] = benchmark::Counter ((double) dirtyPixels, benchmark::Counter::kAvgIterations);
    }
    BENCHMARK (BM_MultiSliderDragUpdate)->Unit (benchmark::kMicrosecond);
}
