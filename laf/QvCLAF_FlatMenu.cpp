/*
 * Draws and sizes a combo box and the list it opens: a flat box with two arrow triangles, a label
 * and font sized from the box's height, and popup items. drawPopupMenuItem derives a pixel font
 * from each row's height and passes it to the base's drawKitPopupMenuItem.
 * getIdealPopupMenuItemSize measures rows with a 17-pixel default font capped by the standard item
 * height.
 */
#include "QvCLAF_FlatMenu.h"

#include <cmath>

//==============================================================================
void QvCLAF_FlatMenu::drawPopupMenuItem (juce::Graphics& g, const juce::Rectangle<int>& area,
                                         bool isSeparator, bool isActive, bool isHighlighted, bool isTicked,
                                         bool hasSubMenu, const juce::String& text, const juce::String& shortcutKeyText,
                                         const juce::Drawable* icon, const juce::Colour* textColour)
{
    // A pixel height from the item's height, capped at the text row's height / 1.2 (the framework
    // caps at / 1.3), so that the list's short items still fill their row.
    const auto maxHeight = (float) area.reduced (1).getHeight() / 1.2f;
    // The height is 0.75 of the item height, truncated: a 24-pixel item gives 18, under the cap of
    // 22 / 1.2 ≈ 18.3, so 18 is kept. A 40-pixel item gives 30, under its cap of 31.7.
    juce::Font font ("Exo2 Medium", (float) (int) (0.75f * (float) area.getHeight()), juce::Font::bold);

    if (font.getHeight() > maxHeight)
        font.setHeight (maxHeight);

    // The icon column is as wide as the cap, rounded: 18 for a 24-pixel item.
    drawKitPopupMenuItem (g, area, isSeparator, isActive, isHighlighted, isTicked, hasSubMenu, text,
                          shortcutKeyText, icon, textColour, font, juce::roundToInt (maxHeight));
}

juce::Font QvCLAF_FlatMenu::getPopupMenuFont()
{
    return juce::Font (17.0f);
}

void QvCLAF_FlatMenu::getIdealPopupMenuItemSize (const juce::String& text, bool isSeparator, int standardMenuItemHeight,
                                                 int& idealWidth, int& idealHeight)
{
    if (isSeparator)
    {
        idealWidth = 50;
        // A tenth of the standard height, so 2 for a height of 24, or 10 when no standard height
        // is given.
        idealHeight = standardMenuItemHeight > 0 ? standardMenuItemHeight / 10 : 10;
        return;
    }

    juce::Font font (17.0f);

    // With a standard height set, the font is capped at that height / 1.2, so a height of 20
    // allows 16.7.
    if (standardMenuItemHeight > 0 && font.getHeight() > (float) standardMenuItemHeight / 1.2f)
        font.setHeight ((float) standardMenuItemHeight / 1.2f);

    // The standard height wins when it is set; otherwise 1.3 font heights, which is 22 for the
    // 17-pixel font.
    idealHeight = standardMenuItemHeight > 0 ? standardMenuItemHeight : juce::roundToInt (font.getHeight() * 1.3f);
    // Adds twice the row height to the text width: a 20-pixel row with 80 pixels of text asks for
    // 120.
    idealWidth = font.getStringWidth (text) + idealHeight * 2;
}

void QvCLAF_FlatMenu::drawMenuBarBackground (juce::Graphics& g, int width, int height, bool isMouseOverBar,
                                             juce::MenuBarComponent& menuBar)
{
    juce::LookAndFeel_V4::drawMenuBarBackground (g, width, height, isMouseOverBar, menuBar);
}

//==============================================================================
void QvCLAF_FlatMenu::drawComboBox (juce::Graphics& g, int width, int height, bool,
                                    int buttonX, int buttonY, int buttonW, int buttonH, juce::ComboBox& box)
{
    const juce::Rectangle<float> bounds (0.0f, 0.0f, (float) width, (float) height);

    g.setColour (box.findColour (juce::ComboBox::backgroundColourId));
    // The box is filled first, then given a 1-pixel outline on its full bounds.
    g.fillRoundedRectangle (bounds, 1.0f);

    g.setColour (box.findColour (juce::ComboBox::outlineColourId));
    g.drawRect (bounds, 1.0f);

    const auto bx = (float) buttonX, by = (float) buttonY, bw = (float) buttonW, bh = (float) buttonH;
    const auto justBelowQuarter = std::nextafter (0.25f, 0.0f);

    juce::Path arrows;
    // The upper triangle spans from just under a quarter to 45% of the button's height, the lower
    // one from 55% to 75%, each across 30% to 70% of its width. A 20-pixel-high button puts the
    // tips near 5 and 15 and the bases at 9 and 11.
    arrows.addTriangle (bx + 0.5f * bw, by + justBelowQuarter * bh,
                        bx + 0.7f * bw, by + 0.45f * bh,
                        bx + 0.3f * bw, by + 0.45f * bh);
    arrows.addTriangle (bx + 0.5f * bw, by + 0.75f * bh,
                        bx + 0.7f * bw, by + 0.55f * bh,
                        bx + 0.3f * bw, by + 0.55f * bh);

    // Arrows are drawn at 60% of the arrow colour's alpha, or 30% when the box is disabled.
    g.setColour (box.findColour (juce::ComboBox::arrowColourId).withMultipliedAlpha (box.isEnabled() ? 0.6f : 0.3f));
    g.fillPath (arrows);
}

juce::Font QvCLAF_FlatMenu::getComboBoxFont (juce::ComboBox& box)
{
    // Point height is 0.63 of the box height, rounded: a 30-pixel box gives 19 points.
    return kitFont ("Exo2 Regular", pointHeight (0.63f, box.getHeight(), PointForm::rounded));
}

void QvCLAF_FlatMenu::positionComboBoxText (juce::ComboBox& box, juce::Label& label)
{
    const int w = box.getWidth();
    const int h = box.getHeight();

    // The label starts one pixel in and leaves 28% of the width free for the arrows: a 100 × 30
    // box gives a 72 × 29 label.
    label.setBounds (1, 1, w - juce::roundToInt (0.28f * (float) w), h - juce::roundToInt (0.03f * (float) h));
    label.setFont (getComboBoxFont (box));
    // Long item names are squeezed before they are cut.
    label.setMinimumHorizontalScale (0.1f);
}
