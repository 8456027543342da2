/*
 * Provides the general look-and-feel for text buttons, alert windows, popup menus and tooltips,
 * sizing its fonts with the base's kitFont and pointHeight. Button colours depend only on toggle
 * state. Alert windows are built by the second framework look-and-feel, but painted here with the
 * icon kept in its column, a pale wedge and a white frame. Popup items go through the base's
 * drawKitPopupMenuItem with an Exo2 Light font sized from the row. getTooltipBounds and
 * drawTooltip both use makeTooltipLayout, so the measured box and the drawn text come from the
 * same layout.
 */
#include "QvCLAF_Main.h"

//==============================================================================
void QvCLAF_Main::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&,
                                        bool, bool)
{
    // Only the toggle state picks the colour: hover, press, focus and enablement change nothing.
    g.setColour (button.findColour (button.getToggleState() ? juce::TextButton::buttonOnColourId
                                                            : juce::TextButton::buttonColourId));
    // Fills the whole bounds with square corners.
    g.fillRect (button.getLocalBounds());
}

void QvCLAF_Main::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool, bool)
{
    // Point height is 0.7 of the button's height, unrounded: a 30-pixel button gives 21 points.
    const auto font = kitFont ("Exo2 Medium", pointHeight (0.7f, button.getHeight(), PointForm::exact));
    g.setFont (font);

    // From this look-and-feel's table, not the button's, and never dimmed.
    g.setColour (findColour (button.getToggleState() ? juce::TextButton::textColourOnId
                                                     : juce::TextButton::textColourOffId));

    // The vertical indent is 4 pixels, or 30% of the height on short buttons: a 10-pixel button
    // gets 3.
    const int yIndent = juce::jmin (4, button.proportionOfHeight (0.3f));
    const int cornerSize = juce::jmin (button.getHeight(), button.getWidth()) / 2;
    const int fontHeight = juce::roundToInt (font.getHeight() * 0.6f);
    // Each side indent is the smaller of 60% of the font's pixel height and 2 plus part of half
    // the shorter side: a quarter of it on a side joined to a neighbour, half otherwise. A 100 ×
    // 30 button with no joined sides gets at most 2 + 7 = 9.
    const int leftIndent = juce::jmin (fontHeight, 2 + cornerSize / (button.isConnectedOnLeft() ? 4 : 2));
    const int rightIndent = juce::jmin (fontHeight, 2 + cornerSize / (button.isConnectedOnRight() ? 4 : 2));
    const int textWidth = button.getWidth() - leftIndent - rightIndent;

    // When the indents leave no width, no text is drawn.
    if (textWidth > 0)
        g.drawFittedText (button.getButtonText(), leftIndent, yIndent, textWidth,
                          button.getHeight() - yIndent * 2, juce::Justification::centred, 1);
}

//==============================================================================
juce::AlertWindow* QvCLAF_Main::createAlertWindow (const juce::String& title, const juce::String& message,
                                                   const juce::String& button1, const juce::String& button2,
                                                   const juce::String& button3, juce::MessageBoxIconType iconType,
                                                   int numButtons, juce::Component* associatedComponent)
{
    // The second look-and-feel's window: the framework's size and button places, not the
    // enlarged window of the fourth.
    return juce::LookAndFeel_V2::createAlertWindow (title, message, button1, button2, button3,
                                                    iconType, numButtons, associatedComponent);
}

void QvCLAF_Main::drawAlertBox (juce::Graphics& g, juce::AlertWindow& alert,
                                const juce::Rectangle<int>& textArea, juce::TextLayout& textLayout)
{
    g.fillAll (alert.findColour (juce::AlertWindow::backgroundColourId));

    // The framework keeps a column of 80 pixels left of the text for the icon. The second
    // look-and-feel's icon is larger than that and lay under the start of the text; here it stays
    // in the column, beside the text, centred on the space above the buttons.
    constexpr int iconColumn = 80, gap = 10;
    int iconSpaceUsed = 0;

    if (alert.getAlertType() != juce::MessageBoxIconType::NoIcon)
    {
        // The bottom of the icon's space is the text area's bottom, moved up to 10 pixels above
        // the highest visible button.
        int contentBottom = textArea.getBottom();
        for (auto* child : alert.getChildren())
            if (dynamic_cast<juce::Button*> (child) != nullptr && child->isVisible())
                contentBottom = juce::jmin (contentBottom, child->getY() - gap);

        // The side is clamped to between 0 and 80 - 20 = 60. With text spanning 40 to 140 and a
        // button at 120, the bottom is 110 and the side is 60.
        const int side = juce::jlimit (0, iconColumn - 2 * gap, contentBottom - textArea.getY());
        // The square sits flush against a point 10 pixels before the column's end and is centred
        // vertically. In the example above, x is the text area's x + 10 and y is 45.
        const juce::Rectangle<int> square (textArea.getX() + iconColumn - gap - side,
                                           textArea.getY() + (contentBottom - textArea.getY() - side) / 2, side, side);

        juce::Path icon;
        juce::uint32 colour;
        char character;

        // Shapes, colours and characters as the second look-and-feel draws them.
        if (alert.getAlertType() == juce::MessageBoxIconType::WarningIcon)
        {
            colour = 0x55ff5555;
            character = '!';
            icon.addTriangle ((float) square.getX() + (float) square.getWidth() * 0.5f, (float) square.getY(),
                              (float) square.getRight(), (float) square.getBottom(),
                              (float) square.getX(), (float) square.getBottom());
            // Rounds the triangle's corners with a radius of 5.
            icon = icon.createPathWithRoundedCorners (5.0f);
        }
        else
        {
            const bool info = alert.getAlertType() == juce::MessageBoxIconType::InfoIcon;
            colour = info ? 0x605555ffu : 0x40b69900u;
            character = info ? 'i' : '?';
            icon.addEllipse (square.toFloat());
        }

        juce::GlyphArrangement glyphs;
        // The character is set bold at 90% of the square's height and centred in it.
        glyphs.addFittedText (juce::Font ((float) square.getHeight() * 0.9f, juce::Font::bold),
                              juce::String::charToString ((juce::juce_wchar) (juce::uint8) character),
                              (float) square.getX(), (float) square.getY(),
                              (float) square.getWidth(), (float) square.getHeight(),
                              juce::Justification::centred, false);
        glyphs.createPath (icon);

        // With even-odd filling, the character's outline inside the shape is drawn as a hole
        // through it.
        icon.setUsingNonZeroWinding (false);
        g.setColour (juce::Colour (colour));
        g.fillPath (icon);

        // Only when an icon is drawn does the text move right by the full column, and it is
        // narrowed by the same amount so its right edge stays put.
        iconSpaceUsed = iconColumn;
    }

    g.setColour (alert.findColour (juce::AlertWindow::textColourId));
    textLayout.draw (g, juce::Rectangle<int> (textArea.getX() + iconSpaceUsed, textArea.getY(),
                                              textArea.getWidth() - iconSpaceUsed, textArea.getHeight()).toFloat());

    const auto w = (float) alert.getWidth();
    const auto h = (float) alert.getHeight();

    // A faint wedge down the left side, 55% of the width along the top and 10% along the bottom.
    juce::Path wedge;
    wedge.startNewSubPath (0.0f, 0.0f);
    wedge.lineTo (0.55f * w, 0.0f);
    wedge.lineTo (0.1f * w, h);
    wedge.lineTo (0.0f, h);
    wedge.closeSubPath();
    g.setColour (juce::Colour (0x11ffffff));
    g.fillPath (wedge);

    g.setColour (juce::Colour (0xffffffff));
    // The frame is 0.3% of the width, truncated, and at least 1 pixel: 500 wide gives 1, 1000 wide
    // gives 3.
    g.drawRect (0, 0, alert.getWidth(), alert.getHeight(), juce::jmax (1, (int) (0.003f * w)));
}

int QvCLAF_Main::getAlertBoxWindowFlags()
{
    return juce::ComponentPeer::windowAppearsOnTaskbar | juce::ComponentPeer::windowHasDropShadow;
}

int QvCLAF_Main::getAlertWindowButtonHeight()   { return 28; }
// Alert fonts use fixed point heights and do not follow the window's size.
juce::Font QvCLAF_Main::getAlertWindowTitleFont()   { return kitFont ("Exo2 Light", 11.2f); }
juce::Font QvCLAF_Main::getAlertWindowMessageFont() { return kitFont ("Exo2 Light", 19.6f); }
juce::Font QvCLAF_Main::getAlertWindowFont()        { return kitFont ("Exo2 Light", 11.2f); }

//==============================================================================
void QvCLAF_Main::drawPopupMenuBackground (juce::Graphics& g, int width, int height)
{
    g.fillAll (findColour (juce::PopupMenu::backgroundColourId));

    // The border grows with the menu; below 143 pixels it is 0 wide, so narrow menus have none.
    g.setColour (juce::Colour (0xb0cccccc));
    // Thickness is 0.7% of the width, truncated: a 300-pixel menu gets 2.
    g.drawRect (0, 0, width, height, (int) (0.007f * (float) width));
}

void QvCLAF_Main::drawPopupMenuItem (juce::Graphics& g, const juce::Rectangle<int>& area,
                                     bool isSeparator, bool isActive, bool isHighlighted, bool isTicked,
                                     bool hasSubMenu, const juce::String& text, const juce::String& shortcutKeyText,
                                     const juce::Drawable* icon, const juce::Colour* textColour)
{
    // Point height is 0.47 of the item height less 2, clamped at 0 for items under 2 pixels: a
    // 30-pixel item gives 13.16 points.
    const auto font = kitFont ("Exo2 Light", pointHeight (0.47f, juce::jmax (0, area.getHeight() - 2), PointForm::exact));
    // The icon column is the inner height / 1.3, rounded: 28 / 1.3 gives 22 for a 30-pixel item.
    const auto iconWidth = juce::roundToInt ((float) area.reduced (1).getHeight() / 1.3f);

    drawKitPopupMenuItem (g, area, isSeparator, isActive, isHighlighted, isTicked, hasSubMenu, text,
                          shortcutKeyText, icon, textColour, font, iconWidth);
}

//==============================================================================
juce::TextLayout QvCLAF_Main::makeTooltipLayout (const juce::String& text, juce::Colour colour)
{
    juce::AttributedString s;
    s.setJustification (juce::Justification::centred);
    s.append (text, juce::Font (13.0f, juce::Font::bold), colour);

    juce::TextLayout layout;
    // Lines are balanced in length and wrapped at 400 pixels.
    layout.createLayoutWithBalancedLineLengths (s, 400.0f);
    return layout;
}

juce::Rectangle<int> QvCLAF_Main::getTooltipBounds (const juce::String& tipText, juce::Point<int> screenPos,
                                                    juce::Rectangle<int> parentArea)
{
    // Colour does not affect the measurement, so any colour works here.
    const auto layout = makeTooltipLayout (tipText, juce::Colours::black);
    // The box is 14 pixels wider and 6 taller than the text, truncated to whole pixels.
    const auto w = (int) (layout.getWidth() + 14.0f);
    const auto h = (int) (layout.getHeight() + 6.0f);

    // The box goes on the side of the cursor away from the parent's centre. Past the centre
    // horizontally it ends 12 pixels left of the cursor, otherwise it starts 24 to the right.
    // Below the centre it ends 6 above, otherwise it starts 6 below. It is then pushed inside
    // parentArea.
    return juce::Rectangle<int> (screenPos.x > parentArea.getCentreX() ? screenPos.x - (w + 12) : screenPos.x + 24,
                                 screenPos.y > parentArea.getCentreY() ? screenPos.y - (h + 6) : screenPos.y + 6,
                                 w, h)
        .constrainedWithin (parentArea);
}

void QvCLAF_Main::drawTooltip (juce::Graphics& g, const juce::String& text, int width, int height)
{
    g.fillAll (findColour (juce::TooltipWindow::backgroundColourId));

    g.setColour (findColour (juce::TooltipWindow::outlineColourId));
    g.drawRect (0, 0, width, height, 1);

    // Uses the same layout as getTooltipBounds, centred in the full window, so the text fits the
    // size measured there.
    makeTooltipLayout (text, findColour (juce::TooltipWindow::textColourId))
        .draw (g, { (float) width, (float) height });
}
