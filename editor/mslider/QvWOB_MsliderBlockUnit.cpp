/*
 * Builds one block's three attribute slider units (velocity, probability, shift), a read-out row
 * per attribute and a strip of six action buttons. Slider changes arrive in sliderValueChanged,
 * which maps the slider's component ID through stepMap to an attribute and step and rewrites that
 * one read-out label. handleAsyncUpdate, first queued by the constructor, rereads every slider.
 * Only the unit picked by setWindow is visible and enabled, while all three read-out rows stay on
 * screen. Button presses go to the listener passed in.
 */
#include "QvWOB_MsliderBlockUnit.h"

#include <cmath>

#include "editor/common/QvLookAndFeelReset.h"
#include "laf/QvTrackColours.h"

namespace
{
    struct ButtonSetup
    {
        const char* text;
        int firstDelay, interval;
        int edges;
        const char* tooltip;
    };

    constexpr int kLeftRight = juce::Button::ConnectedOnLeft | juce::Button::ConnectedOnRight;

    // Delays are in milliseconds. The two shift buttons repeat after 300 ms and then every 250 ms,
    // and up and down repeat after 280 ms and then every 40 ms. R and C have a zero first delay,
    // so they do not auto-repeat.
    const ButtonSetup kButtons[] = {
        { "1", 300, 250, juce::Button::ConnectedOnRight, "shifting slider values of this block : Left" },
        { "2", 300, 250, kLeftRight, "shifting slider values of this block : Right" },
        { "3", 280, 40, kLeftRight, "shifting slider values of this block : Up" },
        { "4", 280, 40, kLeftRight, "shifting slider values of this block : Down" },
        { "R", 0, 0, kLeftRight, "randomize slider values of this block" },
        { "C", 0, 0, juce::Button::ConnectedOnLeft, "clear slider values of this block" },
    };

    const char* const kAttributeLetters[] = { "_v", "_p", "_s" };
}

QvWOB_MsliderBlockUnit::QvWOB_MsliderBlockUnit (juce::AudioProcessorValueTreeState& state,
                                                juce::Button::Listener* buttonListener, int track, int block)
    : trackIndex (track), blockIndex (block)
{
    // The map is filled before the units exist, since they take this as their listener. Keys match
    // the slider IDs: track 0, block 2, letter _p and step 5 give t1_b3_p5, which maps to {1, 4},
    // a window index and a zero-based step.
    const auto prefix = "t" + juce::String (trackIndex + 1) + "_b" + juce::String (blockIndex + 1);
    for (int k = 0; k < kNumWindows; ++k)
        for (int s = 1; s <= QvChainerSeqMode_MsliderUnit::kNumSteps; ++s)
            stepMap.set (prefix + kAttributeLetters[k] + juce::String (s), { k, s - 1 });

    for (int k = 0; k < kNumWindows; ++k)
    {
        sliderUnits[(size_t) k] = std::make_unique<QvChainerSeqMode_MsliderUnit> (state, this, trackIndex, blockIndex, k);
        addAndMakeVisible (*sliderUnits[(size_t) k]);
    }

    for (auto& r : readouts)
        addAndMakeVisible (r);

    const auto colour = trackColour (trackIndex);
    for (int k = 0; k < kNumButtons; ++k)
    {
        auto& b = buttons[(size_t) k];
        const auto& setup = kButtons[k];
        addAndMakeVisible (b);
        b.setLookAndFeel (&buttonLook);
        b.setColour (juce::TextButton::buttonOnColourId, colour.brighter (0.2f));
        b.setColour (juce::TextButton::buttonColourId, colour.withAlpha ((juce::uint8) 0x21));
        b.setColour (juce::TextButton::textColourOnId, juce::Colour (0xff121212));
        b.setColour (juce::TextButton::textColourOffId, colour.brighter (0.3f).withAlpha ((juce::uint8) 0xe6));
        b.setButtonText (setup.text);
        if (setup.firstDelay > 0)
            b.setRepeatSpeed (setup.firstDelay, setup.interval, -1);
        b.setConnectedEdges (setup.edges);
        // The ID ends in the zero-based button index, so track 0, block 1, button 3 gives
        // msldrCtrl_trk1_blk2_3.
        b.setComponentID ("msldrCtrl_trk" + juce::String (trackIndex + 1) + "_blk" + juce::String (blockIndex + 1)
                          + "_" + juce::String (k));
        b.setTooltip (setup.tooltip);
        if (buttonListener != nullptr)
            b.addListener (buttonListener);
    }

    setOpaque (true);
    // Read-outs that missed their value while the units were being built are filled once the
    // message loop runs this refresh.
    triggerAsyncUpdate();
}

QvWOB_MsliderBlockUnit::~QvWOB_MsliderBlockUnit()
{
    // Drops a refresh still queued, so it cannot run against a unit being torn down.
    cancelPendingUpdate();
    QvLookAndFeelReset::clearTree (*this);
}

void QvWOB_MsliderBlockUnit::setWindow (int window)
{
    // An out-of-range window keeps the current one. The other two units are hidden and disabled,
    // so only the shown one takes input.
    if (! juce::isPositiveAndBelow (window, kNumWindows))
        return;
    currentWindow = window;
    for (int i = 0; i < kNumWindows; ++i)
        if (auto* unit = sliderUnits[(size_t) i].get())
        {
            unit->setVisible (i == window);
            unit->setEnabled (i == window);
        }
}

void QvWOB_MsliderBlockUnit::setStepCount (int count)
{
    // Every unit and read-out gets the count, not only the shown one, so switching window needs no
    // resync.
    for (int k = 0; k < kNumWindows; ++k)
    {
        if (auto* unit = sliderUnits[(size_t) k].get())
            unit->setStepCount (count);
        readouts[(size_t) k].setStepCount (count);
    }
}

juce::String QvWOB_MsliderBlockUnit::readoutText (int window, double value)
{
    const float scale = window == 0 ? 127.0f : 100.0f;
    // Velocity 0.5 gives floor(63.5) = 63, and probability 0.5 gives 50. The value is narrowed to
    // float before scaling.
    return juce::String ((int) std::floor ((float) value * scale));
}

void QvWOB_MsliderBlockUnit::sliderValueChanged (juce::Slider* slider)
{
    if (slider == nullptr)
        return;
    const auto id = slider->getComponentID();
    // The attachment reports before the slider has its ID, while the unit is being built; the
    // asynchronous refresh fills those read-outs.
    if (! stepMap.contains (id))
        return;
    const auto [k, i] = stepMap[id];
    readouts[(size_t) k].setStepText (i, readoutText (k, slider->getValue()));
}

void QvWOB_MsliderBlockUnit::handleAsyncUpdate()
{
    refreshAllReadouts();
}

void QvWOB_MsliderBlockUnit::refreshAllReadouts()
{
    for (int k = 0; k < kNumWindows; ++k)
        if (auto* unit = sliderUnits[(size_t) k].get())
            for (int i = 0; i < QvChainerSeqMode_MsliderUnit::kNumSteps; ++i)
                readouts[(size_t) k].setStepText (i, readoutText (k, unit->getSlider (i).getValue()));
}

void QvWOB_MsliderBlockUnit::calcLayout()
{
    const int w = getWidth();
    const int h = getHeight();
    const auto fh = (float) h;

    // Sliders take the upper half. With h = 200, sliderArea is 100 high and rowH is 23. The rows
    // start at 106, 130 and 154, each 22 high, and the button row starts at 181 and is 19 high.
    sliderArea = { 0, 0, w, juce::jmax (0, h - (int) (0.5f * fh)) };
    const int rowH = juce::jmax (0, (int) (0.23f * (float) sliderArea.getHeight()));
    int y = sliderArea.getBottom() + juce::jmax (1, juce::roundToInt (0.032f * fh));
    for (int k = 0; k < kNumWindows; ++k)
    {
        readoutRows[(size_t) k] = { 0, y, w, juce::jmax (0, rowH - 1) };
        y += rowH + 1;
    }
    const int top = readoutRows[2].getY() + rowH + juce::jmax (1, juce::roundToInt (0.02f * fh));
    const int by = juce::jmin (top, h);
    buttonRow = { 0, by, w, h - by };

    // Six equal columns, each a sixth of the width, centred as a group: w = 100 gives bw = 16 and
    // x0 = 2.
    const int bw = juce::jmax (0, (int) ((float) w * 0.16666667f));
    const int x0 = (int) ((float) (w - 6 * bw) * 0.5f);
    for (int k = 0; k < kNumButtons; ++k)
        buttonAreas[(size_t) k] = { x0 + k * bw, buttonRow.getY(), bw, buttonRow.getHeight() };
}

void QvWOB_MsliderBlockUnit::resized()
{
    calcLayout();
    // All three units share one area, and setWindow decides which of them shows.
    for (auto& unit : sliderUnits)
        if (unit != nullptr)
            unit->setBounds (sliderArea);
    for (int k = 0; k < kNumWindows; ++k)
        readouts[(size_t) k].setBounds (readoutRows[(size_t) k]);
    for (int k = 0; k < kNumButtons; ++k)
        buttons[(size_t) k].setBounds (buttonAreas[(size_t) k]);
}

void QvWOB_MsliderBlockUnit::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff030303));
}
