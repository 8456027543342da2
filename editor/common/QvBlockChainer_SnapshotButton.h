#pragma once

#include "editor/common/QvWOB_RadioSelector.h"

// The eight-slot snapshot selector of a track (trk<n>_ss), a block chainer (bc<n>_ss) and the
// global track snapshot (g_trk_snap).
class QvBlockChainer_SnapshotButton : public QvWOB_RadioSelector
{
public:
    static constexpr int kNumSlots = 8;

    QvBlockChainer_SnapshotButton();
    ~QvBlockChainer_SnapshotButton() override;

    void setButtonTooltips (const juce::String& text);
    // Colours of a track's or a chainer's selector, from the colour of that index.
    void setTrackColours (int trackIndex);
    void setChainerColours (int chainerIndex);

    juce::Colour getBackgroundColour() const noexcept { return backgroundColour; }

    void paint (juce::Graphics&) override;

protected:
    void parameterAttached (const juce::String& parameterId) override;

private:
    void applyScheme (juce::Colour on, juce::Colour off, juce::Colour textOn, juce::Colour textOff,
                      juce::Colour background);

    juce::LookAndFeel* buttonLook = nullptr;
    juce::LookAndFeel* masterSnapLook = nullptr;
    juce::Colour backgroundColour { 0xff232323 };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QvBlockChainer_SnapshotButton)
};
