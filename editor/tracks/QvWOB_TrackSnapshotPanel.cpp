/*
 * Lays out a track's snapshot area: a "Snapshot" caption with Copy and Paste buttons beside it in
 * the top band, and the snapshot selector across the width below. The constructor gives the
 * buttons neutral greys. setTrackColour replaces their on and off-text colours with the track's
 * own and passes the index to the selector. attachToParameter binds the selector, and setupButtons
 * names the buttons per track and hands them a listener. calcLayout fills the areas that resized
 * and paint use.
 */
#include "editor/tracks/QvWOB_TrackSnapshotPanel.h"

#include "editor/common/QvLayoutRules.h"
#include "editor/common/QvLookAndFeelReset.h"
#include "laf/QvTrackColours.h"

QvWOB_TrackSnapshotPanel::QvWOB_TrackSnapshotPanel()
{
    addAndMakeVisible (snapshotSelector);
    snapshotSelector.setButtonTooltips ("active snapshot of this track");

    const char* const texts[] = { "Copy", "Paste" };
    for (int i = 0; i < 2; ++i)
    {
        auto& b = copyPasteButtons[i];
        addAndMakeVisible (b);
        b.setLookAndFeel (&copyPasteLook);
        // These greys hold until setTrackColour gets a valid index; that call keeps the off
        // background and the on-text colour set here.
        b.setColour (juce::TextButton::buttonOnColourId, juce::Colour (0xffcccccc));
        b.setColour (juce::TextButton::buttonColourId, juce::Colour (0xff202020));
        b.setColour (juce::TextButton::textColourOnId, juce::Colour (0xff0a0a0a));
        b.setColour (juce::TextButton::textColourOffId, juce::Colour (0xffbbbbbb));
        b.setButtonText (texts[i]);
        b.setTooltip ("copy/paste snapshot state");
    }
    setOpaque (true);
}

QvWOB_TrackSnapshotPanel::~QvWOB_TrackSnapshotPanel()
{
    QvLookAndFeelReset::clear ({ &copyPasteButtons[0], &copyPasteButtons[1] });
}

void QvWOB_TrackSnapshotPanel::setTrackColour (int trackIndex)
{
    // An index outside 0..7 leaves both the buttons and the selector uncoloured.
    if (! juce::isPositiveAndBelow (trackIndex, 8))
        return;
    const auto c = trackColour (trackIndex);
    snapshotSelector.setTrackColours (trackIndex);
    for (auto& b : copyPasteButtons)
    {
        b.setColour (juce::TextButton::buttonOnColourId, c);
        b.setColour (juce::TextButton::textColourOffId, c.withAlpha ((juce::uint8) 0xbf));
    }
}

void QvWOB_TrackSnapshotPanel::attachToParameter (juce::AudioProcessorValueTreeState& state,
                                                  const juce::String& parameterId)
{
    snapshotSelector.attachToParameter (state, parameterId);
}

void QvWOB_TrackSnapshotPanel::setupButtons (juce::Button::Listener* listener, int trackIndex)
{
    // Without a listener the buttons get no IDs either, unlike the randomise and clear pairs.
    if (listener == nullptr)
        return;
    const juce::String n (trackIndex + 1);
    // trackIndex 0 gives "copy_trk1" and "paste_trk1".
    copyPasteButtons[0].setComponentID ("copy_trk" + n);
    copyPasteButtons[1].setComponentID ("paste_trk" + n);
    for (auto& b : copyPasteButtons)
        b.addListener (listener);
}

void QvWOB_TrackSnapshotPanel::calcLayout()
{
    using namespace QvLayoutRules;
    const int W = getWidth(), H = getHeight();
    localArea = { 0, 0, W, H };
    // The caption takes 45% of the width and the band above the lower 55% of the height.
    captionArea = { 0, 0, max0 (part (0.45f, W)), max0 (H - part (0.55f, H)) };

    const int g = juce::jmax (1, part (0.08f, H));
    // Copy sits right of the caption, 45% of the remaining width (less 2 px) wide. It is inset by
    // g, 8% of H and at least 1 px, from the top and bottom of the caption band.
    copyArea = { captionArea.getRight() + 1, g, max0 ((int) ((float) (W - captionArea.getWidth() - 2) * 0.45f)),
                 max0 (captionArea.getHeight() - 2 * g) };
    // Paste has the same size and row, shifted right past Copy by 3% of W.
    pasteArea = copyArea.withX (copyArea.getRight() + part (0.03f, W));

    const int m = juce::jmax (1, roundedPart (0.025f, W));
    const int t = captionArea.getBottom() + juce::jmax (1, roundedPart (0.05f, H));
    const int b = part (0.92f, H);
    // If the caption band ends below 92% of H, the selector starts at that line with height 0
    // instead of a negative height.
    selectorArea = { m, juce::jmin (t, b), max0 (W - 2 * m), max0 (b - t) };
}

void QvWOB_TrackSnapshotPanel::resized()
{
    calcLayout();
    snapshotSelector.setBounds (selectorArea);
    copyPasteButtons[0].setBounds (copyArea);
    copyPasteButtons[1].setBounds (pasteArea);
}

void QvWOB_TrackSnapshotPanel::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff3f3f3f));
    g.setColour (juce::Colour (0xff2c2c2c));
    // Corner radius 1, nearly square, unlike the 4 px panels of the track row.
    g.fillRoundedRectangle (localArea.toFloat(), 1.0f);

    g.setColour (juce::Colour (0xffafafaf));
    g.setFont (QvCLAF_Base::kitFont ("Exo2 Medium",
                                     QvCLAF_Base::pointHeight (0.53f, captionArea.getHeight(),
                                                               QvCLAF_Base::PointForm::truncated)));
    g.drawFittedText ("Snapshot", captionArea, juce::Justification::centred, 1, 0.3f);
}
