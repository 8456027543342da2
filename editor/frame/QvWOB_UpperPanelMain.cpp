/*
 * Lays out the upper area: a multi-slider window on the left 67.9% and a block-chainer panel on
 * the right, divided by a one-pixel separator line. Both panels are created in the constructor
 * from the shared parameter state and listeners. The other methods forward calls to one panel,
 * such as selecting a track, setting a block's step count or clicking a chainer button; each
 * checks for a null panel first and does nothing if one is missing.
 */
#include "editor/frame/QvWOB_UpperPanelMain.h"

#include "editor/common/QvLayoutRules.h"
#include "editor/common/QvLookAndFeelReset.h"

QvWOB_UpperPanelMain::QvWOB_UpperPanelMain (juce::AudioProcessorValueTreeState& state,
                                            juce::Slider::Listener* sliderListener,
                                            juce::Button::Listener* buttonListener)
{
    multiSliderWindow = std::make_unique<MultiSliderPanel> (state, sliderListener, buttonListener);
    addAndMakeVisible (*multiSliderWindow);

    blockChainerArea = std::make_unique<BlockChainerPanel> (state, buttonListener);
    addAndMakeVisible (*blockChainerArea);

    setOpaque (true);
}

QvWOB_UpperPanelMain::~QvWOB_UpperPanelMain()
{
    // Clears the look of every component in this subtree before the child panels are destroyed.
    QvLookAndFeelReset::clearTree (*this);
}

int QvWOB_UpperPanelMain::getMultiSliderTrack() const
{
    if (multiSliderWindow == nullptr)
        return -1;
    return multiSliderWindow->getShownTrack();
}

void QvWOB_UpperPanelMain::selectMultiSliderTrack (int track)
{
    if (multiSliderWindow == nullptr)
        return;
    // A null button returned by the selector is skipped. sendNotification makes the toggle reach
    // the button's listeners just as a click would.
    if (auto* button = multiSliderWindow->getTrackSelector().getButton (track))
        button->setToggleState (true, juce::sendNotification);
}

void QvWOB_UpperPanelMain::setMultiSliderBlockStepCount (int track, int block, int count)
{
    if (multiSliderWindow == nullptr)
        return;
    // Both lookups are null-checked, so an unknown track or block changes nothing.
    if (auto* trackUnit = multiSliderWindow->getTrackUnit (track))
        if (auto* blockUnit = trackUnit->getBlockUnit (block))
            blockUnit->setStepCount (count);
}

void QvWOB_UpperPanelMain::showChainerUnit (int chainer)
{
    if (blockChainerArea == nullptr)
        return;
    // triggerClick runs the normal click path, including the button's listeners.
    if (auto* button = blockChainerArea->getUnitSelector().getButton (chainer))
        button->triggerClick();
}

void QvWOB_UpperPanelMain::bindChainerStep (int chainer, const juce::Value& chainStep)
{
    if (blockChainerArea == nullptr)
        return;
    blockChainerArea->bindChainerPositionValue (chainer, chainStep);
}

void QvWOB_UpperPanelMain::calcLayout()
{
    using namespace QvLayoutRules;
    const int W = getWidth(), H = getHeight();
    localArea = getLocalBounds();

    // For W = 1000: the left area is {0, 0, 679, H}, and the right area starts at 681 with width
    // 318, leaving a 2 pixel gap.
    const int w = part (0.679f, W);
    leftArea = { juce::jmin (0, w), 0, max0 (w), H };

    // The jmin keeps the right area's x inside the panel on very narrow widths; at W = 2, x = 1
    // and the width is 0.
    const int x = juce::jmin (leftArea.getRight() + 2, W - 1);
    rightArea = { x, 0, max0 (W - 1 - x), H };

    separatorPath.clear();
    // The separator runs down the left area's right edge, inside the gap.
    separatorPath.startNewSubPath ((float) leftArea.getRight(), (float) leftArea.getY());
    separatorPath.lineTo ((float) leftArea.getRight(), (float) leftArea.getBottom());
}

void QvWOB_UpperPanelMain::resized()
{
    // Layout must be recomputed before the children are placed, or they would get stale
    // rectangles.
    calcLayout();
    if (multiSliderWindow != nullptr)
        multiSliderWindow->setBounds (leftArea);
    if (blockChainerArea != nullptr)
        blockChainerArea->setBounds (rightArea);
}

void QvWOB_UpperPanelMain::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff030303));
    g.setColour (juce::Colour (0xff343434));
    g.strokePath (separatorPath, juce::PathStrokeType (1.0f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
}
