#pragma once

#include <juce_gui_basics/juce_gui_basics.h>
#include <cstdlib>
#include <functional>

namespace qvtest
{
    // Where tests leave pictures for a reviewer: the build tree's test-output folder.
    inline juce::File testOutputFolder()
    {
        const char* env = std::getenv ("QV_TEST_OUTPUT");
        auto dir = env != nullptr ? juce::File (juce::String (env))
                                  : juce::File::getCurrentWorkingDirectory().getChildFile ("test-output");
        dir.createDirectory();
        return dir;
    }

    // Paints a component (and its children) with the software renderer.
    inline juce::Image renderComponent (juce::Component& c, float scale = 1.0f)
    {
        return c.createComponentSnapshot (c.getLocalBounds(), true, scale);
    }

    inline bool writePng (const juce::Image& image, const juce::String& fileName)
    {
        auto file = testOutputFolder().getChildFile (fileName);
        file.deleteFile();
        juce::FileOutputStream out (file);
        juce::PNGImageFormat png;
        return out.openedOk() && png.writeImageToStream (image, out);
    }

    // The first component of type T inside root that matches, depth first.
    template <typename T>
    T* findDescendant (juce::Component& root, const std::function<bool (T&)>& match = [] (T&) { return true; })
    {
        for (auto* child : root.getChildren())
        {
            if (auto* t = dynamic_cast<T*> (child); t != nullptr && match (*t))
                return t;
            if (auto* found = findDescendant<T> (*child, match))
                return found;
        }
        return nullptr;
    }

    // Colours match when every channel is within the tolerance (anti-aliased edges).
    inline bool coloursNear (juce::Colour a, juce::Colour b, int tolerance = 2)
    {
        auto near = [tolerance] (int x, int y) { return std::abs (x - y) <= tolerance; };
        return near (a.getRed(), b.getRed()) && near (a.getGreen(), b.getGreen())
            && near (a.getBlue(), b.getBlue()) && near (a.getAlpha(), b.getAlpha());
    }

    // A mouse event at a position in the component's own coordinates, as the framework would
    // deliver it. Synthesised events never make isMouseButtonDown() true.
    inline juce::MouseEvent mouseEventAt (juce::Component& c, juce::Point<float> pos,
                                          juce::ModifierKeys mods = juce::ModifierKeys::leftButtonModifier,
                                          juce::Point<float> downPos = {}, bool dragged = false)
    {
        auto now = juce::Time::getCurrentTime();
        return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), pos, mods,
                                 juce::MouseInputSource::defaultPressure, 0.0f, 0.0f, 0.0f, 0.0f,
                                 &c, &c, now, downPos, now, 1, dragged);
    }
}
