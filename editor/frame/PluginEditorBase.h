#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "editor/common/QvBlockChainer_SnapshotButton.h"
#include "editor/common/QvHolderStandIn.h"
#include "editor/common/QvHostWindowRelease.h"
#include "editor/common/QvKeyboardFocusKeeper.h"
#include "editor/frame/QvMainMenuHandler.h"
#include "laf/QvCLAF_Main.h"
#include "laf/QvDefaultLookAndFeelScope.h"
#include "laf/TooltipComponent.h"
#include "laf/buttons/QvCLAF_SetAllMasterChainerButton.h"
#include "laf/labels/QvCLAF_TooltipLabel.h"

class QvwobfreeAudioProcessor;
class QvWOB_GuiMain;
class QvWOB_TrkNotesSettingPanel;

// The frame of the plug-in window: the one listener of every action control of the panels, which
// it dispatches by component ID; the look-and-feel objects; the tooltip line; the window's base
// size. The product's window derives from it and builds the panels.
class PluginEditorBase : public juce::AudioProcessorEditor,
                         public QvMainMenuHandler,
                         public juce::MultiTimer,
                         public juce::Slider::Listener,
                         public juce::Button::Listener,
                         public juce::ComboBox::Listener,
                         public juce::Label::Listener,
                         public juce::AsyncUpdater
{
public:
    static constexpr int kTimerWindowSize = 0;
    static constexpr int kWindowSizeDelayMs = 500;

    // What an action ID stands for; the meaning of the three fields depends on the table.
    struct ActionTarget
    {
        int first = -1, second = -1, third = -1;
    };

    explicit PluginEditorBase (QvwobfreeAudioProcessor& processor);
    ~PluginEditorBase() override;

    void mouseDown (const juce::MouseEvent&) override {}
    void paint (juce::Graphics&) override {}
    void resized() override {}
    virtual void calcLayout() = 0;

    void timerCallback (int timerId) override;
    void handleAsyncUpdate() override;

    // Action dispatch by component ID.
    void buttonClicked (juce::Button*) override;
    void comboBoxChanged (juce::ComboBox*) override;
    void labelTextChanged (juce::Label*) override;
    void sliderValueChanged (juce::Slider*) override;
    void sliderDragStarted (juce::Slider*) override {}
    void sliderDragEnded (juce::Slider*) override {}

    QvWOB_GuiMain* getMainPanel() const noexcept { return mainPanel.get(); }
    QvBlockChainer_SnapshotButton& getGlobalSnapshotSelector() noexcept { return globalSnapshotSelector; }
    juce::TextButton& getSetAllButton() noexcept { return setAllButton; }
    juce::TextButton& getNoteMenuButton() noexcept { return noteMenuButton; }
    juce::Component& getTooltipLine() noexcept { return tooltipLine; }
    juce::Rectangle<int> getMainArea() const noexcept { return mainArea; }
    juce::Rectangle<int> getTooltipArea() const noexcept { return tooltipArea; }
    juce::Rectangle<int> getNoteSettingArea() const noexcept override { return noteSettingArea; }
    QvwobfreeAudioProcessor& getProcessor() const noexcept { return processor; }

    const int baseWidth = 1260;
    const int baseHeight = 470;
    const float baseAspectRatio = 1260.0f / 470.0f;

    // The processor's instrument names, after a state was loaded on a host's thread.
    void showProcessorInstrumentNames() { refreshInstrumentNames(); }

protected:
    // The ID tables of the dispatch; filled once by the window's constructor.
    void fillOutputNoteComboIds();
    void fillActionIds();

    // Menus and presets.
    virtual void openMainMenu (juce::Button& button);
    virtual void openPresetMenu (juce::Button& button, const juce::String& folder);
    virtual void openNumberMenu (juce::Button& button, std::function<void (int)> chosen);
    virtual void openOutputNoteMenu (juce::Button& button);
    virtual void closeNoteSettingWindow();

    // What the menus need from the window.
    juce::Component* getMenuOwner() override { return this; }
    bool hasMainPanel() const override { return mainPanel != nullptr; }
    void refreshInstrumentNames() override;
    QvWOB_TrkNotesSettingPanel* getNoteSettingPanel() override { return noteSettingPanel.get(); }

    // Look-and-feel objects first: they outlive every widget they style.
    QvCLAF_Main mainLookAndFeel;
    QvCLAF_SetAllMasterChainerButton setAllButtonLookAndFeel;
    QvCLAF_TooltipLabel tooltipLookAndFeel;
    // mainLookAndFeel is the framework's default while this editor is the newest one open.
    std::unique_ptr<QvDefaultLookAndFeelScope> defaultLookAndFeel;

    std::unique_ptr<QvWOB_GuiMain> mainPanel;
    std::unique_ptr<QvWOB_TrkNotesSettingPanel> noteSettingPanel;
    juce::TextButton setAllButton;
    juce::TextButton noteMenuButton;
    QvBlockChainer_SnapshotButton globalSnapshotSelector;
    juce::Rectangle<int> mainArea, tooltipArea, noteSettingArea;

    juce::HashMap<juce::String, ActionTarget> trackCopyPasteIds { 101 };
    juce::HashMap<juce::String, ActionTarget> chainerCopyPasteIds { 101 };
    juce::HashMap<juce::String, ActionTarget> gridRndRstIds { 101 };
    juce::HashMap<juce::String, ActionTarget> msliderCtrlIds { 101 };
    juce::HashMap<juce::String, ActionTarget> outputNoteComboIds { 101 };

    TooltipComponent tooltipLine;
    QvwobfreeAudioProcessor& processor;
    QvHolderStandIn holderStandIn;
    // Before the keeper: the keeper gives the keyboard back while the window is still there.
    QvHostWindowRelease hostWindowRelease;
    QvKeyboardFocusKeeper keyboardKeeper { *this };

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PluginEditorBase)
};
