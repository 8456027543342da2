/*
 * Declares the editor's root component, which owns the top bar, the upper panel and the track
 * panels and also runs as a multi-timer with two timer IDs. The constructor takes the parameter
 * state and the shared slider, button and label listeners; createTrackPanel shows that track
 * panels are built from the state and the button and label listeners. calcLayout fills the layout
 * rectangles, which the getters return so other code can read the editor's geometry. Engine
 * position values and chainer steps arrive through the bind methods as juce::Value objects.
 */
#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "editor/common/QvWOB_GuiCommon.h"
#include "editor/tracks/QvWOB_TrkPanelMain.h"

// Forward declarations keep this header from including both panels; the pointers to them are held
// in unique_ptr members.
class QvPluginMenuPanel;
class QvWOB_UpperPanelMain;

// The panel over the whole editor: the window's frame (title strip with the names, the bottom strip
// with the information sign) and every other panel: the top bar, the upper area and one row per
// played track, track 1 at the bottom. It carries what passes between panels: block-size changes,
// clicks in track rows and the engine's position values.
class QvWOB_GuiMain : public QvWOB_GuiCommon,
                      public juce::MultiTimer
{
public:
    using TrackPanel = QvWOB_TrkPanelMain;

    // IDs passed to juce::MultiTimer; each names one independent timer, so the two must stay
    // distinct.
    static constexpr int kTimerFollowMultiSlider = 0;
    static constexpr int kTimerShowMasterChainer = 1;

    QvWOB_GuiMain (juce::AudioProcessorValueTreeState& state, juce::Slider::Listener* sliderListener,
                   juce::Button::Listener* buttonListener, juce::Label::Listener* labelListener,
                   const juce::StringArray& instrumentNames, const juce::Value& presetNameValue);
    // Declared here but defined out of line, so the unique_ptr members of forward-declared types
    // are destroyed where those types are complete.
    ~QvWOB_GuiMain() override;

    void setInstrumentNames (const juce::StringArray& names);
    void bindTrackPosition (int track, const juce::Value& position);
    void bindChainerStep (int chainer, const juce::Value& chainStep);

    int getNumTrackPanels() const noexcept { return trackPanels.size(); }
    // OwnedArray's operator[] returns nullptr for an index outside 0..size-1, so callers must
    // check the result.
    TrackPanel* getTrackPanel (int track) const noexcept { return trackPanels[track]; }
    QvWOB_UpperPanelMain* getUpperPanel() const noexcept { return upperPanel.get(); }
    QvPluginMenuPanel* getTopBar() const noexcept { return topBar.get(); }
    int getSelectedTrack() const noexcept { return selectedTrack; }

    juce::Rectangle<int> getTitleArea() const noexcept { return titleArea; }
    juce::Rectangle<int> getTopBarArea() const noexcept { return topBarArea; }
    juce::Rectangle<int> getUpperArea() const noexcept { return upperArea; }
    juce::Rectangle<int> getTrackArea() const noexcept { return trackArea; }
    // Indexes a three-element std::array without a bounds check: row must lie in 0..2.
    juce::Rectangle<int> getTrackRowArea (int row) const noexcept { return trackRowAreas[(size_t) row]; }
    juce::Rectangle<int> getIconArea() const noexcept { return iconArea; }

    void paint (juce::Graphics&) override;
    void resized() override;
    void mouseDown (const juce::MouseEvent&) override;
    void handleAsyncUpdate() override;
    void comboBoxChanged (juce::ComboBox*) override;
    using QvWOB_GuiCommon::timerCallback;
    using juce::MultiTimer::isTimerRunning;
    using juce::MultiTimer::getTimerInterval;
    // Declaring timerCallback(int) would hide the inherited timerCallback(); the using lines above
    // keep the base versions visible beside this override.
    void timerCallback (int timerId) override;

private:
    void calcLayout();

    TrackPanel* createTrackPanel (juce::AudioProcessorValueTreeState& state, juce::Button::Listener* buttonListener,
                                  juce::Label::Listener* labelListener, int track, const juce::String& instrumentName);
    int trackBlockStepCount (int track, int block) const;
    void setTrackBlockStepCount (int track, int block, int count);
    int trackMasterChainer (int track) const;
    void setTrackInstrumentName (int track, const juce::String& name);
    void bindTrackPositionValue (int track, const juce::Value& position);

    std::unique_ptr<QvPluginMenuPanel> topBar;
    juce::OwnedArray<TrackPanel> trackPanels;
    std::unique_ptr<QvWOB_UpperPanelMain> upperPanel;
    std::unique_ptr<juce::Drawable> infoIcon;
    juce::HashMap<juce::String, std::pair<int, int>> blockComboMap;
    // -1 means no track is selected.
    int selectedTrack = -1;

    juce::Rectangle<int> localArea, mainArea, upperArea, titleArea, topBarArea, trackArea, iconArea;
    // Exactly three row rectangles, read through getTrackRowArea.
    std::array<juce::Rectangle<int>, 3> trackRowAreas;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QvWOB_GuiMain)
};
