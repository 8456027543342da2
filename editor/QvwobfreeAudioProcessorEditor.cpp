/*
 * Builds and lays out the plug-in window. The constructor makes the main look-and-feel the default
 * and builds the main panel from the processor's value tree, instrument names and preset-name
 * value. It binds each track's sequencer position and, where the upper panel has a chainer area,
 * each chainer's step. Then it adds the two action buttons, the output-note panel, the global
 * snapshot selector and the tooltip line. resized recomputes the areas through calcLayout and
 * restarts the window-size timer. The destructor cuts the look-and-feel links before the members
 * that own those looks are destroyed.
 */
#include "editor/QvwobfreeAudioProcessorEditor.h"

#include "core/engine/QvWOB_EngineTypes.h"
#include "core/plugin/QvwobfreeAudioProcessor.h"
#include "editor/common/QvLayoutRules.h"
#include "editor/common/QvLookAndFeelReset.h"
#include "editor/frame/QvWOB_GuiMain.h"
#include "editor/frame/QvWOB_TrkNotesSettingPanel.h"
#include "editor/frame/QvWOB_UpperPanelMain.h"

namespace
{
    // The SetAll and note-menu buttons both take their colours from here, so the two always match.
    void setActionButtonColours (juce::TextButton& b)
    {
        b.setColour (juce::TextButton::buttonOnColourId, juce::Colour (0xffdddddd));
        b.setColour (juce::TextButton::buttonColourId, juce::Colour (0xff5d5d5d));
        b.setColour (juce::TextButton::textColourOnId, juce::Colour (0xff121212));
        b.setColour (juce::TextButton::textColourOffId, juce::Colour (0xfff5f5f5));
    }
}

QvwobfreeAudioProcessorEditor::QvwobfreeAudioProcessorEditor (QvwobfreeAudioProcessor& p)
    : PluginEditorBase (p)
{
    fillOutputNoteComboIds();

    // Every component without a look of its own, every alert and popup menu, every font.
    defaultLookAndFeel = std::make_unique<QvDefaultLookAndFeelScope> (mainLookAndFeel);
    mainLookAndFeel.setColour (juce::AlertWindow::backgroundColourId, juce::Colour (0xcc040404));
    mainLookAndFeel.setColour (juce::AlertWindow::textColourId, juce::Colour (0xbbffffff));
    mainLookAndFeel.setColour (juce::AlertWindow::outlineColourId, juce::Colour (0xffffffff));
    mainLookAndFeel.setColour (juce::TextButton::buttonColourId, juce::Colour (0x0035e3c3));
    mainLookAndFeel.setColour (juce::TextButton::buttonOnColourId, juce::Colour (0x0035e3c3));
    mainLookAndFeel.setColour (juce::TextButton::textColourOffId, juce::Colour (0xbbffffff));
    mainLookAndFeel.setColour (juce::TextButton::textColourOnId, juce::Colour (0x00e9fcf8));
    mainLookAndFeel.setColour (juce::PopupMenu::backgroundColourId, juce::Colour (0xffd3d3d3));
    mainLookAndFeel.setColour (juce::PopupMenu::textColourId, juce::Colour (0xff0a0a0a));
    mainLookAndFeel.setColour (juce::PopupMenu::highlightedBackgroundColourId, juce::Colour (0xff121212));
    mainLookAndFeel.setColour (juce::PopupMenu::highlightedTextColourId, juce::Colour (0xffcccccc));
    mainLookAndFeel.setColour (juce::PopupMenu::headerTextColourId, juce::Colour (0xcccccccc));

    fillActionIds();

    // The names of tracks 0 to 7 as the processor holds them when the window opens.
    juce::StringArray names;
    for (int t = 0; t < 8; ++t)
        names.add (processor.getInstrumentName (t));
    // A juce::Value built from presetNameValue refers to the same underlying value, so a
    // preset-name change made in either place is seen in both.
    mainPanel = std::make_unique<QvWOB_GuiMain> (processor.getValueTreeState(), this, this, this, names,
                                                 juce::Value (processor.presetNameValue));
    addAndMakeVisible (*mainPanel);

    for (int i = 0; i < 8; ++i)
    {
        mainPanel->bindTrackPosition (i, processor.getSeqBlockPositionValue (i));
        // Chainer steps are bound only when the upper panel exists and holds a chainer area;
        // otherwise the chainer position values stay unbound.
        if (auto* upper = mainPanel->getUpperPanel(); upper != nullptr && upper->getBlockChainerArea() != nullptr)
            mainPanel->bindChainerStep (i, processor.getChainerPositionValue (i));
    }

    addAndMakeVisible (setAllButton);
    setAllButton.setLookAndFeel (&setAllButtonLookAndFeel);
    setAllButton.addListener (this);
    setActionButtonColours (setAllButton);
    setAllButton.setButtonText ("SetAll");
    setAllButton.setComponentID ("setalltrkmasterchainer");
    setAllButton.setTooltip ("set master block chainer of all tracks");

    addAndMakeVisible (noteMenuButton);
    noteMenuButton.setLookAndFeel (&setAllButtonLookAndFeel);
    noteMenuButton.addListener (this);
    setActionButtonColours (noteMenuButton);
    noteMenuButton.setButtonText ("tri");
    noteMenuButton.setComponentID ("trkoutnotemenu");
    noteMenuButton.setTooltip ("track output midi note menu");

    // The output-note window: a child without bounds until the menu opens it as a window.
    noteSettingPanel = std::make_unique<QvWOB_TrkNotesSettingPanel>();
    addAndMakeVisible (*noteSettingPanel);
    // fillOutputNoteComboIds ran at the start of the constructor, before the panel is given this
    // editor as its source of item ids.
    noteSettingPanel->setCloseListener (this);
    noteSettingPanel->setComboIds (this);

    addAndMakeVisible (globalSnapshotSelector);
    globalSnapshotSelector.attachToParameter (processor.getValueTreeState(), "g_trk_snap");

    setResizable (true, true);
    // The limits span 0.4 to 8 times the base size; with the base height of 470, the height runs
    // from 188 to 3760 pixels.
    setResizeLimits ((int) ((float) baseWidth * 0.4f), (int) ((float) baseHeight * 0.4f),
                     (int) ((float) baseWidth * 8.0f), (int) ((float) baseHeight * 8.0f));
    getConstrainer()->setFixedAspectRatio (baseAspectRatio);

    tooltipLine.setName ("tooltip");
    addAndMakeVisible (tooltipLine);
    tooltipLine.setLookAndFeel (&tooltipLookAndFeel);
    tooltipLine.setJustificationType (juce::Justification::centredLeft);
    tooltipLine.setColour (juce::Label::backgroundColourId, juce::Colour (0x00ffffff));
    tooltipLine.setColour (juce::Label::textColourId, juce::Colour (0xfff5f5f5));

    // Through the constrainer: a damaged settings file cannot open a window of any other aspect
    // or beyond the limits.
    const auto size = openingSize();
    setBoundsConstrained ({ getX(), getY(), size.getWidth(), size.getHeight() });
}

QvwobfreeAudioProcessorEditor::~QvwobfreeAudioProcessorEditor()
{
    // Open menus, boxes and choosers go first: they hold on to this window and its looks.
    dismissMenusAndDialogs();
    // Stopped before the looks are torn down, so a pending window-size callback cannot run on a
    // half-destroyed editor.
    stopTimer (kTimerWindowSize);
    // Back to the default of another editor still open, else to none.
    defaultLookAndFeel.reset();
    // These members were given member looks directly, so their links are cut before the tree-wide
    // reset.
    QvLookAndFeelReset::clear ({ &setAllButton, &noteMenuButton, &tooltipLine, mainPanel.get() });
    // Everything below styled by a member look-and-feel goes back to the default before those die.
    QvLookAndFeelReset::clearTree (*this);
}

juce::Rectangle<int> QvwobfreeAudioProcessorEditor::openingSize() const
{
    const auto [width, height] = processor.getWindowSize();
    // getConstrainer is not const, hence the cast. A missing constrainer counts as outside, which
    // falls back to the default size.
    const auto* c = const_cast<QvwobfreeAudioProcessorEditor*> (this)->getConstrainer();
    const bool inside = c != nullptr && width >= c->getMinimumWidth() && width <= c->getMaximumWidth()
                        && height >= c->getMinimumHeight() && height <= c->getMaximumHeight();
    // Any single bound failing rejects the stored size as a whole. For example, a stored height
    // below the minimum gives the default size, not a clamped one.
    if (inside)
        return { width, height };

    const auto [defaultWidth, defaultHeight] = processor.getDefaultWindowSize();
    return { defaultWidth, defaultHeight };
}

void QvwobfreeAudioProcessorEditor::calcLayout()
{
    using namespace QvLayoutRules;
    const int W = getWidth(), H = getHeight();

    mainArea = { 0, 0, W, H };

    // The tooltip line takes a thin strip near the bottom of the window, given as fractions of the
    // width and height so that it scales with the window.
    tooltipArea = between (part (0.008f, W), part (0.6f, W), part (0.957f, H), part (0.988f, H));
    // setX moves the area without changing its width. It shifts the area right by its own height
    // plus a gap of at least one pixel, leaving a square space at its left.
    tooltipArea.setX (tooltipArea.getX() + tooltipArea.getHeight() + juce::jmax (1, part (0.008f, W)));

    // 0.15 in single precision is a hair above 0.15, which rounds the base size's 70.5 up.
    const int inset = juce::roundToInt ((double) 0.15f * (double) H);
    // The note-setting window's area is the whole window inset equally on all four sides.
    noteSettingArea = mainArea.reduced (inset);
}

void QvwobfreeAudioProcessorEditor::resized()
{
    calcLayout();
    if (mainPanel != nullptr)
        mainPanel->setBounds (mainArea);
    // The tooltip line was added after the main panel, so it draws on top of it.
    tooltipLine.setBounds (tooltipArea);
    // The timer is restarted on every resize, so its callback comes only once resizing has paused
    // for the delay.
    startTimer (kTimerWindowSize, kWindowSizeDelayMs);
}

void QvwobfreeAudioProcessorEditor::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff121212));
}
