/*
 * Keeps a row of radio buttons and one hidden slider in step. A click on a button writes the
 * slider, and the slider's attachment writes the parameter. A slider change, whether from the
 * parameter or from a click, is coalesced through the async updater and lights the matching
 * button. selectedIndex records the last index acted on, so each direction stops when it meets a
 * value it has already handled. Derived selectors supply the texts, looks and layout.
 */
#include "editor/common/QvWOB_RadioSelector.h"

#include "editor/common/QvLayoutRules.h"
#include "editor/common/QvLookAndFeelReset.h"

QvWOB_RadioSelector::QvWOB_RadioSelector (const juce::StringArray& texts)
    : valueTexts (texts)
{
    for (int i = 0; i < valueTexts.size(); ++i)
    {
        // Each button gets an empty area at the same index, so buttonAreas always has one entry
        // per button.
        auto* b = buttons.add (new juce::TextButton (valueTexts[i]));
        addAndMakeVisible (b);
        b->addListener (this);
        b->setRadioGroupId (kRadioGroupId);
        b->setClickingTogglesState (true);
        // Every button starts off; a button is lit only when the parameter is attached or a value
        // arrives.
        b->setToggleState (false, juce::dontSendNotification);
        buttonAreas.add ({});
    }

    // Never given bounds: a working slider that nobody sees.
    selectSlider.setName ("Seq Dir");
    selectSlider.addListener (this);
    selectSlider.setSliderStyle (juce::Slider::LinearHorizontal);
    selectSlider.setTextBoxStyle (juce::Slider::NoTextBox, true, 20, 20);
    addAndMakeVisible (selectSlider);
}

QvWOB_RadioSelector::~QvWOB_RadioSelector()
{
    // A pending update is dropped before the looks are cleared and the attachment released, so
    // handleAsyncUpdate cannot run on a half-destroyed selector.
    cancelPendingUpdate();
    QvLookAndFeelReset::clearTree (*this);
    attachment.reset();
}

void QvWOB_RadioSelector::attachToParameter (juce::AudioProcessorValueTreeState& state, const juce::String& parameterId)
{
    // The old attachment is released before the new one is built, so two attachments never drive
    // the slider at once.
    attachment.reset();
    attachment = std::make_unique<juce::AudioProcessorValueTreeState::SliderAttachment> (state, parameterId, selectSlider);

    // A value outside the buttons (a damaged state) lights nothing and keeps the last index.
    const int i = (int) selectSlider.getValue();
    if (mirrorIndex (i))
        selectedIndex = i;

    // Slider and buttons share the parameter ID as component ID.
    selectSlider.setComponentID (parameterId);
    for (auto* b : buttons)
        b->setComponentID (parameterId);

    parameterAttached (parameterId);
}

int QvWOB_RadioSelector::getOnButtonIndex() const
{
    for (int i = 0; i < buttons.size(); ++i)
        if (buttons[i]->getToggleState())
            return i;
    return -1;
}

void QvWOB_RadioSelector::buttonClicked (juce::Button* b)
{
    // Buttons that go off in the radio group are ignored; only the one that is now on counts.
    if (b == nullptr || ! b->getToggleState())
        return;

    const int index = indexOfText (b->getButtonText());
    // When an index equals selectedIndex, the click came back from handleAsyncUpdate's
    // triggerClick, so it is not written again: value 3 arrives, selectedIndex becomes 3, button 3
    // is clicked, and that click returns here.
    if (index < 0 || index == selectedIndex)
        return;

    selectedIndex = index;
    selectSlider.setValue ((double) index, juce::sendNotification);
}

void QvWOB_RadioSelector::sliderValueChanged (juce::Slider*)
{
    // Coalesces bursts: one mirror step for the last value.
    triggerAsyncUpdate();
}

void QvWOB_RadioSelector::handleAsyncUpdate()
{
    const int i = (int) selectSlider.getValue();
    // A value equal to selectedIndex was already mirrored, and a value outside the buttons lights
    // nothing.
    if (i == selectedIndex || ! juce::isPositiveAndBelow (i, buttons.size()))
        return;

    selectedIndex = i;
    buttons[i]->triggerClick();
}

void QvWOB_RadioSelector::resized()
{
    localArea = getLocalBounds();
    calcLayout();
    // calcLayout must fill an area for every index before the areas are applied.
    for (int i = 0; i < buttons.size(); ++i)
        buttons[i]->setBounds (buttonAreas[i]);
}

void QvWOB_RadioSelector::calcLayout()
{
    for (int i = 0; i < buttons.size(); ++i)
        buttonAreas.set (i, QvLayoutRules::rowOfEight (getWidth(), getHeight(), i));
}

void QvWOB_RadioSelector::setButtonLook (juce::LookAndFeel* look)
{
    for (auto* b : buttons)
        b->setLookAndFeel (look);
}

void QvWOB_RadioSelector::setSliderLook (juce::LookAndFeel* look)
{
    selectSlider.setLookAndFeel (look);
}

void QvWOB_RadioSelector::setButtonColour (int colourId, juce::Colour colour)
{
    for (auto* b : buttons)
        b->setColour (colourId, colour);
}

bool QvWOB_RadioSelector::mirrorIndex (int index)
{
    if (! juce::isPositiveAndBelow (index, buttons.size()))
        return false;
    // No notice is sent, so lighting the button starts no click and no slider write.
    buttons[index]->setToggleState (true, juce::dontSendNotification);
    return true;
}
