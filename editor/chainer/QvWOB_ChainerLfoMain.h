#pragma once

#include <memory>

#include <juce_audio_processors/juce_audio_processors.h>

#include "editor/chainer/QvBlockChainer_UnitSelectButton.h"
#include "editor/chainer/QvWOB_BlockChainerMain.h"
#include "editor/chainer/QvWOB_SwingPanel.h"
#include "editor/common/QvWOB_GuiCommon.h"

// The right part of the upper panel: the chainer unit selector, the shown chainer unit and the
// swing strip. Which unit shows is the bc_sel parameter, so host, presets and state move it too.
class QvWOB_ChainerLfoMain : public QvWOB_GuiCommon
{
public:
    QvWOB_ChainerLfoMain (juce::AudioProcessorValueTreeState& state, juce::Button::Listener* buttonListener);
    ~QvWOB_ChainerLfoMain() override;

    void showSelectedUnit();
    // Hands the engine's chain-step value of one chainer to that chainer's grid.
    void bindChainerPositionValue (int chainerIndex, const juce::Value& engineValue);

    QvBlockChainer_UnitSelectButton& getUnitSelector() noexcept { return unitSelector; }
    QvWOB_BlockChainerMain* getChainerHolder() const noexcept { return chainerHolder.get(); }
    QvWOB_SwingPanel* getSwingPanel() const noexcept { return swingPanel.get(); }

    void paint (juce::Graphics&) override;
    void resized() override;
    void handleAsyncUpdate() override;
    void valueChanged (juce::Value&) override;

private:
    void calcLayout();

    QvBlockChainer_UnitSelectButton unitSelector;
    std::unique_ptr<QvWOB_BlockChainerMain> chainerHolder;
    std::unique_ptr<QvWOB_SwingPanel> swingPanel;
    juce::Value selectedUnitValue;
    juce::Rectangle<int> localArea, selectorArea, chainerArea, swingArea;
    juce::Path separator;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QvWOB_ChainerLfoMain)
};
