#pragma once

#include "editor/frame/PluginEditorBase.h"

// The plug-in window: a fixed-aspect, resizable frame around the main panel with the tooltip line
// in its bottom strip. It opens at the size the user left it at.
class QvwobfreeAudioProcessorEditor : public PluginEditorBase
{
public:
    explicit QvwobfreeAudioProcessorEditor (QvwobfreeAudioProcessor&);
    ~QvwobfreeAudioProcessorEditor() override;

    void paint (juce::Graphics&) override;
    void resized() override;
    void calcLayout() override;

    // The stored size, or the default size when the stored one lies outside the window's limits.
    juce::Rectangle<int> openingSize() const;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QvwobfreeAudioProcessorEditor)
};
