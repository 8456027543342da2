#pragma once

#include <juce_gui_basics/juce_gui_basics.h>
#include <vector>

// A renderer that draws into an image like the software renderer and logs every glyph it is
// asked to draw, with the font and fill colour current at the time. Tests read back the exact
// text, face and point height that a paint routine drew.
class QvRecordingContext : public juce::LowLevelGraphicsContext
{
public:
    struct Glyph
    {
        juce::Font font;
        int glyph;
        juce::AffineTransform transform;
        juce::Colour colour;
    };

    // Draws into an image of its own, transparent black at the start.
    QvRecordingContext (int width, int height);

    juce::Image image;

    std::vector<Glyph> glyphs;
    std::vector<juce::Colour> fills;    // colour of every fill (rectangles, paths, lines)

    // The characters drawn, in order, without the whitespace (blanks are never drawn).
    juce::String text() const;

    // The font of the first glyph drawn (a default font when nothing was drawn).
    juce::Font firstFont() const;

    // Paints a component (and its children) through a new recorder of its size.
    static std::unique_ptr<QvRecordingContext> paint (juce::Component&);

    // Runs a drawing routine through a new recorder of the given size.
    static std::unique_ptr<QvRecordingContext> record (int width, int height,
                                                       const std::function<void (juce::Graphics&)>& draw);

    //==============================================================================
    bool isVectorDevice() const override;
    void setOrigin (juce::Point<int>) override;
    void addTransform (const juce::AffineTransform&) override;
    float getPhysicalPixelScaleFactor() override;
    bool clipToRectangle (const juce::Rectangle<int>&) override;
    bool clipToRectangleList (const juce::RectangleList<int>&) override;
    void excludeClipRectangle (const juce::Rectangle<int>&) override;
    void clipToPath (const juce::Path&, const juce::AffineTransform&) override;
    void clipToImageAlpha (const juce::Image&, const juce::AffineTransform&) override;
    bool clipRegionIntersects (const juce::Rectangle<int>&) override;
    juce::Rectangle<int> getClipBounds() const override;
    bool isClipEmpty() const override;
    void saveState() override;
    void restoreState() override;
    void beginTransparencyLayer (float opacity) override;
    void endTransparencyLayer() override;
    void setFill (const juce::FillType&) override;
    void setOpacity (float) override;
    void setInterpolationQuality (juce::Graphics::ResamplingQuality) override;
    void fillRect (const juce::Rectangle<int>&, bool replaceExistingContents) override;
    void fillRect (const juce::Rectangle<float>&) override;
    void fillRectList (const juce::RectangleList<float>&) override;
    void fillPath (const juce::Path&, const juce::AffineTransform&) override;
    void drawImage (const juce::Image&, const juce::AffineTransform&) override;
    void drawLine (const juce::Line<float>&) override;
    void setFont (const juce::Font&) override;
    const juce::Font& getFont() override;
    void drawGlyph (int glyphNumber, const juce::AffineTransform&) override;

private:
    juce::LowLevelGraphicsSoftwareRenderer inner;
    juce::FillType currentFill;
    std::vector<juce::FillType> savedFills;
};
