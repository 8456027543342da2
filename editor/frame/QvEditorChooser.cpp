#include "QvEditorChooser.h"

#include "QvLaterAnswer.h"

QvEditorChooser::QvEditorChooser (juce::Component& ownerToCover, const juce::String& title, const juce::File& start,
                                  const juce::String& pattern, int browserFlags, std::function<void (const juce::File&)> onDone)
    : owner (&ownerToCover),
      filter ((browserFlags & juce::FileBrowserComponent::canSelectFiles) != 0 ? pattern : juce::String(),
              (browserFlags & juce::FileBrowserComponent::canSelectDirectories) != 0 ? "*" : juce::String(), {}),
      done (std::move (onDone))
{
    // The caller asks before replacing a file, inside the editor; the box's own question would be
    // a window of its own.
    browserFlags &= ~juce::FileBrowserComponent::warnAboutOverwriting;
    browser = std::make_unique<juce::FileBrowserComponent> (browserFlags, start, &filter, nullptr);
    box = std::make_unique<juce::FileChooserDialogBox> (title, juce::String(), *browser, false,
                                                        browser->findColour (juce::AlertWindow::backgroundColourId), this);

    // The box's own buttons would end a modal state that does not exist here.
    const auto verb = browser->getActionVerb();
    if (auto* content = box->getContentComponent())
    {
        for (auto* child : content->getChildren())
        {
            if (auto* button = dynamic_cast<juce::TextButton*> (child))
            {
                if (button->getButtonText() == verb)
                {
                    acceptButton = button;
                    button->onClick = [this] { choose (true); };
                }
                else if (button->getButtonText() == TRANS ("Cancel"))
                {
                    button->onClick = [this] { choose (false); };
                }
            }
        }
    }

    for (auto* child : browser->getChildren())
        if (auto* text = dynamic_cast<juce::TextEditor*> (child))
            fileName = text;
    if (fileName != nullptr)
        fileName->addListener (this);
    browser->addListener (this);
    // Its question would be a window of its own, and modal.
    hideNewFolderButton();

    getProperties().set ("qvTakesKeys", true);
    setWantsKeyboardFocus (true);
    setInterceptsMouseClicks (true, true);
    ownerToCover.addAndMakeVisible (this);
    ownerToCover.addComponentListener (this);
    setBounds (ownerToCover.getLocalBounds());
    toFront (false);

    // Typing goes to the name at once.
    if (fileName != nullptr && ! fileName->isReadOnly())
        fileName->grabKeyboardFocus();
    else
        grabKeyboardFocus();
}

QvEditorChooser::~QvEditorChooser()
{
    if (owner != nullptr)
        owner->removeComponentListener (this);
    if (fileName != nullptr)
        fileName->removeListener (this);
    if (newFolderButton != nullptr)
        newFolderButton->removeComponentListener (this);
    browser->removeListener (this);
    // The box before the browser it shows; the browser stops its folder-reading thread.
    box.reset();
    browser.reset();
}

void QvEditorChooser::paint (juce::Graphics&)
{
    // Clear: the editor shows around the box as it did around the framework's modal dialog.
}

void QvEditorChooser::resized()
{
    // The box's default size, cut down to what the editor has room for; below the size at which the
    // list still shows a few files it is laid out at that size and drawn scaled down, as the
    // message box is.
    const auto area = getLocalBounds().reduced (juce::jmax (2, getHeight() / 40));
    if (area.isEmpty())
        return;

    const int w = juce::jmax (360, juce::jmin (area.getWidth(), 600));
    const int h = juce::jmax (300, juce::jmin (area.getHeight(), 500));
    const float scale = juce::jmin (1.0f, (float) area.getWidth() / (float) w, (float) area.getHeight() / (float) h);
    box->setBounds (0, 0, w, h);
    box->setTransform (juce::AffineTransform::scale (scale)
                           .translated ((float) area.getCentreX() - scale * (float) w * 0.5f,
                                        (float) area.getCentreY() - scale * (float) h * 0.5f));
}

bool QvEditorChooser::keyPressed (const juce::KeyPress& key)
{
    if (key.isKeyCode (juce::KeyPress::escapeKey))
    {
        choose (false);
        return true;
    }
    if (key.isKeyCode (juce::KeyPress::returnKey))
    {
        choose (true);
        return true;
    }
    // Nothing of the editor behind the veil takes keys while it is open.
    return true;
}

void QvEditorChooser::componentMovedOrResized (juce::Component& c, bool, bool wasResized)
{
    if (wasResized && &c == owner.getComponent())
        setBounds (c.getLocalBounds());
}

void QvEditorChooser::selectionChanged()
{
}

void QvEditorChooser::fileDoubleClicked (const juce::File&)
{
    // The box clicks its accept button, which chooses.
}

void QvEditorChooser::textEditorEscapeKeyPressed (juce::TextEditor&)
{
    choose (false);
}

void QvEditorChooser::hideNewFolderButton()
{
    if (auto* content = box->getContentComponent())
        for (auto* child : content->getChildren())
            if (auto* button = dynamic_cast<juce::TextButton*> (child))
                if (button != acceptButton && button->getButtonText() == TRANS ("New Folder"))
                {
                    button->setVisible (false);
                    newFolderButton = button;
                    button->addComponentListener (this);
                }
}

void QvEditorChooser::componentVisibilityChanged (juce::Component& c)
{
    // The box shows it again on every change of the selection.
    if (&c == newFolderButton && c.isVisible())
        c.setVisible (false);
}

void QvEditorChooser::choose (bool accept)
{
    if (chosen)
        return;
    if (accept && ! browser->currentFileIsValid())
        return;

    chosen = true;
    const auto result = accept ? browser->getSelectedFile (0) : juce::File();
    setVisible (false);
    QvLaterAnswer::deliver (*this, &QvEditorChooser::done, result);
}
