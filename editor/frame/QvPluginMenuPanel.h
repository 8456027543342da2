#pragma once

#include "editor/common/QvWOB_GuiCommon.h"
#include "laf/buttons/QvCLAF_MenuButton.h"

// The top bar: version, Menu, the preset name with previous and next, Undo and Redo. It acts on
// nothing itself: every button carries the component ID of its action for the editor's dispatch.
class QvPluginMenuPanel : public QvWOB_GuiCommon
{
public:
    enum BarButton { versionLabel = 0, menuButton, presetButton, previousButton, nextButton, numBarButtons };
    enum HistoryButton { undoButton = 0, redoButton, numHistoryButtons };

    QvPluginMenuPanel (juce::Button::Listener* editorListener, const juce::Value& presetNameValue);
    ~QvPluginMenuPanel() override;

    juce::TextButton& getBarButton (BarButton b) noexcept { return barButtons[(size_t) b]; }
    juce::TextButton& getHistoryButton (HistoryButton b) noexcept { return historyButtons[(size_t) b]; }

    void valueChanged (juce::Value&) override;
    void paint (juce::Graphics&) override;
    void resized() override;

private:
    void calcLayout();

    // The look first: it outlives the buttons it draws.
    QvCLAF_MenuButton menuLook;
    std::array<juce::TextButton, numBarButtons> barButtons;
    std::array<juce::TextButton, numHistoryButtons> historyButtons;
    juce::Value presetName;
    juce::Rectangle<int> innerArea;
    std::array<juce::Rectangle<int>, numBarButtons> barAreas;
    std::array<juce::Rectangle<int>, numHistoryButtons> historyAreas;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QvPluginMenuPanel)
};
