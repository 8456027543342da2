#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Root of the kit: serves the embedded typefaces to every font while it is the default
// look-and-feel, and holds the font rule that every kit class uses to size its text.
// Kit objects are members of the editor objects that use them, never statics: they must be
// detached from every widget (and from the default) before they die.
class QvCLAF_Base : public juce::LookAndFeel_V4,
                    public juce::DeletedAtShutdown
{
public:
    QvCLAF_Base();
    ~QvCLAF_Base() override;

    juce::Typeface::Ptr getTypefaceForFont (const juce::Font&) override;

    void drawBubble (juce::Graphics&, juce::BubbleComponent&,
                     const juce::Point<float>& tip, const juce::Rectangle<float>& body) override;

    int getPopupMenuBorderSize() override;

    juce::Font getSliderPopupFont (juce::Slider&) override;

    void drawLasso (juce::Graphics&, juce::Component& lasso) override;

    //==============================================================================
    // Typeface table.

    // The embedded font file that a typeface name selects: exact, case-sensitive match against
    // the table, any other name gives Exo 2 Regular. Never null.
    struct FontFile
    {
        const char* data;
        int size;
        const char* resourceName;
    };
    static FontFile fontFileFor (const juce::String& typefaceName);

    // The typeface names of the table, in its order.
    static juce::StringArray typefaceNames();

    // A face made from font-file bytes; when they give no usable face (empty name or no glyph
    // outline), the framework's default face for the font instead. Never null.
    static juce::Typeface::Ptr createFaceOrFallback (const void* data, size_t size, const juce::Font&);

    // True when the face has a name and draws an outline for "A".
    static bool isUsableFace (juce::Typeface&);

    //==============================================================================
    // Font rule: juce::Font(name, 1, bold), sized so that its point height is P.

    enum class PointForm { exact, rounded, truncated };

    // P from a factor and a component dimension, in single precision: k x H, round(k x H)
    // (ties to even) or trunc(k x H).
    static float pointHeight (float k, int dimension, PointForm form);

    static juce::Font kitFont (const juce::String& typefaceName, float pointHeight);

    // Sets a font's height so that its point height is P. A face whose height-to-points factor is
    // not finite or not above 0 would make the height NaN or infinite: P is then taken as the
    // pixel height.
    static juce::Font withKitPointHeight (juce::Font font, float pointHeight);

protected:
    // A popup item as the framework's fourth look-and-feel draws it, but in the given font (not
    // capped to the item's height) and with an icon area of the given width, and no extra gap
    // after an icon. Colours come from this look-and-feel's own table.
    void drawKitPopupMenuItem (juce::Graphics&, const juce::Rectangle<int>& area,
                               bool isSeparator, bool isActive, bool isHighlighted, bool isTicked,
                               bool hasSubMenu, const juce::String& text, const juce::String& shortcutKeyText,
                               const juce::Drawable* icon, const juce::Colour* textColour,
                               const juce::Font& font, int iconAreaWidth);

private:
    juce::Path bubblePath;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QvCLAF_Base)
};
