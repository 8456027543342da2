#include "common/QvLafTestSupport.h"

namespace
{
    class QvMain : public qvlaf::KitTest
    {
    protected:
        QvCLAF_Main kit;    // a second instance, as the menu handler has one
        juce::TextButton button { "Play" };

        void SetUp() override
        {
            button.setLookAndFeel (&kit);
            button.setBounds (0, 0, 80, 24);
            button.setColour (juce::TextButton::buttonColourId, juce::Colour (0xffff0000));
            button.setColour (juce::TextButton::buttonOnColourId, juce::Colour (0xff00ff00));
            // The button's own text colours must not be used.
            button.setColour (juce::TextButton::textColourOffId, juce::Colour (0xffff00ff));
            button.setColour (juce::TextButton::textColourOnId, juce::Colour (0xffff00ff));
            kit.setColour (juce::TextButton::textColourOffId, juce::Colour (0xff0000ff));
            kit.setColour (juce::TextButton::textColourOnId, juce::Colour (0xffffff00));
        }

        void TearDown() override { button.setLookAndFeel (nullptr); }
    };
}

TEST_F (QvMain, ButtonBackgroundFollowsOnlyTheToggleState)
{
    struct Case { bool toggle, highlighted, down, enabled; juce::uint32 expected; };
    const Case cases[] = {
        { false, false, false, true,  0xffff0000 },
        { false, true,  true,  true,  0xffff0000 },
        { false, false, false, false, 0xffff0000 },
        { true,  false, false, true,  0xff00ff00 },
        { true,  true,  false, true,  0xff00ff00 },
        { true,  true,  true,  false, 0xff00ff00 },
    };

    for (auto& c : cases)
    {
        button.setToggleState (c.toggle, juce::dontSendNotification);
        button.setEnabled (c.enabled);
        auto rec = QvRecordingContext::record (80, 24, [&] (juce::Graphics& g)
        { kit.drawButtonBackground (g, button, juce::Colours::black, c.highlighted, c.down); });

        // Flat: the very corner is filled too.
        for (auto p : { juce::Point<int> (0, 0), juce::Point<int> (79, 23), juce::Point<int> (40, 12) })
            EXPECT_EQ (qvlaf::pixel (rec->image, p.x, p.y).getARGB(), c.expected) << c.toggle << c.highlighted << c.down << c.enabled;
    }

    button.setColour (juce::TextButton::buttonColourId, juce::Colours::transparentBlack);
    button.setToggleState (false, juce::dontSendNotification);
    auto rec = QvRecordingContext::record (80, 24, [&] (juce::Graphics& g)
    { kit.drawButtonBackground (g, button, juce::Colours::black, true, true); });
    EXPECT_TRUE (qvlaf::isBlank (rec->image));
}

TEST_F (QvMain, ButtonTextInTheKitsColoursAndFont)
{
    struct Case { bool toggle, enabled; juce::uint32 colour; };
    for (auto c : { Case { false, true, 0xff0000ff }, Case { false, false, 0xff0000ff },
                    Case { true, true, 0xffffff00 }, Case { true, false, 0xffffff00 } })
    {
        button.setToggleState (c.toggle, juce::dontSendNotification);
        button.setEnabled (c.enabled);
        auto rec = QvRecordingContext::record (80, 24, [&] (juce::Graphics& g)
        { kit.drawButtonText (g, button, false, false); });

        ASSERT_FALSE (rec->glyphs.empty());
        EXPECT_EQ (rec->text(), "Play");
        const auto font = rec->firstFont();
        EXPECT_EQ (font.getTypefaceName(), "Exo2 Medium");
        EXPECT_TRUE (qvlaf::fontUsesResource (font, "Exo2Medium_ttf"));
        EXPECT_NEAR (font.getHeightInPoints(), 0.7f * 24.0f, 1.0e-3f);
        for (auto& g : rec->glyphs)
            EXPECT_EQ (g.colour.getARGB(), c.colour);   // never dimmed
    }
}

TEST_F (QvMain, ButtonTextIndentsFollowTheConnectedEdges)
{
    // 80 x 24: a free edge is indented 2 + 12 / 2 = 8, a connected one 2 + 12 / 4 = 5 (both under
    // the font's 0.6 x pixel height), and the text is centred between the indents.
    auto firstX = [this] (int flags)
    {
        button.setConnectedEdges (flags);
        auto rec = QvRecordingContext::record (80, 24, [&] (juce::Graphics& g) { kit.drawButtonText (g, button, false, false); });
        return rec->glyphs.empty() ? -1.0f : rec->glyphs.front().transform.mat02;
    };

    const float free = firstX (0);
    ASSERT_GT (free, 0.0f);

    struct Case { int flags; float shift; };
    for (auto c : { Case { juce::Button::ConnectedOnLeft, -1.5f }, Case { juce::Button::ConnectedOnRight, 1.5f },
                    Case { juce::Button::ConnectedOnLeft | juce::Button::ConnectedOnRight, 0.0f } })
        EXPECT_NEAR (firstX (c.flags) - free, c.shift, 0.01f) << c.flags;
}

TEST_F (QvMain, LongButtonTextIsSqueezedOntoOneLine)
{
    button.setButtonText ("Overwrite the existing preset file now");
    button.setBounds (0, 0, 200, 30);
    auto rec = QvRecordingContext::record (200, 30, [&] (juce::Graphics& g) { kit.drawButtonText (g, button, false, false); });

    ASSERT_FALSE (rec->glyphs.empty());
    // Squeezed as far as the framework goes, then cut with an ellipsis (drawn unsqueezed).
    EXPECT_TRUE (rec->text().startsWith ("Overw")) << rec->text().toStdString() << " " << rec->glyphs.size();
    EXPECT_TRUE (rec->text().endsWith ("...")) << rec->text();
    for (auto& g : rec->glyphs)
    {
        EXPECT_FLOAT_EQ (g.transform.mat12, rec->glyphs.front().transform.mat12);   // one baseline
        if (rec->text()[(int) (&g - rec->glyphs.data())] != '.')
        {
            EXPECT_NEAR (g.font.getHorizontalScale(), juce::Font::getDefaultMinimumHorizontalScaleFactor(), 1.0e-3f);
        }
    }
}

TEST_F (QvMain, PopupBorderGrowsWithTheMenuWidth)
{
    kit.setColour (juce::PopupMenu::backgroundColourId, juce::Colour (0xff102030));

    struct Case { int width; int border; };
    for (auto c : { Case { 142, 0 }, Case { 143, 1 }, Case { 300, 2 }, Case { 500, 3 } })
    {
        auto rec = QvRecordingContext::record (c.width, 40, [&] (juce::Graphics& g) { kit.drawPopupMenuBackground (g, c.width, 40); });
        const auto border = juce::Colour (0xff102030).overlaidWith (juce::Colour (0xb0cccccc));
        for (int x = 0; x < 4; ++x)
        {
            const auto expected = x < c.border ? border : juce::Colour (0xff102030);
            EXPECT_TRUE (qvtest::coloursNear (qvlaf::pixel (rec->image, x, 20), expected)) << c.width << " x " << x;
            EXPECT_TRUE (qvtest::coloursNear (qvlaf::pixel (rec->image, c.width - 1 - x, 20), expected)) << c.width << " x " << x;
        }
    }
}

TEST_F (QvMain, PopupItemFontIconAreaAndColours)
{
    kit.setColour (juce::PopupMenu::textColourId, juce::Colour (0xffeeeeee));
    kit.setColour (juce::PopupMenu::highlightedBackgroundColourId, juce::Colour (0xff334455));
    kit.setColour (juce::PopupMenu::highlightedTextColourId, juce::Colour (0xff00ffff));

    // An item's own colour (given by the menu) replaces the table's text colour, except under
    // the highlight. Its alpha is multiplied, not replaced, for an inactive item.
    const juce::Colour given (0x80123456);

    struct Case { bool active, highlighted; const juce::Colour* itemColour; juce::uint32 text; bool filled; };
    const Case cases[] = {
        { true,  false, nullptr, 0xffeeeeee, false },
        { true,  true,  nullptr, 0xff00ffff, true },
        { false, false, nullptr, 0x80eeeeee, false },
        { false, true,  nullptr, 0x80eeeeee, false },    // an inactive item is never highlighted
        { true,  false, &given,  0x80123456, false },
        { true,  true,  &given,  0xff00ffff, true },
        { false, false, &given,  0x40123456, false },
    };

    for (auto& c : cases)
    {
        auto rec = QvRecordingContext::record (200, 24, [&] (juce::Graphics& g)
        { kit.drawPopupMenuItem (g, { 0, 0, 200, 24 }, false, c.active, c.highlighted, false, false, "Save As", {}, nullptr, c.itemColour); });

        EXPECT_EQ (rec->text(), "SaveAs");
        const auto font = rec->firstFont();
        EXPECT_EQ (font.getTypefaceName(), "Exo2 Light");
        EXPECT_NEAR (font.getHeightInPoints(), 10.34f, 1.0e-3f);       // 0.47 x 22, not capped
        // 1 (inset) + 5 (side margin) + 17 (icon area, round(22 / 1.3)).
        EXPECT_NEAR (rec->glyphs.front().transform.mat02, 23.0f, 0.01f);
        EXPECT_EQ (rec->glyphs.front().colour.getARGB(), c.text) << c.active << c.highlighted << (c.itemColour != nullptr);
        EXPECT_EQ (qvlaf::pixel (rec->image, 2, 2).getARGB(), c.filled ? 0xff334455u : 0u);
    }
}

TEST_F (QvMain, PopupIconSitsInTheIconAreaWithNoGapAfterIt)
{
    juce::DrawableRectangle icon;
    icon.setRectangle (juce::Parallelogram<float> (juce::Rectangle<float> (0.0f, 0.0f, 40.0f, 40.0f)));
    icon.setFill (juce::Colour (0xffff0000));

    for (bool withIcon : { true, false })
    {
        auto rec = QvRecordingContext::record (200, 24, [&] (juce::Graphics& g)
        { kit.drawPopupMenuItem (g, { 0, 0, 200, 24 }, false, true, false, ! withIcon, false, "Load", {}, withIcon ? &icon : nullptr, nullptr); });

        // Text right after the 17-pixel icon area (the framework's fourth look-and-feel leaves a
        // further 8 after an icon).
        EXPECT_NEAR (rec->glyphs.front().transform.mat02, 23.0f, 0.01f) << withIcon;
        // The icon (scaled down into 17 x 22, centred) or the tick lies within x 6..23.
        bool inside = false, outside = false;
        for (int y = 0; y < 24; ++y)
            for (int x = 0; x < 23; ++x)
                (x >= 6 ? inside : outside) |= qvlaf::pixel (rec->image, x, y).getAlpha() > 0;
        EXPECT_TRUE (inside) << withIcon;
        EXPECT_FALSE (outside) << withIcon;
        if (withIcon)
        {
            EXPECT_EQ (qvlaf::pixel (rec->image, 14, 12).getARGB(), 0xffff0000u);
        }
    }
}

TEST_F (QvMain, PopupSeparatorUsesTheAlphaByte)
{
    kit.setColour (juce::PopupMenu::textColourId, juce::Colour (0xffffffff));
    auto rec = QvRecordingContext::record (100, 10, [&] (juce::Graphics& g)
    { kit.drawPopupMenuItem (g, { 0, 0, 100, 10 }, true, true, false, false, false, {}, {}, nullptr, nullptr); });

    ASSERT_EQ (rec->fills.size(), 1u);
    EXPECT_EQ (rec->fills.front().getARGB(), 0x4cffffffu);      // the framework's 0.3 would give 0x4d
    EXPECT_TRUE (rec->glyphs.empty());
    // round(0.5 x 10 - 0.5) = 4 (ties to even) from the top, one pixel high.
    EXPECT_EQ (qvlaf::pixel (rec->image, 50, 4).getAlpha(), 0x4c);
    EXPECT_EQ (qvlaf::pixel (rec->image, 50, 5).getAlpha(), 0);
    EXPECT_EQ (qvlaf::pixel (rec->image, 3, 4).getAlpha(), 0);  // 5 px margins
}

TEST_F (QvMain, PopupShortcutAndSubmenuArrow)
{
    auto rec = QvRecordingContext::record (200, 24, [&] (juce::Graphics& g)
    { kit.drawPopupMenuItem (g, { 0, 0, 200, 24 }, false, true, false, false, true, "Presets", "Ctrl", nullptr, nullptr); });

    EXPECT_EQ (rec->text(), "PresetsCtrl");
    const auto& last = rec->glyphs.back();
    EXPECT_NEAR (last.font.getHeight(), rec->firstFont().getHeight() * 0.75f, 1.0e-3f);
    EXPECT_NEAR (last.font.getHorizontalScale(), 0.95f, 1.0e-3f);
    // The arrow is stroked left of the right margin: something is drawn near the right edge.
    bool arrow = false;
    for (int x = 180; x < 195; ++x)
        arrow = arrow || qvlaf::pixel (rec->image, x, 12).getAlpha() > 0;
    EXPECT_TRUE (arrow);

    // An open ">" pointing right: arrow height a = 0.6 x the 17-pixel font's ascent (8.49 for
    // Exo 2), trunc(a) = 8 taken off the right of the text row (x 6 to 194), so its ends stand
    // at x 186, y 12 -/+ a / 2 and its tip at x 186 + 0.6 a = 191, y 12.
    struct Px { int x, y; bool touched; };
    const Px arrowPixels[] = {
        { 186, 8, true }, { 186, 15, true },    // the two ends
        { 191, 12, true },                      // the tip
        { 186, 12, false },                     // open: nothing between the ends
        { 191, 8, false }, { 191, 15, false },  // a "<" would cross here
        { 194, 12, false },                     // nothing beyond the tip
    };
    for (auto& p : arrowPixels)
        EXPECT_EQ (qvlaf::pixel (rec->image, p.x, p.y).getAlpha() > 0, p.touched) << p.x << ", " << p.y;
}

TEST_F (QvMain, AlertMetricsAndFonts)
{
    EXPECT_EQ (kit.getAlertBoxWindowFlags(), 0x101);
    EXPECT_EQ (kit.getAlertWindowButtonHeight(), 28);

    struct Case { juce::Font font; float points; };
    for (auto c : { Case { kit.getAlertWindowTitleFont(), 11.2f }, Case { kit.getAlertWindowMessageFont(), 19.6f },
                    Case { kit.getAlertWindowFont(), 11.2f } })
    {
        EXPECT_EQ (c.font.getTypefaceName(), "Exo2 Light");
        EXPECT_TRUE (qvlaf::fontUsesResource (c.font, "Exo2Light_ttf"));
        EXPECT_NEAR (c.font.getHeightInPoints(), c.points, 1.0e-3f);
    }
}

TEST_F (QvMain, TooltipBoxIsSquareWithAOnePixelOutline)
{
    kit.setColour (juce::TooltipWindow::backgroundColourId, juce::Colour (0xff202020));
    kit.setColour (juce::TooltipWindow::outlineColourId, juce::Colour (0xffff8000));
    kit.setColour (juce::TooltipWindow::textColourId, juce::Colour (0xffffffff));

    auto rec = QvRecordingContext::record (120, 30, [&] (juce::Graphics& g) { kit.drawTooltip (g, "Undo", 120, 30); });
    EXPECT_EQ (qvlaf::pixel (rec->image, 0, 0).getARGB(), 0xffff8000u);      // square corner
    EXPECT_EQ (qvlaf::pixel (rec->image, 119, 29).getARGB(), 0xffff8000u);
    EXPECT_EQ (qvlaf::pixel (rec->image, 1, 1).getARGB(), 0xff202020u);
    EXPECT_EQ (rec->text(), "Undo");
    EXPECT_EQ (rec->glyphs.front().colour.getARGB(), 0xffffffffu);
    EXPECT_FLOAT_EQ (rec->firstFont().getHeight(), 13.0f);
}

TEST_F (QvMain, TooltipBoundsSideDependsOnTheParentCentre)
{
    const juce::Rectangle<int> parent (0, 0, 1000, 800);
    const auto layout = QvCLAF_Main::makeTooltipLayout ("Randomise block", juce::Colours::black);
    const int w = (int) (layout.getWidth() + 14.0f), h = (int) (layout.getHeight() + 6.0f);

    ASSERT_GT (114 + w, 200);     // so that the last row does not fit at x 114

    struct Case { juce::Rectangle<int> parent; juce::Point<int> pos; juce::Rectangle<int> expected; };
    const Case cases[] = {
        { parent, { 100, 100 }, { 124, 106, w, h } },
        { parent, { 700, 600 }, { 700 - (w + 12), 600 - (h + 6), w, h } },
        { parent, { 500, 400 }, { 524, 406, w, h } },                        // on the centre: not right of it, not below
        { { 0, 0, 200, 100 }, { 90, 40 }, { 200 - w, 46, w, h } },           // pushed back into the parent
    };
    for (auto& c : cases)
        EXPECT_EQ (kit.getTooltipBounds ("Randomise block", c.pos, c.parent), c.expected) << c.pos.toString();
}
