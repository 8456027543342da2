/*
 * Builds the bar editor for one step attribute (chosen by window 0..2) of one track's block. It
 * has eight vertical sliders, each attached to the parameter "t<track>_b<block><letter><step>",
 * and a caption. The sliders ignore the mouse themselves; the MultiSlider_MouseCover base receives
 * events and handleMouse steers them through sliderPointers. setStepCount shows only the first
 * count bars and lays them out again, so the visible bars share the full width.
 */
#include "QvChainerSeqMode_MsliderUnit.h"

#include "editor/common/QvLayoutRules.h"
#include "editor/common/QvLookAndFeelReset.h"
#include "laf/labels/QvCLAF_FlatLabel.h"
#include "laf/sliders/QvCLAF_Mslider_Slider.h"
#include "laf/QvTrackColours.h"

namespace
{
    // Indexed by windowKind, which the constructor clamps to 0..2, so both tables need exactly
    // three entries.
    const char* const kAttributeLetters[] = { "_v", "_p", "_s" };
    const char* const kCaptions[] = { "VELO", "PROB", "SHIFT" };
}

QvChainerSeqMode_MsliderUnit::QvChainerSeqMode_MsliderUnit (juce::AudioProcessorValueTreeState& state,
                                                            juce::Slider::Listener* listener,
                                                            int track, int block, int window)
    : trackIndex (track), blockIndex (block), windowKind (juce::jlimit (0, 2, window)),
      sliderLook (std::make_unique<QvCLAF_Mslider_Slider>()),
      captionLook (std::make_unique<QvCLAF_FlatLabel>())
{
    const auto colour = trackColour (trackIndex);
    const auto thumb = colour.brighter (0.3f);

    for (int s = 1; s <= kNumSteps; ++s)
    {
        auto& slider = sliders[(size_t) s - 1];
        sliderPointers[(size_t) s - 1] = &slider;
        addAndMakeVisible (slider);
        slider.setLookAndFeel (sliderLook.get());
        slider.setSliderStyle (juce::Slider::LinearVertical);
        slider.setTextBoxStyle (juce::Slider::NoTextBox, false, 80, 20);
        // Mouse input goes to the cover instead, so one drag can sweep across several bars.
        slider.setInterceptsMouseClicks (false, false);
        slider.setColour (juce::Slider::thumbColourId, thumb);
        slider.setColour (juce::Slider::trackColourId, thumb.withAlpha ((juce::uint8) 0x2e));
        slider.setColour (juce::Slider::rotarySliderOutlineColourId, colour.withAlpha ((juce::uint8) 0));
        if (listener != nullptr)
            slider.addListener (listener);

        // For example, track 1, block 0, window 2 and step 3 give "t2_b1_s3", with all numbers
        // 1-based.
        const auto id = "t" + juce::String (trackIndex + 1) + "_b" + juce::String (blockIndex + 1)
                      + kAttributeLetters[windowKind] + juce::String (s);
        // The listener is in place before the attachment pushes the stored value: its callback
        // runs now, while the unit is still being built.
        attachments[(size_t) s - 1] = std::make_unique<juce::AudioProcessorValueTreeState::SliderAttachment> (state, id, slider);
        slider.setComponentID (id);
    }

    addAndMakeVisible (caption);
    caption.setText (kCaptions[windowKind], juce::dontSendNotification);
    caption.setLookAndFeel (captionLook.get());
    caption.setInterceptsMouseClicks (false, false);
    caption.setColour (juce::Label::backgroundColourId, juce::Colour (0x00000000));
    caption.setColour (juce::Label::textColourId, colour.brighter (0.7f).withAlpha ((juce::uint8) 0x4c));
    caption.setBorderSize (juce::BorderSize<int> (0));
    caption.setJustificationType (juce::Justification::topRight);

    // Four visible bars are the starting state until the owner calls setStepCount.
    setStepCount (4);
    setOpaque (true);
}

QvChainerSeqMode_MsliderUnit::~QvChainerSeqMode_MsliderUnit()
{
    // Each attachment is released while its slider still exists, before looks are cleared from the
    // tree.
    for (auto& a : attachments)
        a.reset();
    QvLookAndFeelReset::clearTree (*this);
}

void QvChainerSeqMode_MsliderUnit::setStepCount (int count)
{
    // A count is clamped to 0..8, so 11 shows all eight bars and -1 shows none.
    stepCount = juce::jlimit (0, kNumSteps, count);
    for (int i = 0; i < kNumSteps; ++i)
        sliders[(size_t) i].setVisible (i < stepCount);
    // The layout is recomputed at once so the visible bars spread over the whole width.
    resized();
}

void QvChainerSeqMode_MsliderUnit::handleMouse (const juce::MouseEvent& e)
{
    // The pointer array holds all eight bars, including hidden ones.
    steerSliders (e, sliderPointers.data(), kNumSteps);
}

void QvChainerSeqMode_MsliderUnit::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff121212));
    // An opaque base fill with a faint (alpha 0x0f) track-colour tint over it.
    g.fillAll (trackColour (trackIndex).darker (0.3f).withAlpha ((juce::uint8) 0x0f));
}

void QvChainerSeqMode_MsliderUnit::calcLayout()
{
    const int w = getWidth();
    const int h = getHeight();

    // The caption inset is 6% of the height, e.g. 6 pixels at h = 100.
    const int inset = (int) (0.06f * (float) h);
    captionArea = { inset, inset, juce::jmax (0, w - 2 * inset), juce::jmax (0, (int) (0.13f * (float) h)) };

    for (int j = 0; j < kNumSteps; ++j)
        columns[(size_t) j] = j < stepCount ? QvLayoutRules::equalColumn (w, h, stepCount, j) : juce::Rectangle<int>();
}

void QvChainerSeqMode_MsliderUnit::resized()
{
    calcLayout();
    // Only visible bars are placed; hidden bars keep their old bounds.
    for (int j = 0; j < stepCount; ++j)
        sliders[(size_t) j].setBounds (columns[(size_t) j]);
    caption.setBounds (captionArea);
}
