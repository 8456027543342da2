/*
 * Routes every mouse event of a grid to handleMouse after setting the pressed flag: it is true on
 * down and drag and false on move, enter, exit and up. The two helpers then turn the pointer's x
 * position into a child column. paintToggles flips the first toggle pressed and copies the
 * resulting state onto every toggle crossed afterwards. steerSliders releases all other sliders
 * and restarts a drag on the slider under the pointer for each event while the press lasts. A
 * subclass supplies getActiveCount and handleMouse, and may replace getColumnAt.
 */
#include "editor/common/MultiSlider_MouseCover.h"

#include "editor/common/QvLayoutRules.h"

void MultiSlider_MouseCover::mouseMove (const juce::MouseEvent& e)
{
    // Hover events clear the flag, so they count as held only if the real mouse button is down.
    pressed = false;
    handleMouse (e);
}

void MultiSlider_MouseCover::mouseEnter (const juce::MouseEvent& e)
{
    pressed = false;
    handleMouse (e);
}

void MultiSlider_MouseCover::mouseExit (const juce::MouseEvent& e)
{
    pressed = false;
    handleMouse (e);
}

void MultiSlider_MouseCover::mouseDown (const juce::MouseEvent& e)
{
    pressed = true;
    // Every press starts a new painting gesture, whatever the last one left behind.
    armed = true;
    handleMouse (e);
}

void MultiSlider_MouseCover::mouseDrag (const juce::MouseEvent& e)
{
    pressed = true;
    handleMouse (e);
}

void MultiSlider_MouseCover::mouseUp (const juce::MouseEvent& e)
{
    pressed = false;
    handleMouse (e);
}

int MultiSlider_MouseCover::clampedColumn (int x, int width, int count)
{
    // The count is clamped to eight; for x = 350, width = 400 and count = 10, n = 8 and the column
    // is int(350 / 400 * 8) = 7.
    return QvLayoutRules::equalColumnAt (x, width, juce::jmin (count, kMaxClampedColumns));
}

int MultiSlider_MouseCover::getColumnAt (int x) const
{
    return clampedColumn (x, getWidth(), getActiveCount());
}

int MultiSlider_MouseCover::heldColumn (const juce::MouseEvent& e, int numChildren) const
{
    // Before the first layout (or in a zero-size one) and without an active column there is
    // nothing the pointer could address.
    if (getWidth() <= 0 || getActiveCount() <= 0)
        return -1;

    const int column = getColumnAt (e.x);
    // A column past the children passed in gives -1, so a grid with fewer children than columns
    // ignores the extra columns.
    return column < numChildren ? column : -1;
}

void MultiSlider_MouseCover::paintToggles (const juce::MouseEvent& e, juce::Button* const* toggles,
                                           int numToggles)
{
    if (! isHeld())
        return;

    const int column = heldColumn (e, numToggles);
    if (column < 0 || toggles[column] == nullptr)
        return;

    auto& toggle = *toggles[column];

    // Example: pressing an off toggle turns it on and remembers on; dragging across a toggle that
    // is off sets it on, and one that is already on stays on.
    if (armed)
    {
        toggle.setToggleState (! toggle.getToggleState(), juce::sendNotification);
        rememberedState = toggle.getToggleState();
        armed = false;
    }
    else
    {
        toggle.setToggleState (rememberedState, juce::sendNotification);
    }
}

bool MultiSlider_MouseCover::hasEmptySliderRegion (juce::Slider& slider)
{
    const auto region = slider.getLookAndFeel().getSliderLayout (slider).sliderBounds;
    // Only the length along the slider's own axis is checked.
    return slider.isHorizontal() ? region.getWidth() <= 0 : region.getHeight() <= 0;
}

void MultiSlider_MouseCover::steerSliders (const juce::MouseEvent& e, juce::Slider* const* sliders,
                                           int numSliders)
{
    if (! isHeld())
    {
        // Once the press is over, every slider passed in gets a release, ending any drag left
        // open.
        for (int j = 0; j < numSliders; ++j)
            if (sliders[j] != nullptr)
                sliders[j]->mouseUp (e);
        return;
    }

    const int column = heldColumn (e, numSliders);
    if (column < 0)
        return;

    // Only sliders within the active count are released here; the one under the pointer is
    // excluded because it gets a fresh press below.
    const int active = juce::jmin (getActiveCount(), numSliders);
    for (int j = 0; j < active; ++j)
        if (j != column && sliders[j] != nullptr)
            sliders[j]->mouseUp (e);

    auto* slider = sliders[column];
    // A slider region of no length turns the pointer position into 0/0, and NaN would reach the
    // parameter.
    if (slider == nullptr || hasEmptySliderRegion (*slider))
        return;

    // The grid's event goes straight to the slider, which works because the sliders span the
    // grid's height from y = 0.
    slider->mouseDown (e);
}
