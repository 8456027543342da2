// A picture of the upper area at the editor's base size, with the demo-like values, for review.
#include "editor/chainer/QvWOB_ChainerLfoMain.h"
#include "editor/chainer/UpperTestSupport.h"
#include "editor/mslider/QvWOB_MsliderMain.h"
#include "laf/QvCLAF_Main.h"
#include "laf/QvDefaultLookAndFeelScope.h"

using qvtest::UpperFixture;

namespace
{
    struct UpperPictureTest : public UpperFixture {};
}

TEST_F (UpperPictureTest, UpperAreaAtTheBaseSize)
{
    // Some values that differ from the defaults, so the picture shows bars, numbers and a chain.
    for (int s = 1; s <= 8; ++s)
    {
        setRaw ("t1_b1_v" + juce::String (s), (float) s / 8.0f);
        setRaw ("t1_b2_v" + juce::String (s), 1.0f - (float) s / 10.0f);
    }
    setRaw ("t1_b3_siz", 7.0f);
    setRaw ("bc1_siz", 15.0f);
    setRaw ("swg_onoff2", 0.0f);
    setRaw ("swg_amt", 0.35f);

    // The editor's kit serves the fonts.
    QvCLAF_Main kit;
    QvDefaultLookAndFeelScope kitScope (kit);
    juce::Component upper;
    upper.setSize (1260, 233);
    QvWOB_MsliderMain window (state(), nullptr, nullptr);
    QvWOB_ChainerLfoMain area (state(), nullptr);
    upper.addAndMakeVisible (window);
    upper.addAndMakeVisible (area);
    window.setBounds (0, 0, 855, 233);
    area.setBounds (857, 0, 402, 233);
    window.getTrackUnit (0)->getBlockUnit (2)->setStepCount (8);
    juce::Value chainStep;
    area.bindChainerPositionValue (0, chainStep);
    chainStep = 5;
    qvtest::pumpMessages (50);

    const auto image = qvtest::renderComponent (upper);
    ASSERT_TRUE (qvtest::writePng (image, "upper-area.png"));
    // The indicator of chain step 6 lies over its column.
    auto* grid = area.getChainerHolder()->getUnit (0)->getGrid();
    EXPECT_EQ (grid->getCurrentStep(), 5);
}
