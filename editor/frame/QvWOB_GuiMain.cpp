/*
 * Assembles the main editor page: one row panel per active track, the upper panel, the top bar and
 * an info icon. The rows' block size boxes report to comboBoxChanged, which finds the track and
 * block from the box's name. It then pushes the new step count to both the row and the upper
 * panel's multi-slider. A press in a row selects that track through mouseDown and an async update.
 * Two timers keep the selection in line with the multi-slider window and show the selected track's
 * master chainer shortly after a press. calcLayout computes the areas from fractions of the page
 * size, and resized applies them.
 */
#include "editor/frame/QvWOB_GuiMain.h"

#include "core/engine/QvWOB_EngineTypes.h"
#include "editor/common/QvLayoutRules.h"
#include "editor/common/QvLookAndFeelReset.h"
#include "editor/frame/QvPluginMenuPanel.h"
#include "editor/frame/QvWOB_UpperPanelMain.h"
#include "laf/QvCLAF_Base.h"

#include "BinaryData.h"

namespace
{
    std::unique_ptr<juce::Drawable> loadInfoIcon()
    {
        const auto svg = juce::XmlDocument::parse (juce::String::fromUTF8 (BinaryData::infosign_svg, BinaryData::infosign_svgSize));
        return svg != nullptr ? juce::Drawable::createFromSVG (*svg) : nullptr;
    }
}

QvWOB_GuiMain::QvWOB_GuiMain (juce::AudioProcessorValueTreeState& state, juce::Slider::Listener* sliderListener,
                              juce::Button::Listener* buttonListener, juce::Label::Listener* labelListener,
                              const juce::StringArray& instrumentNames, const juce::Value& presetNameValue)
{
    // Keys are the names the size boxes must carry: track 0, block 2 is found under "trk1block3".
    for (int t = 0; t < kActiveTrackCount; ++t)
        for (int b = 0; b < kBlocksPerTrack; ++b)
            blockComboMap.set ("trk" + juce::String (t + 1) + "block" + juce::String (b + 1), { t, b });

    for (int i = 0; i < kActiveTrackCount; ++i)
    {
        // StringArray gives an empty string out of range, so a short name list leaves the later
        // rows unnamed.
        auto* panel = trackPanels.add (createTrackPanel (state, buttonListener, labelListener, i, instrumentNames[i]));
        panel->setComponentID ("trk" + juce::String (i + 1));
        // Presses anywhere in a row, its controls included, select the row's track.
        panel->addMouseListener (this, true);
        addAndMakeVisible (panel);
    }

    // Built after the rows: the step-count loop below reads the rows and writes to this panel.
    upperPanel = std::make_unique<QvWOB_UpperPanelMain> (state, sliderListener, buttonListener);
    addAndMakeVisible (*upperPanel);

    topBar = std::make_unique<QvPluginMenuPanel> (buttonListener, presetNameValue);
    addAndMakeVisible (*topBar);

    // The multi-slider blocks show as many steps as the blocks' own size boxes.
    for (int t = 0; t < trackPanels.size(); ++t)
        for (int b = 0; b < kBlocksPerTrack; ++b)
            upperPanel->setMultiSliderBlockStepCount (t, b, trackBlockStepCount (t, b));

    // A missing or unparsable icon leaves infoIcon null, and paint then skips it.
    infoIcon = loadInfoIcon();

    setOpaque (true);
    // The follow timer polls once a second. The show-chainer timer stays stopped until a press
    // starts it.
    juce::MultiTimer::startTimer (kTimerFollowMultiSlider, 1000);
    juce::MultiTimer::stopTimer (kTimerShowMasterChainer);
}

QvWOB_GuiMain::~QvWOB_GuiMain()
{
    // Cancelling first keeps a pending selection update from reaching a page that is being torn
    // down.
    cancelPendingUpdate();
    juce::MultiTimer::stopTimer (kTimerFollowMultiSlider);
    juce::MultiTimer::stopTimer (kTimerShowMasterChainer);
    for (auto* panel : trackPanels)
        panel->removeMouseListener (this);
    QvLookAndFeelReset::clearTree (*this);
}

//==============================================================================
// Where the rows meet the track panel's own interface.

QvWOB_GuiMain::TrackPanel* QvWOB_GuiMain::createTrackPanel (juce::AudioProcessorValueTreeState& state,
                                                            juce::Button::Listener* buttonListener,
                                                            juce::Label::Listener* labelListener, int track,
                                                            const juce::String& instrumentName)
{
    // The row's size boxes report here already while it is being built; comboBoxChanged only
    // acts on rows that are in trackPanels.
    return new QvWOB_TrkPanelMain (state, buttonListener, this, labelListener, track, instrumentName);
}

int QvWOB_GuiMain::trackBlockStepCount (int track, int block) const
{
    // An out-of-range index gives null here, so a bad track returns 0.
    auto* panel = trackPanels[track];
    return panel != nullptr ? panel->getBlockStepCount (block) : 0;
}

void QvWOB_GuiMain::setTrackBlockStepCount (int track, int block, int count)
{
    if (auto* panel = trackPanels[track])
        panel->setBlockStepCount (block, count);
}

int QvWOB_GuiMain::trackMasterChainer (int track) const
{
    auto* panel = trackPanels[track];
    return panel != nullptr ? panel->getMasterChainer() : 0;
}

void QvWOB_GuiMain::setTrackInstrumentName (int track, const juce::String& name)
{
    if (auto* panel = trackPanels[track])
        panel->setInstrumentName (name);
}

void QvWOB_GuiMain::bindTrackPositionValue (int track, const juce::Value& position)
{
    if (auto* panel = trackPanels[track])
        panel->bindPositionValue (position);
}

//==============================================================================
void QvWOB_GuiMain::setInstrumentNames (const juce::StringArray& names)
{
    // The shorter of the two lists decides; extra names or extra rows are ignored.
    for (int i = 0; i < trackPanels.size() && i < names.size(); ++i)
        if (trackPanels[i] != nullptr)
            setTrackInstrumentName (i, names[i]);
}

void QvWOB_GuiMain::bindTrackPosition (int track, const juce::Value& position)
{
    if (juce::isPositiveAndBelow (track, trackPanels.size()) && trackPanels[track] != nullptr)
        bindTrackPositionValue (track, position);
}

void QvWOB_GuiMain::bindChainerStep (int chainer, const juce::Value& chainStep)
{
    if (upperPanel != nullptr)
        upperPanel->bindChainerStep (chainer, chainStep);
}

void QvWOB_GuiMain::comboBoxChanged (juce::ComboBox* box)
{
    // Only the block size boxes report here; any other name is no block.
    if (box == nullptr || ! blockComboMap.contains (box->getName()))
        return;

    // The key was checked just above, so the lookup cannot return a default pair.
    const auto [track, block] = blockComboMap[box->getName()];
    // The selected ID is taken as the step count itself, so the box's item IDs must equal the
    // counts; with nothing selected it is 0.
    const int count = box->getSelectedId();

    // While a row is still being constructed, it is not yet in trackPanels and upperPanel is still
    // null, so both guards drop its early reports. The constructor sets the upper panel's counts
    // afterwards.
    if (juce::isPositiveAndBelow (track, trackPanels.size()) && trackPanels[track] != nullptr)
        setTrackBlockStepCount (track, block, count);
    if (upperPanel != nullptr)
        upperPanel->setMultiSliderBlockStepCount (track, block, count);
}

void QvWOB_GuiMain::mouseDown (const juce::MouseEvent& e)
{
    auto* top = getTopLevelComponent();
    // Measured in the top-level component, so the press and every row share one coordinate space,
    // whichever child received the press.
    const int y = e.getEventRelativeTo (top).getPosition().y;

    // Track 1 is the bottom row: the first row whose top lies above the press is the one pressed.
    int row = -1;
    // Rows are tested from track 0, the bottom row, upwards. Example: with row tops at 300, 200
    // and 100, a press at y 250 fails row 0 and matches row 1. At most 8 rows are tested.
    for (int i = 0; i < juce::jmin (trackPanels.size(), 8); ++i)
    {
        if (y >= top->getLocalPoint (trackPanels[i], juce::Point<int>()).y)
        {
            row = i;
            break;
        }
    }

    // A press above every row, or on the track already selected, needs no reselection but still
    // shows the chainer after 200 ms.
    if (row < 0 || row == selectedTrack)
    {
        juce::MultiTimer::startTimer (kTimerShowMasterChainer, 200);
        return;
    }

    selectedTrack = row;
    // The upper panel is told later, in handleAsyncUpdate, which also starts the chainer timer.
    triggerAsyncUpdate();
}

void QvWOB_GuiMain::handleAsyncUpdate()
{
    if (selectedTrack == -1 || upperPanel == nullptr)
        return;

    upperPanel->selectMultiSliderTrack (selectedTrack);
    juce::MultiTimer::startTimer (kTimerShowMasterChainer, 200);
}

void QvWOB_GuiMain::timerCallback (int timerId)
{
    if (timerId == kTimerFollowMultiSlider)
    {
        // While the multi-slider window is open, a track chosen there becomes selectedTrack
        // without any press.
        if (upperPanel != nullptr && upperPanel->getMultiSliderWindow() != nullptr)
        {
            const int t = upperPanel->getMultiSliderTrack();
            if (t != -1)
                selectedTrack = t;
        }
        return;
    }

    if (timerId == kTimerShowMasterChainer)
    {
        // Runs after the click's own master-chainer change has landed.
        if (upperPanel != nullptr && juce::isPositiveAndBelow (selectedTrack, trackPanels.size())
            && trackPanels[selectedTrack] != nullptr)
            upperPanel->showChainerUnit (trackMasterChainer (selectedTrack));
        // This timer fires once and is stopped after its first tick.
        juce::MultiTimer::stopTimer (kTimerShowMasterChainer);
    }
}

//==============================================================================
void QvWOB_GuiMain::calcLayout()
{
    using namespace QvLayoutRules;
    const int W = getWidth(), H = getHeight();
    localArea = getLocalBounds();

    const int topH = roundedPart (0.069f, H);
    const int botH = roundedPart (0.048f, H);
    // The main area is what remains between a top strip of 0.069 and a bottom strip of 0.048 of
    // the height.
    mainArea = { 0, topH, W, max0 (max0 (H - topH) - botH) };

    // The upper panel takes the main area minus its lower 0.439 share, which holds the track rows.
    upperArea = { 0, mainArea.getY(), W, max0 (mainArea.getHeight() - part (0.439f, mainArea.getHeight())) };

    const int e = juce::jmax (1, roundedPart (0.01f, W));
    const int y0 = juce::jmax (1, part (0.0095f, H));
    const int y1 = mainArea.getY() - juce::jmax (1, part (0.0075f, H));
    // The title band runs from y0 to just above the main area; jmin keeps its top from passing y1
    // at very small heights.
    titleArea = { e, juce::jmin (y0, y1), max0 (W - 2 * e), max0 (y1 - y0) };

    const int m = part (0.1f, titleArea.getWidth());
    // The top bar is inset by a tenth of the title width on each side, placed one pixel down and
    // made two pixels shorter.
    topBarArea = { titleArea.getX() + m, titleArea.getY() + 1, max0 (titleArea.getWidth() - 2 * m),
                   max0 (titleArea.getHeight() - 2) };

    const int k = juce::jmax (1, roundedPart (0.009f, H));
    const int b = mainArea.getBottom() - k;
    // The track band runs from the upper panel's bottom to k pixels above the main area's bottom;
    // jmin keeps its top no lower than b.
    trackArea = { 0, juce::jmin (b, upperArea.getBottom()), W, max0 (b - upperArea.getBottom()) };

    const int gap = juce::jmax (1, roundedPart (0.008f, H));
    const int s = juce::jmax (1, roundedPart (0.007f, W));
    // The centring below assumes three rows of r plus two gaps. Example: a band of 300 with gap 5
    // gives r = 290 × 0.312 = 90 and a top offset of (300 − 270 − 10) / 2 = 10.
    const int r = (int) ((float) (trackArea.getHeight() - 2 * gap) * 0.312f);
    const int rowHeight = max0 (r);
    const int rowWidth = max0 (trackArea.getWidth() - 2 * s);
    const int top = trackArea.getY() + (int) ((float) (trackArea.getHeight() - 3 * r - 2 * gap) * 0.5f);
    for (int j = 0; j < (int) trackRowAreas.size(); ++j)
        trackRowAreas[(size_t) j] = { trackArea.getX() + s, top + j * (rowHeight + gap), rowWidth, rowHeight };

    const int iconY = part (0.959f, H);
    const int side = max0 (part (0.99f, H) - iconY);
    const int iconX = juce::jmin (part (0.008f, W), part (0.6f, W));
    // The icon square is inset by one pixel on each side.
    iconArea = { iconX + 1, iconY + 1, max0 (side - 2), max0 (side - 2) };
}

void QvWOB_GuiMain::resized()
{
    calcLayout();

    // Track 1 (index 0) in the bottom row.
    const int rows = (int) trackRowAreas.size();
    for (int i = 0; i < trackPanels.size() && i < rows; ++i)
        trackPanels[i]->setBounds (trackRowAreas[(size_t) (rows - 1 - i)]);

    if (upperPanel != nullptr)
        upperPanel->setBounds (upperArea);
    if (topBar != nullptr)
        topBar->setBounds (topBarArea);
}

void QvWOB_GuiMain::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff000000));
    // The partly transparent fill lies over an opaque one, so the page stays opaque as setOpaque
    // promises.
    g.fillAll (juce::Colour (0xe6232323));

    g.setColour (juce::Colour (0xff3f3f3f));
    g.fillRect (trackArea);

    g.setColour (juce::Colour (0xff474747));
    g.drawLine ((float) trackArea.getX(), (float) trackArea.getBottom(), (float) trackArea.getRight(),
                (float) trackArea.getBottom(), 1.0f);

    g.setColour (juce::Colour (0xffd7d7d7));
    g.setFont (QvCLAF_Base::kitFont ("Exo2 Medium", (float) QvLayoutRules::part (0.68f, titleArea.getHeight())));
    // Both titles share the same band, one justified left and the other right.
    g.drawFittedText ("QV-WOB", titleArea, juce::Justification::left, 1, 0.3f);
    g.drawFittedText ("QV-Plugins", titleArea, juce::Justification::right, 1, 0.3f);

    if (infoIcon != nullptr && ! iconArea.isEmpty())
    {
        infoIcon->setTransformToFit (iconArea.toFloat(), juce::RectanglePlacement::centred);
        // replaceColour alters the drawable itself, so after the first paint no white remains for
        // later calls to replace.
        infoIcon->replaceColour (juce::Colours::white, juce::Colour (0xffdddddd));
        infoIcon->draw (g, 1.0f);
    }
}
