#pragma once

#include "editor/common/QvWOB_GuiCommon.h"
#include "laf/buttons/QvCLAF_RndRstButton.h"

// A sequencer block's "R" (randomise) and "C" (clear) buttons; the editor's dispatch acts on them
// by their component IDs.
class QvGui_RndRstButton : public QvWOB_GuiCommon
{
public:
    QvGui_RndRstButton();
    ~QvGui_RndRstButton() override;

    // IDs "rnd_trk<t>_blk<b>" and "rst_trk<t>_blk<b>" (1-based); the listener, when given, hears both.
    void setupButtons (juce::Button::Listener* listener, int trackIndex, int blockIndex);

    void setButtonOnColour (juce::Colour c) { setColourOnBoth (juce::TextButton::buttonOnColourId, c); }
    void setButtonColour (juce::Colour c) { setColourOnBoth (juce::TextButton::buttonColourId, c); }
    void setTextOnColour (juce::Colour c) { setColourOnBoth (juce::TextButton::textColourOnId, c); }
    void setTextOffColour (juce::Colour c) { setColourOnBoth (juce::TextButton::textColourOffId, c); }

    juce::TextButton& getRandomiseButton() noexcept { return buttons[0]; }
    juce::TextButton& getClearButton() noexcept { return buttons[1]; }

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    void setColourOnBoth (int colourId, juce::Colour c);

    QvCLAF_RndRstButton buttonLook;
    juce::TextButton buttons[2];
    juce::Rectangle<int> buttonAreas[2];

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QvGui_RndRstButton)
};
