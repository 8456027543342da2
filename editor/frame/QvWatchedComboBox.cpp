/*
 * Opens the combo box's list through the enclosing QvMainMenuHandler's menu desktop instead of the
 * framework's own popup. It looks up that handler and the box's first Label child, which the
 * look-and-feel needs to build the menu options. It falls back to juce::ComboBox::showPopup when
 * either is missing.
 */
#include "QvWatchedComboBox.h"

#include "QvMainMenuHandler.h"

void QvWatchedComboBox::showPopup()
{
    auto* menus = findParentComponentOfClass<QvMainMenuHandler>();
    juce::Label* text = nullptr;
    for (auto* child : getChildren())
        if (text == nullptr)
            text = dynamic_cast<juce::Label*> (child);

    if (menus == nullptr || text == nullptr)
    {
        juce::ComboBox::showPopup();
        return;
    }

    // The list the framework's box shows: its items with the selected one ticked.
    auto menu = *getRootMenu();
    if (menu.getNumItems() > 0)
    {
        const auto selected = getSelectedId();
        for (juce::PopupMenu::MenuItemIterator items (menu, true); items.next();)
            if (auto& item = items.getItem(); item.itemID != 0)
                item.isTicked = item.itemID == selected;
    }
    else
    {
        // An empty box shows one disabled item with the "no choices" text.
        menu.addItem (1, getTextWhenNoChoicesAvailable(), false, false);
    }

    auto& look = getLookAndFeel();
    menu.setLookAndFeel (&look);
    menus->getMenuDesktop().showMenu (menu, look.getOptionsForComboBoxPopupMenu (*this, *text),
                                      [box = juce::Component::SafePointer<juce::ComboBox> (this)] (int result)
                                      {
                                          // The box may be deleted while the menu is open;
                                          // SafePointer then reads null and the result is dropped.
                                          if (box == nullptr)
                                              return;
                                          box->hidePopup();
                                          // A result of 0 means the menu closed without a choice,
                                          // so the current selection stays.
                                          if (result != 0)
                                              box->setSelectedId (result);
                                      });
}
