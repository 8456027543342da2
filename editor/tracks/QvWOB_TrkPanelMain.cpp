/*
 * Builds one track row, wiring each child widget to the processor's parameters named "trk<n>_..."
 * with n one above trackIndex, so track 0 uses "trk1_mc", "trk1_ss", "trk1_nt" and "trk1_ch".
 * Button, Size-box and label listeners are passed in and handed to the children that report
 * clicks. calcLayout turns the current width and height into proportional rectangles, and resized
 * applies them. paint uses some of the same rectangles for the darker backdrops and the "Inst",
 * "Note" and "CH" captions, so calcLayout must run before the first paint. The destructor detaches
 * the custom look-and-feels and drops both combo attachments before the members are destroyed.
 */
#include "editor/tracks/QvWOB_TrkPanelMain.h"

#include "editor/common/QvLayoutRules.h"
#include "editor/common/QvLookAndFeelReset.h"
#include "editor/common/QvWidgetSetup.h"
#include "editor/common/QvNoteNames.h"
#include "laf/QvTrackColours.h"

QvWOB_TrkPanelMain::QvWOB_TrkPanelMain (juce::AudioProcessorValueTreeState& state,
                                        juce::Button::Listener* buttonListener,
                                        juce::ComboBox::Listener* sizeBoxListener,
                                        juce::Label::Listener* labelListener, int track,
                                        const juce::String& instrumentName)
    : trackIndex (track)
{
    // Every colour in the row comes from this one track colour, so rows for different tracks
    // differ only through trackIndex.
    const auto c = trackColour (trackIndex);
    // The number shown on the button and used in parameter IDs counts from 1, one above the
    // zero-based trackIndex.
    const juce::String n (trackIndex + 1);

    addAndMakeVisible (trackButton);
    trackButton.setLookAndFeel (&trackButtonLook);
    trackButton.setButtonText (n);
    // While on, the button is filled with the track colour and its text is drawn in the near-black
    // background colour, which inverts the off state.
    trackButton.setColour (juce::TextButton::buttonOnColourId, c);
    trackButton.setColour (juce::TextButton::buttonColourId, juce::Colour (0xff121212));
    trackButton.setColour (juce::TextButton::textColourOnId, juce::Colour (0xff121212));
    trackButton.setColour (juce::TextButton::textColourOffId, c.brighter (0.2f));

    // The sequencer blocks get both the button listener and the Size-box listener, so the owner's
    // callbacks see their clicks and size changes.
    seqPanel = std::make_unique<QvWOB_ChainerSeqMode_MainPanel> (state, buttonListener, sizeBoxListener, trackIndex);
    addAndMakeVisible (*seqPanel);

    addAndMakeVisible (rndRstStrip);
    rndRstStrip.setTrackColour (trackIndex);
    rndRstStrip.setupButtons (buttonListener, trackIndex);

    addAndMakeVisible (muteSoloStrip);
    muteSoloStrip.setTrackColour (trackIndex);
    muteSoloStrip.attachToParameters (state, trackIndex);

    addAndMakeVisible (masterChainerSelector);
    masterChainerSelector.attachToParameter (state, "trk" + n + "_mc");

    addAndMakeVisible (snapshotPanel);
    snapshotPanel.setTrackColour (trackIndex);
    snapshotPanel.attachToParameter (state, "trk" + n + "_ss");
    snapshotPanel.setupButtons (buttonListener, trackIndex);

    addAndMakeVisible (instLabel);
    instLabel.setText (instrumentName, juce::dontSendNotification);
    instLabel.setLookAndFeel (&instLabelLook);
    instLabel.setColour (juce::Label::backgroundColourId, juce::Colour (0xff141414));
    instLabel.setColour (juce::Label::textColourId, c.brighter (0.1f));
    // Editable by a single click only, with no double-click editing and no discarding on focus
    // loss; the label listener, when one is given, is told of each edit.
    instLabel.setEditable (true, false, false);
    instLabel.setJustificationType (juce::Justification::centred);
    instLabel.setComponentID ("trk" + n + "_instlabel");
    instLabel.setTooltip ("you can set instrument name here");
    if (labelListener != nullptr)
        instLabel.addListener (labelListener);

    setupBox (noteBox, "Track Output Note", "output midi note of this track");
    // One entry for each MIDI note 0..127, with a separator before each run of twelve, so 0, 12,
    // ..., 120 each start a new group.
    for (int i = 0; i < 128; ++i)
    {
        if (i % 12 == 0)
            noteBox.addSeparator();
        // ComboBox item IDs must not be 0, so note i gets ID i + 1: note 60 has ID 61.
        noteBox.addItem (QvNoteNames::nameOf (i), i + 1);
    }
    QvWidgetSetup::setFlatMenuPopupColours (comboLook, c, juce::Colour (0xff080808));
    // The attachment keeps the box and the "trk<n>_nt" parameter in step both ways from here on.
    noteAttachment = std::make_unique<juce::AudioProcessorValueTreeState::ComboBoxAttachment> (
        state, "trk" + n + "_nt", noteBox);

    setupBox (channelBox, "Track Output CH", "midi channel of this track");
    // Channels are listed 1..16, with the channel number as the item ID.
    for (int i = 1; i <= 16; ++i)
        channelBox.addItem (juce::String (i), i);
    QvWidgetSetup::setFlatMenuPopupColours (comboLook, c, juce::Colour (0xff080808));
    channelAttachment = std::make_unique<juce::AudioProcessorValueTreeState::ComboBoxAttachment> (
        state, "trk" + n + "_ch", channelBox);

    // Opaque is allowed because paint fills the whole row first.
    setOpaque (true);
}

QvWOB_TrkPanelMain::~QvWOB_TrkPanelMain()
{
    // The widgets are told to drop their look-and-feel pointers here, in the destructor body,
    // before any member is destroyed.
    QvLookAndFeelReset::clear ({ &instLabel, &noteBox, &channelBox, &trackButton });
    channelAttachment.reset();
    noteAttachment.reset();
}

// Shared by both combo boxes: adds the box to the row and gives it the flat-menu look, a
// track-tinted text colour and a transparent outline.
void QvWOB_TrkPanelMain::setupBox (juce::ComboBox& box, const juce::String& name, const juce::String& tooltip)
{
    const auto c = trackColour (trackIndex);
    addAndMakeVisible (box);
    box.setName (name);
    box.setLookAndFeel (&comboLook);
    box.setEditableText (false);
    box.setJustificationType (juce::Justification::centredLeft);
    box.setScrollWheelEnabled (true);
    box.setTooltip (tooltip);
    box.setColour (juce::ComboBox::backgroundColourId, juce::Colour (0xff161616));
    box.setColour (juce::ComboBox::textColourId, c.brighter (0.2f));
    box.setColour (juce::ComboBox::outlineColourId, juce::Colour (0x00000000));
}

void QvWOB_TrkPanelMain::setInstrumentName (const juce::String& name)
{
    instLabel.setText (name, juce::dontSendNotification);
}

// Passes the engine's position value on to the sequencer blocks, which follow it.
void QvWOB_TrkPanelMain::bindPositionValue (const juce::Value& engineValue)
{
    if (seqPanel != nullptr)
        seqPanel->bindPositionValue (engineValue);
}

int QvWOB_TrkPanelMain::getBlockStepCount (int block) const
{
    return seqPanel != nullptr ? seqPanel->getBlockStepCount (block) : 0;
}

void QvWOB_TrkPanelMain::setBlockStepCount (int block, int n)
{
    if (seqPanel != nullptr)
        seqPanel->setBlockStepCount (block, n);
}

// Columns run left to right: track button, sequencer, randomise/clear, master chainer, snapshots,
// settings, then mute/solo in what is left. Most widths are fixed fractions of W, with a gap g
// between columns and a margin m after the button. For W = 1000 the button is about 29 px wide and
// the sequencer runs from about 35 px to about 675 px.
void QvWOB_TrkPanelMain::calcLayout()
{
    using namespace QvLayoutRules;
    const int W = getWidth(), H = getHeight();
    const int g = juce::jmax (1, roundedPart (0.0043f, W));
    const int m = juce::jmax (1, roundedPart (0.006f, W));

    // The button width is whatever part (0.971f, W) leaves, which is about 3% of W, inset one
    // pixel at top and bottom.
    trackButtonArea = { 0, 1, max0 (W - part (0.971f, W)), max0 (H - 2) };

    const int r = trackButtonArea.getRight() + m;
    const int l = part (0.675f, W);
    // The sequencer ends at a fixed fraction l of W. If the button and margin already reach past
    // l, jmin moves the start back to l so the area does not start to the right of its own end.
    seqArea = { juce::jmin (l, r), 0, max0 (l - r), H };

    rndRstArea = { seqArea.getRight() + g, 0, max0 (part (0.02f, W)), H };
    masterChainerArea = { rndRstArea.getRight() + g, 0, max0 (part (0.053f, W)), H };
    snapshotArea = { masterChainerArea.getRight() + g, 0, max0 (part (0.108f, W)), H };
    settingsArea = { snapshotArea.getRight() + g, 0, max0 (part (0.106f, W)), H };

    // Mute/solo takes whatever is left up to W - 1. jmin keeps its left edge inside the row even
    // when the fixed columns add up to more than W.
    const int qx = juce::jmin (settingsArea.getRight() + g, W - 1);
    muteSoloArea = { qx, 0, max0 (W - 1 - qx), H };

    // The captions take the top part of the row, about 42% of H, and the controls go below them.
    const int captionH = max0 (H - part (0.58f, H));
    // Inst and Note each get 38% of the settings width; CH gets the remainder up to one pixel
    // before the settings area's right edge.
    instCaptionArea = { settingsArea.getX(), 0, max0 (part (0.38f, settingsArea.getWidth())), captionH };
    noteCaptionArea = instCaptionArea.withX (instCaptionArea.getRight());
    const int cx = juce::jmin (noteCaptionArea.getRight(), settingsArea.getRight() - 1);
    channelCaptionArea = { cx, 0, max0 (settingsArea.getRight() - 1 - noteCaptionArea.getRight()), captionH };

    // A control starts just under its caption (a gap of at least one pixel, 4% of the caption
    // height) and ends at 90% of H. It is inset by 11% of the caption width on each side. jmin
    // keeps the top from passing the bottom when the row is very short.
    auto controlUnder = [H] (juce::Rectangle<int> k)
    {
        const int top = k.getBottom() + juce::jmax (1, part (0.04f, k.getHeight()));
        const int bottom = part (0.9f, H);
        const int e = part (0.11f, k.getWidth());
        return juce::Rectangle<int> (k.getX() + e, juce::jmin (top, bottom), max0 (k.getWidth() - 2 * e),
                                     max0 (bottom - top));
    };
    instArea = controlUnder (instCaptionArea);
    noteArea = controlUnder (noteCaptionArea);
    channelArea = controlUnder (channelCaptionArea);
}

void QvWOB_TrkPanelMain::resized()
{
    calcLayout();
    trackButton.setBounds (trackButtonArea);
    rndRstStrip.setBounds (rndRstArea);
    if (seqPanel != nullptr)
        seqPanel->setBounds (seqArea);
    masterChainerSelector.setBounds (masterChainerArea);
    instLabel.setBounds (instArea);
    noteBox.setBounds (noteArea);
    channelBox.setBounds (channelArea);
    snapshotPanel.setBounds (snapshotArea);
    muteSoloStrip.setBounds (muteSoloArea);
}

void QvWOB_TrkPanelMain::paint (juce::Graphics& g)
{
    // The row background is filled first; the master chainer and settings columns are then painted
    // darker, using the rectangles from calcLayout.
    g.fillAll (juce::Colour (0xff3f3f3f));

    g.setColour (juce::Colour (0xff2c2c2c));
    g.fillRoundedRectangle (masterChainerArea.toFloat(), 1.0f);
    g.fillRoundedRectangle (settingsArea.toFloat(), 1.0f);

    g.setColour (juce::Colour (0xffb5b5b5));
    // The caption font scales with the caption height, so the text grows and shrinks with the row.
    g.setFont (QvCLAF_Base::kitFont ("Exo2 Medium",
                                     QvCLAF_Base::pointHeight (0.55f, instCaptionArea.getHeight(),
                                                               QvCLAF_Base::PointForm::truncated)));
    g.drawFittedText ("Inst", instCaptionArea, juce::Justification::centred, 1, 0.3f);
    g.drawFittedText ("Note", noteCaptionArea, juce::Justification::centred, 1, 0.3f);
    g.drawFittedText ("CH", channelCaptionArea, juce::Justification::centred, 1, 0.3f);
}
