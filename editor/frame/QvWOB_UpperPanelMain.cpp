#include "editor/frame/QvWOB_UpperPanelMain.h"

#include "editor/common/QvLayoutRules.h"
#include "editor/common/QvLookAndFeelReset.h"

QvWOB_UpperPanelMain::QvWOB_UpperPanelMain (juce::AudioProcessorValueTreeState& state,
                                            juce::Slider::Listener* sliderListener,
                                            juce::Button::Listener* buttonListener)
{
    juce::ignoreUnused (state, sliderListener, buttonListener);

    // With the real panels: std::make_unique<QvWOB_MsliderMain> (state, sliderListener, buttonListener)
    multiSliderWindow = std::make_unique<MultiSliderPanel>();
    addAndMakeVisible (*multiSliderWindow);

    // With the real panels: std::make_unique<QvWOB_ChainerLfoMain> (state, buttonListener)
    blockChainerArea = std::make_unique<BlockChainerPanel>();
    addAndMakeVisible (*blockChainerArea);

    setOpaque (true);
}

QvWOB_UpperPanelMain::~QvWOB_UpperPanelMain()
{
    QvLookAndFeelReset::clearTree (*this);
}

int QvWOB_UpperPanelMain::getMultiSliderTrack() const
{
    if (multiSliderWindow == nullptr)
        return -1;
    // With the real panel: its shown track.
    return -1;
}

void QvWOB_UpperPanelMain::selectMultiSliderTrack (int track)
{
    if (multiSliderWindow == nullptr)
        return;
    // With the real panel: its track selector's button `track` set on with a notification.
    juce::ignoreUnused (track);
}

void QvWOB_UpperPanelMain::setMultiSliderBlockStepCount (int track, int block, int count)
{
    if (multiSliderWindow == nullptr)
        return;
    // With the real panel: setStepCount (count) on block unit `block` of track unit `track`.
    juce::ignoreUnused (track, block, count);
}

void QvWOB_UpperPanelMain::showChainerUnit (int chainer)
{
    if (blockChainerArea == nullptr)
        return;
    // With the real panel: triggerClick on button `chainer` of its unit selector.
    juce::ignoreUnused (chainer);
}

void QvWOB_UpperPanelMain::bindChainerStep (int chainer, const juce::Value& chainStep)
{
    if (blockChainerArea == nullptr)
        return;
    // With the real panel: bindChainerPositionValue (chainer, chainStep).
    juce::ignoreUnused (chainer, chainStep);
}

void QvWOB_UpperPanelMain::calcLayout()
{
    using namespace QvLayoutRules;
    const int W = getWidth(), H = getHeight();
    localArea = getLocalBounds();

    const int w = part (0.679f, W);
    leftArea = { juce::jmin (0, w), 0, max0 (w), H };

    const int x = juce::jmin (leftArea.getRight() + 2, W - 1);
    rightArea = { x, 0, max0 (W - 1 - x), H };

    separatorPath.clear();
    separatorPath.startNewSubPath ((float) leftArea.getRight(), (float) leftArea.getY());
    separatorPath.lineTo ((float) leftArea.getRight(), (float) leftArea.getBottom());
}

void QvWOB_UpperPanelMain::resized()
{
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
