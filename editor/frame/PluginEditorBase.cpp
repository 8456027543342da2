/*
 * Serves as the editor's base: it turns the component IDs of buttons, combos, labels and sliders
 * into processor calls. Fixed IDs are compared one by one. Families of IDs are looked up in tables
 * built from the name patterns by fillOutputNoteComboIds and fillActionIds, which must run before
 * any event is dispatched through them. Menus answer through callbacks that hand the chosen item
 * to handleMenuItem. A one-shot timer stores the window size, and an async update runs resized
 * later.
 */
#include "editor/frame/PluginEditorBase.h"

#include "editor/common/QvXAtomPrimer.h"

#include "core/plugin/QvwobfreeAudioProcessor.h"
#include "editor/frame/QvWOB_GuiMain.h"
#include "editor/frame/QvWOB_TrkNotesSettingPanel.h"

namespace
{
    // These values are stored as the operation field of the tables' entries.
    enum CopyPaste { copyOperation = 0, pasteOperation = 1 };
    enum RndRst { randomiseOperation = 0, clearOperation = 1 };

    juce::String n (int i) { return juce::String (i); }
}

// Both helpers are told whether the processor runs in the VST wrapper.
PluginEditorBase::PluginEditorBase (QvwobfreeAudioProcessor& p)
    : juce::AudioProcessorEditor (p), QvMainMenuHandler (p), processor (p),
      holderStandIn (*this, p.wrapperType == juce::AudioProcessor::wrapperType_VST),
      hostWindowRelease (*this, p.wrapperType == juce::AudioProcessor::wrapperType_VST)
{
    // Done as the library loaded, before the framework looked the atoms up.
    juce::ignoreUnused (QvXAtomPrimer::wasPrimedAtLoad());
}

PluginEditorBase::~PluginEditorBase()
{
    cancelPendingUpdate();
    // Stopping the size timer here means no size is stored from an editor that is being destroyed.
    stopTimer (kTimerWindowSize);
}

//==============================================================================
void PluginEditorBase::fillOutputNoteComboIds()
{
    // For example, "trkoutnote_set3_trk5" maps to set 2 and track 4, counting from 0.
    for (int s = 1; s <= 8; ++s)
        for (int t = 1; t <= 8; ++t)
            outputNoteComboIds.set ("trkoutnote_set" + n (s) + "_trk" + n (t), { s - 1, t - 1 });
}

void PluginEditorBase::fillActionIds()
{
    for (int i = 1; i <= 8; ++i)
    {
        // For example, "paste_trk2" maps to track 1 with pasteOperation.
        trackCopyPasteIds.set ("copy_trk" + n (i), { i - 1, copyOperation });
        trackCopyPasteIds.set ("paste_trk" + n (i), { i - 1, pasteOperation });
        chainerCopyPasteIds.set ("copy_bc" + n (i), { i - 1, copyOperation });
        chainerCopyPasteIds.set ("paste_bc" + n (i), { i - 1, pasteOperation });

        // Block 5 stands for all four blocks of the track.
        for (int b = 1; b <= 5; ++b)
        {
            // The entries hold operation, block and track in that order: "rst_trk3_blk5" gives
            // clearOperation, block 4 (all blocks) and track 2.
            gridRndRstIds.set ("rnd_trk" + n (i) + "_blk" + n (b), { randomiseOperation, b - 1, i - 1 });
            gridRndRstIds.set ("rst_trk" + n (i) + "_blk" + n (b), { clearOperation, b - 1, i - 1 });
        }

        for (int b = 1; b <= 4; ++b)
            for (int k = 0; k <= 5; ++k)
                msliderCtrlIds.set ("msldrCtrl_trk" + n (i) + "_blk" + n (b) + "_" + n (k), { k, b - 1, i - 1 });
    }
}

//==============================================================================
void PluginEditorBase::timerCallback (int timerId)
{
    // Other timer IDs are left alone.
    if (timerId != kTimerWindowSize)
        return;

    // The timer is stopped first, so each start stores the size once, after the last restart.
    stopTimer (kTimerWindowSize);
    processor.setWindowSize (getWidth(), getHeight());
}

void PluginEditorBase::handleAsyncUpdate()
{
    // The layout is redone on the message thread, outside the call that triggered the update.
    resized();
}

//==============================================================================
void PluginEditorBase::buttonClicked (juce::Button* button)
{
    if (button == nullptr)
        return;

    // Fixed IDs are checked before the tables; an ID that matches nothing falls through to the
    // all-blocks checks at the end and is then ignored.
    const auto id = button->getComponentID();

    if (id == "undo")
    {
        processor.undo();
        return;
    }
    if (id == "redo")
    {
        processor.redo();
        return;
    }
    if (id == "menu")
    {
        openMainMenu (*button);
        // The button is set back to normal at once, because the menu's answer arrives later
        // through the callback.
        button->setState (juce::Button::buttonNormal);
        return;
    }
    if (id == "preset")
    {
        // Presets are neither opened nor stepped while a state is loading, and with no preset
        // folder no menu opens.
        if (processor.isStateLoading())
            return;
        const auto folder = processor.presetFolderValue.toString();
        if (folder.isNotEmpty())
            openPresetMenu (*button, folder);
        button->setState (juce::Button::buttonNormal);
        return;
    }
    if (id == "preset_left" || id == "preset_right")
    {
        if (! processor.isStateLoading())
            stepPreset (id == "preset_right");
        return;
    }
    if (id == "closewindow")
    {
        closeNoteSettingWindow();
        return;
    }
    if (id == "setalltrkmasterchainer")
    {
        // The chosen number arrives after this call returns, possibly after the editor has gone,
        // so the callback checks the safe pointer and keeps only chainers 0 to 7.
        juce::Component::SafePointer<PluginEditorBase> safeThis (this);
        openNumberMenu (*button, [safeThis] (int chainer)
        {
            if (safeThis != nullptr && juce::isPositiveAndBelow (chainer, 8))
                safeThis->processor.setAllMasterChainers (chainer);
        });
        button->setState (juce::Button::buttonNormal);
        return;
    }
    if (id == "trkoutnotemenu")
    {
        openOutputNoteMenu (*button);
        button->setState (juce::Button::buttonNormal);
        return;
    }

    if (trackCopyPasteIds.contains (id))
    {
        const auto target = trackCopyPasteIds[id];
        processor.copyPasteTrackSnapshot (target.first, target.second);
        return;
    }
    if (chainerCopyPasteIds.contains (id))
    {
        const auto target = chainerCopyPasteIds[id];
        processor.copyPasteChainerSnapshot (target.first, target.second);
        return;
    }
    if (gridRndRstIds.contains (id))
    {
        const auto target = gridRndRstIds[id];
        // Track, block and a clear flag are taken from the operation, block and track entry.
        processor.randomizeOrClearSteps (target.third, target.second, target.first == clearOperation);
        return;
    }
    if (msliderCtrlIds.contains (id))
    {
        // An auto-repeat click that arrives while an operation runs is dropped.
        const auto target = msliderCtrlIds[id];
        if (! processor.isBlockOperationBusy())
            processor.applyBlockOperation (target.third, target.second, target.first, 0.0f);
        return;
    }
    // false randomises every block and true resets it, matching the "rnd" and "rst" IDs.
    if (id == "rnd_allmslider")
        processor.applyToAllBlocks (false);
    else if (id == "rst_allmslider")
        processor.applyToAllBlocks (true);
}

void PluginEditorBase::comboBoxChanged (juce::ComboBox* box)
{
    // Only combos registered in the output-note table are handled.
    if (box == nullptr || ! outputNoteComboIds.contains (box->getComponentID()))
        return;

    // Only the table is stored; a track's note changes when a set is loaded from the menu.
    const auto target = outputNoteComboIds[box->getComponentID()];
    // The selected ID is passed as is, which is 0 when nothing is chosen.
    processor.setOutputNote (target.first, target.second, box->getSelectedId());
}

void PluginEditorBase::labelTextChanged (juce::Label* label)
{
    if (label == nullptr)
        return;

    const auto id = label->getComponentID();
    for (int t = 0; t < 8; ++t)
    {
        // Labels "trk1_instlabel" to "trk8_instlabel" name tracks 0 to 7; any other label is
        // ignored.
        if (id == "trk" + n (t + 1) + "_instlabel")
        {
            processor.setInstrumentName (t, label->getText());
            return;
        }
    }
}

void PluginEditorBase::sliderValueChanged (juce::Slider* slider)
{
    // The slider's value is applied to all blocks on every change.
    if (slider != nullptr && slider->getComponentID() == "setall")
        processor.setAllBlocksToValue ((float) slider->getValue());
}

//==============================================================================
// The menus answer later; the handler drops an answer that arrives after the window has gone.
void PluginEditorBase::openMainMenu (juce::Button& button)
{
    showMainMenu (getLocalBounds(), &button, [this] (int id)
    {
        // ID 0 is a dismissed menu and is not handled.
        if (id > 0)
            handleMenuItem (id);
    });
}

void PluginEditorBase::openPresetMenu (juce::Button& button, const juce::String& folder)
{
    showPresetMenu (getLocalBounds(), &button, folder, [this] (int id)
    {
        if (id <= 0)
            return;
        handleMenuItem (id);
        // After a preset is chosen, keyboard focus is taken from whichever component holds it.
        if (juce::Component::getCurrentlyFocusedComponent() != nullptr)
            juce::Component::unfocusAllComponents();
    });
}

void PluginEditorBase::openNumberMenu (juce::Button& button, std::function<void (int)> chosen)
{
    showNumberMenu (getLocalBounds(), &button, std::move (chosen));
}

void PluginEditorBase::openOutputNoteMenu (juce::Button& button)
{
    showTrackOutputNoteMenu (getLocalBounds(), &button, [this] (int id)
    {
        if (id > 0)
            handleMenuItem (id);
    });
}

void PluginEditorBase::refreshInstrumentNames()
{
    juce::StringArray names;
    for (int t = 0; t < 8; ++t)
        names.add (processor.getInstrumentName (t));
    // The names are read even when the main panel is absent; they are only applied when the panel
    // exists.
    if (mainPanel != nullptr)
        mainPanel->setInstrumentNames (names);
}

void PluginEditorBase::closeNoteSettingWindow()
{
    // Hidden, not deleted: the menu opens it again.
    if (noteSettingPanel != nullptr)
        noteSettingPanel->removeFromDesktop();
}
