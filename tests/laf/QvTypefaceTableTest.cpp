/*
 * Checks the kit's typeface table: each listed name, in each of the four style combinations, must
 * resolve through getTypefaceForFont to the same face as loading its embedded resource directly,
 * and names not in the table must fall back to Exo 2 Regular. Further tests load every embedded
 * .ttf and draw its glyph outlines, check that only "logofont" resolves to a differently named
 * face, check that unreadable bytes still give a usable named face, and check that the framework's
 * default font follows the kit only while a QvDefaultLookAndFeelScope holds it. The qvlaf helpers
 * directLoad and sameFace supply the reference face and the comparison.
 */
#include "common/QvLafTestSupport.h"

namespace
{
    // A kit class of its own: the table must serve through any derived class as well.
    class DerivedKit : public QvCLAF_Base {};

    // Pairs the typeface name a juce::Font asks for with the BinaryData resource name that must
    // serve it; directLoad looks the resource up by that name.
    struct Key
    {
        const char* typefaceName;
        const char* resource;
    };

    // The rows from "Robot Medium" down are near misses: a trailing R, lower case, a trailing
    // blank, the empty name and the framework's placeholder names. Since each must still take the
    // regular file, matching against the table is exact and case-sensitive.
    const Key keys[] = {
        { "Exo2 Thin",            "Exo2Thin_ttf" },
        { "Exo2 Thin Italic",     "Exo2ThinItalic_ttf" },
        { "Exo2 ExLight",         "Exo2ExtraLight_ttf" },
        { "Exo2 ExLight Italic",  "Exo2ExtraLightItalic_ttf" },
        { "Exo2 Light",           "Exo2Light_ttf" },
        { "Exo2 Light Italic",    "Exo2LightItalic_ttf" },
        { "Exo2 Regular",         "Exo2Regular_ttf" },
        { "Exo2 Medium",          "Exo2Medium_ttf" },
        { "Exo2 Medium Italic",   "Exo2MediumItalic_ttf" },
        { "Exo2 SemiBold",        "Exo2SemiBold_ttf" },
        { "Exo2 SemiBold Italic", "Exo2SemiBoldItalic_ttf" },
        { "Exo2 Bold",            "Exo2Bold_ttf" },
        { "Exo2 Bold Italic",     "Exo2BoldItalic_ttf" },
        { "Exo2 ExBold",          "Exo2ExtraBold_ttf" },
        { "Exo2 ExBold Italic",   "Exo2ExtraBoldItalic_ttf" },
        { "Exo2 Black",           "Exo2Black_ttf" },
        { "Exo2 Black Italic",    "Exo2BlackItalic_ttf" },
        { "logofont",             "KavoonRegular_ttf" },
        // Not in the table: all of them take Exo 2 Regular.
        { "Robot Medium",         "Exo2Regular_ttf" },
        { "Exo2 RegularR",        "Exo2Regular_ttf" },
        { "exo2 light",           "Exo2Regular_ttf" },
        { "Exo2 Light ",          "Exo2Regular_ttf" },
        { "",                     "Exo2Regular_ttf" },
        { "<Sans-Serif>",         "Exo2Regular_ttf" },
        { "<Serif>",              "Exo2Regular_ttf" },
        { "<Monospaced>",         "Exo2Regular_ttf" },
    };

    using qvlaf::directLoad;
    using qvlaf::sameFace;

    // Templated over the kit so one table is checked through the base class and through a
    // subclass. An ASSERT here returns from this helper only, which ends the calling TEST at the
    // first missing resource or null face.
    template <typename Kit>
    void checkEveryKey()
    {
        Kit kit;
        for (auto& k : keys)
        {
            // The reference face comes straight from the embedded bytes and bypasses the kit, so a
            // match shows the kit served that exact file.
            auto expected = directLoad (k.resource);
            ASSERT_NE (expected, nullptr) << k.resource;

            // The casts give the braced list one element type, since bold | italic is already an
            // int. Every style must yield the same expected face, so the style flag never changes
            // which file a name resolves to.
            for (int style : { (int) juce::Font::plain, (int) juce::Font::bold, (int) juce::Font::italic,
                               juce::Font::bold | juce::Font::italic })
            {
                SCOPED_TRACE (juce::String (k.typefaceName) + " style " + juce::String (style));
                juce::Font font (k.typefaceName, 14.0f, style);
                auto face = kit.getTypefaceForFont (font);
                ASSERT_NE (face, nullptr);
                // Usability is checked as well as identity, so a resource that loads into an empty
                // face fails here even when both sides match.
                EXPECT_TRUE (QvCLAF_Base::isUsableFace (*face));
                EXPECT_TRUE (sameFace (*face, *expected));
            }
        }
    }
}

// The derived kit adds nothing, so any difference from the base run would come from the lookup
// failing through a subclass.
TEST (QvTypefaceTable, EveryKeyAndFallbackThroughBase)    { checkEveryKey<QvCLAF_Base>(); }
TEST (QvTypefaceTable, EveryKeyAndFallbackThroughDerived) { checkEveryKey<DerivedKit>(); }

// BinaryData's arrays run in parallel: originalFilenames[i] gives the file name and
// namedResourceList[i] the key for the same entry. Only .ttf entries are counted and checked.
TEST (QvTypefaceTable, EveryEmbeddedFontHasGlyphOutlines)
{
    // Every embedded font file, not only those the table names: a broken embed shows here.
    ASSERT_GE (BinaryData::namedResourceListSize, 19);
    int fonts = 0;
    for (int i = 0; i < BinaryData::namedResourceListSize; ++i)
    {
        const juce::String file (BinaryData::originalFilenames[i]);
        if (! file.endsWith (".ttf"))
            continue;
        ++fonts;
        SCOPED_TRACE (file);
        auto face = directLoad (BinaryData::namedResourceList[i]);
        ASSERT_NE (face, nullptr);
        EXPECT_TRUE (QvCLAF_Base::isUsableFace (*face));

        juce::Array<int> glyphs;
        juce::Array<float> offsets;
        // glyphs[2] is the blank at index 2 of "Qv 0123456789%", which the loop skips because a
        // space has no outline; every other glyph must give a non-empty path.
        face->getGlyphPositions ("Qv 0123456789%", glyphs, offsets);
        for (int g : glyphs)
        {
            juce::Path p;
            face->getOutlineForGlyph (g, p);
            if (g != glyphs[2]) // the blank has no outline
            {
                EXPECT_FALSE (p.isEmpty()) << "glyph " << g;
            }
        }
    }
    // Exactly 19 font files are expected, against 18 distinct resources in the key table, so the
    // file that no table name uses is checked here too.
    EXPECT_EQ (fonts, 19);
}

// Faces are compared by getName: every table name except "logofont" must report the same name as
// Exo 2 Regular, while "logofont" must report a different one.
TEST (QvTypefaceTable, KavoonIsTheOnlyOtherFamily)
{
    QvCLAF_Base kit;
    const auto regular = kit.getTypefaceForFont (juce::Font ("Exo2 Regular", 12.0f, 0));
    const auto logo = kit.getTypefaceForFont (juce::Font ("logofont", 12.0f, 0));
    EXPECT_NE (regular->getName(), logo->getName());

    for (auto& name : QvCLAF_Base::typefaceNames())
    {
        if (name != "logofont")
        {
            EXPECT_EQ (kit.getTypefaceForFont (juce::Font (name, 12.0f, 0))->getName(), regular->getName()) << name;
        }
    }
}

// Both junk bytes and a null pointer with size zero must give a face that is non-null, named and
// usable.
TEST (QvTypefaceTable, UnreadableBytesFallBackToTheDefaultFace)
{
    // Bytes that are no font give the framework an empty face; the kit must not serve it.
    const char junk[64] = { 1, 2, 3, 4 };
    juce::Font font ("Exo2 Light", 14.0f, juce::Font::bold);

    for (auto face : { QvCLAF_Base::createFaceOrFallback (junk, sizeof (junk), font),
                       QvCLAF_Base::createFaceOrFallback (nullptr, 0, font) })
    {
        ASSERT_NE (face, nullptr);
        EXPECT_FALSE (face->getName().isEmpty());
        EXPECT_TRUE (QvCLAF_Base::isUsableFace (*face));
    }
}

// The typeface cache is cleared first so that the default face resolves under the framework's own
// look-and-feel; the ASSERT that it differs from Exo 2 Regular is needed, or the later comparisons
// would prove nothing.
TEST (QvTypefaceTable, FontsResolvedBeforeTheKitBecameDefaultAreNotServedFromTheOldTable)
{
    // Resolve the default sans-serif face under the framework's own look-and-feel first.
    juce::Typeface::clearTypefaceCache();
    const auto before = juce::Font (14.0f).getTypefacePtr();
    auto exo = directLoad ("Exo2Regular_ttf");
    ASSERT_NE (before->getName(), exo->getName());

    QvCLAF_Base kit;
    {
        // While the scope holds the kit as default, both the plain default font and "Exo2 Light"
        // must report Exo 2 Regular's name, which test KavoonIsTheOnlyOtherFamily shows is shared
        // by every Exo 2 entry.
        QvDefaultLookAndFeelScope scope (kit);
        EXPECT_EQ (juce::Font (14.0f).getTypefacePtr()->getName(), exo->getName());
        EXPECT_EQ (juce::Font ("Exo2 Light", 14.0f, 0).getTypefacePtr()->getName(), exo->getName());
    }
    // And after the kit stops being the default, the framework's own face again.
    EXPECT_EQ (juce::Font (14.0f).getTypefacePtr()->getName(), before->getName());
}
