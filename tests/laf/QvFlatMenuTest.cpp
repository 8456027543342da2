#include "common/QvLafTestSupport.h"

#include "laf/QvCLAF_FlatMenu.h"

namespace
{
    class QvFlatMenu : public qvlaf::KitTest
    {
    protected:
        QvCLAF_FlatMenu kit;
        juce::ComboBox box;

        void SetUp() override
        {
            box.setLookAndFeel (&kit);
            box.setColour (juce::ComboBox::backgroundColourId, juce::Colour (0xff101010));
            box.setColour (juce::ComboBox::outlineColourId, juce::Colour (0xffff0000));
            box.setColour (juce::ComboBox::arrowColourId, juce::Colour (0xffffffff));
            box.addItem ("Size 8", 1);
            box.setSelectedId (1, juce::dontSendNotification);
            box.setBounds (0, 0, 100, 20);
        }

        void TearDown() override { box.setLookAndFeel (nullptr); }
    };
}

TEST_F (QvFlatMenu, BoxTextLabelPlacementAndFont)
{
    // The label is the box's only child; the box positions it in resized().
    auto* label = dynamic_cast<juce::Label*> (box.getChildComponent (0));
    ASSERT_NE (label, nullptr);
    // The justification the box has set survives every placement.
    box.setJustificationType (juce::Justification::centredRight);

    struct Case { int w, h; juce::Rectangle<int> bounds; float points; };
    const Case cases[] = {
        { 100, 20, { 1, 1, 72, 19 }, 13.0f },       // round(28), round(0.6); round(12.6)
        { 120, 34, { 1, 1, 86, 33 }, 21.0f },       // round(33.6), round(1.02); round(21.42)
        { 60, 14, { 1, 1, 43, 14 }, 9.0f },         // round(16.8), round(0.42); round(8.82)
    };

    for (auto& c : cases)
    {
        box.setSize (c.w, c.h);
        EXPECT_EQ (label->getBounds(), c.bounds) << c.w << " x " << c.h;
        EXPECT_EQ (label->getFont().getTypefaceName(), "Exo2 Regular");
        EXPECT_NEAR (label->getFont().getHeightInPoints(), c.points, 1.0e-3f) << c.w << " x " << c.h;
        EXPECT_FLOAT_EQ (label->getMinimumHorizontalScale(), 0.1f);
        EXPECT_EQ (label->getJustificationType(), juce::Justification::centredRight);
    }
}

TEST_F (QvFlatMenu, FlatBoxSquareOutlineAndArrowsDimmedWhenDisabled)
{
    // The arrow colour's own alpha is multiplied by 0.6 or 0.3 (rounded), not replaced.
    struct Case { bool enabled; juce::uint32 arrow; int alpha; };
    for (auto c : { Case { true, 0xffffffff, 153 }, Case { false, 0xffffffff, 76 },
                    Case { true, 0x80ffffff, 77 }, Case { false, 0x80ffffff, 38 } })
    {
        box.setEnabled (c.enabled);
        box.setColour (juce::ComboBox::arrowColourId, juce::Colour (c.arrow));
        auto rec = QvRecordingContext::record (100, 20, [&] (juce::Graphics& g)
        { kit.drawComboBox (g, 100, 20, false, 72, 0, 28, 20, box); });

        EXPECT_EQ (qvlaf::pixel (rec->image, 0, 0).getARGB(), 0xffff0000u);       // square outline corner
        EXPECT_EQ (qvlaf::pixel (rec->image, 99, 19).getARGB(), 0xffff0000u);
        EXPECT_EQ (qvlaf::pixel (rec->image, 10, 10).getARGB(), 0xff101010u);
        // Inside the upper triangle (x 86, y 7) and the lower (x 86, y 13); the gap between them.
        const auto expected = juce::Colour (0xff101010).overlaidWith (juce::Colours::white.withAlpha ((juce::uint8) c.alpha));
        EXPECT_TRUE (qvtest::coloursNear (qvlaf::pixel (rec->image, 86, 7), expected)) << c.enabled << " " << c.arrow;
        EXPECT_TRUE (qvtest::coloursNear (qvlaf::pixel (rec->image, 86, 13), expected)) << c.enabled << " " << c.arrow;
        EXPECT_EQ (qvlaf::pixel (rec->image, 86, 10).getARGB(), 0xff101010u);
        EXPECT_EQ (qvlaf::pixel (rec->image, 76, 7).getARGB(), 0xff101010u);   // left of the arrows

        // The outline of the pair in the 28 x 20 button area at x 72: apexes at y 5 and 15, bases
        // at y 9 and 11 from x 80.4 to 91.6. Pixels the edges cross are touched, those just
        // beyond are clear.
        struct Px { int x, y; bool touched; };
        const Px edges[] = {
            { 86, 4, false }, { 86, 5, true },      // upper apex
            { 86, 15, false }, { 86, 14, true },    // lower apex
            { 86, 9, false },                       // the gap between the bases
            { 81, 8, true }, { 79, 8, false },      // upper base corners
            { 90, 8, true }, { 92, 8, false },
            { 81, 11, true }, { 79, 11, false },    // lower base corners
            { 90, 11, true }, { 92, 11, false },
        };
        for (auto& p : edges)
            EXPECT_EQ (qvlaf::pixel (rec->image, p.x, p.y).getARGB() != 0xff101010u, p.touched) << p.x << ", " << p.y;
    }
}

TEST_F (QvFlatMenu, PopupItemFontHeightFollowsTheItemHeight)
{
    struct Case { int height; float pixelHeight; float textX; };
    const Case cases[] = {
        { 24, 18.0f, 1.0f + 5.0f + 18.0f },            // trunc(18.0); icon area round(22 / 1.2)
        { 10, 8.0f / 1.2f, 1.0f + 5.0f + 7.0f },       // trunc(7.5) = 7, capped at 8 / 1.2
        { 19, 14.0f, 1.0f + 5.0f + 14.0f },            // trunc(14.25); round(17 / 1.2)
        { 26, 19.0f, 1.0f + 5.0f + 20.0f },            // trunc(19.5), where rounding gives 20
    };

    for (auto& c : cases)
    {
        auto rec = QvRecordingContext::record (200, c.height, [&] (juce::Graphics& g)
        { kit.drawPopupMenuItem (g, { 0, 0, 200, c.height }, false, true, false, false, false, "Size 8", {}, nullptr, nullptr); });

        ASSERT_FALSE (rec->glyphs.empty()) << c.height;
        EXPECT_EQ (rec->text(), "Size8");
        const auto font = rec->firstFont();
        EXPECT_EQ (font.getTypefaceName(), "Exo2 Medium");
        EXPECT_TRUE (qvlaf::fontUsesResource (font, "Exo2Medium_ttf"));
        EXPECT_NEAR (font.getHeight(), c.pixelHeight, 1.0e-3f) << c.height;
        EXPECT_NEAR (rec->glyphs.front().transform.mat02, c.textX, 0.01f) << c.height;
    }
}

TEST_F (QvFlatMenu, IdealItemSizes)
{
    struct Case { bool separator; int standard; int width; int height; };
    const juce::String text ("Chner1");
    const int textWidth17 = juce::Font (17.0f).getStringWidth (text);
    const int textWidth19 = juce::Font (19.0f / 1.2f).getStringWidth (text);

    const Case cases[] = {
        { true,  19, 50, 1 },
        { true,  0,  50, 10 },
        { false, 19, textWidth19 + 38, 19 },    // as high as the combo box's text label
        { false, 0,  textWidth17 + 44, 22 },    // round(1.3 x 17)
        { false, 30, textWidth17 + 60, 30 },    // 17 fits under 30 / 1.2: not reduced
    };

    for (auto& c : cases)
    {
        int w = -1, h = -1;
        kit.getIdealPopupMenuItemSize (text, c.separator, c.standard, w, h);
        EXPECT_EQ (w, c.width) << c.separator << " " << c.standard;
        EXPECT_EQ (h, c.height) << c.separator << " " << c.standard;
    }
}

TEST_F (QvFlatMenu, PopupFontIsThePlainDefault)
{
    const auto font = kit.getPopupMenuFont();
    EXPECT_FLOAT_EQ (font.getHeight(), 17.0f);
    EXPECT_FALSE (font.isBold());
    EXPECT_TRUE (qvlaf::fontUsesResource (font, "Exo2Regular_ttf"));
}
