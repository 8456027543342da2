// The editor as a window of its own on a (virtual) desktop: popup menus that are open when the
// editor goes.

#include <gtest/gtest.h>

#include "core/plugin/QvwobfreeAudioProcessor.h"
#include "editor/QvwobfreeAudioProcessorEditor.h"
#include "editor/frame/QvEditorAlert.h"
#include "editor/frame/QvMainMenuHandler.h"
#include "editor/frame/QvPluginMenuPanel.h"
#include "editor/frame/QvWOB_GuiMain.h"
#include "tests/common/MessagePump.h"
#include "tests/common/StderrCapture.h"

namespace
{
    bool anyModalComponent()
    {
        return juce::ModalComponentManager::getInstance()->getNumModalComponents() > 0;
    }

    // The processor's editor as a window of its own, shown and given time to settle.
    std::unique_ptr<QvwobfreeAudioProcessorEditor> openOnDesktop (QvwobfreeAudioProcessor& processor)
    {
        std::unique_ptr<QvwobfreeAudioProcessorEditor> editor (
            static_cast<QvwobfreeAudioProcessorEditor*> (processor.createEditor()));
        editor->setSize (1260, 470);
        editor->addToDesktop (0);
        editor->setVisible (true);
        qvtest::pumpMessages (50);
        return editor;
    }
}

// A menu drawn by the editor's default look-and-feel is still on screen when the host closes the
// window: the editor must take it down before that look-and-feel goes, and its callback must not
// reach the dead editor.
TEST (EditorOnDesktop, ClosingWithAMenuOpen)
{
    qvtest::StderrCapture capture;
    auto processor = std::make_unique<QvwobfreeAudioProcessor>();
    auto editor = openOnDesktop (*processor);

    auto& menuButton = editor->getMainPanel()->getTopBar()->getBarButton (QvPluginMenuPanel::menuButton);
    juce::PopupMenu menu;
    menu.addItem (1, "one");
    menu.addItem (2, "two");
    int answers = 0;
    juce::Component::SafePointer<juce::Component> safeEditor (editor.get());
    menu.showMenuAsync (juce::PopupMenu::Options().withTargetComponent (&menuButton),
                        [&answers, safeEditor] (int)
                        {
                            ++answers;
                            EXPECT_EQ (safeEditor.getComponent(), nullptr);
                        });
    ASSERT_TRUE (qvtest::pumpUntil (anyModalComponent, 5000)) << "the menu did not open";

    editor.reset();
    qvtest::pumpMessages (100);
    EXPECT_FALSE (anyModalComponent()) << "the menu outlived the editor";
    EXPECT_LE (answers, 1);
    processor.reset();

    const auto printed = capture.text (true);
    EXPECT_EQ (printed.find ("JUCE Assertion failure"), std::string::npos) << printed;
}

// The window closes while a box is open (About) and while the main menu is open from its button:
// nothing stays on the desktop, nothing asserts, and Reset Window Size before that takes the
// default size and stores it after the rest.
TEST (EditorOnDesktop, ClosingWithABoxOrTheMainMenuOpen)
{
    qvtest::StderrCapture capture;
    auto processor = std::make_unique<QvwobfreeAudioProcessor>();
    const int desktopBefore = juce::Desktop::getInstance().getNumComponents();

    for (int round = 0; round < 2; ++round)
    {
        auto editor = openOnDesktop (*processor);

        editor->handleMenuItem (QvMainMenuHandler::kMenuResetWindowSize);
        EXPECT_EQ (editor->getWidth(), 882);
        EXPECT_EQ (editor->getHeight(), 329);
        ASSERT_TRUE (qvtest::pumpUntil ([&] { return ! editor->isTimerRunning (PluginEditorBase::kTimerWindowSize); }));
        EXPECT_EQ (processor->getWindowSize(), std::make_pair (882, 329));

        if (round == 0)
        {
            editor->handleMenuItem (QvMainMenuHandler::kMenuAbout);
            qvtest::pumpMessages (50);
            ASSERT_NE (editor->getMenuDesktop().getOpenAlert(), nullptr) << "no box opened";
            EXPECT_EQ (editor->getMenuDesktop().getOpenAlert()->getParentComponent(), editor.get()) << "the box is drawn inside the editor";
        }
        else
        {
            editor->getMainPanel()->getTopBar()->getBarButton (QvPluginMenuPanel::menuButton).triggerClick();
            ASSERT_TRUE (qvtest::pumpUntil (anyModalComponent, 5000)) << "the main menu did not open";
        }

        editor.reset();
        qvtest::pumpMessages (100);
        EXPECT_FALSE (anyModalComponent()) << round;
        EXPECT_EQ (juce::Desktop::getInstance().getNumComponents(), desktopBefore) << round;
    }
    processor.reset();

    const auto printed = capture.text (true);
    EXPECT_EQ (printed.find ("JUCE Assertion failure"), std::string::npos) << printed;
}
