/*
 * Builds the output-note window's content: eight rows, one per note set, each row a unit of eight
 * note combo boxes, plus a Close button. setComboIds gives every box a component ID of the form
 * "trkoutnote_setN_trkM" and a shared listener, and setCloseListener does the same for the button
 * with "closewindow", so one listener can tell the controls apart by ID. refreshSet pushes stored
 * notes back into a row without notifying that listener. resized runs calcLayout first and then
 * places the rows and the button from the rectangles it computed.
 */
#include "QvWOB_TrkNotesSettingPanel.h"

#include "editor/common/QvLookAndFeelReset.h"
#include "laf/QvTrackColours.h"

namespace
{
    // k scales the font relative to the title height; the point size is truncated, not rounded.
    juce::Font titleFont (int titleHeight, float k)
    {
        return QvCLAF_Base::kitFont ("Exo2 Light", QvCLAF_Base::pointHeight (k, titleHeight, QvCLAF_Base::PointForm::truncated));
    }

    // Truncates toward zero, e.g. part (0.05f, 400) gives 20.
    int part (float fraction, int size) { return (int) (fraction * (float) size); }
    // Clamps a computed size at zero so that a very small window never yields negative widths or
    // heights.
    int max0 (int v) { return juce::jmax (0, v); }
}

QvWOB_TrkNotesSettingPanel::QvWOB_TrkNotesSettingPanel()
{
    addAndMakeVisible (closeButton);
    closeButton.setButtonText ("Close");
    // closeLook is declared after closeButton and is therefore destroyed first; the destructor
    // clears the button's look before that happens.
    closeButton.setLookAndFeel (&closeLook);
    closeButton.setColour (juce::TextButton::buttonOnColourId, juce::Colour (0xffcccccc));
    closeButton.setColour (juce::TextButton::buttonColourId, juce::Colour (0xff202020));
    closeButton.setColour (juce::TextButton::textColourOnId, juce::Colour (0xff0a0a0a));
    closeButton.setColour (juce::TextButton::textColourOffId, juce::Colour (0xffbbbbbb));

    for (int s = 0; s < kNumSets; ++s)
    {
        addAndMakeVisible (rows[(size_t) s]);
        // The index feeds the component IDs in setComboIds and the row's "SetN :" label.
        rows[(size_t) s].noteSetIndex = s;
    }

    setOpaque (true);
}

QvWOB_TrkNotesSettingPanel::~QvWOB_TrkNotesSettingPanel()
{
    QvLookAndFeelReset::clear ({ &closeButton });
}

void QvWOB_TrkNotesSettingPanel::setCloseListener (juce::Button::Listener* listener)
{
    closeButton.setComponentID ("closewindow");
    closeButton.addListener (listener);
}

void QvWOB_TrkNotesSettingPanel::setComboIds (juce::ComboBox::Listener* listener)
{
    for (auto& row : rows)
        for (int t = 0; t < QvWOB_TrkNotesSettingUnit::kNumTracks; ++t)
        {
            auto& combo = row.combos[(size_t) t];
            // For example, row 2 and track 0 give "trkoutnote_set3_trk1", which makes both numbers
            // 1-based.
            combo.setComponentID ("trkoutnote_set" + juce::String (row.noteSetIndex + 1) + "_trk" + juce::String (t + 1));
            combo.addListener (listener);
        }
}

void QvWOB_TrkNotesSettingPanel::refreshSet (int set, const std::array<int, 8>& notes)
{
    // An out-of-range set index leaves every row untouched.
    if (! juce::isPositiveAndBelow (set, kNumSets))
        return;

    auto& row = rows[(size_t) set];
    for (int t = 0; t < QvWOB_TrkNotesSettingUnit::kNumTracks; ++t)
    {
        auto& combo = row.combos[(size_t) t];
        const int note = notes[(size_t) t];
        // Items were added in note order, so item index equals note number and getItemId (note) is
        // note + 1; a note such as -1 or 128 selects ID 0, which clears the box.
        if (juce::isPositiveAndBelow (note, combo.getNumItems()))
            combo.setSelectedId (combo.getItemId (note), juce::dontSendNotification);
        else
            combo.setSelectedId (0, juce::dontSendNotification);
    }
}

void QvWOB_TrkNotesSettingPanel::userTriedToCloseWindow()
{
    // Hidden, not deleted: the editor opens it again from the menu.
    removeFromDesktop();
}

void QvWOB_TrkNotesSettingPanel::calcLayout()
{
    const int w = getWidth(), h = getHeight();
    wholeArea = { 0, 0, w, h };
    // Every size below is a fraction of the window. For h = 600: my = 18, the title is 30 tall,
    // the header starts at 72 and is 33 tall, the first row starts at 111, and each row is 45 tall
    // on a 52 pixel pitch.
    const int mx = part (0.05f, w), my = part (0.03f, h);

    titleArea = { mx, my, max0 (w - 2 * mx), max0 (max0 (h - 2 * my) - part (0.89f, h)) };
    headerArea = { mx, titleArea.getBottom() + juce::jmax (1, part (0.041f, h)), max0 (w - 2 * mx), max0 (part (0.055f, h)) };

    rowAreas[0] = { mx, headerArea.getBottom() + juce::jmax (1, part (0.01f, h)), max0 (w - 2 * mx), max0 (part (0.075f, h)) };
    for (int s = 1; s < kNumSets; ++s)
        rowAreas[(size_t) s] = rowAreas[(size_t) s - 1].translated (0, rowAreas[(size_t) s - 1].getHeight() + part (0.013f, h));

    const int closeWidth = part (0.1f, w);
    // Horizontally centred at a tenth of the width, near the bottom.
    closeArea = { (w - closeWidth) / 2, part (0.893f, h), closeWidth, part (0.07f, h) };
}

void QvWOB_TrkNotesSettingPanel::resized()
{
    calcLayout();
    for (int s = 0; s < kNumSets; ++s)
        rows[(size_t) s].setBounds (rowAreas[(size_t) s]);
    closeButton.setBounds (closeArea);
}

void QvWOB_TrkNotesSettingPanel::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff030303));

    g.setColour (juce::Colour (0xfff8f4e6));
    // The border is at least one pixel thick; at h = 600, part gives 1.
    g.drawRect (wholeArea.toFloat(), (float) juce::jmax (1, part (0.003f, getHeight())));

    g.setColour (juce::Colour (0xffdddddd));
    g.setFont (titleFont (titleArea.getHeight(), 0.75f));
    // A minimum horizontal scale of 0.3 lets the text squeeze to 30% of its width before it is
    // truncated.
    g.drawFittedText ("Track Output Note Setting", titleArea, juce::Justification::centred, 1, 0.3f);

    // Each heading stands above its column.
    const auto& firstRow = rows[0];

    g.setFont (titleFont (titleArea.getHeight(), 0.68f));
    for (int t = 0; t < QvWOB_TrkNotesSettingUnit::kNumTracks; ++t)
    {
        // comboAreas are in the row's own coordinates; adding rowAreas[0].getX() moves each
        // heading into panel coordinates so it lines up with its column.
        const auto& box = firstRow.comboAreas[(size_t) t];
        g.setColour (trackColour (t));
        g.drawFittedText ("Track" + juce::String (t + 1),
                          { box.getX() + rowAreas[0].getX(), headerArea.getY(), box.getWidth(), box.getHeight() },
                          juce::Justification::centred, 1, 0.3f);
    }
}
