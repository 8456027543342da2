#include "common/QvLafTestSupport.h"
#include "common/MessagePump.h"

#include "laf/QvCLAF_FlatMenu.h"
#include "laf/QvTrackColours.h"

namespace
{
    class Window : public juce::Component
    {
    public:
        Window()
        {
            kit.setColour (juce::PopupMenu::backgroundColourId, juce::Colour (0xff232323));
            kit.setColour (juce::PopupMenu::textColourId, juce::Colour (0xffdddddd));
            kit.setColour (juce::PopupMenu::highlightedBackgroundColourId, trackColour (0));
            box.setLookAndFeel (&kit);
            for (int i = 1; i <= 8; ++i)
                box.addItem ("Size " + juce::String (i), i);
            box.setSelectedId (8, juce::dontSendNotification);
            addAndMakeVisible (box);
            box.setBounds (10, 10, 100, 20);
            setBounds (100, 100, 200, 60);
        }

        ~Window() override { box.setLookAndFeel (nullptr); }

        QvCLAF_FlatMenu kit;
        juce::ComboBox box;
    };

    class QvFlatMenuPopup : public qvlaf::KitTest {};

    // The popup's window: the desktop component, other than the test's window, that holds items.
    juce::Component* findMenuWindow (juce::Component& except)
    {
        auto& desktop = juce::Desktop::getInstance();
        for (int i = 0; i < desktop.getNumComponents(); ++i)
            if (auto* c = desktop.getComponent (i); c != &except && c->isVisible() && c->getNumChildComponents() > 0)
                return c;
        return nullptr;
    }
}

TEST_F (QvFlatMenuPopup, ListItemsAreAsHighAsTheBoxLabel)
{
    Window window;
    window.addToDesktop (0);
    window.setVisible (true);
    qvtest::pumpMessages (100);

    // Without a window manager the process never gets the focus, so the menu closes itself soon
    // after it opens: measure it the moment it shows.
    std::vector<int> heights, xs;
    int menuHeight = 0;
    juce::Image shot;
    window.box.showPopup();
    ASSERT_TRUE (qvtest::pumpUntil ([&]
    {
        auto* menu = findMenuWindow (window);
        if (menu == nullptr)
            return false;
        for (auto* child : menu->getChildren())
            if (child->isVisible() && child->getWidth() > 0)
            {
                heights.push_back (child->getHeight());
                xs.push_back (child->getX());
            }
        menuHeight = menu->getHeight();
        shot = menu->createComponentSnapshot (menu->getLocalBounds());
        return true;
    }, 3000));

    // The label is 19 high (20 - round(0.6)), and so is every item: no border around them.
    EXPECT_EQ (heights, std::vector<int> (8, 19));
    EXPECT_EQ (xs, std::vector<int> (8, 0));
    EXPECT_EQ (menuHeight, 8 * 19);
    qvtest::writePng (shot, "laf-QvCLAF_FlatMenu-open-list.png");

    juce::PopupMenu::dismissAllActiveMenus();
    qvtest::pumpMessages (100);
}
