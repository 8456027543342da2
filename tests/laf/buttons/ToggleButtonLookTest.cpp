// The toggle and selector button look-and-feels, checked on the pixels they paint. Backgrounds
// are checked with an empty text so that only the body shows.

#include <gtest/gtest.h>

#include "buttons/WidgetPaintSupport.h"
#include "laf/QvAlpha.h"
#include "laf/buttons/QvCLAF_BlockChainerDirButton.h"
#include "laf/buttons/QvCLAF_FlatButton.h"
#include "laf/buttons/QvCLAF_GridButton.h"
#include "laf/buttons/QvCLAF_MasterTrkSnapButton.h"
#include "laf/buttons/QvCLAF_SwingOnOffButton.h"
#include "laf/buttons/QvCLAF_TrkButton.h"
#include "laf/buttons/QvCLAF_TrkSelectButton.h"

using namespace qvlafwidgets;

namespace
{
    // The palette lives at namespace scope so that ColouredButtonOf can take references to it as
    // template arguments. The expected colours below are built from the same constants, so
    // changing one changes both the button and the expectation.
    const juce::Colour kOff { 0xff2b4a6f }, kOn { 0xff4897d8 }, kTextOff { 0xff909090 }, kTextOn { 0xffffdb5c };
    using ColouredButton = ColouredButtonOf<kOff, kOn, kTextOff, kTextOn>;
}

// Each row pairs a toggle state, pointer look and enablement with the colour expected at the
// button's centre.
TEST (FlatButtonLook, BodyColourFollowsStateAndEnablement)
{
    // The expected centre is a function, so each row's colour is worked out only when that row is
    // checked. It goes through over(), which blends with the renderer's own rounding instead of
    // hand-computed bytes.
    struct Row { bool toggled; Look look; bool enabled; std::function<juce::Colour()> centre; };
    // The text-on colour at alpha 0x21 is the second layer the rows expect when the button is
    // hovered, pressed or toggled. The row that is off, idle and enabled and the row that is off
    // and disabled have no such layer.
    auto tint = kTextOn.withAlpha ((juce::uint8) 0x21);
    const Row rows[] = {
        { false, Look::idle, true,  [] { return over (kBackdrop, kOff.withMultipliedSaturation (1.0f)); } },
        { false, Look::over, true,  [&] { return over (kBackdrop, { kOff.withMultipliedSaturation (1.0f), tint }); } },
        { true,  Look::idle, true,  [&] { return over (kBackdrop, { kOn.withMultipliedSaturation (1.0f), tint }); } },
        { false, Look::down, true,  [&] { return over (kBackdrop, { kOff.withMultipliedSaturation (1.0f).contrasting (0.2f), tint }); } },
        { true,  Look::down, true,  [&] { return over (kBackdrop, { kOn.withMultipliedSaturation (1.0f).contrasting (0.2f), tint }); } },
        { false, Look::idle, false, [] { return over (kBackdrop, kOff.withMultipliedSaturation (1.0f).withMultipliedAlpha (0.5f)); } },
        { true,  Look::idle, false, [&] { return over (kBackdrop, { kOn.withMultipliedSaturation (1.0f).withMultipliedAlpha (0.5f), tint }); } },
    };

    // A fresh look-and-feel and button for every row keeps one row's state from reaching the next.
    for (const auto& row : rows)
    {
        SCOPED_TRACE (juce::String ("toggled ") + (row.toggled ? "on" : "off") + ", " + lookName (row.look)
                      + (row.enabled ? "" : ", disabled"));
        QvCLAF_FlatButton laf;
        // At 40 x 22 the pixel (20, 11) is the body's centre, well away from any outline or
        // rounding.
        ColouredButton b (laf, 40, 22, {}, row.toggled);
        b.button.setEnabled (row.enabled);
        b.set (row.look);
        const auto img = b.paint();
        EXPECT_TRUE (sameColour (img.getPixelAt (20, 11), row.centre())) << describe (img.getPixelAt (20, 11));

        // The outline (text-on colour at 0xcc) only with the toggle on or the pointer over it.
        const bool outlined = row.toggled || row.look != Look::idle;
        // The middle of the top row is where an outline would land.
        const auto edge = img.getPixelAt (20, 0);
        // The outline is anti-aliased, so exact equality would be brittle. The test only asks
        // whether the edge pixel is nearer the text-on colour than the body colour.
        EXPECT_EQ (distance (edge, kTextOn) < distance (edge, row.centre()), outlined) << describe (edge);
    }
}

TEST (FlatButtonLook, ConnectedEdgesSquareTheirCorners)
{
    // Plain enum values give plain ints, so the juce flags can be combined with | and tested with
    // & below.
    enum { left = juce::Button::ConnectedOnLeft, right = juce::Button::ConnectedOnRight,
           top = juce::Button::ConnectedOnTop, bottom = juce::Button::ConnectedOnBottom };
    // The sets run from no connected edge, through each single edge and the two opposite pairs, up
    // to all four at once.
    const int flagSets[] = { 0, left, right, top, bottom, left | right, top | bottom, left | top | right | bottom };
    const int w = 40, h = 22;

    for (int flags : flagSets)
    {
        SCOPED_TRACE ("flags " + std::to_string (flags));
        QvCLAF_FlatButton laf;
        ColouredButton b (laf, w, h);
        b.button.setConnectedEdges (flags);
        const auto img = b.paint();
        const auto body = over (kBackdrop, kOff.withMultipliedSaturation (1.0f));

        // Each probe sits one pixel in from a corner, where a rounded corner would still show
        // backdrop. The corner is expected to be squared, so the probe shows the full body colour,
        // if either of its two edges is connected. For example, left alone squares the top-left
        // and bottom-left corners only.
        struct Corner { juce::Point<int> p; int edges; };
        const Corner corners[] = { { { 1, 1 }, left | top }, { { w - 2, 1 }, right | top },
                                   { { 1, h - 2 }, left | bottom }, { { w - 2, h - 2 }, right | bottom } };
        for (const auto& c : corners)
            EXPECT_EQ (sameColour (img.getPixelAt (c.p.x, c.p.y), body), (flags & c.edges) != 0)
                << "corner " << c.p.x << "," << c.p.y;
    }
}

TEST (FlatButtonLook, OnePixelWideOrHighDrawsNoBackground)
{
    // One case is a single column 22 high and the other a single row 40 wide.
    for (auto size : { juce::Point<int> (1, 22), { 40, 1 } })
    {
        QvCLAF_FlatButton laf;
        // Toggled and pressed is the state that draws the most layers, yet the test expects
        // nothing but the backdrop.
        ColouredButton b (laf, size.x, size.y, {}, true, Look::down);
        const auto img = b.paint();
        // ASSERT_TRUE stops the loop at the first wrong pixel instead of logging every pixel of
        // the strip.
        for (int y = 0; y < img.getHeight(); ++y)
            for (int x = 0; x < img.getWidth(); ++x)
                ASSERT_TRUE (sameColour (img.getPixelAt (x, y), kBackdrop));
    }
}

// ">" and "<" are arrowheads, mirror images about the button's centre line; the shape is sized
// by the text area but placed from the component's origin. Other texts stay texts.
TEST (DirectionArrows, MirroredAboutTheCentreAndPlacedFromTheOrigin)
{
    // gtLeftInk is the first column inked by ">", and ltRightInk is the last column inked by "<".
    struct Row { const char* laf; int w, h; int gtLeftInk; int ltRightInk; };
    const Row rows[] = {
        { "flat", 40, 22, 14, 25 },   // area (2, 1, 36, 20): tail at 0.41 x 36 = 14.76, mirrored 25.24
        { "flat", 60, 30, 22, 37 },   // area (2, 1, 56, 28): 22.96; mirrored 37.04
        { "dir",  25, 20, 7, 15 },    // ">" area (4, 1, 19, 18): 7.79; "<" area (2, 1, 19, 18) about 11.5: 15.21
        { "dir",  50, 30, 13, 31 },   // f = 5: ">" (10, 1, 35, 28): 14.35 less the butt corner; "<" about 22.5: 30.65 plus it
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (juce::String (row.laf) + " " + juce::String (row.w) + "x" + juce::String (row.h));
        // The look-and-feel is picked by the row's name, and anything other than "flat" gets the
        // direction button.
        std::unique_ptr<juce::LookAndFeel> laf;
        if (juce::String (row.laf) == "flat") laf = std::make_unique<QvCLAF_FlatButton>();
        else                                  laf = std::make_unique<QvCLAF_BlockChainerDirButton>();

        // The button with empty text is the reference. Its difference from the arrowed renders
        // leaves only the arrow's ink.
        ColouredButton plain (*laf, row.w, row.h, {});
        ColouredButton right (*laf, row.w, row.h, ">");
        ColouredButton left (*laf, row.w, row.h, "<");
        const auto base = plain.paint(), gt = right.paint(), lt = left.paint();

        const auto gtInk = differingBounds (gt, base), ltInk = differingBounds (lt, base);
        // An empty bounds would make the position checks meaningless, so the test stops the row
        // here.
        ASSERT_FALSE (gtInk.isEmpty());
        // One pixel of tolerance covers anti-aliasing. For example, a tail at 14.76 may first ink
        // column 14 or 15.
        EXPECT_NEAR (gtInk.getX(), row.gtLeftInk, 1);
        // getRight is one past the last column, hence the minus one.
        EXPECT_NEAR (ltInk.getRight() - 1, row.ltRightInk, 1);
        // Both arrows are expected to start on the same row.
        EXPECT_EQ (gtInk.getY(), ltInk.getY());

        // Only the flat look is checked for mirroring. The direction button's text areas start at
        // different x for the two arrows (4 and 2 in the table above), so its arrows are not
        // mirror images.
        if (juce::String (row.laf) == "flat")
        {
            EXPECT_TRUE (mirrorImages (gt, lt)) << "flat arrows mirror about x = W / 2";
        }
    }
}

TEST (TrkSelectButtonLook, TintAndSideBars)
{
    const int w = 30, h = 20;
    // offColour is set as the button colour for each row. With it transparent, the first row
    // expects bare backdrop.
    struct Row { bool toggled; Look look; juce::Colour offColour; juce::Colour centre; bool sideBars; };
    // Hover and press expect the on colour at 0x21 over the backdrop, not over the off colour.
    // Toggled expects 0x26 plus side bars.
    const Row rows[] = {
        { false, Look::idle, juce::Colours::transparentBlack, kBackdrop, false },   // nothing at all
        { false, Look::idle, kOff, kOff, false },
        { false, Look::over, kOff, over (kBackdrop, kOn.withAlpha ((juce::uint8) 0x21)), false },
        { false, Look::down, kOff, over (kBackdrop, kOn.withAlpha ((juce::uint8) 0x21)), false },
        { true,  Look::idle, kOff, over (kBackdrop, kOn.withAlpha ((juce::uint8) 0x26)), true },
        { true,  Look::over, kOff, over (kBackdrop, kOn.withAlpha ((juce::uint8) 0x26)), true },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (juce::String (row.toggled ? "on " : "off ") + lookName (row.look));
        QvCLAF_TrkSelectButton laf;
        ColouredButton b (laf, w, h, {}, row.toggled, row.look);
        b.button.setColour (juce::TextButton::buttonColourId, row.offColour);
        const auto img = b.paint();

        EXPECT_TRUE (sameColour (img.getPixelAt (w / 2, h / 2), row.centre)) << describe (img.getPixelAt (w / 2, h / 2));
        // The top row matching the centre shows that the fill reaches the very edge.
        EXPECT_TRUE (sameColour (img.getPixelAt (w / 2, 0), row.centre));   // the whole button is filled

        // Bars on x = 1 and x = W - 1, from y 1 to H - 1, half on each neighbouring column.
        for (int x : { 1, w - 1 })
        {
            const auto p = img.getPixelAt (x, h / 2);
            // A channel distance above 60 from the fill counts as a bar.
            EXPECT_EQ (distance (p, row.centre) > 60, row.sideBars) << x << ": " << describe (p);
        }
    }
}

TEST (TrkButtonLook, FillChangesOnlyWhilePressed)
{
    const int w = 40, h = 24;
    struct Row { bool toggled; Look look; juce::Colour fill; bool outline; };
    const Row rows[] = {
        { false, Look::idle, kOff, false }, { true, Look::idle, kOff, false },
        { false, Look::over, kOff, true },  { true, Look::down, kOn, true }, { false, Look::down, kOn, true },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (juce::String (row.toggled ? "on " : "off ") + lookName (row.look));
        QvCLAF_TrkButton laf;
        ColouredButton b (laf, w, h, {}, row.toggled, row.look);
        // The on colour is overridden to light grey, so the pressed fill is that grey rather than
        // kOn.
        b.button.setColour (juce::TextButton::buttonOnColourId, juce::Colour (0xffe0e0e0));
        const auto onColour = juce::Colour (0xffe0e0e0);
        // The fill depends only on the button being pressed. Toggled but idle still shows the off
        // colour.
        const auto fill = row.look == Look::down ? onColour : kOff;
        const auto img = b.paint();

        EXPECT_TRUE (sameColour (img.getPixelAt (w / 2, h / 2), fill));
        // Inset by one pixel; the outline's half-pixel reaches column 0.
        EXPECT_EQ (sameColour (img.getPixelAt (0, h / 2), kBackdrop), ! row.outline);
        EXPECT_EQ (sameColour (img.getPixelAt (w - 1, h / 2), kBackdrop), ! row.outline);
        // The outline (on colour) runs along x = 1, half over the fill.
        const auto edge = img.getPixelAt (1, h / 2);
        // The outline is painted in the on colour. When pressed the fill is that same colour, so
        // the outline cannot be seen and the expectation is false.
        EXPECT_EQ (! sameColour (edge, fill), row.outline && ! sameColour (fill, onColour)) << describe (edge);
    }
}

TEST (BlockChainerDirButtonLook, BodyAlphaUsesTruncatedFractions)
{
    const int w = 25, h = 20;
    struct Row { bool toggled; Look look; juce::uint8 alpha; bool outline; };
    // 0.12 x 255.996 = 30.7 gives 0x1e (the framework's rounding would give 0x1f); 0.35 gives 0x59.
    const Row rows[] = { { false, Look::idle, 0x1e, false }, { false, Look::over, 0x1e, true },
                         { true, Look::idle, 0x59, true }, { false, Look::down, 0x1e, true } };

    // Truncation at work: 0.35 x 255.996 = 89.6, which truncates to 89, that is 0x59.
    EXPECT_EQ (qvAlphaByte (0.12f), 0x1e);
    EXPECT_EQ (qvAlphaByte (0.35f), 0x59);

    for (const auto& row : rows)
    {
        SCOPED_TRACE (juce::String (row.toggled ? "on " : "off ") + lookName (row.look));
        QvCLAF_BlockChainerDirButton laf;
        ColouredButton b (laf, w, h, {}, row.toggled, row.look);
        const auto img = b.paint();
        // Only the toggled row uses 0x59. Idle, hovered and pressed rows that are off all use
        // 0x1e.
        const auto body = over (kBackdrop, kOn.withAlpha (row.alpha));
        EXPECT_TRUE (sameColour (img.getPixelAt (w / 2, h / 2), body)) << describe (img.getPixelAt (w / 2, h / 2));

        const auto edge = img.getPixelAt (w / 2, 0);
        // The outline is in the on colour, so the top-centre pixel leans towards kOn whenever the
        // outline is drawn.
        EXPECT_EQ (distance (edge, kOn) < distance (edge, body), row.outline) << describe (edge);
    }
}

TEST (MasterTrkSnapButtonLook, OutlineOnlyInOnColourWhenSelectedOrHovered)
{
    const int w = 20, h = 16;
    struct Row { bool toggled; Look look; juce::Colour edge; };
    // The edge stays in the off colour only when the button is off and idle. Toggled, hovered and
    // pressed all switch it to the on colour.
    const Row rows[] = { { false, Look::idle, kOff }, { true, Look::idle, kOn }, { false, Look::over, kOn }, { false, Look::down, kOn } };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (juce::String (row.toggled ? "on " : "off ") + lookName (row.look));
        QvCLAF_MasterTrkSnapButton laf;
        ColouredButton b (laf, w, h, {}, row.toggled, row.look);
        const auto img = b.paint();
        // The probes are the top-left corner and the middles of the right, bottom and left edges.
        // Exact equality means the stroke fully covers each of them.
        for (auto p : { juce::Point<int> (0, 0), { w - 1, h / 2 }, { w / 2, h - 1 }, { 0, h / 2 } })
            EXPECT_TRUE (sameColour (img.getPixelAt (p.x, p.y), row.edge)) << p.x << "," << p.y;
        EXPECT_TRUE (sameColour (img.getPixelAt (w / 2, h / 2), kBackdrop));   // no fill
    }
}

TEST (SwingOnOffButtonLook, IgnoresHoverAndPressAndOutlinesOnlyWhenOn)
{
    const int w = 30, h = 20;
    for (bool toggled : { false, true })
    {
        SCOPED_TRACE (toggled ? "on" : "off");
        QvCLAF_SwingOnOffButton laf;
        ColouredButton b (laf, w, h, {}, toggled);
        // The same button is repainted after each state change, so only the state differs between
        // the three images.
        const auto idle = b.paint();
        b.set (Look::over);
        const auto hovered = b.paint();
        b.set (Look::down);
        const auto pressed = b.paint();
        // imagesEqual with its default tolerance of 0 demands identical pixels.
        EXPECT_TRUE (imagesEqual (idle, hovered));
        EXPECT_TRUE (imagesEqual (idle, pressed));

        // The body is the on colour brightened by 0.2, at alpha 0x59 when on and 0x21 when off.
        const auto body = over (kBackdrop, kOn.brighter (0.2f).withAlpha ((juce::uint8) (toggled ? 0x59 : 0x21)));
        EXPECT_TRUE (sameColour (idle.getPixelAt (w / 2, h / 2), body)) << describe (idle.getPixelAt (w / 2, h / 2));

        const auto edge = idle.getPixelAt (w / 2, 0);
        const auto stroke = kOn.brighter (0.5f);
        // The margin of 20 demands that the edge sit clearly nearer the stroke, not just
        // marginally.
        EXPECT_EQ (distance (edge, stroke) < distance (edge, body) - 20, toggled) << describe (edge);
    }
}

TEST (GridButtonLook, InsetRoundsToNearestAndIsAtLeastOne)
{
    struct Row { int width; int inset; };
    // The rows put the step between insets of 1 and 2 between widths 45 and 46, and the narrowest
    // widths still get an inset of 1.
    const Row rows[] = { { 15, 1 }, { 20, 1 }, { 45, 1 }, { 46, 2 }, { 61, 2 }, { 76, 3 } };

    for (const auto& row : rows)
    {
        SCOPED_TRACE ("width " + std::to_string (row.width));
        QvCLAF_GridButton laf;
        ColouredButton b (laf, row.width, 20);
        const auto img = b.paint();
        // Every column inside the inset, counted from both sides, must be bare backdrop.
        for (int x = 0; x < row.inset; ++x)
        {
            EXPECT_TRUE (sameColour (img.getPixelAt (x, 10), kBackdrop)) << x;
            EXPECT_TRUE (sameColour (img.getPixelAt (row.width - 1 - x, 10), kBackdrop)) << x;
        }
        // The first column past the inset must already carry paint.
        EXPECT_FALSE (sameColour (img.getPixelAt (row.inset, 10), kBackdrop));
        EXPECT_FALSE (sameColour (img.getPixelAt (row.width - 1 - row.inset, 10), kBackdrop));
        // Inside the inner area, off: only the off colour.
        EXPECT_TRUE (sameColour (img.getPixelAt (row.width / 2, 10), kOff));
    }
}

TEST (GridButtonLook, GlowWhenOnFadesTowardsTheEdge)
{
    // 20 x 20: inner area (2, 1, 16, 18), centre (10, 10); the glow's second point is
    // (10, 1.1 x 16 = 17.6), so it has faded out about 7.6 pixels from the centre.
    QvCLAF_GridButton laf;
    ColouredButton b (laf, 20, 20, {}, true);
    const auto img = b.paint();
    // The glow is the on colour brightened by 0.6. Being opaque, over(kOff, glow) is simply the
    // glow itself.
    const auto glow = kOn.brighter (0.6f);

    const auto centre = img.getPixelAt (10, 10);
    EXPECT_LT (distance (centre, over (kOff, glow)), 40) << describe (centre);
    const auto nearEdge = img.getPixelAt (10, 16);   // about 6 pixels from the centre
    // The pixel near the edge must sit less than a third as far from the off colour as the centre
    // does.
    EXPECT_LT (distance (nearEdge, kOff), distance (centre, kOff) / 3) << describe (nearEdge);
    // A point 2 pixels from the centre is already nearer the off colour than the centre is, so the
    // glow fades outwards.
    EXPECT_LT (distance (img.getPixelAt (10, 12), kOff), distance (centre, kOff));
}

// One instance caches geometry and colours per size: a second step of the same size shows the
// first step's colours until a step of another size rebuilds the cache.
TEST (GridButtonLook, ColoursComeFromTheStepThatBuiltTheCache)
{
    const juce::Colour otherOff { 0xff553311 };
    QvCLAF_GridButton laf;

    // The first paint at 20 x 20 builds the look-and-feel's cache, using this button's colours.
    ColouredButton first (laf, 20, 20);
    EXPECT_TRUE (sameColour (first.paint().getPixelAt (10, 10), kOff));

    ColouredButton second (laf, 20, 20);
    second.button.setColour (juce::TextButton::buttonColourId, otherOff);
    // The second button's own colour is ignored, because the cache for this size came from the
    // first.
    EXPECT_TRUE (sameColour (second.paint().getPixelAt (10, 10), kOff));

    // A different size forces a rebuild, this time from the second button's colours.
    second.button.setSize (21, 20);
    EXPECT_TRUE (sameColour (second.paint().getPixelAt (10, 10), otherOff));

    EXPECT_TRUE (sameColour (first.paint().getPixelAt (10, 10), kOff));   // rebuilt again from the first
}
