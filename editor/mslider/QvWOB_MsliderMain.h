/*
 * Declares the multi-slider page, whose two selectors decide which track unit and which attribute
 * window are shown. Getters expose the child controls. calcLayout, update and placeChildren are
 * the private steps of the refresh that a change of either selector queues.
 */
#pragma once

#include <array>
#include <memory>

#include <juce_audio_processors/juce_audio_processors.h>

#include "editor/common/QvWOB_GuiCommon.h"
#include "editor/mslider/QvChainerSeqMode_MsliderTrkSelectButton.h"
#include "editor/mslider/QvChainerSeqMode_SliderWndwSelectButton.h"
#include "editor/mslider/QvWOB_MsliderTrkUnit.h"
#include "laf/sliders/QvCLAF_NumbBoxSlider.h"
#include "laf/buttons/QvCLAF_RndRstButton.h"

// The multi-slider window: velocity, probability or shift of one track's four blocks as bars, with
// the track and window selectors, the set-all and randomise-range knobs and randomise/clear.
class QvWOB_MsliderMain : public QvWOB_GuiCommon
{
public:
    // Three track units are built. showSelectedTrack checks the shown track against the parameter
    // table's own track count instead.
    static constexpr int kNumTrackUnits = 3;

    QvWOB_MsliderMain (juce::AudioProcessorValueTreeState& state, juce::Slider::Listener* sliderListener,
                       juce::Button::Listener* buttonListener);
    ~QvWOB_MsliderMain() override;

    void showSelectedTrack();
    int getShownTrack() const noexcept { return shownTrack; }

    QvChainerSeqMode_MsliderTrkSelectButton& getTrackSelector() noexcept { return trackSelector; }
    QvChainerSeqMode_SliderWndwSelectButton& getWindowSelector() noexcept { return windowSelector; }
    // Returns nullptr for an index outside 0..2.
    QvWOB_MsliderTrkUnit* getTrackUnit (int t) const { return juce::isPositiveAndBelow (t, kNumTrackUnits) ? trackUnits[(size_t) t].get() : nullptr; }
    juce::Slider& getSetAllKnob() noexcept { return knobs[0]; }
    juce::Slider& getRangeKnob() noexcept { return knobs[1]; }
    juce::TextButton& getRandomiseButton() noexcept { return buttons[0]; }
    juce::TextButton& getClearButton() noexcept { return buttons[1]; }

    void paint (juce::Graphics&) override;
    void resized() override;
    void handleAsyncUpdate() override;
    void valueChanged (juce::Value&) override;

private:
    void calcLayout();
    void update();
    void placeChildren();

    QvCLAF_NumbBoxSlider knobLook;
    QvCLAF_RndRstButton buttonLook;
    QvChainerSeqMode_MsliderTrkSelectButton trackSelector;
    // Held by pointer and built in the constructor after the selectors are attached.
    std::array<std::unique_ptr<QvWOB_MsliderTrkUnit>, kNumTrackUnits> trackUnits;
    QvChainerSeqMode_SliderWndwSelectButton windowSelector;
    // Index 0 is the set-all knob and index 1 the randomise-range knob. In buttons, index 0 is
    // randomise and index 1 is clear.
    std::array<juce::Slider, 2> knobs;
    std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment> rangeAttachment;
    std::array<juce::TextButton, 2> buttons;
    // Refer to the selectors' slider values once the constructor finishes; changes arrive through
    // valueChanged.
    juce::Value trackValue, windowValue;
    // The last index read from the track selector, kept even when showSelectedTrack's range check
    // rejects it.
    int shownTrack = 0;

    juce::Rectangle<int> localArea, leftColumn, windowSelectorArea, trackSelectorArea, controlStrip,
                         setAllArea, rangeArea, buttonArea, randomiseArea, clearArea, trackUnitArea;
    std::array<juce::Rectangle<int>, 3> captionAreas;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QvWOB_MsliderMain)
};
