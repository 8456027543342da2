/*
 * Checks the editor window's size limits, aspect ratio, stored size, layout rectangles, wiring of
 * frame controls, default look and feel and rendered pictures. Each test opens an editor from the
 * fixture's processor, whose settings folder belongs to that test alone, so a size stored by one
 * test never reaches another. Sizes are checked against the 1260 x 470 base size: the minimum is
 * 0.4 times it, the default 0.7 times it and the maximum 8 times it. The stored size lives in the
 * processor, so closing the editor and opening a new one shows what was remembered.
 */
#include "EditorTestSupport.h"

#include "editor/frame/QvWOB_GuiMain.h"
#include "editor/frame/QvWOB_UpperPanelMain.h"

using namespace qvtest;

class EditorWindow : public EditorFixture {};

TEST_F (EditorWindow, LimitsAndAspect)
{
    auto editor = openEditor();
    auto* c = editor->getConstrainer();
    ASSERT_NE (c, nullptr);
    // 504 x 188 is 1260 x 470 times 0.4; the maximum 10080 x 3760 is 8 times the base size.
    EXPECT_EQ (c->getMinimumWidth(), 504);
    EXPECT_EQ (c->getMinimumHeight(), 188);
    EXPECT_EQ (c->getMaximumWidth(), 10080);
    EXPECT_EQ (c->getMaximumHeight(), 3760);
    // 1260 / 470 = 2.6808510, the aspect of the base size.
    EXPECT_FLOAT_EQ ((float) c->getFixedAspectRatio(), 2.6808510f);
    EXPECT_TRUE (editor->isResizable());

    struct Case { int w, h; };
    // The cases cover too small, too large, too wide, too tall and exactly the base size; each
    // must come out inside the limits with an aspect within 0.01 of the base.
    for (auto size : { Case { 10, 10 }, Case { 100000, 100000 }, Case { 2000, 400 }, Case { 700, 900 }, Case { 1260, 470 } })
    {
        editor->setBoundsConstrained ({ 0, 0, size.w, size.h });
        EXPECT_GE (editor->getWidth(), 504) << size.w << "x" << size.h;
        EXPECT_LE (editor->getWidth(), 10080) << size.w << "x" << size.h;
        EXPECT_GE (editor->getHeight(), 188) << size.w << "x" << size.h;
        EXPECT_LE (editor->getHeight(), 3760) << size.w << "x" << size.h;
        EXPECT_NEAR ((double) editor->getWidth() / editor->getHeight(), 1260.0 / 470.0, 0.01) << size.w << "x" << size.h;
    }
}

TEST_F (EditorWindow, FirstOpeningTakesTheDefaultSize)
{
    auto editor = openEditor();
    // 882 x 329 is the base size times 0.7, rounded.
    EXPECT_EQ (editor->getWidth(), 882);
    EXPECT_EQ (editor->getHeight(), 329);
    // The window-size timer is already running on first opening, so the opening size is stored
    // after the delay.
    EXPECT_TRUE (editor->isTimerRunning (PluginEditorBase::kTimerWindowSize));
}

// A damaged settings file must not open a window of any size or aspect: outside the limits the
// default size is taken; inside them the constrainer restores the aspect.
TEST_F (EditorWindow, StoredSizeGoesThroughTheLimits)
{
    struct Case { int storedW, storedH, openW, openH; };
    const Case cases[] = {
        { 100000, 100000, 882, 329 },
        { 100000, 400, 882, 329 },
        { 300, 100, 882, 329 },
        { 504, 20, 882, 329 },
        { 1260, 470, 1260, 470 },
        { 10080, 3760, 10080, 3760 },
        { 1000, 1000, 2681, 1000 },   // inside the limits, wrong aspect: kept height, width derived
    };
    for (const auto& c : cases)
    {
        // The size is stored before the editor opens, since the editor reads it at construction.
        processor->setWindowSize (c.storedW, c.storedH);
        auto editor = openEditor();
        EXPECT_EQ (editor->getWidth(), c.openW) << c.storedW << "x" << c.storedH;
        EXPECT_EQ (editor->getHeight(), c.openH) << c.storedW << "x" << c.storedH;
        processor->setWindowSize (1, 1);  // a width that differs from every case's
    }
}

TEST_F (EditorWindow, SizeIsRememberedHalfASecondAfterTheLastResize)
{
    {
        auto editor = openEditor();
        // Calling the callback directly stores 882 x 329 at once, so the later checks compare
        // against a known stored size.
        editor->timerCallback (PluginEditorBase::kTimerWindowSize);  // the opening size
        editor->setSize (1260, 470);
        // setSize restarts the window-size timer with a 500 ms interval; nothing is stored until
        // it fires.
        EXPECT_EQ (editor->getTimerInterval (PluginEditorBase::kTimerWindowSize), 500);
        EXPECT_EQ (processor->getWindowSize(), std::make_pair (882, 329)) << "stored before the delay";

        // Resizing again restarts the delay; only the last size is stored.
        editor->setSize (1512, 564);
        EXPECT_EQ (processor->getWindowSize(), std::make_pair (882, 329));
        // Here the timer fires on its own through the message loop and stops after storing 1512 x
        // 564.
        ASSERT_TRUE (pumpUntil ([&] { return ! editor->isTimerRunning (PluginEditorBase::kTimerWindowSize); }));
        EXPECT_EQ (processor->getWindowSize(), std::make_pair (1512, 564));

        // The same width with another height is not stored.
        editor->setSize (1512, 600);
        editor->timerCallback (PluginEditorBase::kTimerWindowSize);
        EXPECT_EQ (processor->getWindowSize(), std::make_pair (1512, 564));
    }

    // The first editor was destroyed at the end of the block; the new one opens at the last stored
    // size.
    auto reopened = openEditor();
    EXPECT_EQ (reopened->getWidth(), 1512);
    EXPECT_EQ (reopened->getHeight(), 564);
}

TEST_F (EditorWindow, AreasAtTheBaseSize)
{
    auto editor = openEditor();
    editor->setSize (1260, 470);
    // The tooltip label's bounds equal its area, showing that the area is applied to the label.
    EXPECT_EQ (editor->getTooltipArea(), juce::Rectangle<int> (35, 449, 746, 15));
    EXPECT_EQ (editor->getTooltipLine().getBounds(), juce::Rectangle<int> (35, 449, 746, 15));
    EXPECT_EQ (editor->getNoteSettingArea(), juce::Rectangle<int> (71, 71, 1118, 328));
    EXPECT_EQ (editor->getMainArea(), juce::Rectangle<int> (0, 0, 1260, 470));

    auto* main = editor->getMainPanel();
    ASSERT_NE (main, nullptr);
    EXPECT_EQ (main->getBounds(), juce::Rectangle<int> (0, 0, 1260, 470));
    EXPECT_EQ (main->getTitleArea(), juce::Rectangle<int> (13, 4, 1234, 25));
    EXPECT_EQ (main->getTopBarArea(), juce::Rectangle<int> (136, 5, 988, 23));
    // The upper area spans y 32 to 265 and the track area starts right at 265.
    EXPECT_EQ (main->getUpperArea(), juce::Rectangle<int> (0, 32, 1260, 233));
    EXPECT_EQ (main->getTrackArea(), juce::Rectangle<int> (0, 265, 1260, 178));
    EXPECT_EQ (main->getIconArea(), juce::Rectangle<int> (11, 451, 13, 13));
    // Track 1 in the bottom row, track 3 in the top row.
    EXPECT_EQ (main->getTrackPanel (2)->getBounds(), juce::Rectangle<int> (9, 270, 1242, 53));
    EXPECT_EQ (main->getTrackPanel (1)->getBounds(), juce::Rectangle<int> (9, 327, 1242, 53));
    EXPECT_EQ (main->getTrackPanel (0)->getBounds(), juce::Rectangle<int> (9, 384, 1242, 53));

    auto* upper = main->getUpperPanel();
    ASSERT_NE (upper, nullptr);
    EXPECT_EQ (upper->getLeftArea(), juce::Rectangle<int> (0, 0, 855, 233));
    // The right area starts at 857, two pixels after the left area ends at 855.
    EXPECT_EQ (upper->getRightArea(), juce::Rectangle<int> (857, 0, 402, 233));

    // The three controls without a place stay zero-sized.
    EXPECT_TRUE (editor->getSetAllButton().getBounds().isEmpty());
    EXPECT_TRUE (editor->getNoteMenuButton().getBounds().isEmpty());
    EXPECT_TRUE (editor->getGlobalSnapshotSelector().getBounds().isEmpty());
}

TEST_F (EditorWindow, EverySizeKeepsItsRectanglesNonNegative)
{
    auto editor = openEditor();
    for (int w : { 504, 505, 777, 882, 1260, 2520, 10080 })
    {
        // A square request goes through the constrainer, which changes it to the fixed aspect
        // inside the limits.
        editor->setBoundsConstrained ({ 0, 0, w, w });
        auto* main = editor->getMainPanel();
        for (auto r : { editor->getTooltipArea(), editor->getNoteSettingArea(), main->getTitleArea(),
                        main->getTopBarArea(), main->getUpperArea(), main->getTrackArea(), main->getIconArea() })
        {
            EXPECT_GE (r.getWidth(), 0) << w;
            EXPECT_GE (r.getHeight(), 0) << w;
        }
    }
    // The main panel alone at sizes the window never takes.
    for (auto size : { juce::Point<int> (0, 0), juce::Point<int> (1, 1), juce::Point<int> (3, 40), juce::Point<int> (40, 3) })
    {
        auto* main = editor->getMainPanel();
        main->setSize (size.x, size.y);
        for (int i = 0; i < main->getNumTrackPanels(); ++i)
        {
            EXPECT_GE (main->getTrackPanel (i)->getWidth(), 0);
            EXPECT_GE (main->getTrackPanel (i)->getHeight(), 0);
        }
        EXPECT_GE (main->getTopBarArea().getWidth(), 0);
        EXPECT_GE (main->getTrackArea().getHeight(), 0);
    }
}

TEST_F (EditorWindow, ControlsOfTheFrameAreWiredButPlacedNowhere)
{
    auto editor = openEditor();
    struct Case { juce::TextButton& b; const char* text; const char* id; const char* tooltip; };
    // Both frame buttons are visible and coloured though their bounds stay empty.
    const Case cases[] = {
        { editor->getSetAllButton(), "SetAll", "setalltrkmasterchainer", "set master block chainer of all tracks" },
        { editor->getNoteMenuButton(), "tri", "trkoutnotemenu", "track output midi note menu" },
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ (c.b.getButtonText(), c.text);
        EXPECT_EQ (c.b.getComponentID(), c.id);
        EXPECT_EQ (c.b.getTooltip(), c.tooltip);
        EXPECT_TRUE (c.b.isVisible()) << c.id;
        EXPECT_EQ (c.b.findColour (juce::TextButton::buttonOnColourId), juce::Colour (0xffdddddd)) << c.id;
        EXPECT_EQ (c.b.findColour (juce::TextButton::buttonColourId), juce::Colour (0xff5d5d5d)) << c.id;
        EXPECT_EQ (c.b.findColour (juce::TextButton::textColourOnId), juce::Colour (0xff121212)) << c.id;
        EXPECT_EQ (c.b.findColour (juce::TextButton::textColourOffId), juce::Colour (0xfff5f5f5)) << c.id;
    }
    // The global snapshot selector is attached even though it has no place in the layout.
    EXPECT_TRUE (editor->getGlobalSnapshotSelector().isAttached());
    EXPECT_EQ (editor->getGlobalSnapshotSelector().getButton (0)->getComponentID(), "g_trk_snap");
    EXPECT_EQ (editor->getTooltipLine().getName(), "tooltip");
}

TEST_F (EditorWindow, DefaultLookAndFeelLivesWithTheEditor)
{
    auto& frameworkDefault = juce::LookAndFeel::getDefaultLookAndFeel();
    {
        auto editor = openEditor();
        // While an editor exists, the default look and feel is replaced by one that the editor
        // also uses.
        EXPECT_NE (&juce::LookAndFeel::getDefaultLookAndFeel(), &frameworkDefault);
        EXPECT_EQ (&editor->getLookAndFeel(), &juce::LookAndFeel::getDefaultLookAndFeel());

        // What alerts, popup menus and plain buttons take from it.
        struct Colour { int id; juce::uint32 argb; };
        const Colour colours[] = {
            { juce::AlertWindow::backgroundColourId, 0xcc040404 },
            { juce::AlertWindow::textColourId, 0xbbffffff },
            { juce::AlertWindow::outlineColourId, 0xffffffff },
            { juce::TextButton::buttonColourId, 0x0035e3c3 },
            { juce::TextButton::buttonOnColourId, 0x0035e3c3 },
            { juce::TextButton::textColourOffId, 0xbbffffff },
            { juce::TextButton::textColourOnId, 0x00e9fcf8 },
            { juce::PopupMenu::backgroundColourId, 0xffd3d3d3 },
            { juce::PopupMenu::textColourId, 0xff0a0a0a },
            { juce::PopupMenu::highlightedBackgroundColourId, 0xff121212 },
            { juce::PopupMenu::highlightedTextColourId, 0xffcccccc },
            { juce::PopupMenu::headerTextColourId, 0xcccccccc },
        };
        for (const auto& c : colours)
            EXPECT_EQ (juce::LookAndFeel::getDefaultLookAndFeel().findColour (c.id), juce::Colour (c.argb)) << juce::String::toHexString (c.id);

        // The tooltip line is checked as a juce::Label; the dynamic_cast fails the test if it is
        // anything else.
        auto* tooltip = dynamic_cast<juce::Label*> (&editor->getTooltipLine());
        ASSERT_NE (tooltip, nullptr);
        EXPECT_EQ (tooltip->getJustificationType(), juce::Justification (juce::Justification::centredLeft));
        EXPECT_EQ (tooltip->findColour (juce::Label::backgroundColourId), juce::Colour (0x00ffffff));
        EXPECT_EQ (tooltip->findColour (juce::Label::textColourId), juce::Colour (0xfff5f5f5));
    }
    // Destroying the editor puts the framework's own default look and feel back.
    EXPECT_EQ (&juce::LookAndFeel::getDefaultLookAndFeel(), &frameworkDefault);
}

TEST_F (EditorWindow, ClickOnTheBackgroundDoesNothing)
{
    auto editor = openEditor();
    editor->setSize (1260, 470);
    const auto before = processor->getWindowSize();
    // A press at (5, 5) on the background must change neither the bounds nor the stored window
    // size.
    editor->mouseDown (mouseEventAt (*editor, { 5.0f, 5.0f }));
    EXPECT_EQ (editor->getBounds(), juce::Rectangle<int> (0, 0, 1260, 470));
    EXPECT_EQ (processor->getWindowSize(), before);
}

TEST_F (EditorWindow, PicturesAtTheSmallestAndATwiceSize)
{
    auto editor = openEditor();
    // 504 x 188 is the minimum size and 2520 x 940 is twice the base size.
    for (auto size : { juce::Point<int> (504, 188), juce::Point<int> (2520, 940) })
    {
        editor->setSize (size.x, size.y);
        const auto image = renderComponent (*editor);
        EXPECT_EQ (image.getWidth(), size.x);
        EXPECT_TRUE (writePng (image, "editor-frame-" + juce::String (size.x) + "x" + juce::String (size.y) + ".png"));
    }
}

TEST_F (EditorWindow, PictureAtTheBaseSize)
{
    auto editor = openEditor();
    editor->setSize (1260, 470);
    const auto image = renderComponent (*editor);
    EXPECT_TRUE (writePng (image, "editor-frame-1260x470.png"));
    // Window fill in the bottom strip right of the tooltip line; the track area's grey.
    EXPECT_TRUE (coloursNear (image.getPixelAt (1200, 460), juce::Colour (0xff000000).interpolatedWith (juce::Colour (0xff232323), 0xe6 / 255.0f), 3));
    // x 3, y 300 lies inside the track area (y 265 to 443), left of the track panels, which start
    // at x 9.
    EXPECT_TRUE (coloursNear (image.getPixelAt (3, 300), juce::Colour (0xff3f3f3f)));
}
