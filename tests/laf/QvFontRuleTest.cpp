/*
 * Checks the font-size rules of QvCLAF_Base. pointHeight turns a factor and a pixel height into a
 * point size in one of three forms, kitFont builds a named face at a given point size, and
 * withKitPointHeight sets a point size on any font. A small glyph-less typeface lets the test
 * choose the height-to-points factor, including values that would break the step from points to
 * pixels. The last test reads the slider popup font from the fixture's defaultKit.
 */
#include "common/QvLafTestSupport.h"

#include <cmath>
#include <limits>

namespace
{
    using Form = QvCLAF_Base::PointForm;

    // A face whose height-to-points factor is whatever the test says, glyph-less otherwise.
    class DegenerateFace : public juce::Typeface
    {
    public:
        // Only the factor varies: zero ascent, descent and widths, and no outlines, keep the face
        // from ever drawing anything.
        explicit DegenerateFace (float f) : juce::Typeface ("Degenerate", "Regular"), factor (f) {}
        float getAscent() const override { return 0.0f; }
        float getDescent() const override { return 0.0f; }
        // With 0.5, a point height of 12 becomes a pixel height of 12 / 0.5 = 24, which is what
        // the last check of DegenerateFaceTakesThePointHeightAsPixels expects.
        float getHeightToPointsFactor() const override { return factor; }
        float getStringWidth (const juce::String&) override { return 0.0f; }
        void getGlyphPositions (const juce::String&, juce::Array<int>&, juce::Array<float>&) override {}
        bool getOutlineForGlyph (int, juce::Path&) override { return false; }

    private:
        float factor;
    };

    class QvFontRule : public qvlaf::KitTest {};
}

TEST_F (QvFontRule, PointHeightForms)
{
    struct Case { float k; int h; Form form; float expected; };
    // Each case is k x h in the given form. For example, 0.73 x 18 = 13.14 truncates to 13, while
    // exact keeps 0.47 x 22 unrounded.
    const Case cases[] = {
        { 0.8f,  20, Form::rounded,   16.0f },
        { 0.8f,  19, Form::rounded,   15.0f },      // round(15.2)
        { 0.63f, 20, Form::rounded,   13.0f },      // round(12.6)
        { 0.5f,  25, Form::rounded,   12.0f },      // 12.5: ties go to even
        { 0.5f,  27, Form::rounded,   14.0f },      // 13.5: ties go to even
        { 0.73f, 18, Form::truncated, 13.0f },      // trunc(13.14)
        { 0.68f, 10, Form::truncated, 6.0f },       // trunc(6.8)
        { 0.47f, 22, Form::exact,     0.47f * 22.0f },
        { 0.7f,  0,  Form::exact,     0.0f },
    };

    for (auto& c : cases)
        EXPECT_FLOAT_EQ (QvCLAF_Base::pointHeight (c.k, c.h, c.form), c.expected) << c.k << " x " << c.h;
}

TEST_F (QvFontRule, KitFontHasThePointHeightOfTheSelectedFace)
{
    // Every name is paired with every size, 24 fonts in all, and each is checked for its name,
    // boldness and point height.
    for (auto name : { "Exo2 Light", "Exo2 Medium", "Exo2 Regular", "Exo2 SemiBold", "Exo2 RegularR", "Robot Medium" })
        for (float points : { 6.0f, 10.34f, 13.0f, 19.6f })
        {
            const auto font = QvCLAF_Base::kitFont (name, points);
            EXPECT_EQ (font.getTypefaceName(), name);
            EXPECT_TRUE (font.isBold());
            EXPECT_NEAR (font.getHeightInPoints(), points, 1.0e-3f) << name;
            // A pixel height, not a point height: the two differ for these faces.
            EXPECT_GT (font.getHeight(), points) << name;
        }
}

TEST_F (QvFontRule, ZeroHeightGivesTheFrameworksMinimum)
{
    // A zero item height gives a point size of 0, yet the font comes back 0.1 pixels high rather
    // than 0.
    const auto font = QvCLAF_Base::kitFont ("Exo2 Medium", QvCLAF_Base::pointHeight (0.8f, 0, Form::rounded));
    EXPECT_FLOAT_EQ (font.getHeight(), 0.1f);
}

TEST_F (QvFontRule, DegenerateFaceTakesThePointHeightAsPixels)
{
    // A face whose height-to-points factor is 0, negative, infinite or NaN would make the
    // height infinite or NaN.
    for (float factor : { 0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity() })
    {
        juce::Font font (juce::Typeface::Ptr (new DegenerateFace (factor)));
        const auto sized = QvCLAF_Base::withKitPointHeight (font, 12.0f);
        EXPECT_TRUE (std::isfinite (sized.getHeight())) << factor;
        EXPECT_FLOAT_EQ (sized.getHeight(), 12.0f) << factor;
    }

    // A sound face keeps the rule.
    juce::Font sound (juce::Typeface::Ptr (new DegenerateFace (0.5f)));
    EXPECT_FLOAT_EQ (QvCLAF_Base::withKitPointHeight (sound, 12.0f).getHeight(), 24.0f);
}

TEST_F (QvFontRule, SliderPopupFontIsAPixelHeightInTheFallbackFace)
{
    juce::Slider slider;
    slider.setSize (100, 40);
    // A 100 x 40 slider is expected to give a 10-pixel font whose name reads Robot Medium while
    // its glyph data comes from the Exo2Regular resource.
    const auto font = defaultKit.getSliderPopupFont (slider);
    EXPECT_FLOAT_EQ (font.getHeight(), 10.0f);
    EXPECT_EQ (font.getTypefaceName(), "Robot Medium");
    EXPECT_TRUE (qvlaf::fontUsesResource (font, "Exo2Regular_ttf"));
}
