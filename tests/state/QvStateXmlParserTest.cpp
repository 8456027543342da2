/*
 * Tests QvStateXmlParser's two static entry points. readNumber's optional result must be present
 * exactly for the texts a table marks as accepted. parseText must return a root element for the
 * accepted documents and a null pointer for the refused ones. Inputs sit in tables, and each
 * failure message carries the text that caused it.
 */
#include <gtest/gtest.h>

#include "core/plugin/QvStateXmlParser.h"

namespace
{
    // One row for readNumber: the input text, whether a value must come back, and the value
    // expected when it does.
    struct NumberCase
    {
        const char* text;
        bool accepted;
        double value;
    };

    // The rows for 3e38 and 1e39 place the accepted magnitude limit between them; the value field
    // of a refused row is never read.
    const NumberCase numberCases[] = {
        { "0", true, 0.0 },
        { "1.0", true, 1.0 },
        { "0.7900000214576721", true, 0.7900000214576721 },
        { " 0.25 ", true, 0.25 },
        { "-0.5", true, -0.5 },
        { "+.5", true, 0.5 },
        { "3.", true, 3.0 },
        { "1e-05", true, 1e-05 },
        { "2.5E+2", true, 250.0 },
        { "3e38", true, 3e38 },
        { "", false, 0 },
        { "abc", false, 0 },
        { "nan", false, 0 },
        { "inf", false, 0 },
        { "-Infinity", false, 0 },
        { "0x10", false, 0 },
        { "1.0f", false, 0 },
        { "1,5", false, 0 },
        { ".", false, 0 },
        { "e5", false, 0 },
        { "1e", false, 0 },
        { "--1", false, 0 },
        { "1e39", false, 0 },
        { "1e999", false, 0 },
        // Exponents too long for an int: infinite, or nothing left of the value.
        { "1e4294967297", false, 0 },
        { "1e2147483648", false, 0 },
        { "1e-4294967297", true, 0.0 },
        { "5e-00000000001", true, 0.5 },
        { "0.0000000000000000000000000000000000000000000000000000000000000001", false, 0 },
    };
}

TEST (QvStateXmlParser, ReadsOnlyFiniteDecimalNumbers)
{
    for (const auto& c : numberCases)
    {
        const auto number = QvStateXmlParser::readNumber (c.text);
        EXPECT_EQ (number.has_value(), c.accepted) << '"' << c.text << '"';
        // The value is compared only when both sides agree on acceptance, so a wrong acceptance is
        // reported once, by the check above, and not again as a value mismatch.
        if (number && c.accepted)
        {
            // EXPECT_DOUBLE_EQ allows a difference of up to four units in the last place, so each
            // long literal must match almost to the bit.
            EXPECT_DOUBLE_EQ (*number, c.value) << c.text;
        }
    }
}

TEST (QvStateXmlParser, AcceptsPlainXmlInItsUsualForms)
{
    // These cover a declaration and a comment before the root, CRLF, spaces around '=', both quote
    // kinds, entity and character references, nesting, and a space before '>' in an end tag.
    const char* accepted[] = {
        "<QVWOBFREE/>",
        "  <?xml version='1.0' encoding='utf-8'?>\r\n<!-- saved --><QVWOBFREE a='1' b = \"x&amp;&#233;&#x1F600;\" />\n",
        "<QVWOBFREE><snapshot_trk><trk1/></snapshot_trk><!-- c --></QVWOBFREE >",
    };

    for (auto* text : accepted)
    {
        const auto xml = QvStateXmlParser::parseText (juce::String::fromUTF8 (text));
        ASSERT_NE (xml, nullptr) << text;
        EXPECT_EQ (xml->getTagName(), juce::String ("QVWOBFREE"));
    }

    // accepted[1] holds only ASCII, so converting it implicitly gives the same text; attribute b
    // must come back with &amp; and both character references replaced by their characters.
    const auto xml = QvStateXmlParser::parseText (accepted[1]);
    EXPECT_EQ (xml->getStringAttribute ("b"), juce::String::fromUTF8 ("x&\xc3\xa9\xf0\x9f\x98\x80"));
}

TEST (QvStateXmlParser, RefusesWhatThePlainFormDoesNotHave)
{
    // One input per refused feature: text content, mismatched end tag, unquoted value, no space
    // between attributes, unknown entity, surrogate character reference, raw '<' in a value,
    // digit-led name, prefixed name, second processing instruction, unterminated trailing comment,
    // bytes before the root, and nine nested elements.
    const char* refused[] = {
        "<QVWOBFREE>text</QVWOBFREE>",
        "<QVWOBFREE><a></b></QVWOBFREE>",
        "<QVWOBFREE a=1/>",
        "<QVWOBFREE a='1'b='2'/>",
        "<QVWOBFREE a='&unknown;'/>",
        "<QVWOBFREE a='&#xD800;'/>",
        "<QVWOBFREE a='<'/>",
        "<1QVWOBFREE/>",
        "<ns:QVWOBFREE/>",
        "<?xml version='1.0'?><?other?><QVWOBFREE/>",
        "<QVWOBFREE/><!-- unterminated",
        "\xef\xbb\xbf<QVWOBFREE/>",
        "<a><a><a><a><a><a><a><a><a></a></a></a></a></a></a></a></a></a>",
    };

    for (auto* text : refused)
        EXPECT_EQ (QvStateXmlParser::parseText (juce::String::fromUTF8 (text)), nullptr) << text;

    // Eight nested elements parse while nine are refused above, so the depth limit is eight,
    // counting the root.
    EXPECT_NE (QvStateXmlParser::parseText ("<a><a><a><a><a><a><a><a></a></a></a></a></a></a></a></a>"), nullptr);
}
