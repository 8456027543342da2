// The action button look-and-feels, checked on the pixels they paint. Backgrounds are checked
// with an empty text so that only the body shows.

#include <gtest/gtest.h>

#include "buttons/WidgetPaintSupport.h"
#include "laf/QvAlpha.h"
#include "laf/buttons/QvCLAF_CopyPasteButton.h"
#include "laf/buttons/QvCLAF_MenuButton.h"
#include "laf/buttons/QvCLAF_MsliderCtrlButton.h"
#include "laf/buttons/QvCLAF_RndRstButton.h"
#include "laf/buttons/QvCLAF_SetAllMasterChainerButton.h"
#include "laf/buttons/QvCLAF_TrkRndRstButton.h"

using namespace qvlafwidgets;

namespace
{
    // These are the colours that ColouredButtonOf sets on every button. kOn is far from kOff and
    // from the backdrop, so a pixel's distance to kOn can tell an outline in the on colour from
    // the body.
    const juce::Colour kOff { 0xff3f3f3f }, kOn { 0xffd06030 }, kTextOff { 0xff909090 }, kTextOn { 0xffffdb5c };
    using ColouredButton = ColouredButtonOf<kOff, kOn, kTextOff, kTextOn>;
}

// Every expected centre is the body composited over kBackdrop with over().
// withMultipliedSaturation (1.0f) leaves kOff as it is, so hover contrasts it by 0.1, a press
// contrasts it by 0.2 with kOn at alpha 0x7f layered on top, and a disabled button halves its
// alpha.
TEST (MsliderCtrlButtonLook, BodyContrastsWithHoverAndPress)
{
    const int w = 25, h = 20;
    const auto base = kOff.withMultipliedSaturation (1.0f);
    struct Row { Look look; bool enabled; juce::Colour centre; bool outline; };
    const Row rows[] = {
        { Look::idle, true,  over (kBackdrop, base), false },
        { Look::over, true,  over (kBackdrop, base.contrasting (0.1f)), true },
        { Look::down, true,  over (kBackdrop, { base.contrasting (0.2f), kOn.withAlpha ((juce::uint8) 0x7f) }), true },
        { Look::idle, false, over (kBackdrop, base.withMultipliedAlpha (0.5f)), false },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (juce::String (lookName (row.look)) + (row.enabled ? "" : ", disabled"));
        QvCLAF_MsliderCtrlButton laf;
        ColouredButton b (laf, w, h);
        b.button.setEnabled (row.enabled);
        b.set (row.look);
        const auto img = b.paint();
        EXPECT_TRUE (sameColour (img.getPixelAt (w / 2, h / 2), row.centre)) << describe (img.getPixelAt (w / 2, h / 2));

        const auto edge = img.getPixelAt (w / 2, 0);
        // The top-centre pixel counts as outline when it lies nearer kOn than the row's centre
        // colour, which must hold for the hovered and pressed rows and for neither of the others.
        EXPECT_EQ (distance (edge, kOn) < distance (edge, row.centre), row.outline) << describe (edge);
    }
}

// "1".."4" are arrowheads through three truncated points; any other text is a text.
TEST (MsliderCtrlButtonLook, ShiftTextsAreArrowheads)
{
    // points is the bounding box of the three points in each trailing comment: "1" at 25x20 spans
    // x 10..15 and y 6..14, giving { 10, 6, 5, 8 }. At 40x30 the same arrow spans 8 by 12, which
    // is 1.6 and 1.5 times as large, matching the 40/25 and 30/20 size ratios.
    struct Row { const char* text; int w, h; juce::Rectangle<int> points; };
    const Row rows[] = {
        { "1", 25, 20, { 10, 6, 5, 8 } },    // (15, 14), (10, 10), (15, 6)
        { "2", 25, 20, { 10, 6, 5, 8 } },    // (10, 14), (15, 10), (10, 6)
        { "3", 25, 20, { 8, 8, 8, 6 } },     // (8, 14), (12, 8), (16, 14)
        { "4", 25, 20, { 8, 8, 8, 6 } },     // (8, 8), (12, 14), (16, 8)
        { "1", 40, 30, { 16, 9, 8, 12 } },   // (24, 21), (16, 15), (24, 9)
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (juce::String (row.text) + " at " + juce::String (row.w) + "x" + juce::String (row.h));
        QvCLAF_MsliderCtrlButton laf;
        ColouredButton plain (laf, row.w, row.h), arrow (laf, row.w, row.h, row.text);
        // Both buttons share the size, colours and look, so the region where the images differ is
        // the ink that the text alone added.
        const auto ink = differingBounds (arrow.paint(), plain.paint());

        // A 1-pixel stroke: the ink hugs the three points (mitre at the tip, butt ends).
        EXPECT_NEAR (ink.getX(), row.points.getX(), 1);
        EXPECT_NEAR (ink.getY(), row.points.getY(), 1);
        EXPECT_NEAR (ink.getRight(), row.points.getRight(), 1);
        EXPECT_NEAR (ink.getBottom(), row.points.getBottom(), 1);
    }
}

// Both random/reset classes run through the same rows. The centre shows the backdrop while the
// button is idle, toggled or hovered, so only a press fills it, with kOn; the toggle state paints
// nothing.
TEST (RndRstButtonLooks, IdleIsTransparentPressedFillsHoveredOutlines)
{
    const int w = 30, h = 20;
    for (int which = 0; which < 2; ++which)
    {
        std::unique_ptr<juce::LookAndFeel> laf;
        if (which == 0) laf = std::make_unique<QvCLAF_TrkRndRstButton>();
        else            laf = std::make_unique<QvCLAF_RndRstButton>();

        struct Row { bool toggled; Look look; juce::Colour centre; bool outline; };
        const Row rows[] = { { false, Look::idle, kBackdrop, false }, { true, Look::idle, kBackdrop, false },
                             { false, Look::over, kBackdrop, true }, { false, Look::down, kOn, true } };

        for (const auto& row : rows)
        {
            SCOPED_TRACE (juce::String (which == 0 ? "track " : "") + lookName (row.look) + (row.toggled ? " toggled" : ""));
            ColouredButton b (*laf, w, h, {}, row.toggled, row.look);
            const auto img = b.paint();
            EXPECT_TRUE (sameColour (img.getPixelAt (w / 2, h / 2), row.centre));
            EXPECT_TRUE (sameColour (img.getPixelAt (0, h / 2), kBackdrop));
            EXPECT_TRUE (sameColour (img.getPixelAt (w / 2, 0), kBackdrop));

            // Pixels one in from the left and bottom carry the outline: the off text colour at
            // alpha 0x7f over whatever lies beneath, which is kOn when pressed and the backdrop
            // otherwise. Column 0 and row 0 stay backdrop in every row.
            const auto under = row.look == Look::down ? kOn : kBackdrop;
            const auto edge = row.outline ? over (kBackdrop, { under, kTextOff.withAlpha ((juce::uint8) 0x7f) }) : under;
            EXPECT_TRUE (sameColour (img.getPixelAt (1, h / 2), edge)) << describe (img.getPixelAt (1, h / 2));
            EXPECT_TRUE (sameColour (img.getPixelAt (w / 2, h - 2), edge));
        }
    }
}

// The fill and outline come from fixed colours and not from the button: 0xff252525 contrasted by
// 0.1 when idle or hovered and by 0.2 when pressed, with a black outline when idle and a light
// grey one otherwise. All four edge midpoints are checked.
TEST (MenuButtonLook, FillAndOutline)
{
    const int w = 30, h = 20;
    struct Row { Look look; juce::Colour fill; juce::Colour outline; };
    const Row rows[] = { { Look::idle, juce::Colour (0xff252525).contrasting (0.1f), juce::Colour (0xff000000) },
                         { Look::over, juce::Colour (0xff252525).contrasting (0.1f), juce::Colour (0xffaaaaaa) },
                         { Look::down, juce::Colour (0xff252525).contrasting (0.2f), juce::Colour (0xffaaaaaa) } };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (lookName (row.look));
        QvCLAF_MenuButton laf;
        ColouredButton b (laf, w, h, {}, true, row.look);   // the toggle state and own colours play no part
        const auto img = b.paint();
        EXPECT_TRUE (sameColour (img.getPixelAt (w / 2, h / 2), row.fill)) << describe (img.getPixelAt (w / 2, h / 2));
        for (auto p : { juce::Point<int> (0, h / 2), { w - 1, h / 2 }, { w / 2, 0 }, { w / 2, h - 1 } })
            EXPECT_TRUE (sameColour (img.getPixelAt (p.x, p.y), row.outline)) << p.x << "," << p.y;
    }
}

// The geometry is keyed by the width alone: a taller button of the same width keeps the outline
// of the first height.
TEST (MenuButtonLook, HeightChangeAloneKeepsTheCachedGeometry)
{
    // Traced: the first paint at 30x20 puts the bottom outline at y 19. Growing to 30x30 leaves it
    // there, so y 29 is not outline. Widening to 31 rebuilds the geometry, and the outline then
    // reaches y 29.
    QvCLAF_MenuButton laf;
    ColouredButton b (laf, 30, 20);
    b.paint();
    b.button.setSize (30, 30);
    const auto kept = b.paint();
    EXPECT_TRUE (sameColour (kept.getPixelAt (15, 19), juce::Colour (0xff000000)));
    EXPECT_FALSE (sameColour (kept.getPixelAt (15, 29), juce::Colour (0xff000000)));

    b.button.setSize (31, 30);
    const auto rebuilt = b.paint();
    EXPECT_TRUE (sameColour (rebuilt.getPixelAt (15, 29), juce::Colour (0xff000000)));
}

TEST (MenuButtonLook, BothArrowTextsDrawTheSameLeftArrowhead)
{
    QvCLAF_MenuButton laf;
    ColouredButton plain (laf, 30, 20), left (laf, 30, 20, "<"), right (laf, 30, 20, ">");
    const auto lt = left.paint(), gt = right.paint();
    // The "<" and ">" images must match pixel for pixel, so the text picks no direction.
    EXPECT_TRUE (imagesEqual (lt, gt));

    // textArea (1, 0, 28, 20): (21, 6), (11, 10), (21, 14), 1.4 thick, tip on the left.
    const auto ink = differingBounds (lt, plain.paint());
    EXPECT_NEAR (ink.getX(), 10, 1);
    EXPECT_NEAR (ink.getRight(), 22, 1);
    EXPECT_NEAR (ink.getY(), 5, 1);
    EXPECT_NEAR (ink.getBottom(), 15, 1);

    // Not over the button: the off text colour at alpha 0.9 (0xe6); pressed: the on colour.
    const auto dim = over (juce::Colour (0xff252525).contrasting (0.1f), withAlphaFraction (kTextOff, 0.9f));
    // The search scans the box inside the arrow for at least one pixel in the exact dimmed colour,
    // because anti-aliased edge pixels blend with the fill. The !found in both loop conditions
    // stops the scan at the first match.
    bool found = false;
    for (int x = 11; x < 22 && ! found; ++x)
        for (int y = 5; y < 15 && ! found; ++y)
            found = sameColour (lt.getPixelAt (x, y), dim);
    EXPECT_TRUE (found) << "a fully covered arrow pixel in the dimmed off colour";
}

// The fill stays kOff unless the button is pressed, whatever its toggle state; hover and press
// each add an outline.
TEST (CopyPasteButtonLook, FillByPressAndOutlineByHover)
{
    const int w = 40, h = 20;
    struct Row { bool toggled; Look look; juce::Colour fill; bool outline; };
    const Row rows[] = { { false, Look::idle, kOff, false }, { true, Look::idle, kOff, false },
                         { false, Look::over, kOff, true }, { false, Look::down, kOn, true } };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (lookName (row.look));
        QvCLAF_CopyPasteButton laf;
        ColouredButton b (laf, w, h, {}, row.toggled, row.look);
        const auto img = b.paint();
        EXPECT_TRUE (sameColour (img.getPixelAt (w / 2, h / 2), row.fill));
        // The outline is centred on the body's edge at x = 1: half of it falls on column 0.
        EXPECT_EQ (sameColour (img.getPixelAt (0, h / 2), kBackdrop), ! row.outline);
    }
}

// The frame at x 1 is kOff when idle and kOn when hovered or pressed, column 0 stays backdrop, and
// the inside fills with kOn only when pressed.
TEST (SetAllMasterChainerButtonLook, FrameFillAndTriangle)
{
    const int w = 40, h = 20;
    struct Row { Look look; juce::Colour frame; juce::Colour inside; juce::Colour glyph; };
    const Row rows[] = { { Look::idle, kOff, kBackdrop, kTextOff }, { Look::over, kOn, kBackdrop, kTextOff },
                         { Look::down, kOn, kOn, kTextOn } };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (lookName (row.look));
        QvCLAF_SetAllMasterChainerButton laf;
        ColouredButton plain (laf, w, h, {}, false, row.look), tri (laf, w, h, "tri", false, row.look);
        const auto base = plain.paint(), img = tri.paint();

        EXPECT_TRUE (sameColour (base.getPixelAt (1, h / 2), row.frame));
        EXPECT_TRUE (sameColour (base.getPixelAt (0, h / 2), kBackdrop));
        EXPECT_TRUE (sameColour (base.getPixelAt (w / 2, h / 2), row.inside));

        // Triangle (10, 6.4), (30, 6.4), (20, 13.6), pointing down.
        EXPECT_TRUE (sameColour (img.getPixelAt (20, 8), row.glyph)) << describe (img.getPixelAt (20, 8));
        // At y 12 the downward triangle spans only x 17.8..22.2 (half-width 10 × (13.6 − 12) /
        // 7.2), so (11, 12) lies outside it and shows the inside colour.
        EXPECT_TRUE (sameColour (img.getPixelAt (11, 12), row.inside));
        const auto ink = differingBounds (img, base);
        EXPECT_NEAR (ink.getX(), 10, 1);
        EXPECT_NEAR (ink.getRight(), 30, 1);
        // The ink box is the triangle's 6.4..13.6 height rounded outward to whole pixels, within
        // one pixel.
        EXPECT_NEAR (ink.getY(), 6, 1);
        EXPECT_NEAR (ink.getBottom(), 14, 1);
    }
}
