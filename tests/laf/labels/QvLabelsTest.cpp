/*
 * Paints a plain juce::Label through each kit label look-and-feel and checks, on the recorded
 * glyphs and pixels, several things: the face and point height, justification, text colour,
 * background, squeezing of long text, the height below which no text is drawn, and the frame-only
 * LED label. Four text-label classes share one table of expected values, and each test loops over
 * it. paintLabel gives each class the same labelled colours, so a pixel can be traced to the
 * background, text or outline.
 */
#include "common/QvLafTestSupport.h"

#include "laf/labels/QvCLAF_FlatLabel.h"
#include "laf/labels/QvCLAF_InstLabel.h"
#include "laf/labels/QvCLAF_LedLabel.h"
#include "laf/labels/QvCLAF_NoOutlineLabel.h"
#include "laf/labels/QvCLAF_TooltipLabel.h"

namespace
{
    // k is the ratio of font point height to label height; the expected height is k × h rounded to
    // the nearest point.
    struct TextLabelClass
    {
        const char* name;
        // Each call builds a new look-and-feel, so no state from one test reaches another.
        std::function<std::unique_ptr<juce::LookAndFeel>()> make;
        const char* typeface;
        const char* resource;
        float k;
        bool fillsBackground;
        bool alwaysCentred;
    };

    const std::vector<TextLabelClass>& textLabelClasses()
    {
        // Built once on first use and shared by every test.
        static const std::vector<TextLabelClass> classes = {
            { "FlatLabel",      [] { return std::make_unique<QvCLAF_FlatLabel>(); },      "Exo2 Medium",  "Exo2Medium_ttf",  0.8f,  true,  false },
            { "TooltipLabel",   [] { return std::make_unique<QvCLAF_TooltipLabel>(); },   "Exo2 Regular", "Exo2Regular_ttf", 0.8f,  true,  false },
            { "InstLabel",      [] { return std::make_unique<QvCLAF_InstLabel>(); },      "Exo2 Light",   "Exo2Light_ttf",   0.69f, true,  true },
            { "NoOutlineLabel", [] { return std::make_unique<QvCLAF_NoOutlineLabel>(); }, "Exo2 Medium",  "Exo2Medium_ttf",  0.65f, false, true },
        };
        return classes;
    }

    // Derives from KitTest, so the kit's general look-and-feel is the default while each label
    // style is applied on top of it.
    class QvLabels : public qvlaf::KitTest
    {
    protected:
        // Paints a label styled by the kit object; the label dies before the kit object.
        std::unique_ptr<QvRecordingContext> paintLabel (juce::LookAndFeel& kit, const juce::String& text,
                                                        int w, int h, bool enabled = true,
                                                        juce::Justification just = juce::Justification::centredLeft)
        {
            juce::Label label ("l", text);
            // The look-and-feel is cleared again before return, so the label never points at the
            // kit object after this call.
            label.setLookAndFeel (&kit);
            label.setJustificationType (just);
            // Pure red, green and blue make each painted pixel show whether it came from the
            // background, the text or the outline.
            label.setColour (juce::Label::backgroundColourId, juce::Colour (0xffff0000));
            label.setColour (juce::Label::textColourId, juce::Colour (0xff00ff00));
            label.setColour (juce::Label::outlineColourId, juce::Colour (0xff0000ff));
            label.setEnabled (enabled);
            label.setBounds (0, 0, w, h);
            auto rec = QvRecordingContext::paint (label);
            label.setLookAndFeel (nullptr);
            return rec;
        }
    };
}

TEST_F (QvLabels, FontFaceAndPointHeight)
{
    for (auto& c : textLabelClasses())
    {
        auto kit = c.make();
        // Example for FlatLabel at h 31: 0.8 × 31 = 24.8, so the expected height is 25, while
        // truncation would give 24.
        for (int h : { 18, 19, 20, 31 })     // each form has a height where rounding and truncation part
        {
            SCOPED_TRACE (juce::String (c.name) + " height " + juce::String (h));
            auto rec = paintLabel (*kit, "Lead 1", 120, h);
            ASSERT_FALSE (rec->glyphs.empty());
            // The space is never drawn, so "Lead 1" reads back as "Lead1".
            EXPECT_EQ (rec->text(), "Lead1");
            const auto font = rec->firstFont();
            EXPECT_EQ (font.getTypefaceName(), c.typeface);
            EXPECT_TRUE (qvlaf::fontUsesResource (font, c.resource));
            // Example for InstLabel at h 20: 0.69 × 20 = 13.8, so the expected height is 14.
            EXPECT_NEAR (font.getHeightInPoints(), (float) juce::roundToInt (c.k * (float) h), 1.0e-3f);
        }
    }

    // The figures a reader can check by hand.
    QvCLAF_FlatLabel flat;
    // 0.8 × 20 = 16 and 0.8 × 19 = 15.2, which rounds to 15.
    EXPECT_NEAR (paintLabel (flat, "x", 50, 20)->firstFont().getHeightInPoints(), 16.0f, 1.0e-3f);
    EXPECT_NEAR (paintLabel (flat, "x", 50, 19)->firstFont().getHeightInPoints(), 15.0f, 1.0e-3f);
}

TEST_F (QvLabels, JustificationBackgroundAndColour)
{
    for (auto& c : textLabelClasses())
    {
        SCOPED_TRACE (c.name);
        auto kit = c.make();

        for (bool enabled : { true, false })
        {
            // Left justification is requested, so a centred first glyph shows that a class
            // overrides it.
            auto rec = paintLabel (*kit, "Bass", 200, 20, enabled, juce::Justification::centredLeft);
            ASSERT_FALSE (rec->glyphs.empty());

            // mat02 is the horizontal translation of the glyph's transform, which is its x
            // position.
            const float firstX = rec->glyphs.front().transform.mat02;
            if (c.alwaysCentred)
                EXPECT_GT (firstX, 60.0f);
            else
                EXPECT_NEAR (firstX, 1.0f, 0.01f);      // the text area starts 1 pixel in

            // Disabled labels must draw text in the same opaque green.
            for (auto& g : rec->glyphs)
                EXPECT_EQ (g.colour.getARGB(), 0xff00ff00u);    // full alpha, even disabled

            // No outline; the background only where the class fills it.
            EXPECT_EQ (qvlaf::pixel (rec->image, 0, 0).getARGB(), c.fillsBackground ? 0xffff0000u : 0u);
            // Checks the opposite corner; a blue pixel there would be an outline, and a
            // transparent one means no background was filled.
            EXPECT_EQ (qvlaf::pixel (rec->image, 199, 19).getARGB(), c.fillsBackground ? 0xffff0000u : 0u);
        }
    }
}

TEST_F (QvLabels, LongTextIsSqueezedNeverWrapped)
{
    for (auto& c : textLabelClasses())
    {
        SCOPED_TRACE (c.name);
        auto kit = c.make();
        // Tall enough for two lines, far too narrow for one line at full width (the framework's
        // default minimum scale of 0.7 would cut it).
        auto rec = paintLabel (*kit, "Velocity Probability", 150, 60);
        ASSERT_FALSE (rec->glyphs.empty());
        EXPECT_EQ (rec->text(), "VelocityProbability");
        for (auto& g : rec->glyphs)
        {
            // All glyphs sharing one baseline y (mat12) shows the text stayed on one line despite
            // the 60-pixel height.
            EXPECT_FLOAT_EQ (g.transform.mat12, rec->glyphs.front().transform.mat12);
            EXPECT_LT (g.font.getHorizontalScale(), 0.7f);
            // The small tolerance allows a floor of 0.1 that has lost float precision.
            EXPECT_GE (g.font.getHorizontalScale(), 0.1f - 1.0e-4f);
        }
    }
}

TEST_F (QvLabels, TwoPixelsHighOrLessDrawsNoText)
{
    for (auto& c : textLabelClasses())
    {
        auto kit = c.make();
        // Heights 0 to 2 must log no glyphs; the recorder still gets a 1-pixel image for height 0.
        for (int h : { 0, 1, 2 })
            EXPECT_TRUE (paintLabel (*kit, "Bass", 60, h)->glyphs.empty()) << c.name << " " << h;
        // At 3 pixels, text appears for every class.
        EXPECT_FALSE (paintLabel (*kit, "Bass", 60, 3)->glyphs.empty()) << c.name;
    }
}

TEST_F (QvLabels, LedLabelIsAFrameInTheBackgroundColour)
{
    QvCLAF_LedLabel kit;
    auto rec = paintLabel (kit, "ignored text", 12, 8);
    EXPECT_TRUE (rec->glyphs.empty());
    // The four corners and a top-edge pixel must be the background red, which marks a frame drawn
    // in the background colour.
    for (auto p : { juce::Point<int> (0, 0), juce::Point<int> (11, 0), juce::Point<int> (0, 7), juce::Point<int> (11, 7), juce::Point<int> (5, 0) })
        EXPECT_EQ (qvlaf::pixel (rec->image, p.x, p.y).getARGB(), 0xffff0000u);
    // The centre stays transparent, so the frame is not filled.
    EXPECT_EQ (qvlaf::pixel (rec->image, 5, 4).getAlpha(), 0);     // not filled

    juce::Label label ("led", "x");
    label.setLookAndFeel (&kit);
    label.setColour (juce::Label::backgroundColourId, juce::Colours::transparentBlack);
    label.setColour (juce::Label::textColourId, juce::Colours::white);
    label.setBounds (0, 0, 12, 8);
    // With a transparent background colour, the frame vanishes and nothing else is painted, not
    // even white text.
    EXPECT_TRUE (qvlaf::isBlank (QvRecordingContext::paint (label)->image));
    // Also holds for the LED label: getLabelFont returns the label's own font.
    EXPECT_EQ (kit.getLabelFont (label), label.getFont());
    label.setLookAndFeel (nullptr);
}

TEST_F (QvLabels, LabelFontIsTheLabelsOwn)
{
    for (auto& c : textLabelClasses())
    {
        auto kit = c.make();
        juce::Label label;
        // 23 points matches no class's k × h, so the font can only have come from the label
        // itself.
        label.setFont (juce::Font (23.0f));
        EXPECT_EQ (kit->getLabelFont (label), label.getFont()) << c.name;
    }
}
