/*
 * Builds the top bar's two groups of text buttons from fixed tables and styles them with one
 * shared look. Every click goes to the editor's listener, which tells the buttons apart by their
 * component IDs. The preset button's text follows a shared Value: it is set once at construction
 * and again on each change through valueChanged. resized lays the buttons out from fractions of
 * the panel width via calcLayout and mirrors the next button. The destructor runs
 * QvLookAndFeelReset::clearTree over the panel before any member, the look included, is destroyed.
 */
#include "editor/frame/QvPluginMenuPanel.h"

#include "editor/common/QvLayoutRules.h"
#include "editor/common/QvLookAndFeelReset.h"

namespace
{
    struct ButtonSpec
    {
        const char* text;
        const char* componentId;
        const char* tooltip;
    };

    // Indexed by BarButton: the constructor reads barSpecs[i] for button i, so the rows must stay
    // in enum order. The version row's empty ID and tooltip are never applied.
    constexpr ButtonSpec barSpecs[] = {
        { "ver 1.1.5", "", "" },
        { "Menu", "menu", "plugin menu" },
        { "Preset", "preset", "loading preset" },
        { "<", "preset_left", "changing preset" },
        { ">", "preset_right", "changing preset" },
    };

    // Indexed by HistoryButton in the same way: undo first, redo second.
    constexpr ButtonSpec historySpecs[] = {
        { "Undo", "undo", "undo" },
        { "Redo", "redo", "redo" },
    };

    // Both groups share the on-state colours and differ only in the off background and off text
    // colour that the caller passes in.
    void setGroupColours (juce::TextButton& b, juce::Colour off, juce::Colour textOff)
    {
        b.setColour (juce::TextButton::buttonOnColourId, juce::Colour (0xddffffff));
        b.setColour (juce::TextButton::buttonColourId, off);
        b.setColour (juce::TextButton::textColourOnId, juce::Colour (0xff121212));
        b.setColour (juce::TextButton::textColourOffId, textOff);
    }
}

QvPluginMenuPanel::QvPluginMenuPanel (juce::Button::Listener* editorListener, const juce::Value& presetNameValue)
{
    presetName.referTo (presetNameValue);
    presetName.addListener (this);

    for (int i = 0; i < numBarButtons; ++i)
    {
        auto& b = barButtons[(size_t) i];
        addAndMakeVisible (b);
        b.setLookAndFeel (&menuLook);
        setGroupColours (b, juce::Colour (0xff080808), juce::Colour (0xfff1f1f1));
        b.setButtonText (barSpecs[i].text);
        if (i == versionLabel)
        {
            // A label drawn as a button: it takes no clicks and reaches no listener.
            b.setInterceptsMouseClicks (false, false);
            // The continue also skips the ID and tooltip, so the label keeps an empty component ID
            // and no dispatch can match it.
            continue;
        }
        // A null listener still builds the panel; its buttons simply report to nobody.
        if (editorListener != nullptr)
            b.addListener (editorListener);
        b.setComponentID (barSpecs[i].componentId);
        b.setTooltip (barSpecs[i].tooltip);
    }

    for (int i = 0; i < numHistoryButtons; ++i)
    {
        auto& b = historyButtons[(size_t) i];
        addAndMakeVisible (b);
        b.setLookAndFeel (&menuLook);
        setGroupColours (b, juce::Colour (0xff232323), juce::Colour (0xfff0f0f0));
        b.setButtonText (historySpecs[i].text);
        if (editorListener != nullptr)
            b.addListener (editorListener);
        b.setComponentID (historySpecs[i].componentId);
        b.setTooltip (historySpecs[i].tooltip);
    }

    // The Value may already hold a name when the panel is built; without this the button would
    // show "Preset" until the next change arrives.
    const auto current = presetName.toString();
    if (current.isNotEmpty())
        barButtons[presetButton].setButtonText (current);

    setOpaque (true);
}

QvPluginMenuPanel::~QvPluginMenuPanel()
{
    // Runs while the buttons and the look still exist; members are destroyed in reverse order only
    // after this body returns.
    QvLookAndFeelReset::clearTree (*this);
    presetName.removeListener (this);
}

void QvPluginMenuPanel::valueChanged (juce::Value&)
{
    // An empty name keeps the text shown before.
    const auto name = presetName.toString();
    if (name.isNotEmpty())
        barButtons[presetButton].setButtonText (name);
}

void QvPluginMenuPanel::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff000000));
    // The second colour is partly transparent, so the opaque first fill underneath fixes the
    // result and keeps the promise made by setOpaque.
    g.fillAll (juce::Colour (0xe6232323));
}

void QvPluginMenuPanel::calcLayout()
{
    using namespace QvLayoutRules;
    const int W = getWidth(), H = getHeight();
    innerArea = { 1, 1, max0 (W - 2), max0 (H - 2) };

    // Gaps are at least one pixel, so neighbouring buttons never touch at small widths.
    const int g1 = juce::jmax (1, roundedPart (0.006f, W));
    const int g2 = juce::jmax (1, roundedPart (0.004f, W));
    const int tenth = roundedPart (0.1f, W);
    const int h = innerArea.getHeight();

    auto& version = barAreas[versionLabel];
    version = { tenth, 1, max0 (tenth), h };
    auto& menu = barAreas[menuButton];
    // Each area's x is chained from the previous area's right edge, so widening one button shifts
    // every button after it.
    menu = { version.getRight() + 2 * g1 + max0 (tenth), 1, max0 (roundedPart (0.07f, W)), h };
    auto& preset = barAreas[presetButton];
    preset = { menu.getRight() + g1, 1, max0 (roundedPart (0.28f, W)), h };
    auto& previous = barAreas[previousButton];
    previous = { preset.getRight() + g2, 1, max0 (roundedPart (0.021f, W)), h };
    auto& next = barAreas[nextButton];
    next = { previous.getRight() + g2, 1, max0 (roundedPart (0.021f, W)), h };

    auto& undo = historyAreas[undoButton];
    // Undo is placed one pixel lower (y 2 instead of 1) and one pixel shorter than the bar
    // buttons.
    undo = { next.getRight() + juce::jmax (1, roundedPart (0.07f, W)), 2, max0 (roundedPart (0.058f, W)), max0 (h - 1) };
    // Redo copies undo's size so the pair always matches.
    historyAreas[redoButton] = { undo.getRight() + g1, 2, undo.getWidth(), undo.getHeight() };
}

void QvPluginMenuPanel::resized()
{
    // This must come first: the mirroring below reads the freshly computed next area.
    calcLayout();

    // The kit draws "<" and ">" alike as a left chevron: the next button is mirrored about its
    // centre so that it points right.
    const auto& next = barAreas[nextButton];
    // The matrix maps x to 2c − x. With next at x 500 and width 20, c is 510, so x 500 lands on
    // 520 and 520 on 500: the button keeps its place while its drawing flips.
    const float c = (float) (next.getX() + next.getWidth() / 2);
    barButtons[nextButton].setTransform (juce::AffineTransform (-1.0f, 0.0f, 2.0f * c, 0.0f, 1.0f, 0.0f));

    for (int i = 0; i < numBarButtons; ++i)
        barButtons[(size_t) i].setBounds (barAreas[(size_t) i]);
    for (int i = 0; i < numHistoryButtons; ++i)
        historyButtons[(size_t) i].setBounds (historyAreas[(size_t) i]);
}
