#include "editor/common/QvNameLabel.h"

#include <juce_audio_processors/juce_audio_processors.h>

// Covers the editor around the label being edited; a press on it ends the edit.
class QvNameLabel::Veil : public juce::Component
{
public:
    Veil (QvNameLabel& l, juce::Component& area) : label (l), cover (&area)
    {
        setInterceptsMouseClicks (true, false);
        area.addAndMakeVisible (this);
        setBounds (area.getLocalBounds());
        toFront (false);
    }

    ~Veil() override
    {
        if (cover != nullptr)
            cover->removeChildComponent (this);
    }

    bool hitTest (int x, int y) override
    {
        // The field itself takes its own clicks (the caret, a selection).
        const auto field = getLocalArea (&label, label.getLocalBounds());
        return ! field.contains (x, y);
    }

    void mouseDown (const juce::MouseEvent&) override
    {
        // As the framework's label does on a click elsewhere while it is modal: the text is taken.
        pressed = true;
        if (label.isBeingEdited())
            label.hideEditor (label.doesLossOfFocusDiscardChanges());
    }

    void mouseUp (const juce::MouseEvent&) override
    {
        pressed = false;
        juce::MessageManager::callAsync ([safe = juce::Component::SafePointer<QvNameLabel> (&label)]
        {
            if (safe != nullptr)
                safe->retiring.reset();
        });
    }

    bool pressed = false;

    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override {}

private:
    QvNameLabel& label;
    juce::Component::SafePointer<juce::Component> cover;
};

QvNameLabel::QvNameLabel() = default;

QvNameLabel::~QvNameLabel()
{
    veil.reset();
    retiring.reset();
}

void QvNameLabel::mouseUp (const juce::MouseEvent& e)
{
    juce::Component::SafePointer<QvNameLabel> safe (this);
    juce::Label::mouseUp (e);
    if (safe != nullptr)
        leaveModalState();
}

void QvNameLabel::mouseDoubleClick (const juce::MouseEvent& e)
{
    juce::Component::SafePointer<QvNameLabel> safe (this);
    juce::Label::mouseDoubleClick (e);
    if (safe != nullptr)
        leaveModalState();
}

void QvNameLabel::focusGained (FocusChangeType cause)
{
    juce::Component::SafePointer<QvNameLabel> safe (this);
    juce::Label::focusGained (cause);
    if (safe != nullptr)
        leaveModalState();
}

void QvNameLabel::editorShown (juce::TextEditor* field)
{
    juce::Label::editorShown (field);

    // The framework enters the modal state right after this; an edit opened other than by a click
    // or a focus change leaves it on the next message.
    juce::MessageManager::callAsync ([safe = juce::Component::SafePointer<QvNameLabel> (this)]
    {
        if (safe != nullptr)
            safe->leaveModalState();
    });
}

void QvNameLabel::editorAboutToBeHidden (juce::TextEditor* field)
{
    if (veil != nullptr && veil->pressed)
    {
        veil->setInterceptsMouseClicks (false, false);
        retiring = std::move (veil);
    }
    veil.reset();
    juce::Label::editorAboutToBeHidden (field);
}

void QvNameLabel::leaveModalState()
{
    if (! isBeingEdited())
        return;

    if (isCurrentlyModal (false))
        exitModalState (0);

    if (veil == nullptr)
    {
        // The whole editor is covered, not only the panel that holds the label.
        juce::Component* area = getParentComponent();
        if (auto* window = findParentComponentOfClass<juce::AudioProcessorEditor>())
            area = window;
        if (area != nullptr)
            veil = std::make_unique<Veil> (*this, *area);
    }
}
