/*
 * Checks a whole track row (QvWOB_TrkPanelMain) on a TrackRowFixture. It covers the component IDs
 * and names its controls carry for each track, and their texts and colours taken from trackColour.
 * It checks how clicks, label edits and wheel moves turn into parameter writes or reports, and how
 * host-side parameter changes reach the row. It also covers out-of-range indices and the pixel
 * layout at the base size. Host changes reach the controls asynchronously, so the tests pump the
 * message loop, often until a condition holds, before reading back.
 */
#include "TrackTestSupport.h"

#include "laf/QvTrackColours.h"

using namespace qvtracks;

namespace
{
    class TrackControlsTest : public TrackRowFixture
    {
    protected:
        // Every descendant with a component ID, by that ID.
        std::map<juce::String, juce::Component*> componentsById()
        {
            std::map<juce::String, juce::Component*> found;
            // A std::function lets the lambda call itself to walk the row's whole subtree;
            // children without an ID are still walked.
            std::function<void (juce::Component&)> walk = [&] (juce::Component& c)
            {
                if (c.getComponentID().isNotEmpty())
                    found.emplace (c.getComponentID(), &c);
                for (auto* child : c.getChildren())
                    walk (*child);
            };
            walk (*row);
            return found;
        }
    };

    // findColour returns the colour set on the component for that ID, or else the look-and-feel's.
    juce::Colour colourOf (juce::Component& c, int id) { return c.findColour (id); }
}

TEST_F (TrackControlsTest, IdsAndBindingsOfEveryTrackRow)
{
    // Each pass builds a fresh row for the track and expects IDs with its 1-based number: track 1
    // gives copy_trk2, rnd_trk2_blk3 and t2_b3_dir. blk5 marks the row-wide randomise/clear strip,
    // and blk1 to blk4 mark the per-block pairs.
    for (int track : { 0, 1, 2 })
    {
        makeRow (track);
        const juce::String n (track + 1);
        auto ids = componentsById();

        juce::StringArray expected { "copy_trk" + n, "paste_trk" + n, "rnd_trk" + n + "_blk5", "rst_trk" + n + "_blk5",
                                     "trk" + n + "_instlabel", "trk" + n + "_mc", "trk" + n + "_ss" };
        for (int b = 1; b <= 4; ++b)
        {
            expected.add ("rnd_trk" + n + "_blk" + juce::String (b));
            expected.add ("rst_trk" + n + "_blk" + juce::String (b));
            expected.add ("t" + n + "_b" + juce::String (b) + "_dir");
            // Size boxes are found by their name, not by a component ID.
            EXPECT_EQ (seq().getBlock (b - 1)->getSizeBox().getName(), "trk" + n + "block" + juce::String (b));
        }
        for (auto& id : expected)
            EXPECT_EQ (ids.count (id), 1u) << id;

        EXPECT_EQ (row->getTrackButton().getButtonText(), n);
        // The number button's on colour is the track colour itself, and its off text is the same
        // colour brightened by 0.2.
        EXPECT_EQ (colourOf (row->getTrackButton(), juce::TextButton::buttonOnColourId), trackColour (track));
        EXPECT_EQ (colourOf (row->getTrackButton(), juce::TextButton::textColourOffId), trackColour (track).brighter (0.2f));
    }
}

// Clicks reach the recorder asynchronously, hence the wait for six, and their order must match the
// click order. The row strip reports blk5, and the block pairs of blocks 3 and 4 (indices 2 and 3)
// report their own numbers.
TEST_F (TrackControlsTest, ActionButtonsReportTheirIds)
{
    makeRow (1);
    juce::Button* buttons[] = { &row->getSnapshotPanel().getCopyButton(), &row->getSnapshotPanel().getPasteButton(),
                                &row->getRndRstStrip().getButton (0), &row->getRndRstStrip().getButton (1),
                                &seq().getBlock (2)->getRndRstPair().getRandomiseButton(),
                                &seq().getBlock (3)->getRndRstPair().getClearButton() };
    for (auto* b : buttons)
        b->triggerClick();
    qvtest::pumpUntil ([&] { return clicks.ids.size() >= 6; }, 2000);

    EXPECT_EQ (clicks.ids, juce::StringArray ({ "copy_trk2", "paste_trk2", "rnd_trk2_blk5", "rst_trk2_blk5",
                                                 "rnd_trk2_blk3", "rst_trk2_blk4" }));
}

TEST_F (TrackControlsTest, ColoursOfTheStrips)
{
    // Track index 2 is the third row. Every expected colour is derived from its track colour c,
    // except the mute button's fixed off text colour and its transparent on background.
    makeRow (2);
    const auto c = trackColour (2);

    auto& m = row->getMuteSoloStrip().getButton (0);
    EXPECT_EQ (m.getButtonText(), "M");
    EXPECT_EQ (colourOf (m, juce::TextButton::textColourOnId), c.brighter (0.2f));
    EXPECT_EQ (colourOf (m, juce::TextButton::textColourOffId), juce::Colour (0xff606060));
    EXPECT_EQ (colourOf (m, juce::TextButton::buttonOnColourId), juce::Colour (0x00000000));

    auto& r = row->getRndRstStrip().getButton (0);
    EXPECT_EQ (r.getButtonText(), "R");
    EXPECT_EQ (colourOf (r, juce::TextButton::buttonOnColourId), c.brighter (0.2f));
    EXPECT_EQ (colourOf (r, juce::TextButton::buttonColourId), c);
    EXPECT_EQ (colourOf (r, juce::TextButton::textColourOffId).getAlpha(), 0xa6);

    auto& blockC = seq().getBlock (0)->getRndRstPair().getClearButton();
    EXPECT_EQ (blockC.getButtonText(), "C");
    EXPECT_EQ (colourOf (blockC, juce::TextButton::textColourOffId), c.withAlpha ((juce::uint8) 0xc7));

    auto& copy = row->getSnapshotPanel().getCopyButton();
    EXPECT_EQ (copy.getButtonText(), "Copy");
    EXPECT_EQ (colourOf (copy, juce::TextButton::buttonOnColourId), c);
    EXPECT_EQ (colourOf (copy, juce::TextButton::textColourOffId), c.withAlpha ((juce::uint8) 0xbf));

    EXPECT_EQ (colourOf (row->getInstrumentLabel(), juce::Label::textColourId), c.brighter (0.1f));
    EXPECT_EQ (row->getInstrumentLabel().getText(), "Kick");
}

// The note box names MIDI note numbers with 60 as C3, so 0 is C-2 and 127 is G8. The channel
// parameter is 0-based and shown 1-based.
TEST_F (TrackControlsTest, NoteAndChannelBoxesFollowTheHost)
{
    struct Case { const char* id; float value; const char* text; };
    const Case cases[] = {
        { "trk1_nt", 60.0f, "C3" }, { "trk1_nt", 0.0f, "C-2" }, { "trk1_nt", 127.0f, "G8" }, { "trk1_nt", 61.0f, "C#3" },
        { "trk1_ch", 0.0f, "1" },   { "trk1_ch", 15.0f, "16" },
    };
    for (const auto& c : cases)
    {
        setParameter (state, c.id, c.value);
        qvtest::pumpMessages (5);
        // The parameter ID's suffix picks which box to read.
        auto& box = juce::String (c.id).endsWith ("_nt") ? row->getNoteBox() : row->getChannelBox();
        EXPECT_EQ (box.getText(), c.text) << c.id << " = " << c.value;
    }
}

TEST_F (TrackControlsTest, WheelOverABoxStepsTheParameter)
{
    setParameter (state, "trk1_ch", 4.0f);
    qvtest::pumpMessages (5);

    juce::MouseWheelDetails wheel {};
    wheel.deltaY = -0.25f;   // one item down
    auto& box = row->getChannelBox();
    // The channel parameter starts at 4 (shown as 5). One wheel item down must move it to exactly
    // 5.
    box.mouseWheelMove (qvtest::mouseEventAt (box, { 5.0f, 5.0f }, {}), wheel);
    ASSERT_TRUE (qvtest::pumpUntil ([&] { return parameterValue (state, "trk1_ch") != 4.0f; }, 2000));
    EXPECT_EQ (parameterValue (state, "trk1_ch"), 5.0f);
}

TEST_F (TrackControlsTest, MuteSoloAndMasterChainerWriteTheirParameters)
{
    row->getMuteSoloStrip().getButton (0).triggerClick();
    row->getMuteSoloStrip().getButton (1).triggerClick();
    ASSERT_TRUE (qvtest::pumpUntil ([&] { return parameterValue (state, "trk1_sl") == 1.0f; }, 2000));
    // Soloing a track unmutes it (its mute, set just before, used to be lost to the solo's write).
    EXPECT_EQ (parameterValue (state, "trk1_mt"), 0.0f);

    // Solo is exclusive: soloing track 2 from the host puts out track 1's "S" (after the layer's
    // guard against re-entering solo changes has run out).
    qvtest::pumpMessages (120);
    setParameter (state, "trk2_sl", 1.0f);
    ASSERT_TRUE (qvtest::pumpUntil ([&] { return ! row->getMuteSoloStrip().getButton (1).getToggleState(); }, 3000));
    EXPECT_EQ (parameterValue (state, "trk1_sl"), 0.0f);

    // Button 2 of the master chainer selector writes 2, and the row reports the same value back.
    row->getMasterChainerSelector().getButton (2)->triggerClick();
    ASSERT_TRUE (qvtest::pumpUntil ([&] { return parameterValue (state, "trk1_mc") == 2.0f; }, 2000));
    EXPECT_EQ (row->getMasterChainer(), 2);

    // Block 2's direction selector (index 1) writes its button index, here 2, to t1_b2_dir.
    seq().getBlock (1)->getDirectionSelector().getButton (2)->triggerClick();
    ASSERT_TRUE (qvtest::pumpUntil ([&] { return parameterValue (state, "t1_b2_dir") == 2.0f; }, 2000));

    // The host sets forward: ">" comes on (asynchronously) and the selector writes nothing back.
    struct Writes : juce::AudioProcessorValueTreeState::Listener
    {
        void parameterChanged (const juce::String&, float) override { ++count; }
        int count = 0;
    } writes;
    setParameter (state, "t1_b2_dir", 0.0f);
    // The listener is added after the host's own write, so only later writes, such as the selector
    // echoing the change, are counted.
    state.addParameterListener ("t1_b2_dir", &writes);
    auto& dir = seq().getBlock (1)->getDirectionSelector();
    ASSERT_TRUE (qvtest::pumpUntil ([&] { return dir.getButton (0)->getToggleState(); }, 2000));
    qvtest::pumpMessages (10);
    EXPECT_FALSE (dir.getButton (2)->getToggleState());
    EXPECT_EQ (writes.count, 0);
    state.removeParameterListener ("t1_b2_dir", &writes);
}

// The label opens for editing on a single click and keeps its text when it loses focus. A notified
// text change reports the label's ID and text once. A name set through setInstrumentName changes
// the text without a report, so ids still holds one entry.
TEST_F (TrackControlsTest, InstrumentLabelEditsReachTheLabelListener)
{
    auto& label = row->getInstrumentLabel();
    EXPECT_TRUE (label.isEditableOnSingleClick());
    EXPECT_FALSE (label.isEditableOnDoubleClick());

    EXPECT_FALSE (label.doesLossOfFocusDiscardChanges());
    // A finished edit (the text editor needs a desktop to take the focus; its end is the same
    // notified text change).
    label.setText ("Snare", juce::sendNotificationSync);
    EXPECT_EQ (labels.ids, juce::StringArray ({ "trk1_instlabel" }));
    EXPECT_EQ (labels.texts, juce::StringArray ({ "Snare" }));

    row->setInstrumentName ("Hat");
    EXPECT_EQ (label.getText(), "Hat");
    EXPECT_EQ (labels.ids.size(), 1) << "set by the editor: no report";
}

TEST_F (TrackControlsTest, EntryPointsIgnoreIndicesOutOfRange)
{
    // Block indices outside 0..3 read as 0 steps and set nothing, so every grid keeps the count it
    // had.
    const int before = row->getBlockStepCount (0);
    EXPECT_EQ (row->getBlockStepCount (4), 0);
    EXPECT_EQ (row->getBlockStepCount (-1), 0);
    EXPECT_EQ (row->getBlockStepCount (1000), 0);
    row->setBlockStepCount (-1, 2);
    row->setBlockStepCount (4, 2);
    for (int b = 0; b < 4; ++b)
        EXPECT_EQ (grid (b).getStepCount(), before);

    auto& strip = row->getMuteSoloStrip().getButton (0);
    const auto textOn = colourOf (strip, juce::TextButton::textColourOnId);
    // Colour indices outside the known tracks change nothing: the mute text colour and the
    // direction selector's colour index (0 for track 1) stay as they were.
    for (int bad : { -1, 8, 11, 1000 })
    {
        row->getMuteSoloStrip().setTrackColour (bad);
        row->getRndRstStrip().setTrackColour (bad);
        row->getSnapshotPanel().setTrackColour (bad);
        seq().getBlock (0)->getDirectionSelector().setTrackColour (bad);
    }
    EXPECT_EQ (colourOf (strip, juce::TextButton::textColourOnId), textOn);
    EXPECT_EQ (seq().getBlock (0)->getDirectionSelector().getColourIndex(), 0);
}

TEST_F (TrackControlsTest, SizeBoxesReportWhileTheRowIsBeingBuilt)
{
    // The attachments select the boxes during construction, before the row is anyone's child:
    // whoever listens must check that the row is already one of its own.
    SizeForwarder early;
    // early takes the size-box reports of a row built for track index 1, which is never added to
    // any parent. The calls it counts come during construction, and trk2block1 is the name of that
    // row's block 1 size box.
    QvWOB_TrkPanelMain another (state, nullptr, &early, nullptr, 1, {});
    EXPECT_GT (early.calls, 0);
    EXPECT_TRUE (early.names.contains ("trk2block1"));
}

TEST_F (TrackControlsTest, LayoutAtTheBaseSize)
{
    // Worked out by hand from the row's fractions at 1242 x 53 (g = 5, m = 7): number button, block
    // view, randomise/clear, master chainer, snapshot strip, the three boxes under their captions,
    // mute/solo; inside them the strips' buttons, the blocks and block 1's parts.
    auto& b1 = *seq().getBlock (0);
    // Bounds are relative to each parent. The strips' buttons are relative to their strip and the
    // blocks to the block view. The grid, direction, Size box and R/C pair are relative to block
    // 1, and the direction and R/C buttons to their own selector or pair. The four blocks are each
    // 194 wide and 200 apart, so block 4 starts at 600 and ends at the view's width of 794.
    auto& dir = b1.getDirectionSelector();
    auto& snap = row->getSnapshotPanel();
    struct Case { const char* what; juce::Component* c; juce::Rectangle<int> bounds; };
    const Case cases[] = {
        { "number button", &row->getTrackButton(), { 0, 1, 37, 51 } },
        { "block view", &seq(), { 44, 0, 794, 53 } },
        { "randomise/clear strip", &row->getRndRstStrip(), { 843, 0, 24, 53 } },
        { "master chainer", &row->getMasterChainerSelector(), { 872, 0, 65, 53 } },
        { "snapshot strip", &snap, { 942, 0, 134, 53 } },
        { "instrument label", &row->getInstrumentLabel(), { 1086, 24, 39, 23 } },
        { "note box", &row->getNoteBox(), { 1135, 24, 39, 23 } },
        { "channel box", &row->getChannelBox(), { 1182, 24, 26, 23 } },
        { "mute/solo strip", &row->getMuteSoloStrip(), { 1217, 0, 24, 53 } },
        { "R", &row->getRndRstStrip().getButton (0), { 0, 1, 24, 25 } },
        { "C", &row->getRndRstStrip().getButton (1), { 0, 26, 24, 25 } },
        { "M", &row->getMuteSoloStrip().getButton (0), { 0, 2, 24, 24 } },
        { "S", &row->getMuteSoloStrip().getButton (1), { 0, 26, 24, 24 } },
        { "snapshot selector", &snap.getSelector(), { 3, 27, 128, 21 } },
        { "Copy", &snap.getCopyButton(), { 61, 4, 32, 16 } },
        { "Paste", &snap.getPasteButton(), { 97, 4, 32, 16 } },
        { "block 1", &b1, { 0, 0, 194, 53 } },
        { "block 4", seq().getBlock (3), { 600, 0, 194, 53 } },
        { "step grid", b1.getGrid(), { 0, 0, 194, 26 } },
        { "direction", &dir, { 20, 30, 77, 23 } },
        { "Size box", &b1.getSizeBox(), { 98, 30, 59, 23 } },
        { "block R/C", &b1.getRndRstPair(), { 158, 30, 35, 23 } },
        { "\">\"", dir.getButton (0), { 2, 0, 24, 23 } },
        { "\"<\"", dir.getButton (1), { 26, 0, 24, 23 } },
        { "\"?\"", dir.getButton (2), { 50, 0, 24, 23 } },
        { "block R", &b1.getRndRstPair().getRandomiseButton(), { 0, 0, 17, 23 } },
        { "block C", &b1.getRndRstPair().getClearButton(), { 18, 0, 17, 23 } },
    };
    for (const auto& c : cases)
        EXPECT_EQ (c.c->getBounds(), c.bounds) << c.what;

    // A narrow row: the mute/solo strip never starts beyond the last pixel.
    for (int w : { 40, 5, 1 })
    {
        // At widths of 40, 5 and 1 the strip sits at x w - 1 with no width, inside the row.
        row->setSize (w, 31);
        EXPECT_EQ (row->getMuteSoloStrip().getBounds(), juce::Rectangle<int> (w - 1, 0, 0, 31)) << w;
    }
}
