/*
 * Assembles the multi-slider page: a track selector and a window selector bound to parameters, one
 * track unit per track, a set-all knob, a randomise-range knob and randomise/clear buttons. Both
 * selectors' slider values are watched through juce::Value objects, and any change queues an
 * asynchronous update. That update pushes the chosen window to every block, shows only the chosen
 * track, recolours the controls in its colour and lays the page out again. The set-all knob and
 * the two buttons have no attachment; the listeners passed in receive them, with distinct
 * component IDs.
 */
#include "QvWOB_MsliderMain.h"

#include "core/plugin/QvParamTable.h"
#include "editor/common/QvLookAndFeelReset.h"
#include "editor/common/QvWidgetSetup.h"
#include "laf/QvCLAF_Base.h"
#include "laf/QvTrackColours.h"

QvWOB_MsliderMain::QvWOB_MsliderMain (juce::AudioProcessorValueTreeState& state, juce::Slider::Listener* sliderListener,
                                      juce::Button::Listener* buttonListener)
{
    addAndMakeVisible (trackSelector);
    trackSelector.attachToParameter (state, "msldr_trk");
    // Listening starts here, but the Values follow the selectors only once referTo runs near the
    // end of the constructor.
    trackValue.addListener (this);

    addAndMakeVisible (windowSelector);
    windowSelector.attachToParameter (state, "msldr_wndw");
    // Track 0 colours apply until update() sets those of the selected track.
    windowSelector.setTrackColours (0);
    windowValue.addListener (this);

    for (int t = 0; t < kNumTrackUnits; ++t)
    {
        trackUnits[(size_t) t] = std::make_unique<QvWOB_MsliderTrkUnit> (state, buttonListener, t);
        addAndMakeVisible (*trackUnits[(size_t) t]);
    }

    for (auto& knob : knobs)
    {
        addAndMakeVisible (knob);
        QvWidgetSetup::setupNumberBox (knob, &knobLook);
        knob.setRange (0.0, 1.0, 0.01);
    }
    // No parameter backs set-all. Reporting only on release gives the listener one call per drag
    // instead of one per movement.
    auto& setAll = knobs[0];
    setAll.setName ("SetAll");
    setAll.setChangeNotificationOnlyOnRelease (true);
    setAll.setComponentID ("setall");
    if (sliderListener != nullptr)
        setAll.addListener (sliderListener);
    setAll.setTooltip ("set current displayed slider values");

    auto& range = knobs[1];
    range.setName ("Rnd Range");
    range.setTooltip ("randomize range");
    // Kept as a member so the knob stays bound to its parameter for the page's life.
    rangeAttachment = std::make_unique<juce::AudioProcessorValueTreeState::SliderAttachment> (state, "msldr_rndrange", range);

    const char* const texts[] = { "R", "C" };
    const char* const ids[] = { "rnd_allmslider", "rst_allmslider" };
    const char* const tips[] = { "randomize current displayed slider values", "clear current displayed slider values" };
    for (int i = 0; i < 2; ++i)
    {
        auto& b = buttons[(size_t) i];
        addAndMakeVisible (b);
        b.setLookAndFeel (&buttonLook);
        b.setMouseCursor (juce::MouseCursor::PointingHandCursor);
        b.setButtonText (texts[i]);
        b.setComponentID (ids[i]);
        b.setTooltip (tips[i]);
        if (buttonListener != nullptr)
            b.addListener (buttonListener);
    }

    // Both Values share the selectors' slider value objects. Any change of those sliders, by mouse
    // or through the attached parameters, therefore reaches valueChanged.
    trackValue.referTo (trackSelector.getSelectSlider().getValueObject());
    windowValue.referTo (windowSelector.getSelectSlider().getValueObject());

    // Run directly, so the page starts in the stored track and window without waiting for the
    // message loop.
    update();
    setOpaque (true);
}

QvWOB_MsliderMain::~QvWOB_MsliderMain()
{
    // Listeners and any queued update go first, so no update() can run while the members are torn
    // down.
    trackValue.removeListener (this);
    windowValue.removeListener (this);
    cancelPendingUpdate();
    rangeAttachment.reset();
    QvLookAndFeelReset::clear ({ &knobs[0], &knobs[1], &buttons[0], &buttons[1] });
}

void QvWOB_MsliderMain::valueChanged (juce::Value&)
{
    // Several changes made before the message loop runs collapse into a single update().
    triggerAsyncUpdate();
}

void QvWOB_MsliderMain::handleAsyncUpdate()
{
    update();
}

void QvWOB_MsliderMain::update()
{
    const int window = (int) windowSelector.getSelectSlider().getValue();
    // Every block of every track gets the window, hidden tracks included, so switching track needs
    // no extra pass. setWindow ignores an index outside 0..2.
    for (auto& unit : trackUnits)
        if (unit != nullptr)
            for (int b = 0; b < QvWOB_MsliderTrkUnit::kNumBlocks; ++b)
                if (auto* block = unit->getBlockUnit (b))
                    block->setWindow (window);

    shownTrack = (int) trackSelector.getSelectSlider().getValue();
    showSelectedTrack();
    // Layout follows because placeChildren gives bounds only to the track unit now shown.
    calcLayout();
    placeChildren();
}

void QvWOB_MsliderMain::showSelectedTrack()
{
    // The index reaches the colour table: only a track of the model counts.
    if (! juce::isPositiveAndBelow (shownTrack, QvParamTable::kNumTracks))
        return;

    for (int i = 0; i < kNumTrackUnits; ++i)
        if (auto* unit = trackUnits[(size_t) i].get())
        {
            unit->setVisible (i == shownTrack);
            unit->setEnabled (i == shownTrack);
        }

    windowSelector.setTrackColours (shownTrack);

    const auto colour = trackColour (shownTrack);
    for (auto& knob : knobs)
    {
        knob.setColour (juce::Slider::backgroundColourId, juce::Colour (0x00161616));
        knob.setColour (juce::Slider::textBoxOutlineColourId, colour.withAlpha ((juce::uint8) 0x99));
        knob.setColour (juce::Slider::textBoxTextColourId, colour.withAlpha ((juce::uint8) 0xe6));
    }
    for (auto& b : buttons)
    {
        b.setColour (juce::TextButton::buttonOnColourId, colour.brighter (0.2f));
        b.setColour (juce::TextButton::buttonColourId, colour);
        b.setColour (juce::TextButton::textColourOnId, juce::Colour (0xff121212));
        b.setColour (juce::TextButton::textColourOffId, colour.brighter (0.2f).withAlpha ((juce::uint8) 0xe6));
    }
}

void QvWOB_MsliderMain::calcLayout()
{
    const int w = getWidth();
    const int h = getHeight();
    const auto fw = (float) w;
    const auto fh = (float) h;
    auto nonNeg = [] (int v) { return juce::jmax (0, v); };

    localArea = getLocalBounds();

    const int e = juce::roundToInt (0.06f * fh);
    const int l = juce::roundToInt (0.01f * fw);
    const int r = juce::roundToInt (0.057f * fw);
    // jmin and nonNeg keep each rectangle's position in range and its size at zero or more on a
    // very small page. With w = 800 and h = 400: e = 24, l = 8 and r = 46, so leftColumn is {8,
    // 24, 38, 352}.
    leftColumn = { juce::jmin (l, r), e, nonNeg (r - l), nonNeg (h - 2 * e) };
    const auto ah = (float) leftColumn.getHeight();

    windowSelectorArea = { leftColumn.getX() + 1, (int) (0.29f * ah), nonNeg (leftColumn.getWidth() - 2), nonNeg ((int) (0.33f * ah)) };

    const int captionHeight = nonNeg ((int) (0.084f * ah));
    const int captionGap = juce::jmax (1, juce::roundToInt (0.025f * fh));
    int cy = (int) (0.69f * ah);
    for (auto& c : captionAreas)
    {
        c = { leftColumn.getX(), cy, leftColumn.getWidth(), captionHeight };
        cy = c.getBottom() + captionGap;
    }

    const int tl = leftColumn.getRight() + juce::jmax (1, juce::roundToInt (0.0085f * fw));
    const int tr = (int) (0.65f * fw);
    // The height is h minus round(0.89 h), roughly 11% of the page: h = 400 gives 400 - 356 = 44.
    trackSelectorArea = { juce::jmin (tl, tr), (int) (0.05f * fh), nonNeg (tr - tl), h - juce::jmin (h, juce::roundToInt (0.89f * fh)) };

    const int kl = trackSelectorArea.getRight() + juce::jmax (1, juce::roundToInt (0.01f * fw));
    const int kr = (int) (0.98f * fw);
    controlStrip = { juce::jmin (kl, kr), trackSelectorArea.getY(), nonNeg (kr - kl), trackSelectorArea.getHeight() };
    const auto kw = (float) controlStrip.getWidth();

    setAllArea = controlStrip.withWidth (nonNeg ((int) (0.33f * kw)));
    const int gap = juce::jmax (1, (int) (0.032f * kw));
    rangeArea = { setAllArea.getRight() + gap, controlStrip.getY(), nonNeg ((int) (0.43f * kw)), controlStrip.getHeight() };

    const int bl = rangeArea.getRight() + gap;
    const int br = controlStrip.getRight();
    // When the space runs out (bl >= br), the area collapses to zero width at br - 1.
    buttonArea = { bl < br ? bl : br - 1, controlStrip.getY(), nonNeg (br - 1 - bl), controlStrip.getHeight() };

    const int v = juce::jmax (1, juce::roundToInt (0.01f * fh));
    const int bw = nonNeg ((int) (0.49f * (float) buttonArea.getWidth()));
    const int bh = nonNeg (buttonArea.getHeight() - 2 * v);
    // Two buttons, each 49% of the area's width, sit side by side and are centred as a pair.
    const int bx = buttonArea.getX() + (int) ((float) (buttonArea.getWidth() - 2 * bw) * 0.5f);
    randomiseArea = { bx, buttonArea.getY() + v, bw, bh };
    clearArea = { bx + bw, buttonArea.getY() + v, bw, bh };

    const int right99 = (int) (0.99f * fw);
    const int top = trackSelectorArea.getBottom() + juce::jmax (1, juce::roundToInt (0.037f * fh));
    const int bottom = juce::roundToInt (0.96f * fh);
    // Track units sit below the selector row. They run from the selector's left edge to 99% of the
    // width and down to 96% of the height.
    trackUnitArea = { juce::jmin (trackSelectorArea.getX(), right99), juce::jmin (top, bottom),
                      nonNeg (right99 - trackSelectorArea.getX()), nonNeg (bottom - top) };
}

void QvWOB_MsliderMain::placeChildren()
{
    trackSelector.setBounds (trackSelectorArea);
    // Only the shown track unit is placed. Hidden ones keep their old bounds until an update shows
    // and places them.
    if (auto* unit = getTrackUnit (shownTrack))
        unit->setBounds (trackUnitArea);
    windowSelector.setBounds (windowSelectorArea);
    knobs[0].setBounds (setAllArea);
    knobs[1].setBounds (rangeArea);
    buttons[0].setBounds (randomiseArea);
    buttons[1].setBounds (clearArea);
}

void QvWOB_MsliderMain::resized()
{
    calcLayout();
    placeChildren();
}

void QvWOB_MsliderMain::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff030303));
    g.setColour (juce::Colour (0xffbfbfbf));
    // One font serves all three captions, sized from the first caption's height, since every
    // caption area shares captionHeight.
    g.setFont (QvCLAF_Base::kitFont ("Exo2 Medium", QvCLAF_Base::pointHeight (0.73f, captionAreas[0].getHeight(), QvCLAF_Base::PointForm::truncated)));
    const char* const captions[] = { "Velo", "Prob", "Shift" };
    // Each caption is fitted on one line and may be squeezed horizontally down to 30% before it is
    // shortened.
    for (int i = 0; i < 3; ++i)
        g.drawFittedText (captions[i], captionAreas[(size_t) i], juce::Justification::centred, 1, 0.3f);
}
