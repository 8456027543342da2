/*
 * Builds one row of the output-note window: a "SetN :" label followed by eight combo boxes, one
 * per track, each listing the 128 MIDI note names. Each box is tinted with its track's colour, and
 * all boxes share one flat popup look. calcLayout divides the row into a label strip and eight
 * equal slots, which resized then applies to the boxes.
 */
#include "QvWOB_TrkNotesSettingUnit.h"

#include "editor/common/QvLookAndFeelReset.h"
#include "editor/common/QvNoteNames.h"
#include "laf/QvTrackColours.h"

namespace
{
    int part (float fraction, int size) { return (int) (fraction * (float) size); }
    int max0 (int v) { return juce::jmax (0, v); }

    juce::Colour lightened (juce::Colour c)
    {
        // Moves each channel a sixth of the way toward white while keeping alpha: 0 becomes 42 and
        // 255 stays 255.
        auto channel = [] (juce::uint8 v) { return (juce::uint8) (int) (255.0f - (float) (255 - v) * 0.8333333f); };
        return juce::Colour (channel (c.getRed()), channel (c.getGreen()), channel (c.getBlue()), c.getAlpha());
    }
}

juce::String QvWOB_TrkNotesSettingUnit::noteName (int note)
{
    return QvNoteNames::nameOf (note);
}

QvWOB_TrkNotesSettingUnit::QvWOB_TrkNotesSettingUnit()
{
    for (int t = 0; t < kNumTracks; ++t)
    {
        auto& combo = combos[(size_t) t];
        const auto colour = trackColour (t);

        addAndMakeVisible (combo);
        combo.setName ("Track Output Note");
        combo.setLookAndFeel (&comboLook);
        combo.setEditableText (false);
        combo.setJustificationType (juce::Justification::centred);
        combo.setScrollWheelEnabled (true);
        combo.setColour (juce::ComboBox::backgroundColourId, juce::Colour (0xff080808));
        combo.setColour (juce::ComboBox::outlineColourId, juce::Colour (0x00000000));
        for (int n = 0; n < 128; ++n)
            combo.addItem (noteName (n), n + 1);

        combo.setColour (juce::ComboBox::textColourId, lightened (colour));
        combo.setColour (juce::ComboBox::outlineColourId, colour.withAlpha ((juce::uint8) 0x73));
    }

    // These colours live on the shared look, so they take effect for every box's popup menu.
    comboLook.setColour (juce::PopupMenu::backgroundColourId, juce::Colour (0xffdddddd));
    comboLook.setColour (juce::PopupMenu::textColourId, juce::Colour (0xff121212));
    comboLook.setColour (juce::PopupMenu::highlightedTextColourId, juce::Colour (0xffdddddd));
    comboLook.setColour (juce::PopupMenu::highlightedBackgroundColourId, juce::Colour (0xff080808));

    setOpaque (true);
}

QvWOB_TrkNotesSettingUnit::~QvWOB_TrkNotesSettingUnit()
{
    // comboLook is declared after combos and is destroyed before them, so each box drops its
    // pointer to the look first.
    for (auto& combo : combos)
        QvLookAndFeelReset::clear ({ &combo });
}

void QvWOB_TrkNotesSettingUnit::calcLayout()
{
    const int w = getWidth(), h = getHeight();
    wholeArea = { 0, 0, w, h };

    const int m = part (0.03f, h);
    innerArea = { m, m, max0 (w - 2 * m), max0 (h - 2 * m) };
    // For w = 800, h = 45: m = 1, the inner area is 798 wide, and the label takes 798 - 736 = 62
    // of it.
    labelArea = { m, m, max0 (innerArea.getWidth() - part (0.92f, w)), innerArea.getHeight() };

    const int v = juce::jmax (1, part (0.15f, h));
    const int left = labelArea.getRight() + 1;
    const int right = part (0.98f, w);
    // Same example: v = 6, left = 64 and right = 784, giving a combo row of {64, 7, 720, 31}; jmin
    // keeps x valid if left passes right.
    comboRow = { juce::jmin (left, right), labelArea.getY() + v, max0 (right - left), max0 (labelArea.getHeight() - 2 * v) };

    const int slot = max0 (part (0.125f, comboRow.getWidth()));
    // part (-0.5f, …) adds half of the width left over after eight slots, which centres them; at
    // width 725, slot = 90, 5 pixels are left over and firstX moves 2 pixels right.
    const int firstX = comboRow.getX() - part (-0.5f, comboRow.getWidth() - 8 * slot);
    // A gap of a tenth of a slot on each side, at least 1; at slot 90 each box is 72 wide.
    const int d = juce::jmax (1, part (0.1f, slot));

    for (int k = 0; k < kNumTracks; ++k)
        comboAreas[(size_t) k] = { firstX + k * slot + d, comboRow.getY(), max0 (slot - 2 * d), comboRow.getHeight() };
}

void QvWOB_TrkNotesSettingUnit::resized()
{
    calcLayout();
    for (int t = 0; t < kNumTracks; ++t)
        combos[(size_t) t].setBounds (comboAreas[(size_t) t]);
}

void QvWOB_TrkNotesSettingUnit::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff030303));
    g.setColour (juce::Colour (0xffaaaaaa));
    g.setFont (QvCLAF_Base::kitFont ("Exo2 Light", QvCLAF_Base::pointHeight (0.5f, labelArea.getHeight(),
                                                                            QvCLAF_Base::PointForm::truncated)));
    g.drawFittedText ("Set" + juce::String (noteSetIndex + 1) + " :", labelArea, juce::Justification::centred, 1, 0.3f);
}
