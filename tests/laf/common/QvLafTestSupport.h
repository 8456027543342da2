#pragma once

#include <gtest/gtest.h>
#include <BinaryData.h>

#include "laf/QvCLAF_Main.h"
#include "laf/QvDefaultLookAndFeelScope.h"
#include "common/GuiTestSupport.h"
#include "QvRecordingContext.h"

namespace qvlaf
{
    // Every kit test runs with the kit's general look-and-feel as the default, as in the editor,
    // so that fonts resolve through the typeface table.
    class KitTest : public ::testing::Test
    {
    protected:
        QvCLAF_Main defaultKit;
        QvDefaultLookAndFeelScope defaultScope { defaultKit };
    };

    // A face loaded straight from an embedded font file, bypassing the kit.
    inline juce::Typeface::Ptr directLoad (const char* resource)
    {
        int size = 0;
        auto* data = BinaryData::getNamedResource (resource, size);
        return data != nullptr ? juce::Typeface::createSystemTypefaceFor (data, (size_t) size) : nullptr;
    }

    // Same face: same names and the same outline for a glyph that differs between weights and slants.
    inline bool sameFace (juce::Typeface& a, juce::Typeface& b)
    {
        if (a.getName() != b.getName() || a.getStyle() != b.getStyle())
            return false;

        auto outline = [] (juce::Typeface& f)
        {
            juce::Path p;
            juce::Array<int> g;
            juce::Array<float> x;
            f.getGlyphPositions ("R", g, x);
            if (! g.isEmpty())
                f.getOutlineForGlyph (g[0], p);
            return p;
        };
        return outline (a) == outline (b);
    }

    // True when the font draws with the face of the given embedded resource.
    inline bool fontUsesResource (const juce::Font& font, const char* resource)
    {
        auto expected = directLoad (resource);
        auto actual = font.getTypefacePtr();
        return expected != nullptr && actual != nullptr && sameFace (*actual, *expected);
    }

    inline juce::Colour pixel (const juce::Image& image, int x, int y)
    {
        return image.getPixelAt (x, y);
    }

    // All pixels fully transparent.
    inline bool isBlank (const juce::Image& image)
    {
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                if (image.getPixelAt (x, y).getAlpha() != 0)
                    return false;
        return true;
    }

    // A component that lets the tests set its size without a parent.
    template <typename C>
    void sized (C& c, int w, int h) { c.setBounds (0, 0, w, h); }
}
