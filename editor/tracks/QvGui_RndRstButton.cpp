/*
 * Lays out a sequencer block's randomise and clear buttons side by side. setupButtons gives them
 * IDs that carry the 1-based track and block and routes their clicks to an outside listener. The
 * colour setters write one colour to both buttons at once.
 */
#include "editor/tracks/QvGui_RndRstButton.h"

#include "editor/common/QvLookAndFeelReset.h"

QvGui_RndRstButton::QvGui_RndRstButton()
{
    const char* const texts[] = { "R", "C" };
    const char* const tips[] = { "randomize grid states of this sequencer block",
                                 "clear grid states of this sequencer block" };
    for (int i = 0; i < 2; ++i)
    {
        addAndMakeVisible (buttons[i]);
        buttons[i].setLookAndFeel (&buttonLook);
        buttons[i].setMouseCursor (juce::MouseCursor::PointingHandCursor);
        buttons[i].setButtonText (texts[i]);
        buttons[i].setTooltip (tips[i]);
    }
}

QvGui_RndRstButton::~QvGui_RndRstButton()
{
    // Detaches both buttons from buttonLook before the members are destroyed.
    QvLookAndFeelReset::clear ({ &buttons[0], &buttons[1] });
}

void QvGui_RndRstButton::setupButtons (juce::Button::Listener* listener, int trackIndex, int blockIndex)
{
    // Indexes are shown 1-based: track 0, block 2 give "_trk1_blk3", so the IDs are
    // "rnd_trk1_blk3" and "rst_trk1_blk3".
    const juce::String target ("_trk" + juce::String (trackIndex + 1) + "_blk" + juce::String (blockIndex + 1));
    buttons[0].setComponentID ("rnd" + target);
    buttons[1].setComponentID ("rst" + target);

    // Without a listener the IDs are still set, but no one hears the clicks.
    if (listener != nullptr)
        for (auto& b : buttons)
            b.addListener (listener);
}

void QvGui_RndRstButton::setColourOnBoth (int colourId, juce::Colour c)
{
    for (auto& b : buttons)
        b.setColour (colourId, c);
}

void QvGui_RndRstButton::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff3f3f3f));
    g.setColour (juce::Colour (0xff2b2b2b));
    g.fillRoundedRectangle (getLocalBounds().toFloat(), 4.0f);
}

void QvGui_RndRstButton::resized()
{
    const int W = getWidth(), H = getHeight();
    // The gap is 5% of the width and never below 1 px, and the two buttons share the rest. For W =
    // 100: gap = 5, bw = 47, and the second button starts at 52 with width 48.
    const int gap = juce::jmax (1, (int) (0.05f * (float) W));
    const int bw = juce::jmax (0, (int) ((float) (W - gap) * 0.5f));
    const int cx = juce::jmin (W, bw + gap);
    buttonAreas[0] = { 0, 0, bw, H };
    buttonAreas[1] = { cx, 0, juce::jmax (0, W - cx), H };
    for (int i = 0; i < 2; ++i)
        buttons[i].setBounds (buttonAreas[i]);
}
