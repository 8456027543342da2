/*
 * Checks the alert windows the kit's look-and-feel builds: which buttons they get, what each
 * returns and which keys press it, their size and button places against the framework's V4 look,
 * the border and highlight wedge drawn behind them, where the icon lands beside the text, and a
 * picture sheet of three alerts. The fixture's make pads the button texts to three and counts the
 * buttons up to the first empty one. Its button helper finds a child TextButton by its text, so
 * every test reaches the buttons the same way.
 */
#include "common/QvLafTestSupport.h"

namespace
{
    class QvAlertWindow : public qvlaf::KitTest
    {
    protected:
        // The button count is the index of the first empty text after padding, or 3 when all three
        // are filled: { "Yes", "No" } pads to { "Yes", "No", "" } and gives 2 buttons. The window
        // is made with no associated component, and the caller owns it.
        std::unique_ptr<juce::AlertWindow> make (juce::LookAndFeel& lf, juce::StringArray texts,
                                                 juce::MessageBoxIconType icon = juce::MessageBoxIconType::QuestionIcon)
        {
            while (texts.size() < 3)
                texts.add ({});
            return std::unique_ptr<juce::AlertWindow> (lf.createAlertWindow ("Preset", "Overwrite existing file?",
                                                                             texts[0], texts[1], texts[2], icon,
                                                                             texts.indexOf ({}) < 0 ? 3 : texts.indexOf ({}),
                                                                             nullptr));
        }

        // Looks only at the window's direct children and returns nullptr when no TextButton
        // carries exactly this text, which the callers assert on.
        static juce::TextButton* button (juce::AlertWindow& w, const juce::String& text)
        {
            for (auto* c : w.getChildren())
                if (auto* b = dynamic_cast<juce::TextButton*> (c))
                    if (b->getButtonText() == text)
                        return b;
            return nullptr;
        }

        // A bare character with no modifiers, which is the form of a one-letter shortcut.
        static juce::KeyPress key (char c) { return juce::KeyPress ((int) c, 0, 0); }
        const juce::KeyPress escape { juce::KeyPress::escapeKey }, ret { juce::KeyPress::returnKey };
    };
}

TEST_F (QvAlertWindow, ButtonsReturnValuesAndShortcuts)
{
    struct Expect { const char* text; int result; std::vector<juce::KeyPress> keys, notKeys; };
    struct Case { juce::StringArray texts; std::vector<Expect> buttons; };

    // Each button's command ID is the value the alert returns. With several buttons the first
    // returns 1, the second 2 and the last 0, and a lone OK returns 0 and takes both Escape and
    // Return. Return goes to Yes with two buttons but to no button with three.
    const Case cases[] = {
        { { "OK" }, { { "OK", 0, { escape, ret }, { key ('o') } } } },
        { { "Yes", "No" }, { { "Yes", 1, { ret, key ('y') }, { escape } },
                             { "No", 0, { escape, key ('n') }, { ret } } } },
        // The first two share a first letter: only the first gets it.
        { { "Save", "Skip", "Cancel" }, { { "Save", 1, { key ('s') }, { ret, escape } },
                                          { "Skip", 2, {}, { key ('s'), ret, escape } },
                                          { "Cancel", 0, { escape }, { key ('c') } } } },
    };

    for (auto& c : cases)
    {
        auto w = make (defaultKit, c.texts);
        // A wrong count stops this case at once, because the per-button lookups below would then
        // fail for other reasons.
        ASSERT_EQ (w->getNumButtons(), c.texts.size());
        for (auto& e : c.buttons)
        {
            SCOPED_TRACE (e.text);
            auto* b = button (*w, e.text);
            ASSERT_NE (b, nullptr);
            EXPECT_EQ (b->getCommandID(), e.result);
            for (auto& k : e.keys)
                EXPECT_TRUE (b->isRegisteredForShortcut (k)) << k.getTextDescription();
            for (auto& k : e.notKeys)
                EXPECT_FALSE (b->isRegisteredForShortcut (k)) << k.getTextDescription();
            // Every button is expected to be 28 pixels high, whatever its text.
            EXPECT_EQ (b->getHeight(), 28);
        }
    }
}

TEST_F (QvAlertWindow, KeepsTheFrameworksSizeAndButtonPlaces)
{
    juce::LookAndFeel_V4 v4;     // enlarges by 50 and moves the buttons by (25, 40)
    auto ours = make (defaultKit, { "Yes", "No" });
    auto theirs = make (v4, { "Yes", "No" });

    EXPECT_EQ (ours->getWidth() + 50, theirs->getWidth());
    EXPECT_EQ (ours->getHeight() + 50, theirs->getHeight());
    // Both windows are built from the same texts, so each button exists in both and the pointers
    // are not checked for null.
    for (auto* text : { "Yes", "No" })
        EXPECT_EQ (button (*ours, text)->getPosition() + juce::Point<int> (25, 40), button (*theirs, text)->getPosition());
}

TEST_F (QvAlertWindow, WhiteBorderGrowsWithTheWidthAndAHighlightWedge)
{
    auto w = make (defaultKit, { "OK" }, juce::MessageBoxIconType::NoIcon);
    w->setColour (juce::AlertWindow::backgroundColourId, juce::Colour (0xff202020));
    w->setColour (juce::AlertWindow::outlineColourId, juce::Colour (0xffff0000));    // never used

    struct Case { int width; int border; };
    // The border steps from 1 to 2 pixels between widths 666 and 667; the cases sit on both sides
    // of that step and further out.
    for (auto c : { Case { 400, 1 }, Case { 666, 1 }, Case { 667, 2 }, Case { 700, 2 } })
    {
        w->setSize (c.width, 200);
        juce::TextLayout layout;
        // drawAlertBox is called directly with NoIcon and an empty text layout, so the recording
        // holds only what the box draws around an empty text.
        auto rec = QvRecordingContext::record (c.width, 200, [&] (juce::Graphics& g)
        { defaultKit.drawAlertBox (g, *w, { 10, 10, 100, 40 }, layout); });

        // Columns 0 to 2 at each side and rows 0 to 2 at the top centre: those inside the border
        // must be pure white and the rest must not be. With border 1, pixels 1 and 2 must differ
        // from white.
        for (int i = 0; i < 3; ++i)
        {
            const bool inBorder = i < c.border;
            EXPECT_EQ (qvlaf::pixel (rec->image, i, 150).getARGB() == 0xffffffffu, inBorder) << c.width << " " << i;
            EXPECT_EQ (qvlaf::pixel (rec->image, c.width - 1 - i, 150).getARGB() == 0xffffffffu, inBorder) << c.width << " " << i;
            EXPECT_EQ (qvlaf::pixel (rec->image, c.width / 2, i).getARGB() == 0xffffffffu, inBorder) << c.width << " " << i;
        }
        // Inside the wedge (left) the background is lightened by 0x11ffffff; outside (right) it is not.
        const auto lit = juce::Colour (0xff202020).overlaidWith (juce::Colour (0x11ffffff));
        // Allows one step per channel for rounding in the blend.
        EXPECT_TRUE (qvtest::coloursNear (qvlaf::pixel (rec->image, 10, 100), lit, 1));
        EXPECT_EQ (qvlaf::pixel (rec->image, c.width - 20, 100).getARGB(), 0xff202020u);
    }
}

// The icon lies beside the text, in the column the window keeps for it, and wholly inside the
// window: no pixel of it under the text, none cut off by the window's edges.
TEST_F (QvAlertWindow, IconLiesBesideTheTextInsideTheWindow)
{
    // The last case adds a title, so the icon's place is also checked with a title line above the
    // message.
    struct Case { juce::MessageBoxIconType icon; const char* title; const char* name; };
    const Case cases[] = {
        { juce::MessageBoxIconType::QuestionIcon, "", "question" },
        { juce::MessageBoxIconType::WarningIcon, "", "warning" },
        { juce::MessageBoxIconType::InfoIcon, "", "info" },
        { juce::MessageBoxIconType::QuestionIcon, "Preset", "question with a title" },
    };

    // The window lays its text out in the text colour it finds when it is made.
    defaultKit.setColour (juce::AlertWindow::backgroundColourId, juce::Colours::black);
    defaultKit.setColour (juce::AlertWindow::textColourId, juce::Colour (0xff00ff00));

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        std::unique_ptr<juce::AlertWindow> w (defaultKit.createAlertWindow (c.title, "Overwrite existing file?", "OK",
                                                                            "Cancel", {}, c.icon, 2, nullptr));
        const auto shot = w->createComponentSnapshot (w->getLocalBounds(), true, 1.0f);

        // Starts at the window's height so that, with no buttons found, the whole window is
        // scanned.
        int buttonsTop = w->getHeight();
        for (auto* child : w->getChildren())
            if (dynamic_cast<juce::Button*> (child) != nullptr)
                buttonsTop = juce::jmin (buttonsTop, child->getY());

        // Over black the text is green, the icon red or blue but never green, the wedge grey.
        juce::Rectangle<int> iconBox, textBox;
        for (int y = 0; y < buttonsTop; ++y)
            for (int x = 0; x < shot.getWidth(); ++x)
            {
                const auto p = shot.getPixelAt (x, y);
                const int r = p.getRed(), g = p.getGreen(), b = p.getBlue();
                // Green clearly above red and blue counts as text. Otherwise a red-blue gap over
                // 16 counts as icon, which leaves the black background and the grey wedge, with
                // equal channels, in neither box.
                if (g > juce::jmax (r, b) + 24)
                    textBox = textBox.isEmpty() ? juce::Rectangle<int> (x, y, 1, 1) : textBox.getUnion ({ x, y, 1, 1 });
                else if (std::abs (r - b) > 16)
                    iconBox = iconBox.isEmpty() ? juce::Rectangle<int> (x, y, 1, 1) : iconBox.getUnion ({ x, y, 1, 1 });
            }

        ASSERT_FALSE (textBox.isEmpty());
        ASSERT_FALSE (iconBox.isEmpty()) << "no icon was drawn";
        // getRight is one past the last column, so this demands at least one clear column between
        // the icon and the text.
        EXPECT_LT (iconBox.getRight(), textBox.getX()) << "the icon reaches under the text: icon " << iconBox.toString()
                                                       << ", text " << textBox.toString();
        // The icon must keep at least three pixels clear of the left and top edges.
        EXPECT_GE (iconBox.getX(), 3) << "the icon is cut by the window's left edge";
        EXPECT_GE (iconBox.getY(), 3) << "the icon is cut by the window's top edge";
        EXPECT_LT (iconBox.getBottom(), buttonsTop);
    }
}

TEST_F (QvAlertWindow, GalleryOfAlerts)
{
    // The button colours are set on the kit before the windows are made.
    defaultKit.setColour (juce::TextButton::buttonColourId, juce::Colour (0xff2b2b2b));
    defaultKit.setColour (juce::TextButton::textColourOffId, juce::Colour (0xffdddddd));

    int y = 0;
    // A transparent 760 by 620 sheet, filled grey. Each alert's snapshot goes below the previous
    // one with a 10-pixel gap, so y is always the next free row.
    juce::Image sheet (juce::Image::ARGB, 760, 620, true);
    juce::Graphics g (sheet);
    g.fillAll (juce::Colour (0xff3f3f3f));

    struct Case { juce::StringArray texts; juce::MessageBoxIconType icon; };
    for (auto& c : { Case { { "OK" }, juce::MessageBoxIconType::WarningIcon },
                     Case { { "Yes", "No" }, juce::MessageBoxIconType::QuestionIcon },
                     Case { { "Save", "Skip", "Cancel" }, juce::MessageBoxIconType::InfoIcon } })
    {
        auto w = make (defaultKit, c.texts, c.icon);
        w->setColour (juce::AlertWindow::backgroundColourId, juce::Colour (0xff232323));
        w->setColour (juce::AlertWindow::textColourId, juce::Colours::white);
        auto shot = w->createComponentSnapshot (w->getLocalBounds());
        g.drawImageAt (shot, 0, y);
        y += shot.getHeight() + 10;
    }
    // The PNG is written for viewing; the test fails only if the write fails.
    EXPECT_TRUE (qvtest::writePng (sheet, "laf-QvCLAF_Main-alerts.png"));
}
