#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "editor/common/QvWOB_GuiCommon.h"

// A choice of one value among a few: a row of radio buttons that mirrors a hidden slider bound to
// a parameter. A click sets the slider and its attachment writes the parameter; a parameter change
// moves the slider and the matching button is switched on. The parameter is the only state;
// selectedIndex only breaks the loop between buttons and slider.
//
// A named selector derives from this, passes its value texts (text i gives value i), sets its
// looks, texts and colours, and overrides calcLayout when the row of eight does not fit it.
class QvWOB_RadioSelector : public QvWOB_GuiCommon
{
public:
    static constexpr int kRadioGroupId = 1000;

    explicit QvWOB_RadioSelector (const juce::StringArray& valueTexts);
    ~QvWOB_RadioSelector() override;

    // Binds the selector to one parameter; a second call replaces the attachment.
    void attachToParameter (juce::AudioProcessorValueTreeState& state, const juce::String& parameterId);
    bool isAttached() const noexcept { return attachment != nullptr; }

    int getNumButtons() const noexcept { return buttons.size(); }
    // Null outside 0..getNumButtons()-1.
    juce::TextButton* getButton (int index) const noexcept { return buttons[index]; }
    juce::Slider& getSelectSlider() noexcept { return selectSlider; }
    int getSelectedIndex() const noexcept { return selectedIndex; }
    // The value a button text stands for, -1 for a text that gives none.
    int indexOfText (const juce::String& text) const { return valueTexts.indexOf (text); }
    // Index of the button that is on, -1 when none is.
    int getOnButtonIndex() const;

    void buttonClicked (juce::Button*) override;
    void sliderValueChanged (juce::Slider*) override;
    void handleAsyncUpdate() override;
    void resized() override;

protected:
    // Takes ownership of a look-and-feel; the selector keeps it until every button has let go.
    template <typename LookType, typename... Args>
    LookType& makeLook (Args&&... args)
    {
        auto look = std::make_unique<LookType> (std::forward<Args> (args)...);
        auto& ref = *look;
        looks.push_back (std::move (look));
        return ref;
    }

    void setButtonLook (juce::LookAndFeel* look);
    void setSliderLook (juce::LookAndFeel* look);
    // Sets one colour on every button.
    void setButtonColour (int colourId, juce::Colour colour);

    // Fills buttonAreas from the current size; the default is the row of eight.
    virtual void calcLayout();
    // Runs at the end of attachToParameter.
    virtual void parameterAttached (const juce::String& /*parameterId*/) {}

    // Looks are declared first so that they outlive the buttons and the slider.
    std::vector<std::unique_ptr<juce::LookAndFeel>> looks;
    juce::OwnedArray<juce::TextButton> buttons;
    juce::Slider selectSlider;
    std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment> attachment;
    int selectedIndex = 0;
    juce::Rectangle<int> localArea;
    juce::Array<juce::Rectangle<int>> buttonAreas;

private:
    // Switches button i on without a notice; false outside the button range.
    bool mirrorIndex (int index);

    const juce::StringArray valueTexts;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QvWOB_RadioSelector)
};
