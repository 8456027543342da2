#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "editor/chainer/QvWOB_ChainerLfoMain.h"
#include "editor/common/QvWOB_GuiCommon.h"
#include "editor/mslider/QvWOB_MsliderMain.h"

// The upper area: the multi-slider window on the left, the block-chainer area with the swing panel
// on the right. The main panel reaches both panels only through this container.
class QvWOB_UpperPanelMain : public QvWOB_GuiCommon
{
public:
    using MultiSliderPanel = QvWOB_MsliderMain;
    using BlockChainerPanel = QvWOB_ChainerLfoMain;

    QvWOB_UpperPanelMain (juce::AudioProcessorValueTreeState& state, juce::Slider::Listener* sliderListener,
                          juce::Button::Listener* buttonListener);
    ~QvWOB_UpperPanelMain() override;

    // The track the multi-slider window shows, -1 without a window.
    int getMultiSliderTrack() const;
    // Switches the window's track selector to track i (which then writes msldr_trk).
    void selectMultiSliderTrack (int track);
    void setMultiSliderBlockStepCount (int track, int block, int count);
    // Clicks chainer button i of the area's unit selector (which then writes bc_sel).
    void showChainerUnit (int chainer);
    void bindChainerStep (int chainer, const juce::Value& chainStep);

    MultiSliderPanel* getMultiSliderWindow() const noexcept { return multiSliderWindow.get(); }
    BlockChainerPanel* getBlockChainerArea() const noexcept { return blockChainerArea.get(); }

    void paint (juce::Graphics&) override;
    void resized() override;

    juce::Rectangle<int> getLeftArea() const noexcept { return leftArea; }
    juce::Rectangle<int> getRightArea() const noexcept { return rightArea; }

private:
    void calcLayout();

    std::unique_ptr<MultiSliderPanel> multiSliderWindow;
    std::unique_ptr<BlockChainerPanel> blockChainerArea;
    juce::Rectangle<int> localArea, leftArea, rightArea;
    juce::Path separatorPath;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QvWOB_UpperPanelMain)
};
