/*
 * Builds and lays out the editor of one block chainer: the 32-step grid, the direction and
 * snapshot selectors, the speed and size boxes, and the copy and paste buttons, all coloured after
 * the chainer. Parameters are found by ids built from the chainer number plus one. The size box
 * sets the grid's active count through comboBoxChanged, and the engine's chain step reaches the
 * grid through bindChainerPositionValue. calcLayout derives every area from fractions of the
 * unit's size, and paint draws labels into the areas the children leave free.
 */
#include "QvWOB_BlockChainerUnit.h"

#include "editor/common/QvLookAndFeelReset.h"
#include "editor/common/QvWidgetSetup.h"
#include "laf/QvCLAF_Base.h"
#include "laf/QvTrackColours.h"

QvWOB_BlockChainerUnit::QvWOB_BlockChainerUnit (juce::AudioProcessorValueTreeState& state, int chainer,
                                                juce::Button::Listener* buttonListener)
    : chainerIndex (chainer),
      colour (trackColour (chainer))
{
    // The one-based number used in every id. Chainer 0 gives bc1_dir, bc1_ss, bc1_siz, bc1_spd,
    // copy_bc1 and paste_bc1.
    const auto n = juce::String (chainerIndex + 1);

    grid = std::make_unique<QvBlockChainer_GridUnit> (state, chainerIndex);
    addAndMakeVisible (*grid);

    addAndMakeVisible (directionSelector);
    directionSelector.setTrackColour (chainerIndex);
    directionSelector.attachToParameter (state, "bc" + n + "_dir");

    addAndMakeVisible (snapshotSelector);
    snapshotSelector.setChainerColours (chainerIndex);
    snapshotSelector.attachToParameter (state, "bc" + n + "_ss");
    snapshotSelector.setButtonTooltips ("snapshot of this block chainer");

    QvWidgetSetup::setFlatMenuPopupColours (menuLook, colour, juce::Colour (0xff232323));

    setUpComboBox (sizeBox);
    // Registered before the size attachment exists, so the attachment's first selection already
    // reaches comboBoxChanged.
    sizeBox.addListener (this);
    sizeBox.setTooltip ("step size of this block chainer");
    QvWidgetSetup::fillSizeCombo (sizeBox, QvBlockChainer_GridUnit::kNumEntries);
    // The attachment selects the stored size at once, so the grid is dimmed from the start.
    sizeAttachment = std::make_unique<juce::AudioProcessorValueTreeState::ComboBoxAttachment> (state, "bc" + n + "_siz", sizeBox);

    setUpComboBox (speedBox);
    speedBox.setTooltip ("sequencer running speed of this block chainer");
    // Item ids start at 1; the items run from fastest to slowest.
    speedBox.addItemList ({ "Spd x2", "Spd x1", "Spd /2", "Spd /4" }, 1);
    speedAttachment = std::make_unique<juce::AudioProcessorValueTreeState::ComboBoxAttachment> (state, "bc" + n + "_spd", speedBox);

    // Every unit receives the same listener from its container, so the chainer number in the id is
    // what tells the buttons apart.
    setUpButton (copyButton, "Copy", "copy_bc" + n, buttonListener);
    setUpButton (pasteButton, "Paste", "paste_bc" + n, buttonListener);

    setOpaque (true);
}

QvWOB_BlockChainerUnit::~QvWOB_BlockChainerUnit()
{
    // Removed first, so no selection change during teardown calls back into a half-destroyed unit.
    sizeBox.removeListener (this);
    sizeAttachment.reset();
    speedAttachment.reset();
    // These four were given member looks in the setUp functions, so their links are cut before
    // those looks are destroyed.
    QvLookAndFeelReset::clear ({ &speedBox, &sizeBox, &copyButton, &pasteButton });
}

void QvWOB_BlockChainerUnit::setUpComboBox (juce::ComboBox& box)
{
    addAndMakeVisible (box);
    box.setLookAndFeel (&menuLook);
    box.setScrollWheelEnabled (true);
    box.setColour (juce::ComboBox::backgroundColourId, juce::Colour (0x00000000));
    box.setColour (juce::ComboBox::textColourId, colour.brighter (0.2f));
    box.setColour (juce::ComboBox::outlineColourId, colour.withAlpha ((juce::uint8) 0x66));
}

void QvWOB_BlockChainerUnit::setUpButton (juce::TextButton& b, const juce::String& text, const juce::String& id,
                                          juce::Button::Listener* listener)
{
    addAndMakeVisible (b);
    b.setLookAndFeel (&copyPasteLook);
    b.setColour (juce::TextButton::buttonOnColourId, colour);
    b.setColour (juce::TextButton::buttonColourId, colour.darker (0.2f).withAlpha ((juce::uint8) 0x33));
    b.setColour (juce::TextButton::textColourOnId, juce::Colour (0xff0a0a0a));
    b.setColour (juce::TextButton::textColourOffId, colour.brighter (0.2f));
    b.setButtonText (text);
    b.setTooltip ("copy/paste snapshot state");
    b.setComponentID (id);
    if (listener != nullptr)
        b.addListener (listener);
}

void QvWOB_BlockChainerUnit::bindChainerPositionValue (const juce::Value& engineValue)
{
    if (grid != nullptr)
        grid->bindPositionValue (engineValue);
}

void QvWOB_BlockChainerUnit::comboBoxChanged (juce::ComboBox* box)
{
    // Item index 0 means one active step and index 31 means all 32. With nothing selected the
    // index is -1, giving a count of 0 and no active step.
    if (box == &sizeBox && grid != nullptr)
        grid->setActiveCount (sizeBox.getSelectedItemIndex() + 1);
}

void QvWOB_BlockChainerUnit::calcLayout()
{
    const int w = getWidth();
    const int h = getHeight();
    const auto fw = (float) w;
    const auto fh = (float) h;
    auto nonNeg = [] (int v) { return juce::jmax (0, v); };

    // Worked at 1000 by 500: ax is 25, and the number band at the top is 965 wide and 48 high.
    const int ax = (int) (0.025f * fw);
    numberBand = { ax, 0, nonNeg (juce::roundToInt (0.99f * fw) - ax), nonNeg (h - (int) (0.905f * fh)) };

    // Below the band comes a gap of 2% of the height, never under one pixel, which gives y 58. The
    // label column reaches down to 66% of the height, so it is 272 high.
    const int by = numberBand.getBottom() + juce::jmax (1, juce::roundToInt (0.02f * fh));
    labelColumn = { 0, by, numberBand.getX(), nonNeg ((int) (0.66f * fh) - by) };

    rowHeight = nonNeg ((int) (0.248f * (float) labelColumn.getHeight()));
    // Four rows of 24.8% each with 1-pixel gaps, centred in the label column. A height of 272
    // gives rows 67 high, and 4 × 67 + 3 = 271 leaves an offset that truncates to 0.
    const int rowTop = labelColumn.getY() + (int) ((float) (labelColumn.getHeight() - 4 * rowHeight - 3) * 0.5f);
    for (int r = 0; r < 4; ++r)
        rowAreas[r] = { labelColumn.getX(), rowTop + r * (rowHeight + 1), labelColumn.getWidth(), rowHeight };

    // The grid sits right of the label column and under the number band, so the row labels line up
    // with the grid and the step numbers with its columns.
    gridArea = { numberBand.getX(), labelColumn.getY(), numberBand.getWidth(), labelColumn.getHeight() };

    controlRow = { gridArea.getX(), gridArea.getBottom() + juce::jmax (1, juce::roundToInt (0.038f * fh)),
                   gridArea.getWidth(), juce::roundToInt (0.115f * fh) };
    const auto cw = (float) controlRow.getWidth();
    controlBand = { (int) (0.02f * cw), controlRow.getY(), nonNeg ((int) (0.207f * cw)), controlRow.getHeight() };
    directionArea = { controlBand.getRight() + juce::jmax (1, (int) (0.028f * cw)), controlRow.getY(),
                      nonNeg ((int) (0.425f * cw)), controlRow.getHeight() };
    speedArea = { directionArea.getRight() + (int) (0.02f * cw), controlRow.getY(),
                  nonNeg ((int) (0.16f * cw)), controlRow.getHeight() };
    sizeArea = { speedArea.getRight() + (int) (0.02f * cw), controlRow.getY(),
                 nonNeg ((int) (0.158f * cw)), controlRow.getHeight() };
    // Keeps the size box's right edge at w - 1 or less without letting its width go negative.
    if (sizeArea.getRight() >= w - 1)
        sizeArea.setRight (juce::jmax (sizeArea.getX(), w - 1));

    const int ty = controlRow.getBottom() + juce::jmax (1, juce::roundToInt (0.048f * fh));
    const int tb = h - juce::jmax (1, juce::roundToInt (0.02f * fh));
    snapshotRow = { gridArea.getX(), ty, gridArea.getWidth(), nonNeg (tb - ty) };
    // The snapshot band and selector reuse the control band's and the direction selector's
    // columns, so the two rows align.
    snapshotBand = { controlBand.getX(), snapshotRow.getY(), controlBand.getWidth(), snapshotRow.getHeight() };
    snapshotArea = { directionArea.getX(), snapshotRow.getY(), directionArea.getWidth(), snapshotRow.getHeight() };
    const int xl = snapshotArea.getRight() + juce::jmax (1, (int) (0.02f * (float) snapshotRow.getWidth()));
    copyPasteArea = { xl, snapshotRow.getY() + 1, nonNeg (snapshotRow.getRight() - 1 - xl), nonNeg (snapshotRow.getHeight() - 2) };
    // Copy takes half the space less one pixel; paste starts one pixel after it, held within the
    // space's right edge.
    copyArea = copyPasteArea.withWidth (nonNeg ((int) (0.5f * (float) copyPasteArea.getWidth()) - 1));
    pasteArea = copyPasteArea.withLeft (juce::jmin (copyArea.getRight() + 1, copyPasteArea.getRight()));

    // The same 0.0312 fraction the grid uses for its column width, but taken of the unit's width
    // rather than the grid's.
    numberBoxWidth = (int) (0.0312f * fw);
}

void QvWOB_BlockChainerUnit::resized()
{
    calcLayout();
    if (grid != nullptr)
        grid->setBounds (gridArea);
    directionSelector.setBounds (directionArea);
    speedBox.setBounds (speedArea);
    sizeBox.setBounds (sizeArea);
    snapshotSelector.setBounds (snapshotArea);
    copyButton.setBounds (copyArea);
    pasteButton.setBounds (pasteArea);
}

void QvWOB_BlockChainerUnit::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff030303));

    const auto labelColour = colour.brighter (0.3f);
    g.setColour (labelColour.withAlpha ((juce::uint8) 0x7f));
    g.setFont (QvCLAF_Base::kitFont ("Exo2 Medium", QvCLAF_Base::pointHeight (0.58f, rowHeight, QvCLAF_Base::PointForm::truncated)));
    for (int r = 0; r < 4; ++r)
        g.drawFittedText (juce::String (4 - r), rowAreas[r], juce::Justification::centred, 1, 0.3f);

    if (grid != nullptr)
    {
        // Step numbers sit above each grid column. getColumnX is in grid coordinates, hence adding
        // the grid's x.
        g.setFont (QvCLAF_Base::kitFont ("Exo2 Light", QvCLAF_Base::pointHeight (0.7f, numberBand.getHeight(), QvCLAF_Base::PointForm::truncated)));
        for (int k = 0; k < QvBlockChainer_GridUnit::kNumEntries; ++k)
        {
            // Steps 1, 5, 9 and so on are drawn stronger, marking groups of four.
            g.setColour (colour.withAlpha ((juce::uint8) (k % 4 == 0 ? 0xd9 : 0x47)));
            const juce::Rectangle<int> box (grid->getColumnX (k) + gridArea.getX(), numberBand.getY(),
                                            numberBoxWidth, numberBand.getHeight());
            g.drawFittedText (juce::String (k + 1), box, juce::Justification::centredTop, 1, 0.3f);
        }
    }

    g.setColour (colour.withAlpha ((juce::uint8) 0x23));
    g.fillRoundedRectangle (controlBand.toFloat(), 2.0f);
    g.fillRoundedRectangle (snapshotBand.toFloat(), 2.0f);

    g.setColour (labelColour.withAlpha ((juce::uint8) 0xe6));
    // The height is truncated to whole points before the font is made.
    g.setFont (juce::Font ("Exo2 Light", (float) (int) (0.92f * (float) controlBand.getHeight()), juce::Font::bold));
    g.drawFittedText ("Control", controlBand, juce::Justification::centred, 1, 0.3f);
    g.drawFittedText ("Snapshot", snapshotBand, juce::Justification::centred, 1, 0.3f);
}
