/*
 * Holds a track's four block panels and drives their playing-step indicators from the engine's
 * position value. bindPositionValue ties position to that value. Each later change reaches
 * valueChanged, which parses the text, decodes it into a block and step, moves the visible
 * indicators to that block and lights the step. resized splits the width into four equal blocks
 * with gaps and builds the separator path that paint strokes in the track colour.
 */
#include "editor/tracks/QvWOB_ChainerSeqMode_MainPanel.h"

#include "editor/common/QvLayoutRules.h"
#include "laf/QvTrackColours.h"

QvWOB_ChainerSeqMode_MainPanel::QvWOB_ChainerSeqMode_MainPanel (juce::AudioProcessorValueTreeState& state,
                                                                juce::Button::Listener* buttonListener,
                                                                juce::ComboBox::Listener* comboListener,
                                                                int track)
    : trackIndex (track), position (*this)
{
    // add returns the new panel, so each panel is owned by the array and made a child in one step.
    for (int b = 0; b < kNumBlocks; ++b)
        addAndMakeVisible (blocks.add (new QvWOB_ChainerSeqMode_BlockUnitPanel (state, buttonListener,
                                                                                 comboListener, trackIndex, b)));
    setOpaque (true);
}

QvWOB_ChainerSeqMode_MainPanel::~QvWOB_ChainerSeqMode_MainPanel() = default;

void QvWOB_ChainerSeqMode_MainPanel::bindPositionValue (const juce::Value& engineValue)
{
    // Referring to another value notifies our listener at once with whatever it holds; the view
    // follows the engine's next change only, so nothing lights while the transport stands still.
    const juce::ScopedValueSetter<bool> quiet (binding, true);
    position.bind (engineValue);
}

int QvWOB_ChainerSeqMode_MainPanel::getBlockStepCount (int block) const
{
    // OwnedArray's operator[] returns null for an index out of range, so any block number is
    // accepted here.
    if (auto* panel = blocks[block])
        return panel->getSelectedStepCount();
    return 0;
}

void QvWOB_ChainerSeqMode_MainPanel::setBlockStepCount (int block, int n)
{
    if (auto* panel = blocks[block])
        panel->setStepCount (n);
}

std::pair<int, int> QvWOB_ChainerSeqMode_MainPanel::decodePosition (int code)
{
    // Code 23 gives block 2, step 3. Code 18 (step 8) and code 47 (block 4) are both out of range
    // and give (0, 0).
    const int block = code / 10, step = code % 10;
    if (code < 0 || block >= kNumBlocks || step >= QvChainerSeqMode_GridUnit::kNumSteps)
        return { 0, 0 };
    return { block, step };
}

int QvWOB_ChainerSeqMode_MainPanel::parsePositionText (const juce::String& text)
{
    // Examples: " -12abc" reads -12, "x5" reads 0, and "99999999" stops at 1000000.
    auto s = text.trimStart();
    bool negative = false;
    if (s.startsWithChar ('-') || s.startsWithChar ('+'))
    {
        negative = s[0] == '-';
        s = s.substring (1);
    }

    // Leading digits only; more than any code needs reads as "too large" rather than overflowing.
    juce::int64 v = 0;
    for (auto p = s.getCharPointer(); p.isDigit(); ++p)
        v = juce::jmin ((juce::int64) 1000000, v * 10 + (juce::int64) (*p - '0'));
    return (int) (negative ? -v : v);
}

void QvWOB_ChainerSeqMode_MainPanel::valueChanged (juce::Value& v)
{
    if (binding || ! position.refersTo (v))
        return;

    // Negative results are clamped to 0 here, so they also land on block 0, step 0.
    const int code = juce::jmax (0, parsePositionText (v.toString()));
    const auto [block, step] = decodePosition (code);

    // Indicators change blocks only when the block changes. On the first call currentBlock is -1
    // and blocks[-1] is null, so nothing is hidden.
    if (block != currentBlock)
    {
        if (auto* old = blocks[currentBlock])
            old->setStepLedsVisible (false);
        currentBlock = block;
        if (auto* now = blocks[currentBlock])
            now->setStepLedsVisible (true);
    }

    // The step is passed on every change, even when the block stays the same.
    if (auto* now = blocks[currentBlock])
        now->setCurrentStep (step);
}

void QvWOB_ChainerSeqMode_MainPanel::resized()
{
    using namespace QvLayoutRules;
    const int W = getWidth(), H = getHeight();
    // For W = 400 with g = 3: bw = (400 - 9) / 4 = 97 and x0 = (400 - 388 - 9) / 2 = 1, so the
    // blocks start at 1, 101, 201 and 301.
    const int g = juce::jmax (1, roundedPart (0.008f, W));
    const int bw = max0 ((int) ((float) (W - 3 * g) * 0.25f));
    const int x0 = (int) ((float) (W - 4 * bw - 3 * g) * 0.5f);

    // The path is rebuilt on each resize: three vertical lines, one centred in each gap, none
    // after the last block.
    separators.clear();
    for (int b = 0; b < kNumBlocks; ++b)
    {
        blockAreas[b] = { x0 + b * (bw + g), 0, bw, max0 (H) };
        if (b < kNumBlocks - 1)
        {
            const float x = (float) blockAreas[b].getRight() + (float) g * 0.5f;
            separators.startNewSubPath (x, (float) blockAreas[b].getY());
            separators.lineTo (x, (float) blockAreas[b].getBottom());
        }
        if (auto* panel = blocks[b])
            panel->setBounds (blockAreas[b]);
    }
}

void QvWOB_ChainerSeqMode_MainPanel::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff3f3f3f));
    // The separators use the brightened track colour at alpha 0xb3 of 255.
    g.setColour (trackColour (trackIndex).brighter (0.2f).withAlpha ((juce::uint8) 0xb3));
    g.strokePath (separators, juce::PathStrokeType (0.6f));
}
