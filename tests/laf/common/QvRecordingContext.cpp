/*
 * Draws through a software renderer into the recorder's own image while logging, before forwarding
 * each call, what a test needs to check. Each glyph is logged with the font held by the inner
 * renderer, its transform and the current fill colour. Each rectangle, path or line fill is logged
 * with the fill colour alone. The fill colour is kept apart from the renderer: setFill sets it,
 * and saveState and restoreState push and pop it. `record` and `paint` build a recorder, run the
 * drawing through a Graphics, and hand the finished recorder back for reading.
 */
#include "QvRecordingContext.h"

// Sizes below 1 are raised to 1, so a zero-height label still gets a valid, fully transparent
// image to paint into; the image member is declared before inner, so it exists when inner binds to
// it.
QvRecordingContext::QvRecordingContext (int width, int height)
    : image (juce::Image::ARGB, juce::jmax (1, width), juce::jmax (1, height), true),
      inner (image)
{
}

// Maps each logged glyph number back to a character by asking the glyph's own typeface to lay out
// a probe string of every printable ASCII character.
juce::String QvRecordingContext::text() const
{
    juce::String printable;
    // Codes 33 to 126 leave out the space (32), so a space glyph, if one were drawn, would come
    // out as "?".
    for (juce::juce_wchar c = 33; c < 127; ++c)
        printable << juce::String::charToString (c);

    juce::String result;
    for (auto& g : glyphs)
    {
        juce::Array<int> ids;
        juce::Array<float> offsets;
        // This relies on one glyph per probe character, so position i of ids is character 33 + i;
        // the offsets are not used.
        g.font.getTypefacePtr()->getGlyphPositions (printable, ids, offsets);
        // indexOf gives the first match, so if two characters share a glyph number, the earlier
        // character is reported; a glyph not in the probe gives "?".
        const int i = ids.indexOf (g.glyph);
        result << (i >= 0 ? printable.substring (i, i + 1) : juce::String ("?"));
    }
    return result;
}

juce::Font QvRecordingContext::firstFont() const
{
    // An empty log gives a default-constructed Font rather than failing.
    return glyphs.empty() ? juce::Font() : glyphs.front().font;
}

std::unique_ptr<QvRecordingContext> QvRecordingContext::record (int width, int height,
                                                                const std::function<void (juce::Graphics&)>& draw)
{
    auto rec = std::make_unique<QvRecordingContext> (width, height);
    {
        // The Graphics lives in its own scope, so it is destroyed and all drawing has finished
        // before the recorder is handed back and read.
        juce::Graphics g (*rec);
        draw (g);
    }
    return rec;
}

std::unique_ptr<QvRecordingContext> QvRecordingContext::paint (juce::Component& c)
{
    // Paints the component with its children through the same path as `record`; the image takes
    // the component's current size.
    return record (c.getWidth(), c.getHeight(), [&c] (juce::Graphics& g) { c.paintEntireComponent (g, false); });
}

bool QvRecordingContext::isVectorDevice() const                          { return false; }
void QvRecordingContext::setOrigin (juce::Point<int> p)                   { inner.setOrigin (p); }
void QvRecordingContext::addTransform (const juce::AffineTransform& t)   { inner.addTransform (t); }
float QvRecordingContext::getPhysicalPixelScaleFactor()                   { return inner.getPhysicalPixelScaleFactor(); }
bool QvRecordingContext::clipToRectangle (const juce::Rectangle<int>& r) { return inner.clipToRectangle (r); }
bool QvRecordingContext::clipToRectangleList (const juce::RectangleList<int>& r) { return inner.clipToRectangleList (r); }
void QvRecordingContext::excludeClipRectangle (const juce::Rectangle<int>& r)    { inner.excludeClipRectangle (r); }
void QvRecordingContext::clipToPath (const juce::Path& p, const juce::AffineTransform& t) { inner.clipToPath (p, t); }
void QvRecordingContext::clipToImageAlpha (const juce::Image& i, const juce::AffineTransform& t) { inner.clipToImageAlpha (i, t); }
bool QvRecordingContext::clipRegionIntersects (const juce::Rectangle<int>& r) { return inner.clipRegionIntersects (r); }
juce::Rectangle<int> QvRecordingContext::getClipBounds() const           { return inner.getClipBounds(); }
bool QvRecordingContext::isClipEmpty() const                             { return inner.isClipEmpty(); }

void QvRecordingContext::saveState()
{
    // The fill stack mirrors the inner renderer's state stack, so fills logged after a restore
    // carry the colour that was current at the save.
    savedFills.push_back (currentFill);
    inner.saveState();
}

void QvRecordingContext::restoreState()
{
    // On a restore with nothing saved, the current fill is left as it is, but the call is still
    // forwarded.
    if (! savedFills.empty())
    {
        currentFill = savedFills.back();
        savedFills.pop_back();
    }
    inner.restoreState();
}

void QvRecordingContext::beginTransparencyLayer (float o) { inner.beginTransparencyLayer (o); }
void QvRecordingContext::endTransparencyLayer()           { inner.endTransparencyLayer(); }

void QvRecordingContext::setFill (const juce::FillType& f)
{
    // Only this copy feeds the logs; opacity from setOpacity is not folded into the logged colour.
    currentFill = f;
    inner.setFill (f);
}

void QvRecordingContext::setOpacity (float o)                                      { inner.setOpacity (o); }
void QvRecordingContext::setInterpolationQuality (juce::Graphics::ResamplingQuality q) { inner.setInterpolationQuality (q); }

void QvRecordingContext::fillRect (const juce::Rectangle<int>& r, bool replace)
{
    // The plain colour field of the fill is logged for every kind of fill.
    fills.push_back (currentFill.colour);
    inner.fillRect (r, replace);
}

void QvRecordingContext::fillRect (const juce::Rectangle<float>& r)
{
    fills.push_back (currentFill.colour);
    inner.fillRect (r);
}

void QvRecordingContext::fillRectList (const juce::RectangleList<float>& r)
{
    fills.push_back (currentFill.colour);
    inner.fillRectList (r);
}

void QvRecordingContext::fillPath (const juce::Path& p, const juce::AffineTransform& t)
{
    fills.push_back (currentFill.colour);
    inner.fillPath (p, t);
}

// Images are drawn but not logged.
void QvRecordingContext::drawImage (const juce::Image& i, const juce::AffineTransform& t) { inner.drawImage (i, t); }

void QvRecordingContext::drawLine (const juce::Line<float>& l)
{
    fills.push_back (currentFill.colour);
    inner.drawLine (l);
}

void QvRecordingContext::setFont (const juce::Font& f)  { inner.setFont (f); }
const juce::Font& QvRecordingContext::getFont()        { return inner.getFont(); }

void QvRecordingContext::drawGlyph (int glyphNumber, const juce::AffineTransform& t)
{
    // The font is read back from the inner renderer, so the log shows the font in effect at the
    // time of drawing, after any changes the caller made.
    glyphs.push_back ({ inner.getFont(), glyphNumber, t, currentFill.colour });
    inner.drawGlyph (glyphNumber, t);
}
