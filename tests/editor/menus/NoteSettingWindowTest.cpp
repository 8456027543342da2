/*
 * Exercises the note setting panel on its own, without an editor. It checks that each combo box
 * lists 128 notes with ids one above their index, that boxes are coloured by track and named by
 * set and track, and that refreshSet selects without notifying while a user change and the close
 * button report through the listeners. Layout is checked at the editor's note setting size, and a
 * panel filled from a processor's stored sets is rendered to an image. ComboRecorder gathers the
 * component ids those listeners report.
 */
#include "MenuTestSupport.h"

#include "laf/QvCLAF_Main.h"
#include "laf/QvDefaultLookAndFeelScope.h"
#include "tests/common/GuiTestSupport.h"

using namespace qvmenus;

namespace
{
    // Records the component id of each box or button that reports, so checks compare ids rather
    // than pointers.
    struct ComboRecorder : juce::ComboBox::Listener, juce::Button::Listener
    {
        void comboBoxChanged (juce::ComboBox* c) override { combos.add (c->getComponentID()); }
        void buttonClicked (juce::Button* b) override { buttons.add (b->getComponentID()); }
        juce::StringArray combos, buttons;
    };
}

TEST (QvNoteSettingWindow, NoteItemsAndComponentIds)
{
    QvWOB_TrkNotesSettingPanel panel;
    ComboRecorder recorder;
    panel.setCloseListener (&recorder);
    panel.setComboIds (&recorder);

    // rows index the set and combos the track, so rows[2].combos[1] is set 3, track 2, as its id
    // below says.
    auto& combo = panel.rows[2].combos[1];
    ASSERT_EQ (combo.getNumItems(), 128);
    struct Row { int index; int id; const char* text; };
    // Ids run one above the index, so the first note has id 1 and the last (index 127) has id 128;
    // index 60 reads C3.
    for (const auto& row : { Row { 0, 1, "C-2" }, Row { 1, 2, "C#-2" }, Row { 36, 37, "C1" }, Row { 60, 61, "C3" }, Row { 127, 128, "G8" } })
    {
        EXPECT_EQ (combo.getItemId (row.index), row.id);
        EXPECT_EQ (combo.getItemText (row.index), juce::String (row.text));
    }

    // Text in the track's colour lightened, outline in the track's colour at alpha 0x73.
    struct Colours { int track; juce::uint32 text, outline; };
    for (const auto& row : { Colours { 0, 0xff66a8de, 0x734897d8 }, Colours { 1, 0xffffe177, 0x73ffdb5c },
                             Colours { 2, 0xfffa8674, 0x73fa6e59 }, Colours { 7, 0xff6d6d6d, 0x73505050 } })
    {
        const auto& box = panel.rows[5].combos[(size_t) row.track];
        EXPECT_EQ (box.findColour (juce::ComboBox::textColourId).getARGB(), row.text) << row.track;
        EXPECT_EQ (box.findColour (juce::ComboBox::outlineColourId).getARGB(), row.outline) << row.track;
        // The background is the same near-black for every track; only text and outline follow the
        // track colour.
        EXPECT_EQ (box.findColour (juce::ComboBox::backgroundColourId).getARGB(), 0xff080808u) << row.track;
    }

    EXPECT_EQ (panel.rows[0].combos[0].getComponentID(), juce::String ("trkoutnote_set1_trk1"));
    EXPECT_EQ (panel.rows[7].combos[7].getComponentID(), juce::String ("trkoutnote_set8_trk8"));
    EXPECT_EQ (combo.getComponentID(), juce::String ("trkoutnote_set3_trk2"));
    EXPECT_EQ (panel.closeButton.getComponentID(), juce::String ("closewindow"));

    // refreshSet selects silently; a user change reports the box by its ID.
    panel.refreshSet (2, { 36, 75, 38, 39, 40, 41, 42, 200 });
    EXPECT_EQ (combo.getText(), juce::String ("D#4"));
    // 200 matches none of the 128 items, so the eighth box ends with nothing selected, id 0.
    EXPECT_EQ (panel.rows[2].combos[7].getSelectedId(), 0);
    // Pumping lets any asynchronous change notification arrive before checking that none came.
    qvtest::pumpMessages (20);
    EXPECT_TRUE (recorder.combos.isEmpty());

    // setSelectedId notifies asynchronously by default, hence the pump before the recorder is
    // read.
    combo.setSelectedId (62);
    qvtest::pumpMessages (20);
    EXPECT_EQ (recorder.combos, juce::StringArray ("trkoutnote_set3_trk2"));

    panel.closeButton.triggerClick();
    qvtest::pumpMessages (20);
    EXPECT_EQ (recorder.buttons, juce::StringArray ("closewindow"));
}

TEST (QvNoteSettingWindow, LayoutAtTheEditorsNoteSettingArea)
{
    QvWOB_TrkNotesSettingPanel panel;
    panel.setSize (1118, 328);

    // mx = 55, my = 9; title height 328 - 18 - 291 = 19.
    EXPECT_EQ (panel.titleArea, juce::Rectangle<int> (55, 9, 1008, 19));
    EXPECT_EQ (panel.headerArea, juce::Rectangle<int> (55, 41, 1008, 18));
    EXPECT_EQ (panel.rowAreas[0], juce::Rectangle<int> (55, 62, 1008, 24));
    // Rows step by their height plus a 4 pixel gap: row 7 starts at 62 + 7 * 28 = 258.
    EXPECT_EQ (panel.rowAreas[7].getY(), 62 + 7 * (24 + 4));
    EXPECT_EQ (panel.closeArea, juce::Rectangle<int> (503, 292, 111, 22));

    // Eight equal slots, centred in the row's combo strip, in column order.
    const auto& row = panel.rows[0];
    for (int k = 1; k < 8; ++k)
    {
        EXPECT_EQ (row.comboAreas[(size_t) k].getWidth(), row.comboAreas[0].getWidth());
        // Strictly greater, so neighbouring slots always leave a gap and never touch.
        EXPECT_GT (row.comboAreas[(size_t) k].getX(), row.comboAreas[(size_t) k - 1].getRight());
    }
    EXPECT_GE (row.comboAreas[0].getX(), row.labelArea.getRight());
    EXPECT_LE (row.comboAreas[7].getRight(), row.getWidth());
}

TEST (QvNoteSettingWindow, RendersTheStoredSets)
{
    // As in the editor: the kit's general look is the default and serves the embedded faces.
    QvCLAF_Main mainLook;
    // mainLook stays the default look and feel until the scope ends with the test.
    QvDefaultLookAndFeelScope scope (mainLook);
    qvtest::EditorSettingsFolder settings;
    QvwobfreeAudioProcessor p;
    p.setOutputNote (2, 1, 76);  // D#4
    QvWOB_TrkNotesSettingPanel panel;
    for (int s = 0; s < 8; ++s)
        panel.refreshSet (s, p.getOutputNoteSet (s));
    panel.setSize (1118, 328);

    EXPECT_EQ (panel.rows[0].combos[0].getText(), juce::String ("C1"));
    EXPECT_EQ (panel.rows[2].combos[1].getText(), juce::String ("D#4"));

    const auto image = qvtest::renderComponent (panel);
    // The image is written out for inspection; the test fails if the write fails.
    EXPECT_TRUE (qvtest::writePng (image, "menus-note-setting-window.png"));

    // Background, and the outline in its own colour along the edge.
    EXPECT_TRUE (qvtest::coloursNear (image.getPixelAt (3, 200), juce::Colour (0xff030303)));
    // Column 0 lies on the outline, column 3 already inside it on the background.
    EXPECT_TRUE (qvtest::coloursNear (image.getPixelAt (0, 200), juce::Colour (0xfff8f4e6), 8));
}
