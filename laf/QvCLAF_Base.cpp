/*
 * Serves embedded fonts and holds the drawing code that the kit's look-and-feels share.
 * getTypefaceForFont looks up a font's typeface name in fontTable to find a BinaryData font file.
 * createFaceOrFallback then screens those bytes with looksLikeFontFile, builds a face and tests it
 * with isUsableFace, and falls back to the platform's default sans-serif face if any step fails.
 * pointHeight and withKitPointHeight turn a size factor and a component dimension into a pixel
 * height through the face's height-to-points factor, and kitFont combines the two for subclasses.
 * drawKitPopupMenuItem is the shared item painter that subclasses call with their own font and
 * icon width.
 */
#include "QvCLAF_Base.h"

#include <BinaryData.h>
#include <cmath>

namespace
{
    // One row of the typeface table: the exact name a font must carry, the embedded bytes with
    // their length, and the resource identifier as text.
    struct TableEntry
    {
        const char* typefaceName;
        const char* data;
        int size;
        const char* resourceName;
    };

// Builds an entry from a single BinaryData resource: token pasting forms its Size constant and #
// turns its identifier into a string, so each row names the resource only once.
#define QV_FONT_ENTRY(key, resource) { key, BinaryData::resource, BinaryData::resource##Size, #resource }

    // Matched exactly and in this order; the bold and italic flags of a font play no part.
    const TableEntry fontTable[] = {
        QV_FONT_ENTRY ("Exo2 Thin",            Exo2Thin_ttf),
        QV_FONT_ENTRY ("Exo2 Thin Italic",     Exo2ThinItalic_ttf),
        QV_FONT_ENTRY ("Exo2 ExLight",         Exo2ExtraLight_ttf),
        QV_FONT_ENTRY ("Exo2 ExLight Italic",  Exo2ExtraLightItalic_ttf),
        QV_FONT_ENTRY ("Exo2 Light",           Exo2Light_ttf),
        QV_FONT_ENTRY ("Exo2 Light Italic",    Exo2LightItalic_ttf),
        QV_FONT_ENTRY ("Exo2 Regular",         Exo2Regular_ttf),
        QV_FONT_ENTRY ("Exo2 Medium",          Exo2Medium_ttf),
        QV_FONT_ENTRY ("Exo2 Medium Italic",   Exo2MediumItalic_ttf),
        QV_FONT_ENTRY ("Exo2 SemiBold",        Exo2SemiBold_ttf),
        QV_FONT_ENTRY ("Exo2 SemiBold Italic", Exo2SemiBoldItalic_ttf),
        QV_FONT_ENTRY ("Exo2 Bold",            Exo2Bold_ttf),
        QV_FONT_ENTRY ("Exo2 Bold Italic",     Exo2BoldItalic_ttf),
        QV_FONT_ENTRY ("Exo2 ExBold",          Exo2ExtraBold_ttf),
        QV_FONT_ENTRY ("Exo2 ExBold Italic",   Exo2ExtraBoldItalic_ttf),
        QV_FONT_ENTRY ("Exo2 Black",           Exo2Black_ttf),
        QV_FONT_ENTRY ("Exo2 Black Italic",    Exo2BlackItalic_ttf),
        QV_FONT_ENTRY ("logofont",             KavoonRegular_ttf),
    };

    // fontFileFor returns this when no row matches, so every name resolves to some embedded file.
    // It points at the same bytes as the "Exo2 Regular" row.
    const TableEntry fallbackEntry = QV_FONT_ENTRY ("Exo2 Regular", Exo2Regular_ttf);

#undef QV_FONT_ENTRY

    // Font-file header fields store the most significant byte first. p needs four readable bytes,
    // which the size checks in looksLikeFontFile ensure before every call.
    juce::uint32 readBigEndian32 (const juce::uint8* p)
    {
        return ((juce::uint32) p[0] << 24) | ((juce::uint32) p[1] << 16) | ((juce::uint32) p[2] << 8) | p[3];
    }

    // The framework hands the bytes to FreeType and crashes on a blob that FreeType cannot open,
    // so only a well-formed font file (table directory in bounds, the tables every face needs)
    // goes there.
    bool looksLikeFontFile (const void* data, size_t size)
    {
        // The header is 12 bytes: a 4-byte version, a 2-byte table count and 6 further bytes.
        // Anything shorter cannot be read.
        if (data == nullptr || size < 12)
            return false;

        auto* bytes = static_cast<const juce::uint8*> (data);
        const auto version = readBigEndian32 (bytes);
        if (version != 0x00010000 && version != 0x4f54544f /* OTTO */ && version != 0x74727565 /* true */)
            return false;

        // The table count is a 16-bit value at bytes 4 and 5, so there are at most 65535 records.
        const size_t numTables = ((size_t) bytes[4] << 8) | bytes[5];
        // Each directory record takes 16 bytes after the header, so 10 tables need 12 + 160 = 172
        // bytes. In size_t this product cannot overflow for a 16-bit count.
        if (numTables == 0 || 12 + 16 * numTables > size)
            return false;

        int required = 0;
        for (size_t i = 0; i < numTables; ++i)
        {
            auto* record = bytes + 12 + 16 * i;
            const auto tag = readBigEndian32 (record);
            // A record holds its tag at byte 0, its offset at byte 8 and its length at byte 12.
            // Bytes 4 to 7 are not read.
            const auto offset = (size_t) readBigEndian32 (record + 8);
            const auto length = (size_t) readBigEndian32 (record + 12);
            // Testing length > size - offset avoids adding two 32-bit values that could wrap.
            // offset > size is tested first, so the subtraction cannot underflow. Example: size
            // 1000, offset 900, length 200 fails.
            if (offset > size || length > size - offset)
                return false;

            for (auto needed : { 0x68656164u /* head */, 0x636d6170u /* cmap */,
                                 0x6d617870u /* maxp */, 0x68686561u /* hhea */ })
                if (tag == needed)
                    ++required;
        }
        // True when exactly four record tags matched one of the listed tags.
        return required == 4;
    }
}

QvCLAF_Base::QvCLAF_Base()
{
    // Kit objects are members of editor objects. One made before the framework is up is a static
    // or a global, which the shut-down sweep would delete a second time.
    jassert (juce::MessageManager::getInstanceWithoutCreating() != nullptr);
}
QvCLAF_Base::~QvCLAF_Base() = default;

//==============================================================================
QvCLAF_Base::FontFile QvCLAF_Base::fontFileFor (const juce::String& typefaceName)
{
    // Linear search in which the first exact, case-sensitive match wins. "exo2 regular" or a name
    // with a trailing space gets the fallback.
    for (auto& e : fontTable)
        if (typefaceName == e.typefaceName)
            return { e.data, e.size, e.resourceName };

    return { fallbackEntry.data, fallbackEntry.size, fallbackEntry.resourceName };
}

juce::StringArray QvCLAF_Base::typefaceNames()
{
    juce::StringArray names;
    for (auto& e : fontTable)
        names.add (e.typefaceName);
    return names;
}

// A face can be created and still draw nothing. Shaping "A" and fetching its outline shows that
// the face can render text.
bool QvCLAF_Base::isUsableFace (juce::Typeface& face)
{
    if (face.getName().isEmpty())
        return false;

    juce::Array<int> glyphs;
    juce::Array<float> offsets;
    face.getGlyphPositions ("A", glyphs, offsets);

    juce::Path outline;
    // The outline must also be non-empty, so a face that maps "A" to a blank glyph is rejected.
    return ! glyphs.isEmpty() && face.getOutlineForGlyph (glyphs.getFirst(), outline) && ! outline.isEmpty();
}

juce::Typeface::Ptr QvCLAF_Base::createFaceOrFallback (const void* data, size_t size, const juce::Font& font)
{
    // These three checks run in order and all must pass. The byte screen runs before the
    // framework's loader, the loader may return null, and the loaded face must be able to draw.
    // Any failure falls through to the platform face below.
    if (looksLikeFontFile (data, size))
        if (auto face = juce::Typeface::createSystemTypefaceFor (data, size))
            if (isUsableFace (*face))
                return face;

    // The platform's own face for this font's style, under the default sans-serif name so that
    // the platform does not search for a family that it does not have.
    juce::Font f (font);
    f.setTypefaceName (juce::Font::getDefaultSansSerifFontName());
    // Bold, italic and height carry over from the caller's font; only the name changes.
    return juce::Font::getDefaultTypefaceForFont (f);
}

juce::Typeface::Ptr QvCLAF_Base::getTypefaceForFont (const juce::Font& font)
{
    // Every font drawn with this look-and-feel comes through here, whatever its name; names
    // outside the table get the Exo 2 Regular bytes.
    const auto file = fontFileFor (font.getTypefaceName());
    return createFaceOrFallback (file.data, (size_t) file.size, font);
}

//==============================================================================
float QvCLAF_Base::pointHeight (float k, int dimension, PointForm form)
{
    // Single-precision product: k = 0.63 and dimension 30 give 18.9, which becomes 19 rounded, 18
    // truncated and 18.9 exact.
    const float p = k * (float) dimension;

    switch (form)
    {
        case PointForm::rounded:   return (float) juce::roundToInt (p);
        case PointForm::truncated: return (float) (int) p;
        case PointForm::exact:     break;
    }

    return p;
}

juce::Font QvCLAF_Base::withKitPointHeight (juce::Font font, float points)
{
    // juce::Font heights are in pixels, and the face's factor converts pixels to points, so height
    // = points / factor. A null typeface gives a factor of 0 and takes the pixel branch.
    const float factor = font.getTypefacePtr() != nullptr ? font.getTypefacePtr()->getHeightToPointsFactor() : 0.0f;

    // Example: 14 points with a factor of 0.7 give a height of 20 pixels.
    if (std::isfinite (factor) && factor > 0.0f)
        font.setHeight (points / factor);
    else
        font.setHeight (points);

    return font;
}

juce::Font QvCLAF_Base::kitFont (const juce::String& typefaceName, float points)
{
    // Every kit font is bold-styled. The placeholder height of 1 is replaced at once by
    // withKitPointHeight.
    return withKitPointHeight (juce::Font (typefaceName, 1.0f, juce::Font::bold), points);
}

//==============================================================================
void QvCLAF_Base::drawBubble (juce::Graphics& g, juce::BubbleComponent& comp,
                              const juce::Point<float>& tip, const juce::Rectangle<float>& body)
{
    // bubblePath is a member reused by every call, so it is cleared first to avoid adding to the
    // previous bubble's shape.
    bubblePath.clear();
    // The body is inset by half a pixel so that the 1-pixel stroke falls inside it. The corner
    // radius is min(15, 20% of width, 20% of height), so a 100 × 40 body gets 8.
    bubblePath.addBubble (body.reduced (0.5f),
                          body.getUnion (juce::Rectangle<float> (tip.x, tip.y, 1.0f, 1.0f)),
                          tip, 1.0f,
                          juce::jmin (15.0f, body.getWidth() * 0.2f, body.getHeight() * 0.2f));

    g.setColour (comp.findColour (juce::BubbleComponent::backgroundColourId));
    g.fillPath (bubblePath);

    g.setColour (comp.findColour (juce::BubbleComponent::outlineColourId));
    // The outline is stroked after the fill so it lies on top of it.
    g.strokePath (bubblePath, juce::PathStrokeType (1.0f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
}

int QvCLAF_Base::getPopupMenuBorderSize()
{
    // No border, so menu items reach the menu's edge.
    return 0;
}

juce::Font QvCLAF_Base::getSliderPopupFont (juce::Slider& slider)
{
    // Height is a quarter of the slider's height: a 40-pixel slider gives 10-pixel text.
    return juce::Font ("Robot Medium", 0.25f * (float) slider.getHeight(), juce::Font::bold);
}

void QvCLAF_Base::drawLasso (juce::Graphics& g, juce::Component& lasso)
{
    const auto area = lasso.getLocalBounds();

    g.setColour (lasso.findColour (0x1000440 /* LassoComponent::lassoFillColourId */));
    // The lasso is filled first, then outlined with 1 pixel inside its own bounds.
    g.fillRect (area);

    g.setColour (lasso.findColour (0x1000441 /* LassoComponent::lassoOutlineColourId */));
    g.drawRect (area.toFloat(), 1.0f);
}

//==============================================================================
void QvCLAF_Base::drawKitPopupMenuItem (juce::Graphics& g, const juce::Rectangle<int>& area,
                                        bool isSeparator, bool isActive, bool isHighlighted, bool isTicked,
                                        bool hasSubMenu, const juce::String& text, const juce::String& shortcutKeyText,
                                        const juce::Drawable* icon, const juce::Colour* textColour,
                                        const juce::Font& font, int iconAreaWidth)
{
    if (isSeparator)
    {
        auto r = area.reduced (5, 0);
        // Moves down to the middle row: an 11-pixel area drops 5 rows, so the line sits on the 6th
        // of 11.
        r.removeFromTop (juce::roundToInt ((float) r.getHeight() * 0.5f - 0.5f));

        g.setColour (findColour (juce::PopupMenu::textColourId).withAlpha ((juce::uint8) 0x4c));
        g.fillRect (r.removeFromTop (1));
        return;
    }

    // A colour passed by the caller replaces the table's text colour, but the highlighted branch
    // below ignores it.
    const auto colour = textColour != nullptr ? *textColour : findColour (juce::PopupMenu::textColourId);
    auto r = area.reduced (1);

    // Only active items show the highlight; an inactive highlighted item draws like any other
    // dimmed item.
    if (isHighlighted && isActive)
    {
        g.setColour (findColour (juce::PopupMenu::highlightedBackgroundColourId));
        g.fillRect (r);
        g.setColour (findColour (juce::PopupMenu::highlightedTextColourId));
    }
    else
    {
        // Inactive items are drawn at half of the colour's alpha.
        g.setColour (colour.withMultipliedAlpha (isActive ? 1.0f : 0.5f));
    }

    // The side inset is 5 pixels, or a twentieth of the width for narrow items: a 60-pixel-wide
    // item gets 3.
    r.reduce (juce::jmin (5, area.getWidth() / 20), 0);
    g.setFont (font);

    // The icon column is removed whether or not there is an icon or tick, so all item labels start
    // at the same x.
    const auto iconArea = r.removeFromLeft (iconAreaWidth).toFloat();

    if (icon != nullptr)
    {
        // onlyReduceInSize lets the icon shrink to fit but never enlarges it.
        icon->drawWithin (g, iconArea, juce::RectanglePlacement::centred | juce::RectanglePlacement::onlyReduceInSize, 1.0f);
    }
    else if (isTicked)
    {
        const auto tick = getTickShape (1.0f);
        // The tick is inset by a fifth of the column's width on each side and scaled with its
        // proportions kept.
        g.fillPath (tick, tick.getTransformToScaleToFit (iconArea.reduced (iconArea.getWidth() / 5, 0), true));
    }

    if (hasSubMenu)
    {
        // The arrow size comes from a fixed 17-pixel default font, not from the item's font.
        const auto arrowH = 0.6f * juce::Font (17.0f).getAscent();
        // The arrow's column is removed from r before the label is drawn, so the label is fitted
        // to the space left of it.
        const auto x = (float) r.removeFromRight ((int) arrowH).getX();
        const auto halfH = (float) r.getCentreY();

        juce::Path path;
        path.startNewSubPath (x, halfH - arrowH * 0.5f);
        path.lineTo (x + arrowH * 0.6f, halfH);
        path.lineTo (x, halfH + arrowH * 0.5f);
        g.strokePath (path, juce::PathStrokeType (2.0f));
    }

    // Keeps a 3-pixel gap between the label and the right edge or the arrow.
    r.removeFromRight (3);
    g.drawFittedText (text, r, juce::Justification::centredLeft, 1);

    if (shortcutKeyText.isNotEmpty())
    {
        // The shortcut goes into the same r, right-justified, at 75% of the item font's height and
        // 95% horizontal scale.
        auto f2 = font;
        f2.setHeight (f2.getHeight() * 0.75f);
        f2.setHorizontalScale (0.95f);
        g.setFont (f2);
        g.drawText (shortcutKeyText, r, juce::Justification::centredRight, true);
    }
}
