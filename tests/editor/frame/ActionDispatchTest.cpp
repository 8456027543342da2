/*
 * Drives an open editor's dispatch by component ID. The tests build throwaway buttons, sliders,
 * labels and combo boxes carrying an ID, pass them straight to the editor's listener callbacks,
 * and then check the processor's parameters. Covered here: clearing, randomising, undo and redo,
 * copy and paste, multi-slider operations, label and output-note routing, unknown IDs, the menu
 * buttons via a fake menu desktop, and setting every master chainer through a number menu.
 */
#include "EditorTestSupport.h"
#include "tests/editor/menus/MenuTestSupport.h"

using namespace qvtest;

namespace
{
    // Snapshots every parameter by index, so a before-and-after comparison can prove that nothing
    // changed.
    std::vector<float> allParameters (QvwobfreeAudioProcessor& p)
    {
        std::vector<float> values;
        for (int i = 0; i < p.getTable().getNumParameters(); ++i)
            values.push_back (p.getParameterByIndex (i));
        return values;
    }

    // Builds step IDs such as "t1_b2_stp3" from a 1-based track, block and step.
    juce::String step (int track, int block, int s) { return "t" + juce::String (track) + "_b" + juce::String (block) + "_stp" + juce::String (s); }
}

class ActionDispatch : public EditorFixture
{
protected:
    // The button exists only for the call. It is never shown or attached, so the editor can act on
    // nothing but its component ID.
    void click (const juce::String& componentId)
    {
        juce::TextButton b;
        b.setComponentID (componentId);
        editor->buttonClicked (&b);
    }

    void setSteps (int track, int block, float v)
    {
        for (int s = 1; s <= 8; ++s)
            setParameter (*processor, step (track, block, s), v);
    }

    // Steps are set to 0 or 1, so a sum of 8 means all eight steps are set and 0 means all are
    // clear.
    float sumOfSteps (int track, int block)
    {
        float sum = 0.0f;
        for (int s = 1; s <= 8; ++s)
            sum += parameterValue (*processor, step (track, block, s));
        return sum;
    }

    void SetUp() override
    {
        // Operations act on a block's used steps: use all eight.
        for (int t = 1; t <= 3; ++t)
            for (int b = 1; b <= 4; ++b)
                setParameter (*processor, "t" + juce::String (t) + "_b" + juce::String (b) + "_siz", 7.0f);
        settleTimers (*processor);
    }

    // A member initialiser runs in the fixture's constructor, before SetUp, so the editor is
    // already open when SetUp writes the block sizes.
    std::unique_ptr<QvwobfreeAudioProcessorEditor> editor = openEditor();
};

TEST_F (ActionDispatch, ClearOneBlockOrAllFourAndUndo)
{
    for (int b = 1; b <= 4; ++b)
        setSteps (1, b, 1.0f);
    setSteps (2, 1, 1.0f);
    settleTimers (*processor);

    // "rst_trk1_blk2" clears only block 2 of track 1. Block 1 keeps its sum of 8.
    click ("rst_trk1_blk2");
    EXPECT_EQ (sumOfSteps (1, 2), 0.0f);
    EXPECT_EQ (sumOfSteps (1, 1), 8.0f);
    settleTimers (*processor);

    // Undo restores the cleared steps and redo clears them again.
    click ("undo");
    EXPECT_EQ (sumOfSteps (1, 2), 8.0f);
    click ("redo");
    EXPECT_EQ (sumOfSteps (1, 2), 0.0f);
    settleTimers (*processor);

    // Block number 5 stands for all four blocks of the track. Track 2 must not be affected.
    click ("rst_trk1_blk5");
    for (int b = 1; b <= 4; ++b)
        EXPECT_EQ (sumOfSteps (1, b), 0.0f) << b;
    EXPECT_EQ (sumOfSteps (2, 1), 8.0f) << "another track is untouched";

    click ("rnd_trk2_blk1");  // randomise: the block is drawn anew, the others stay
    EXPECT_EQ (sumOfSteps (2, 2), 0.0f);
}

TEST_F (ActionDispatch, CopyAndPasteTrackAndChainerSnapshots)
{
    // Paste before any copy must leave the target step at 0.
    click ("paste_trk2");  // before any copy: nothing
    EXPECT_EQ (parameterValue (*processor, step (2, 1, 3)), 0.0f);

    setParameter (*processor, step (1, 1, 3), 1.0f);
    click ("copy_trk1");
    EXPECT_EQ (parameterValue (*processor, step (2, 1, 3)), 0.0f) << "copy alone changes nothing";
    click ("paste_trk2");
    EXPECT_EQ (parameterValue (*processor, step (2, 1, 3)), 1.0f);

    // Chainer snapshots copy the same way: bc1's direction of 3 reaches bc3.
    setParameter (*processor, "bc1_dir", 3.0f);
    click ("copy_bc1");
    click ("paste_bc3");
    EXPECT_EQ (parameterValue (*processor, "bc3_dir"), 3.0f);
}

TEST_F (ActionDispatch, MultiSliderOperations)
{
    // v1 is the velocity of track 0, block 0, step 0.
    const int v1 = processor->attributeIndexOf (0, 0, QvParam_RndRstShift_Utils::velocity, 0);
    processor->setParameterByIndex (v1, 0.2f);
    settleTimers (*processor);

    // The trailing 5 in the ID selects the reset of the shown attribute. The reset must bring v1
    // to velocity's reset value.
    click ("msldrCtrl_trk1_blk1_5");  // reset the shown attribute (velocity) of block 1
    EXPECT_FLOAT_EQ (processor->getParameterByIndex (v1), QvParam_RndRstShift_Utils::resetValueOf (QvParam_RndRstShift_Utils::velocity));

    juce::Slider knob;
    knob.setComponentID ("setall");
    knob.setRange (0.0, 1.0);
    // The value is set without notification, so the only effect comes from the direct
    // sliderValueChanged call. That call must give all 4 * 8 velocities of track 0 the value 0.25.
    knob.setValue (0.25, juce::dontSendNotification);
    editor->sliderValueChanged (&knob);
    for (int b = 0; b < 4; ++b)
        for (int s = 0; s < 8; ++s)
            EXPECT_FLOAT_EQ (processor->getParameterByIndex (processor->attributeIndexOf (0, b, QvParam_RndRstShift_Utils::velocity, s)), 0.25f);

    click ("rst_allmslider");
    EXPECT_FLOAT_EQ (processor->getParameterByIndex (v1), 0.79f);
}

TEST_F (ActionDispatch, LabelsAndOutputNoteBoxes)
{
    juce::Label label;
    label.setText ("Kick", juce::dontSendNotification);
    label.setComponentID ("trk2_instlabel");
    // IDs are 1-based and instrument names 0-based, so "trk2_instlabel" names instrument 1.
    editor->labelTextChanged (&label);
    EXPECT_EQ (processor->getInstrumentName (1), "Kick");

    // Out-of-range track numbers, extra text before or after the ID, and an empty ID must all be
    // ignored.
    for (auto id : { "trk0_instlabel", "trk9_instlabel", "xtrk1_instlabel", "trk1_instlabelx", "" })
    {
        label.setText ("Snare", juce::dontSendNotification);
        label.setComponentID (id);
        editor->labelTextChanged (&label);
    }
    for (int t = 0; t < 8; ++t)
        EXPECT_NE (processor->getInstrumentName (t), "Snare") << t;

    juce::ComboBox box;
    for (int note = 0; note < 128; ++note)
        box.addItem (juce::String (note), note + 1);
    // Item ids are note + 1, so id 61 is note 60. "set2_trk3" addresses note set 1, slot 2, and
    // only the table changes, not trk3_nt.
    box.setSelectedId (61, juce::dontSendNotification);
    box.setComponentID ("trkoutnote_set2_trk3");
    const auto noteBefore = parameterValue (*processor, "trk3_nt");
    editor->comboBoxChanged (&box);
    EXPECT_EQ (processor->getOutputNoteSet (1)[2], 60);
    EXPECT_EQ (parameterValue (*processor, "trk3_nt"), noteBefore) << "only the table is stored";
}

TEST_F (ActionDispatch, UnknownIdsChangeNothing)
{
    settleTimers (*processor);
    // The snapshot is taken after settling, so pending work cannot cause a difference afterwards.
    const auto before = allParameters (*processor);
    for (auto id : { "", "copy_trk9", "paste_trk0", "rnd_trk1_blk6", "rst_trk9_blk1", "msldrCtrl_trk1_blk5_0",
                     "msldrCtrl_trk1_blk1_6", "trkoutnote_set9_trk1", "nonsense", "closewindow" })
        click (id);

    juce::Slider slider;
    slider.setComponentID ("setall2");
    editor->sliderValueChanged (&slider);
    juce::ComboBox box;
    box.setComponentID ("trkoutnote_set0_trk1");
    editor->comboBoxChanged (&box);
    EXPECT_EQ (allParameters (*processor), before);
}

// The buttons that open a menu: which menu opens (targeted at the button) and that the button is back
// to normal at once; "<" and ">" without a current preset file load nothing and leave the state alone.
TEST_F (ActionDispatch, MenuButtonsOpenTheirMenusAndReturnToNormal)
{
    // The raw pointer is kept for inspection after ownership passes to the editor. The editor
    // holds the desktop for the rest of the test.
    auto* desktop = new qvmenus::FakeDesktop();
    editor->setMenuDesktop (std::unique_ptr<QvMenuDesktop> (desktop));
    const auto folder = juce::File::createTempFile ("presets");
    ASSERT_TRUE (folder.createDirectory());

    struct Case { const char* id; bool withFolder; int menus; juce::Button::ButtonState after; };
    const Case cases[] = {
        { "menu", true, 1, juce::Button::buttonNormal },
        { "preset", true, 1, juce::Button::buttonNormal },
        { "preset", false, 0, juce::Button::buttonNormal },  // no folder: no menu, back to normal
        { "trkoutnotemenu", true, 1, juce::Button::buttonNormal },
        { "setalltrkmasterchainer", true, 1, juce::Button::buttonNormal },
        { "preset_left", true, 0, juce::Button::buttonDown },  // no current file: nothing at all
        { "preset_right", true, 0, juce::Button::buttonDown },
    };
    for (const auto& c : cases)
    {
        // Each case starts with no current preset file and an empty menu list, so it sees only its
        // own menu.
        processor->presetFolderValue = c.withFolder ? folder.getFullPathName() : juce::String();
        processor->currentPresetFile = juce::String();
        desktop->menus.clear();
        const auto presetBefore = processor->presetNameValue.toString();

        juce::TextButton b;
        b.setComponentID (c.id);
        // Each button is pressed down before the call. The menu buttons must come back to normal,
        // while "<" and ">" with no current file leave it down.
        b.setState (juce::Button::buttonDown);
        editor->buttonClicked (&b);

        ASSERT_EQ ((int) desktop->menus.size(), c.menus) << c.id << " " << c.withFolder;
        if (c.menus > 0)
        {
            EXPECT_EQ (desktop->menus.back().options.getTargetComponent(), &b) << c.id;
        }
        EXPECT_EQ (b.getState(), c.after) << c.id << " " << c.withFolder;
        EXPECT_EQ (processor->presetNameValue.toString(), presetBefore) << c.id;
    }
    folder.deleteRecursively();
}

// "SetAll": a dismissed number menu changes nothing; "1" gives every track chainer 1 and shows it.
TEST_F (ActionDispatch, SetAllMasterChainersThroughTheNumberMenu)
{
    // All eight track chainers and bc_sel start at 2, so each answer's effect shows against a
    // known value.
    auto* desktop = new qvmenus::FakeDesktop();
    editor->setMenuDesktop (std::unique_ptr<QvMenuDesktop> (desktop));
    for (int t = 1; t <= 8; ++t)
        setParameter (*processor, "trk" + juce::String (t) + "_mc", 2.0f);
    setParameter (*processor, "bc_sel", 2.0f);

    struct Case { int answer; float expected; };
    const Case cases[] = {
        { 0, 2.0f },                                           // dismissed
        { QvMainMenuHandler::kMenuNumber1 + 8, 2.0f },         // no such number
        { QvMainMenuHandler::kMenuNumber1 + 4, 4.0f },         // "5"
        { QvMainMenuHandler::kMenuNumber1, 0.0f },             // "1"
    };
    for (const auto& c : cases)
    {
        desktop->menus.clear();
        click ("setalltrkmasterchainer");
        ASSERT_EQ (desktop->menus.size(), 1u);
        // done delivers the answer to the menu's callback at once. Answer kMenuNumber1 + n sets
        // every chainer and bc_sel to n, so + 4 gives 4. A dismissed menu (0) or a number past the
        // chainers leaves them at 2.
        desktop->menus.back().done (c.answer);
        for (int t = 1; t <= 8; ++t)
            EXPECT_EQ (parameterValue (*processor, "trk" + juce::String (t) + "_mc"), c.expected) << c.answer << " track " << t;
        EXPECT_EQ (parameterValue (*processor, "bc_sel"), c.expected) << c.answer;
    }
}
