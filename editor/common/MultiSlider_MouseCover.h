#pragma once

#include "editor/common/QvWOB_GuiCommon.h"

// Base of the grids that are edited with one press and drag across many small children (step
// toggles, chain sliders, value sliders). The children ignore the mouse, so the grid gets every
// event and decides from the pointer which child it concerns; a child that took the press itself
// would capture the mouse and the drag could never reach its neighbours.
//
// A grid supplies its active count and, when the equal-column rule does not fit it, its own
// column rule; its handleMouse calls one of the two protocols below with its children.
class MultiSlider_MouseCover : public QvWOB_GuiCommon
{
public:
    // The clamped column rule never addresses more columns than this.
    static constexpr int kMaxClampedColumns = 8;

    MultiSlider_MouseCover() = default;
    ~MultiSlider_MouseCover() override = default;

    void mouseMove (const juce::MouseEvent& e) override;
    void mouseEnter (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;

    virtual void handleMouse (const juce::MouseEvent& e) = 0;

    // Equal columns over the whole width: clamp(int(x / width * n), 0, n - 1) with n limited to
    // kMaxClampedColumns; -1 (no column) for a width or a count of 0 or less.
    static int clampedColumn (int x, int width, int count);

    // A step count as the clamped grids use it: 0..kMaxClampedColumns.
    static int limitCount (int count) { return juce::jlimit (0, kMaxClampedColumns, count); }

    // True while a press lasts: our own flag (synthesised and accessibility events never make the
    // framework's button state true) or the real pointer state.
    bool isHeld() const { return pressed || isMouseButtonDown(); }

protected:
    // How many children from the left are in use.
    virtual int getActiveCount() const = 0;

    // The child under x (grid coordinates), or -1 for none. Default: the clamped rule.
    virtual int getColumnAt (int x) const;

    // Toggle painting: a press flips the toggle under the pointer; while the press lasts every
    // toggle crossed takes the state that the first one got.
    void paintToggles (const juce::MouseEvent& e, juce::Button* const* toggles, int numToggles);

    // Slider steering: while the press lasts the slider under the pointer takes the value at the
    // pointer height (a fresh drag, so each slider's gesture ends before the next begins); a move
    // or the release ends every drag. The sliders must span the grid's height from y = 0.
    void steerSliders (const juce::MouseEvent& e, juce::Slider* const* sliders, int numSliders);

private:
    int heldColumn (const juce::MouseEvent& e, int numChildren) const;
    static bool hasEmptySliderRegion (juce::Slider& slider);

    bool pressed = false;
    bool armed = false;
    bool rememberedState = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MultiSlider_MouseCover)
};
