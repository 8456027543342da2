/*
 * Builds and lays out one sequencer block. The constructor binds the direction selector and the
 * Size box to the block's parameters, and the grid is built with the same state, track and block.
 * It also gives the R/C pair its IDs and the outside listener. The Size box's selection becomes
 * the grid's step count through an async update after construction. The step setters forward to
 * the grid only when it exists. calcLayout gives the grid the top half and splits the lower row
 * into four areas. paint draws their backgrounds and the 1-based block number.
 */
#include "editor/tracks/QvWOB_ChainerSeqMode_BlockUnitPanel.h"

#include "editor/common/QvLayoutRules.h"
#include "editor/common/QvLookAndFeelReset.h"
#include "editor/common/QvWidgetSetup.h"
#include "laf/QvTrackColours.h"

QvWOB_ChainerSeqMode_BlockUnitPanel::QvWOB_ChainerSeqMode_BlockUnitPanel (
    juce::AudioProcessorValueTreeState& state, juce::Button::Listener* buttonListener,
    juce::ComboBox::Listener* comboListener, int track, int block)
    : trackIndex (track), blockIndex (block)
{
    const auto c = trackColour (trackIndex);
    // 1-based numbers for parameter IDs and names: track 0, block 1 give "t1_b2_dir" and
    // "t1_b2_siz".
    const juce::String t (trackIndex + 1), b (blockIndex + 1);

    grid = std::make_unique<QvChainerSeqMode_GridUnit> (state, trackIndex, blockIndex);
    addAndMakeVisible (*grid);

    addAndMakeVisible (dirSelector);
    dirSelector.setTrackColour (trackIndex);
    dirSelector.attachToParameter (state, "t" + t + "_b" + b + "_dir");

    QvWidgetSetup::setFlatMenuPopupColours (menuLook, c, juce::Colour (0xff232323));

    addAndMakeVisible (sizeBox);
    sizeBox.setLookAndFeel (&menuLook);
    sizeBox.setScrollWheelEnabled (true);
    sizeBox.setTooltip ("step size of this sequencer block (1 to 8)");
    sizeBox.setColour (juce::ComboBox::backgroundColourId, juce::Colour (0x00000000));
    sizeBox.setColour (juce::ComboBox::textColourId, c.brighter (0.2f));
    sizeBox.setColour (juce::ComboBox::outlineColourId, juce::Colour (0x00000000));
    if (comboListener != nullptr)
        sizeBox.addListener (comboListener);
    // The combo listener can tell which block's Size changed by this name, e.g. "trk1block2".
    sizeBox.setName ("trk" + t + "block" + b);
    // The box is filled before the attachment exists, so the parameter's value has items to
    // select.
    QvWidgetSetup::fillSizeCombo (sizeBox, 8);
    // The attachment selects the item at once, so the listener hears of it during construction:
    // the main panel checks that this row is already one of its own.
    sizeAttachment = std::make_unique<juce::AudioProcessorValueTreeState::ComboBoxAttachment> (
        state, "t" + t + "_b" + b + "_siz", sizeBox);

    addAndMakeVisible (rndRstPair);
    rndRstPair.setButtonOnColour (c);
    rndRstPair.setButtonColour (juce::Colour (0x00000000));
    rndRstPair.setTextOnColour (juce::Colour (0xff3f3f3f));
    rndRstPair.setTextOffColour (c.withAlpha (0.78f));
    rndRstPair.setupButtons (buttonListener, trackIndex, blockIndex);

    // Deferred until the attachment has chosen the Size item, so the grid takes the parameter's
    // count (item index 2 gives 3 steps) instead of its default of 4.
    triggerAsyncUpdate();
    setOpaque (true);
}

QvWOB_ChainerSeqMode_BlockUnitPanel::~QvWOB_ChainerSeqMode_BlockUnitPanel()
{
    // Drops a still-pending update, so the step count is never applied to a panel being torn down.
    cancelPendingUpdate();
    QvLookAndFeelReset::clear ({ &sizeBox });
    // Released explicitly, so the binding never outlives the box it drives.
    sizeAttachment.reset();
}

void QvWOB_ChainerSeqMode_BlockUnitPanel::setStepCount (int n)
{
    if (grid != nullptr)
        grid->setStepCount (n);
}

void QvWOB_ChainerSeqMode_BlockUnitPanel::setStepLedsVisible (bool shouldBeVisible)
{
    if (grid != nullptr)
        grid->setStepLedsVisible (shouldBeVisible);
}

void QvWOB_ChainerSeqMode_BlockUnitPanel::setCurrentStep (int step)
{
    if (grid != nullptr)
        grid->setCurrentStep (step);
}

void QvWOB_ChainerSeqMode_BlockUnitPanel::handleAsyncUpdate()
{
    // An empty Size selection gives 0, which hides every step and disables painting in the grid.
    setStepCount (getSelectedStepCount());
}

void QvWOB_ChainerSeqMode_BlockUnitPanel::calcLayout()
{
    using namespace QvLayoutRules;
    const int W = getWidth(), H = getHeight();
    // The lower row starts below the middle, after a gap of 7% of H (at least 1 px), and never
    // past H.
    const int top = juce::jmin (H, part (0.5f, H) + juce::jmax (1, roundedPart (0.07f, H)));

    gridArea = between (0, W, 0, part (0.5f, H));
    // The lower row from the left: number up to 10% of the width, direction to 50%, Size to 81.3%,
    // R/C to 99.9%. Each area starts 1 px after the previous one's edge.
    numberArea = between (0, part (0.1f, W), top, H);
    dirArea = between (part (0.1f, W) + 1, part (0.5f, W), top, H);
    sizeArea = between (part (0.5f, W) + 1, part (0.813f, W), top, H);
    rndRstArea = between (part (0.813f, W) + 1, part (0.999f, W), top, H);
}

void QvWOB_ChainerSeqMode_BlockUnitPanel::resized()
{
    calcLayout();
    if (grid != nullptr)
        grid->setBounds (gridArea);
    dirSelector.setBounds (dirArea);
    sizeBox.setBounds (sizeArea);
    rndRstPair.setBounds (rndRstArea);
}

void QvWOB_ChainerSeqMode_BlockUnitPanel::paint (juce::Graphics& g)
{
    const auto c = trackColour (trackIndex);
    g.fillAll (juce::Colour (0xff3f3f3f));

    g.setColour (juce::Colour (0xff2b2b2b));
    // The direction area is left out, because its selector paints its own rounded panel.
    for (auto area : { numberArea, sizeArea, rndRstArea })
        g.fillRoundedRectangle (area.toFloat(), 4.0f);

    g.setColour (c.brighter (0.1f));
    g.setFont (QvCLAF_Base::kitFont ("Exo2 Light",
                                     QvCLAF_Base::pointHeight (0.65f, numberArea.getHeight(),
                                                               QvCLAF_Base::PointForm::truncated)));
    g.drawFittedText (juce::String (blockIndex + 1), numberArea, juce::Justification::centred, 1, 0.3f);
}
