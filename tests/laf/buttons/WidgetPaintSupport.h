#pragma once

// Painting single widgets through a kit look-and-feel onto an opaque backdrop, and the pixel
// questions the kit's tests ask of the result.

#include <juce_gui_basics/juce_gui_basics.h>

#include "common/GuiTestSupport.h"

namespace qvlafwidgets
{
    inline const juce::Colour kBackdrop { 0xff101820 };

    // The widget painted as the framework paints it, over an opaque backdrop.
    inline juce::Image paintOnBackdrop (juce::Component& widget, juce::Colour backdrop = kBackdrop)
    {
        juce::Image image (juce::Image::RGB, juce::jmax (1, widget.getWidth()), juce::jmax (1, widget.getHeight()), true);
        juce::Graphics g (image);
        g.fillAll (backdrop);
        widget.paintEntireComponent (g, false);
        return image;
    }

    // What the renderer makes of a fully covered pixel: colours over the backdrop, in order.
    inline juce::Colour over (juce::Colour backdrop, std::initializer_list<juce::Colour> layers)
    {
        juce::Image pixel (juce::Image::RGB, 1, 1, true);
        juce::Graphics g (pixel);
        g.fillAll (backdrop);
        for (auto c : layers)
            g.fillAll (c);
        return pixel.getPixelAt (0, 0);
    }

    inline juce::Colour over (juce::Colour backdrop, juce::Colour layer) { return over (backdrop, { layer }); }

    inline bool sameColour (juce::Colour a, juce::Colour b) { return a.getARGB() == b.getARGB(); }

    inline juce::String describe (juce::Colour c) { return "0x" + juce::String::toHexString ((juce::int64) c.getARGB()); }

    // Pixels where two renders differ (by more than a hair): the ink of a text or shape when
    // one render has it and the other not.
    inline juce::Rectangle<int> differingBounds (const juce::Image& a, const juce::Image& b, int threshold = 24)
    {
        juce::Rectangle<int> bounds;
        bool any = false;
        for (int y = 0; y < a.getHeight(); ++y)
            for (int x = 0; x < a.getWidth(); ++x)
            {
                auto p = a.getPixelAt (x, y), q = b.getPixelAt (x, y);
                if (std::abs (p.getRed() - q.getRed()) > threshold || std::abs (p.getGreen() - q.getGreen()) > threshold
                    || std::abs (p.getBlue() - q.getBlue()) > threshold)
                {
                    auto r = juce::Rectangle<int> (x, y, 1, 1);
                    bounds = any ? bounds.getUnion (r) : r;
                    any = true;
                }
            }
        return bounds;
    }

    inline bool imagesEqual (const juce::Image& a, const juce::Image& b, int tolerance = 0)
    {
        if (a.getBounds() != b.getBounds())
            return false;
        for (int y = 0; y < a.getHeight(); ++y)
            for (int x = 0; x < a.getWidth(); ++x)
                if (! qvtest::coloursNear (a.getPixelAt (x, y), b.getPixelAt (x, y), tolerance))
                    return false;
        return true;
    }

    // a equals b mirrored left to right.
    inline bool mirrorImages (const juce::Image& a, const juce::Image& b, int tolerance = 2)
    {
        const int w = a.getWidth();
        for (int y = 0; y < a.getHeight(); ++y)
            for (int x = 0; x < w; ++x)
                if (! qvtest::coloursNear (a.getPixelAt (x, y), b.getPixelAt (w - 1 - x, y), tolerance))
                    return false;
        return true;
    }

    // Channel distance, to say which of two colours a pixel is closer to.
    inline int distance (juce::Colour a, juce::Colour b)
    {
        return std::abs (a.getRed() - b.getRed()) + std::abs (a.getGreen() - b.getGreen())
             + std::abs (a.getBlue() - b.getBlue());
    }

    // Sets the four text-button colours in one go.
    inline void setButtonColours (juce::Button& b, juce::Colour off, juce::Colour on, juce::Colour textOff, juce::Colour textOn)
    {
        b.setColour (juce::TextButton::buttonColourId, off);
        b.setColour (juce::TextButton::buttonOnColourId, on);
        b.setColour (juce::TextButton::textColourOffId, textOff);
        b.setColour (juce::TextButton::textColourOnId, textOn);
    }

    enum class Look { idle, over, down };

    // A text button in a given state, with its look-and-feel attached; the look-and-feel must
    // outlive it.
    struct StyledButton
    {
        StyledButton (juce::LookAndFeel& laf, int w, int h, const juce::String& text = {},
                      bool toggled = false, Look look = Look::idle)
        {
            button.setLookAndFeel (&laf);
            button.setSize (w, h);
            button.setButtonText (text);
            button.setToggleState (toggled, juce::dontSendNotification);
            set (look);
        }

        ~StyledButton() { button.setLookAndFeel (nullptr); }

        void set (Look look)
        {
            button.setState (look == Look::down ? juce::Button::buttonDown
                                                : look == Look::over ? juce::Button::buttonOver : juce::Button::buttonNormal);
        }

        juce::Image paint (juce::Colour backdrop = kBackdrop) { return paintOnBackdrop (button, backdrop); }

        juce::TextButton button;
    };

    // A styled button with the four colours of a test's palette set on it.
    template <const juce::Colour& off, const juce::Colour& on, const juce::Colour& textOff, const juce::Colour& textOn>
    struct ColouredButtonOf : StyledButton
    {
        ColouredButtonOf (juce::LookAndFeel& laf, int w, int h, const juce::String& text = {},
                          bool toggled = false, Look look = Look::idle)
            : StyledButton (laf, w, h, text, toggled, look)
        {
            setButtonColours (button, off, on, textOff, textOn);
        }
    };

    inline const char* lookName (Look l) { return l == Look::idle ? "idle" : l == Look::over ? "over" : "down"; }
}
