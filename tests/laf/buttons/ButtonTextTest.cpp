// The texts that the button and number-box look-and-feels draw: the exact string, face, size and
// colour, read back from a recording renderer; and the texts drawn as shapes, which draw no glyph.

#include "common/QvLafTestSupport.h"

#include "buttons/WidgetPaintSupport.h"
#include "laf/buttons/QvCLAF_BlockChainerDirButton.h"
#include "laf/buttons/QvCLAF_CopyPasteButton.h"
#include "laf/buttons/QvCLAF_FlatButton.h"
#include "laf/buttons/QvCLAF_GridButton.h"
#include "laf/buttons/QvCLAF_MasterTrkSnapButton.h"
#include "laf/buttons/QvCLAF_MenuButton.h"
#include "laf/buttons/QvCLAF_MsliderCtrlButton.h"
#include "laf/buttons/QvCLAF_RndRstButton.h"
#include "laf/buttons/QvCLAF_SetAllMasterChainerButton.h"
#include "laf/buttons/QvCLAF_SwingOnOffButton.h"
#include "laf/buttons/QvCLAF_TrkButton.h"
#include "laf/buttons/QvCLAF_TrkRndRstButton.h"
#include "laf/buttons/QvCLAF_TrkSelectButton.h"
#include "laf/sliders/QvCLAF_NumbBoxSlider.h"

using namespace qvlafwidgets;

namespace
{
    // The button colours every test sets; the two text colours differ from each other and from
    // both body colours, so a recorded glyph colour shows which of them a class chose.
    const juce::Colour kOff { 0xff2b2b2b }, kOn { 0xff4897d8 }, kTextOff { 0xff909090 }, kTextOn { 0xffffdb5c };

    using MakeKit = std::function<std::unique_ptr<juce::LookAndFeel>()>;

    // Returns a factory so each row builds a fresh look-and-feel. Those classes keep state between
    // paints, as the background-then-text test shows, and a shared instance would carry it from
    // row to row.
    template <typename Kit>
    MakeKit kit() { return [] { return std::make_unique<Kit>(); }; }

    // Some classes set a font by point height and others by pixel height; the checks read
    // getHeightInPoints or getHeight to match.
    enum class Size { points, pixels };

    struct TextRow
    {
        const char* what;
        MakeKit make;
        int w, h;
        const char* text;
        const char* name;
        bool toggled;
        Look look;
        const char* drawn;      // characters drawn, blanks left out
        const char* face;       // typeface name asked for
        const char* resource;   // the embedded file that serves it
        Size size;
        float height;           // point height, or pixel height for Size::pixels
        juce::Colour colour;
    };

    class ButtonTexts : public qvlaf::KitTest {};

    // Requires at least one glyph, then compares the blank-free text, the face name asked for, the
    // embedded resource behind it, the height within 1e-3 and the ARGB of every glyph.
    void checkText (const TextRow& row, const QvRecordingContext& rec)
    {
        SCOPED_TRACE (juce::String (row.what) + " \"" + row.text + "\" " + juce::String (row.w) + "x" + juce::String (row.h));
        ASSERT_FALSE (rec.glyphs.empty());
        EXPECT_EQ (rec.text(), juce::String (row.drawn));
        const auto font = rec.firstFont();
        EXPECT_EQ (font.getTypefaceName(), juce::String (row.face));
        EXPECT_TRUE (qvlaf::fontUsesResource (font, row.resource));
        if (row.size == Size::points)
            EXPECT_NEAR (font.getHeightInPoints(), row.height, 1.0e-3f);
        else
            EXPECT_NEAR (font.getHeight(), row.height, 1.0e-3f);
        for (const auto& g : rec.glyphs)
            EXPECT_EQ (g.colour.getARGB(), row.colour.getARGB()) << describe (g.colour);
    }
}

TEST_F (ButtonTexts, FaceSizeAndColourPerClass)
{
    // The off text colour at alpha 0xe6, which is 0.9 of 255 rounded up; only the pressed,
    // untoggled swing button expects it.
    const auto dimOff = kTextOff.withAlpha ((juce::uint8) 0xe6);
    // Rows of one class show what decides the size: the flat button asks for 14 points at 40x22
    // but 13 at 30x20, and track select asks for 11 points at height 18 but 13 at height 21.
    // "Mute" named "mutesolo" and "S" named "Mutesolo" differ only in text and name case, yet take
    // 13 and 14 points.
    const TextRow rows[] = {
        // Flat buttons: the text area is the height less 2; the face and factor go by component name.
        { "flat", kit<QvCLAF_FlatButton>(), 40, 22, "Mute", "mutesolo", false, Look::idle, "Mute", "Exo2 SemiBold", "Exo2SemiBold_ttf", Size::points, 13.0f, kTextOff },
        { "flat", kit<QvCLAF_FlatButton>(), 40, 22, "2", "Mster Chainer Select", true, Look::idle, "2", "Exo2 Regular", "Exo2Regular_ttf", Size::points, 14.0f, kTextOn },
        { "flat", kit<QvCLAF_FlatButton>(), 40, 22, "V", "", false, Look::over, "V", "Exo2 SemiBold", "Exo2SemiBold_ttf", Size::points, 14.0f, kTextOff },
        { "flat", kit<QvCLAF_FlatButton>(), 40, 22, "S", "Mutesolo", false, Look::idle, "S", "Exo2 SemiBold", "Exo2SemiBold_ttf", Size::points, 14.0f, kTextOff },
        { "flat", kit<QvCLAF_FlatButton>(), 30, 20, "?", "", false, Look::idle, "?", "Exo2 SemiBold", "Exo2SemiBold_ttf", Size::points, 13.0f, kTextOff },
        { "flat", kit<QvCLAF_FlatButton>(), 30, 20, ">>", "", false, Look::idle, ">>", "Exo2 SemiBold", "Exo2SemiBold_ttf", Size::points, 13.0f, kTextOff },
        { "flat", kit<QvCLAF_FlatButton>(), 30, 20, "< ", "", false, Look::idle, "<", "Exo2 SemiBold", "Exo2SemiBold_ttf", Size::points, 13.0f, kTextOff },
        { "track select", kit<QvCLAF_TrkSelectButton>(), 50, 18, "Chner1", "", true, Look::idle, "Chner1", "Exo2 SemiBold", "Exo2SemiBold_ttf", Size::points, 11.0f, kTextOn },
        { "track select", kit<QvCLAF_TrkSelectButton>(), 50, 21, "Trk2", "", false, Look::idle, "Trk2", "Exo2 SemiBold", "Exo2SemiBold_ttf", Size::points, 13.0f, kTextOff },
        // Not a table name: resolves to Exo 2 Regular. The text colour follows the press, not the toggle.
        { "track", kit<QvCLAF_TrkButton>(), 70, 22, "Track 1", "", true, Look::idle, "Track1", "Exo2 RegularR", "Exo2Regular_ttf", Size::points, 13.0f, kTextOff },
        { "track", kit<QvCLAF_TrkButton>(), 70, 22, "Track 1", "", false, Look::down, "Track1", "Exo2 RegularR", "Exo2Regular_ttf", Size::points, 13.0f, kTextOn },
        { "chainer dir", kit<QvCLAF_BlockChainerDirButton>(), 25, 20, "><1", "", true, Look::idle, "><1", "Exo2 Light", "Exo2Light_ttf", Size::points, 14.0f, kTextOn },
        { "snapshot", kit<QvCLAF_MasterTrkSnapButton>(), 18, 16, "1", "", false, Look::over, "1", "Exo2 Medium", "Exo2Medium_ttf", Size::points, 10.0f, kTextOff },
        { "swing", kit<QvCLAF_SwingOnOffButton>(), 20, 18, "1", "", true, Look::idle, "1", "Exo2 Light", "Exo2Light_ttf", Size::points, 13.0f, kTextOn.brighter (0.2f) },
        { "swing", kit<QvCLAF_SwingOnOffButton>(), 20, 18, "1", "", false, Look::down, "1", "Exo2 Light", "Exo2Light_ttf", Size::points, 13.0f, dimOff },
        { "shift", kit<QvCLAF_MsliderCtrlButton>(), 25, 20, "R", "", false, Look::down, "R", "Exo2 Medium", "Exo2Medium_ttf", Size::points, 14.0f, kTextOn },
        { "shift", kit<QvCLAF_MsliderCtrlButton>(), 25, 20, "C", "", true, Look::over, "C", "Exo2 Medium", "Exo2Medium_ttf", Size::points, 14.0f, kTextOff },
        // A pixel height from the longer side.
        { "track rnd", kit<QvCLAF_TrkRndRstButton>(), 30, 20, "R", "", false, Look::idle, "R", "Exo2 Medium", "Exo2Medium_ttf", Size::pixels, 20.0f, kTextOff },
        { "rnd", kit<QvCLAF_RndRstButton>(), 30, 20, "C", "", false, Look::down, "C", "Exo2 Medium", "Exo2Medium_ttf", Size::points, 14.0f, kTextOn },
        // Any colour but the fixed light grey is ignored.
        { "menu", kit<QvCLAF_MenuButton>(), 30, 20, "Undo", "", false, Look::down, "Undo", "Exo2 Medium", "Exo2Medium_ttf", Size::points, 13.0f, juce::Colour (0xffdddddd) },
        { "copy", kit<QvCLAF_CopyPasteButton>(), 40, 20, "Copy", "", false, Look::idle, "Copy", "Exo2 Medium", "Exo2Medium_ttf", Size::points, 12.0f, kTextOff },
        { "copy", kit<QvCLAF_CopyPasteButton>(), 60, 24, "Close", "", true, Look::down, "Close", "Exo2 Medium", "Exo2Medium_ttf", Size::points, 14.0f, kTextOn },
        { "set all", kit<QvCLAF_SetAllMasterChainerButton>(), 50, 20, "SetAll", "", false, Look::idle, "SetAll", "Exo2 Medium", "Exo2Medium_ttf", Size::points, 12.0f, kTextOff },
    };

    // The component name is set before painting because flat buttons choose their face and factor
    // by name; the recording context paints the button and keeps each glyph with its font and
    // colour.
    for (const auto& row : rows)
    {
        auto laf = row.make();
        StyledButton b (*laf, row.w, row.h, row.text, row.toggled, row.look);
        b.button.setName (row.name);
        setButtonColours (b.button, kOff, kOn, kTextOff, kTextOn);
        checkText (row, *QvRecordingContext::paint (b.button));
    }
}

// Texts that are drawn as shapes: no glyph at all, but ink.
TEST_F (ButtonTexts, ShapeTextsDrawNoGlyphs)
{
    // Arrows, shift digits, "tri" and any grid text are drawn as paths, so the recording must hold
    // no glyph.
    struct Row { const char* what; MakeKit make; int w, h; const char* text; };
    const Row rows[] = {
        { "flat", kit<QvCLAF_FlatButton>(), 40, 22, ">" }, { "flat", kit<QvCLAF_FlatButton>(), 40, 22, "<" },
        { "chainer dir", kit<QvCLAF_BlockChainerDirButton>(), 25, 20, ">" }, { "chainer dir", kit<QvCLAF_BlockChainerDirButton>(), 25, 20, "<" },
        { "shift", kit<QvCLAF_MsliderCtrlButton>(), 25, 20, "1" }, { "shift", kit<QvCLAF_MsliderCtrlButton>(), 25, 20, "4" },
        { "menu", kit<QvCLAF_MenuButton>(), 30, 20, "<" }, { "menu", kit<QvCLAF_MenuButton>(), 30, 20, ">" },
        { "set all", kit<QvCLAF_SetAllMasterChainerButton>(), 40, 20, "tri" },
        { "grid", kit<QvCLAF_GridButton>(), 20, 20, "x" },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (juce::String (row.what) + " \"" + row.text + "\"");
        auto laf = row.make();
        StyledButton b (*laf, row.w, row.h, row.text);
        setButtonColours (b.button, kOff, kOn, kTextOff, kTextOn);
        EXPECT_TRUE (QvRecordingContext::paint (b.button)->glyphs.empty());
    }
}

// One instance serves many buttons and takes the text colour from the toggle state (or down
// flag) that the background paint recorded: a text painted after another button's background
// follows that button.
TEST_F (ButtonTexts, TextColourFollowsTheBackgroundPaintedJustBefore)
{
    // Each row paints the background of one button and then the text of a second, untoggled and
    // unpressed button, so the text colour can only come from state left by the first paint.
    struct Row { const char* what; MakeKit make; bool firstToggled; Look firstLook; juce::Colour expected; };
    const Row rows[] = {
        { "track select", kit<QvCLAF_TrkSelectButton>(), true, Look::idle, kTextOn },
        { "chainer dir", kit<QvCLAF_BlockChainerDirButton>(), true, Look::idle, kTextOn },
        { "swing", kit<QvCLAF_SwingOnOffButton>(), true, Look::idle, kTextOn.brighter (0.2f) },
        { "shift", kit<QvCLAF_MsliderCtrlButton>(), false, Look::down, kTextOn },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.what);
        auto laf = row.make();
        StyledButton first (*laf, 30, 20, "A", row.firstToggled, row.firstLook);
        StyledButton second (*laf, 30, 20, "B");
        setButtonColours (first.button, kOff, kOn, kTextOff, kTextOn);
        setButtonColours (second.button, kOff, kOn, kTextOff, kTextOn);

        auto rec = QvRecordingContext::record (30, 20, [&] (juce::Graphics& g)
        {
            // The down flag comes from the row, so the shift row paints a pressed first button
            // without toggling it.
            laf->drawButtonBackground (g, first.button, kOn, false, row.firstLook == Look::down);
            laf->drawButtonText (g, second.button, false, false);
        });
        ASSERT_FALSE (rec->glyphs.empty());
        EXPECT_EQ (rec->text(), "B");
        EXPECT_EQ (rec->glyphs.front().colour.getARGB(), row.expected.getARGB()) << describe (rec->glyphs.front().colour);
    }
}

// The value shows as a three-digit percent after the name with its blanks removed: 0.07 becomes
// "007%", and "Rnd Range" at 1.0 becomes "RndRange100%". Only the exact names "SetAll" and "Rnd
// Range" are shown and take Exo 2 Medium in points; "setall" and "SetAll " with a blank are not
// drawn and take Exo 2 Light in pixels.
TEST_F (ButtonTexts, NumberBoxTextNameAndSize)
{
    struct Row { const char* name; double value; int w, h; const char* drawn; const char* face; const char* resource; Size size; float height; };
    const Row rows[] = {
        { "", 0.5, 60, 20, "050%", "Exo2 Light", "Exo2Light_ttf", Size::pixels, 15.0f },          // trunc(0.75 x 20)
        { "", 0.07, 50, 19, "007%", "Exo2 Light", "Exo2Light_ttf", Size::pixels, 14.0f },         // trunc(14.25)
        { "SetAll", 0.5, 90, 20, "SetAll050%", "Exo2 Medium", "Exo2Medium_ttf", Size::points, 11.0f },
        { "Rnd Range", 1.0, 90, 26, "RndRange100%", "Exo2 Medium", "Exo2Medium_ttf", Size::points, 14.0f },   // trunc(14.3)
        { "setall", 0.07, 60, 20, "007%", "Exo2 Light", "Exo2Light_ttf", Size::pixels, 15.0f },   // other case: not special
        { "SetAll ", 0.0, 60, 20, "000%", "Exo2 Light", "Exo2Light_ttf", Size::pixels, 15.0f },
    };
    const juce::Colour text { 0xffdddddd };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (juce::String ("\"") + row.name + "\" " + juce::String (row.value));
        QvCLAF_NumbBoxSlider laf;
        // With no text box, every drawn glyph comes from the look-and-feel's own paint of the
        // slider.
        juce::Slider s (juce::Slider::RotaryHorizontalVerticalDrag, juce::Slider::NoTextBox);
        s.setLookAndFeel (&laf);
        s.setName (row.name);
        // The 0..1 range makes the value a fraction, so 0.5 draws as "050%".
        s.setRange (0.0, 1.0);
        s.setValue (row.value, juce::dontSendNotification);
        s.setColour (juce::Slider::textBoxTextColourId, text);
        s.setSize (row.w, row.h);
        const auto rec = QvRecordingContext::paint (s);
        // The slider is detached right after recording, so it holds no pointer to the
        // look-and-feel for the rest of the iteration.
        s.setLookAndFeel (nullptr);

        ASSERT_FALSE (rec->glyphs.empty());
        EXPECT_EQ (rec->text(), juce::String (row.drawn));
        const auto font = rec->firstFont();
        EXPECT_EQ (font.getTypefaceName(), juce::String (row.face));
        EXPECT_TRUE (qvlaf::fontUsesResource (font, row.resource));
        if (row.size == Size::points)
            EXPECT_NEAR (font.getHeightInPoints(), row.height, 1.0e-3f);
        else
            EXPECT_NEAR (font.getHeight(), row.height, 1.0e-3f);
        EXPECT_EQ (rec->glyphs.front().colour.getARGB(), text.getARGB());
    }
}

// Disabled buttons keep their text colours.
TEST_F (ButtonTexts, DisabledButtonsKeepTheirTextColour)
{
    // A disabled button still uses the toggle-on text colour when toggled and the off text colour
    // otherwise, for every glyph.
    struct Row { const char* what; MakeKit make; bool toggled; juce::Colour expected; };
    const Row rows[] = {
        { "flat", kit<QvCLAF_FlatButton>(), true, kTextOn },
        { "snapshot", kit<QvCLAF_MasterTrkSnapButton>(), false, kTextOff },
        { "copy", kit<QvCLAF_CopyPasteButton>(), false, kTextOff },
        { "chainer dir", kit<QvCLAF_BlockChainerDirButton>(), true, kTextOn },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.what);
        auto laf = row.make();
        StyledButton b (*laf, 40, 20, "Ab", row.toggled);
        setButtonColours (b.button, kOff, kOn, kTextOff, kTextOn);
        b.button.setEnabled (false);
        const auto rec = QvRecordingContext::paint (b.button);
        ASSERT_FALSE (rec->glyphs.empty());
        for (const auto& g : rec->glyphs)
            EXPECT_EQ (g.colour.getARGB(), row.expected.getARGB()) << describe (g.colour);
    }
}
