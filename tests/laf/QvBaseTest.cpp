#include "common/QvLafTestSupport.h"

#include "laf/QvCLAF_FlatMenu.h"
#include "laf/labels/QvCLAF_FlatLabel.h"
#include "laf/labels/QvCLAF_InstLabel.h"
#include "laf/labels/QvCLAF_LedLabel.h"
#include "laf/labels/QvCLAF_NoOutlineLabel.h"
#include "laf/labels/QvCLAF_TooltipLabel.h"

namespace
{
    template <typename Kit>
    class QvKitClass : public qvlaf::KitTest {};

    using KitClasses = ::testing::Types<QvCLAF_Base, QvCLAF_Main, QvCLAF_FlatMenu, QvCLAF_FlatLabel,
                                        QvCLAF_TooltipLabel, QvCLAF_InstLabel, QvCLAF_NoOutlineLabel,
                                        QvCLAF_LedLabel>;
    TYPED_TEST_SUITE (QvKitClass, KitClasses);

    class Bubble : public juce::BubbleComponent
    {
    public:
        void getContentSize (int& w, int& h) override { w = h = 10; }
        void paintContent (juce::Graphics&, int, int) override {}
    };

    class QvBase : public qvlaf::KitTest
    {
    protected:
        QvCLAF_Base kit;
    };
}

TYPED_TEST (QvKitClass, InheritsTheBaseRules)
{
    TypeParam kit;
    EXPECT_EQ (kit.getPopupMenuBorderSize(), 0);

    juce::Slider slider;
    slider.setSize (60, 40);
    EXPECT_FLOAT_EQ (kit.getSliderPopupFont (slider).getHeight(), 10.0f);

    auto face = kit.getTypefaceForFont (juce::Font ("Exo2 Light", 12.0f, juce::Font::italic));
    auto expected = qvlaf::directLoad ("Exo2Light_ttf");
    EXPECT_TRUE (qvlaf::sameFace (*face, *expected));
}

TEST_F (QvBase, BubbleHasNearlySquareCorners)
{
    Bubble bubble;
    bubble.setColour (juce::BubbleComponent::backgroundColourId, juce::Colour (0xffff0000));
    bubble.setColour (juce::BubbleComponent::outlineColourId, juce::Colour (0xff0000ff));

    const juce::Rectangle<float> body (10.0f, 10.0f, 100.0f, 20.0f);
    auto rec = QvRecordingContext::record (130, 60, [&] (juce::Graphics& g)
    { kit.drawBubble (g, bubble, { 60.0f, 50.0f }, body); });

    // With the framework's corner size of 5 these pixels would be outside the bubble.
    EXPECT_EQ (qvlaf::pixel (rec->image, 12, 12).getARGB(), 0xffff0000u);
    EXPECT_EQ (qvlaf::pixel (rec->image, 107, 27).getARGB(), 0xffff0000u);
    EXPECT_GT (qvlaf::pixel (rec->image, 11, 10).getBlue(), 0x60);     // outline along the top edge
    // The arrow reaches down to the tip, no wider than its base of 4 (0.2 x 20).
    EXPECT_GT (qvlaf::pixel (rec->image, 60, 45).getAlpha(), 0);
    EXPECT_EQ (qvlaf::pixel (rec->image, 66, 35).getAlpha(), 0);
}

TEST_F (QvBase, BubbleArrowBaseIsTheSmallestOf15AndAFifthOfTheBody)
{
    Bubble bubble;
    bubble.setColour (juce::BubbleComponent::backgroundColourId, juce::Colour (0xffff0000));
    bubble.setColour (juce::BubbleComponent::outlineColourId, juce::Colour (0xff0000ff));

    // The arrow hangs below the body; its base reaches the base width either side of the tip.
    struct Case { float w, h; int base; };
    const Case cases[] = {
        { 100.0f, 20.0f, 4 },      // 0.2 x height
        { 50.0f, 200.0f, 10 },     // 0.2 x width
        { 200.0f, 300.0f, 15 },    // the cap
    };

    for (auto& c : cases)
    {
        const juce::Rectangle<float> body (10.0f, 10.0f, c.w, c.h);
        const juce::Point<float> tip (10.0f + c.w / 2.0f, body.getBottom() + 30.0f);
        auto rec = QvRecordingContext::record ((int) c.w + 20, (int) body.getBottom() + 40, [&] (juce::Graphics& g)
        { kit.drawBubble (g, bubble, tip, body); });

        // The first row under the body, where the arrow is still nearly as wide as its base.
        const int y = (int) body.getBottom() + 1, x = (int) tip.x;
        const int inside = (int) (0.7f * (float) c.base), outside = c.base + 2;
        SCOPED_TRACE (juce::String (c.w) + " x " + juce::String (c.h));
        EXPECT_GT (qvlaf::pixel (rec->image, x + inside, y).getAlpha(), 0);
        EXPECT_GT (qvlaf::pixel (rec->image, x - inside, y).getAlpha(), 0);
        EXPECT_EQ (qvlaf::pixel (rec->image, x + outside, y).getAlpha(), 0);
        EXPECT_EQ (qvlaf::pixel (rec->image, x - outside, y).getAlpha(), 0);
    }
}

TEST_F (QvBase, LassoFillAndOutlineFromTheLassoComponent)
{
    juce::Component lasso;
    lasso.setBounds (0, 0, 20, 10);
    lasso.setColour (0x1000440, juce::Colour (0xff00ff00));
    lasso.setColour (0x1000441, juce::Colour (0xffff0000));

    auto rec = QvRecordingContext::record (20, 10, [&] (juce::Graphics& g) { kit.drawLasso (g, lasso); });
    EXPECT_EQ (qvlaf::pixel (rec->image, 0, 0).getARGB(), 0xffff0000u);
    EXPECT_EQ (qvlaf::pixel (rec->image, 19, 9).getARGB(), 0xffff0000u);
    EXPECT_EQ (qvlaf::pixel (rec->image, 5, 5).getARGB(), 0xff00ff00u);
}

TEST_F (QvBase, DefaultScopeGivesTheDefaultBack)
{
    // Owners reset the default before the kit dies: after the scope the kit is no default and
    // can be destroyed without complaint.
    auto kitOnHeap = std::make_unique<QvCLAF_Base>();
    {
        QvDefaultLookAndFeelScope scope (*kitOnHeap);
        EXPECT_EQ (&juce::LookAndFeel::getDefaultLookAndFeel(), kitOnHeap.get());
    }
    EXPECT_EQ (&juce::LookAndFeel::getDefaultLookAndFeel(), &defaultKit);
    kitOnHeap.reset();
}

TEST_F (QvBase, TwoEditorsClosingInEitherOrder)
{
    QvCLAF_Base first, second;

    // The first editor closes while the second is open: the second keeps the default.
    {
        auto a = std::make_unique<QvDefaultLookAndFeelScope> (first);
        QvDefaultLookAndFeelScope b (second);
        a.reset();
        EXPECT_EQ (&juce::LookAndFeel::getDefaultLookAndFeel(), &second);
    }
    // The second closes first: the first gets the default back.
    {
        QvDefaultLookAndFeelScope a (first);
        {
            QvDefaultLookAndFeelScope b (second);
        }
        EXPECT_EQ (&juce::LookAndFeel::getDefaultLookAndFeel(), &first);
    }
    EXPECT_EQ (&juce::LookAndFeel::getDefaultLookAndFeel(), &defaultKit);
}
