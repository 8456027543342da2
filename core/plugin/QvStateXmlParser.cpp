/*
 * Checks outside XML bytes before the framework's parser sees them, and reads numbers strictly.
 * isAcceptableXml caps the size, checks the bytes as strict UTF-8 of XML characters, then runs a
 * recursive Scanner. The Scanner accepts only an optional declaration, comments, and elements
 * nested at most kMaxDepth deep, with quoted attributes and entity references. Only text that
 * passes is handed to juce::parseXML. parseChunk strips an eight-byte magic-and-length header
 * first, and parseText feeds a string's UTF-8 bytes into the same path.
 */
#include "QvStateXmlParser.h"

namespace
{
    bool isDigit (juce::juce_wchar c) noexcept { return c >= '0' && c <= '9'; }

    bool isXmlChar (juce::uint32 c) noexcept
    {
        // Refuses control characters below 0x20 other than tab, LF and CR, the surrogate codes
        // 0xd800..0xdfff, and anything above 0x10ffff.
        return c == 0x9 || c == 0xa || c == 0xd
            || (c >= 0x20 && c <= 0xd7ff)
            || (c >= 0xe000 && c <= 0x10ffff);
    }

    // Strict UTF-8 (no overlong forms, no surrogates) of characters that XML allows; the
    // framework asserts on malformed UTF-8 and stops strings at a zero byte.
    bool isValidXmlUtf8 (const juce::uint8* p, size_t n) noexcept
    {
        size_t i = 0;
        while (i < n)
        {
            const juce::uint32 b0 = p[i];

            if (b0 < 0x80)
            {
                if (! isXmlChar (b0))
                    return false;
                ++i;
                continue;
            }

            int extra = 0;
            juce::uint32 c = 0, min = 0;
            // Lead bytes 110xxxxx, 1110xxxx and 11110xxx start sequences of two, three and four
            // bytes; a stray continuation byte or 0xf8 and above fails. min is the smallest code
            // that needs that length, so "C0 80", which decodes to 0 under min 0x80, is refused as
            // overlong.
            if ((b0 & 0xe0) == 0xc0)      { extra = 1; c = b0 & 0x1f; min = 0x80; }
            else if ((b0 & 0xf0) == 0xe0) { extra = 2; c = b0 & 0x0f; min = 0x800; }
            else if ((b0 & 0xf8) == 0xf0) { extra = 3; c = b0 & 0x07; min = 0x10000; }
            else return false;

            // n - i counts the lead and what follows it, which must be extra + 1 bytes; a two-byte
            // lead as the last byte gives 1 <= 1 and fails.
            if (n - i <= (size_t) extra)
                return false;

            for (int k = 1; k <= extra; ++k)
            {
                const juce::uint32 b = p[i + (size_t) k];
                if ((b & 0xc0) != 0x80)
                    return false;
                // Each continuation byte adds six bits: E2 82 AC gives 0x2, then 0x82, then
                // 0x20ac.
                c = (c << 6) | (b & 0x3f);
            }

            if (c < min || ! isXmlChar (c))
                return false;

            i += (size_t) extra + 1;
        }
        return true;
    }

    // Recognises the accepted form over UTF-8 bytes that passed isValidXmlUtf8. It is stricter
    // than the framework's parser everywhere, so what it accepts parses the same way there.
    class Scanner
    {
    public:
        // Only p moves; end stays fixed, and every check compares against it before reading.
        Scanner (const char* data, size_t n) : p (data), end (data + n) {}

        bool document()
        {
            skipSpace();
            // A declaration is looked for only at the start, after whitespace; one anywhere else
            // fails in element.
            if (startsWith ("<?xml") && ! declaration())
                return false;

            if (! misc() || ! element (1))
                return false;

            // Requiring p == end refuses a second root element or any text after the trailing
            // comments.
            return misc() && p == end;
        }

    private:
        const char* p;
        const char* const end;

        bool startsWith (const char* s) const noexcept
        {
            const auto len = strlen (s);
            return (size_t) (end - p) >= len && memcmp (p, s, len) == 0;
        }

        static bool isSpace (char c) noexcept { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
        static bool isNameStart (char c) noexcept { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; }
        static bool isNameChar (char c) noexcept { return isNameStart (c) || isDigit (c) || c == '-' || c == '.'; }

        bool skipSpace() noexcept
        {
            const auto* start = p;
            while (p < end && isSpace (*p))
                ++p;
            // Reports whether whitespace was consumed, so element can demand a space before each
            // attribute.
            return p != start;
        }

        // Moves past the next occurrence of s; false when there is none.
        bool skipPast (const char* s) noexcept
        {
            const auto len = strlen (s);
            for (; (size_t) (end - p) >= len; ++p)
                if (memcmp (p, s, len) == 0)
                {
                    p += len;
                    return true;
                }
            return false;
        }

        bool declaration()
        {
            const auto* start = p;
            // Needs whitespace after "<?xml", so "<?xml-stylesheet" is refused.
            p += 5;
            if (p >= end || ! isSpace (*p))
                return false;

            const auto* close = p;
            // Looks for "?>" without crossing a '<'; close stops on its '?'.
            while (close + 1 < end && ! (close[0] == '?' && close[1] == '>'))
            {
                if (*close == '<')
                    return false;
                ++close;
            }
            if (close + 1 >= end)
                return false;

            // The framework's parser asserts on any encoding but UTF-*; it finds it this way.
            const auto encoding = juce::String::fromUTF8 (start, (int) (close - start))
                                      .fromFirstOccurrenceOf ("encoding", false, true)
                                      .fromFirstOccurrenceOf ("=", false, false)
                                      .fromFirstOccurrenceOf ("\"", false, false)
                                      .upToFirstOccurrenceOf ("\"", false, false)
                                      .trim();
            // No encoding is accepted; "UTF-8" passes, "ISO-8859-1" is refused.
            if (encoding.isNotEmpty() && ! encoding.startsWithIgnoreCase ("utf-"))
                return false;

            p = close + 2;
            return true;
        }

        // Whitespace and comments.
        bool misc()
        {
            for (;;)
            {
                skipSpace();
                // Anything else is left in place; a "<!DOCTYPE" or "<?pi" then fails in element,
                // since '!' and '?' cannot start a name.
                if (! startsWith ("<!--"))
                    return true;
                p += 4;
                if (! skipPast ("-->"))
                    return false;
            }
        }

        bool name (const char*& start, size_t& length) noexcept
        {
            start = p;
            // Names are ASCII: a letter or underscore, then also digits, '-' and '.'; without ':',
            // prefixed names are refused.
            if (p >= end || ! isNameStart (*p))
                return false;
            while (p < end && isNameChar (*p))
                ++p;
            length = (size_t) (p - start);
            return true;
        }

        bool reference()
        {
            ++p; // '&'
            // Only the five predefined entities are accepted; any other reference must be numeric.
            static const char* const named[] = { "amp;", "lt;", "gt;", "quot;", "apos;" };
            for (auto* n : named)
                if (startsWith (n))
                {
                    p += strlen (n);
                    return true;
                }

            if (p >= end || *p != '#')
                return false;
            ++p;

            // Only a lowercase 'x' marks hex; in "&#X41;" the 'X' is no decimal digit and fails.
            const bool hex = p < end && *p == 'x';
            if (hex)
                ++p;

            juce::uint32 code = 0;
            int digits = 0;
            for (; p < end && *p != ';'; ++p)
            {
                const int d = hex ? juce::CharacterFunctions::getHexDigitValue ((juce::juce_wchar) (juce::uint8) *p)
                                  : (isDigit (*p) ? *p - '0' : -1);
                // Seven digits keep the code within 32 bits (at most 0xfffffff or 9999999);
                // isXmlChar then refuses what lies beyond 0x10ffff.
                if (d < 0 || ++digits > 7)
                    return false;
                code = code * (hex ? 16u : 10u) + (juce::uint32) d;
            }

            // "&#;" fails on zero digits, "&#0;" on isXmlChar, and a reference that runs to the
            // end on p >= end.
            if (p >= end || digits == 0 || ! isXmlChar (code))
                return false;
            ++p;
            return true;
        }

        bool attributeValue()
        {
            // The caller has checked that this is a quote; the other kind of quote may appear
            // inside the value.
            const char quote = *p++;
            while (p < end && *p != quote)
            {
                if (*p == '<')
                    return false;
                if (*p == '&')
                {
                    if (! reference())
                        return false;
                }
                else
                {
                    ++p;
                }
            }
            if (p >= end)
                return false;
            ++p;
            return true;
        }

        bool element (int depth)
        {
            // The root is depth 1, so at most kMaxDepth levels are scanned and the recursion stays
            // bounded.
            if (depth > QvStateXmlParser::kMaxDepth || p >= end || *p != '<')
                return false;
            ++p;

            const char* tag = nullptr;
            size_t tagLength = 0;
            if (! name (tag, tagLength))
                return false;

            for (;;)
            {
                // `<a b="1"c="2">` fails because no space came before c.
                const bool spaced = skipSpace();
                if (p >= end)
                    return false;

                // "/>" ends an element without content; "/ >" is refused.
                if (*p == '/')
                {
                    ++p;
                    if (p >= end || *p != '>')
                        return false;
                    ++p;
                    return true;
                }

                if (*p == '>')
                {
                    ++p;
                    break;
                }

                const char* attName = nullptr;
                size_t attLength = 0;
                if (! spaced || ! name (attName, attLength))
                    return false;

                skipSpace();
                if (p >= end || *p != '=')
                    return false;
                ++p;
                skipSpace();
                if (p >= end || (*p != '"' && *p != '\''))
                    return false;
                if (! attributeValue())
                    return false;
            }

            // Content: whitespace, comments and child elements only, then the matching end tag.
            for (;;)
            {
                // After whitespace and comments the next character must be '<', so character data
                // fails, and so does a CDATA section, since '!' starts no name.
                if (! misc() || p >= end || *p != '<')
                    return false;

                if (startsWith ("</"))
                {
                    p += 2;
                    const char* closeTag = nullptr;
                    size_t closeLength = 0;
                    // The end tag must repeat the start tag byte for byte; whitespace may come
                    // before its '>'.
                    if (! name (closeTag, closeLength) || closeLength != tagLength
                        || memcmp (closeTag, tag, tagLength) != 0)
                        return false;
                    skipSpace();
                    if (p >= end || *p != '>')
                        return false;
                    ++p;
                    return true;
                }

                if (! element (depth + 1))
                    return false;
            }
        }
    };
}

bool QvStateXmlParser::isAcceptableXml (const char* data, size_t numBytes)
{
    // Null, empty and oversized input fail before any byte is scanned.
    if (data == nullptr || numBytes == 0 || numBytes > kMaxTextBytes)
        return false;

    if (! isValidXmlUtf8 (reinterpret_cast<const juce::uint8*> (data), numBytes))
        return false;

    return Scanner (data, numBytes).document();
}

std::unique_ptr<juce::XmlElement> QvStateXmlParser::parseUtf8 (const char* data, size_t numBytes)
{
    if (! isAcceptableXml (data, numBytes))
        return {};

    // The int cast holds because isAcceptableXml has kept numBytes within kMaxTextBytes.
    return juce::parseXML (juce::String::fromUTF8 (data, (int) numBytes));
}

std::unique_ptr<juce::XmlElement> QvStateXmlParser::parseText (const juce::String& text)
{
    return parseUtf8 (text.toRawUTF8(), text.getNumBytesAsUTF8());
}

std::unique_ptr<juce::XmlElement> QvStateXmlParser::parseChunk (const void* data, int sizeInBytes)
{
    // Nine bytes: the eight-byte header plus at least one byte of text.
    if (data == nullptr || sizeInBytes < 9)
        return {};

    const auto* bytes = static_cast<const char*> (data);
    // Bytes 0..3 hold the magic and 4..7 the text length, both little-endian.
    if (juce::ByteOrder::littleEndianInt (bytes) != kChunkMagic)
        return {};

    const auto length = juce::ByteOrder::littleEndianInt (bytes + 4);
    // Zero and lengths with the top bit set are refused.
    if (length == 0 || (length & 0x80000000u) != 0)
        return {};

    // A length beyond the data parses the bytes that are there; as a framework string, the text
    // ends at a zero byte.
    const auto available = juce::jmin ((size_t) length, (size_t) sizeInBytes - 8);
    const auto* text = bytes + 8;
    const auto* zero = static_cast<const char*> (memchr (text, 0, available));
    // With a declared length of 100 and sizeInBytes 50, available is 42; a zero at text[10] leaves
    // 10 bytes to parse.
    return parseUtf8 (text, zero != nullptr ? (size_t) (zero - text) : available);
}

std::optional<double> QvStateXmlParser::readNumber (const juce::String& text)
{
    const char* start = text.toRawUTF8();
    const char* end = start + text.getNumBytesAsUTF8();

    // Surrounding whitespace is trimmed; the length limit then applies to what remains.
    auto isBlank = [] (char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (start < end && isBlank (*start)) ++start;
    while (end > start && isBlank (end[-1])) --end;

    if (start == end || end - start > kMaxNumberLength)
        return {};

    const char* p = start;
    auto digits = [&p, end]
    {
        const char* first = p;
        while (p < end && isDigit (*p))
            ++p;
        return p - first;
    };

    if (*p == '+' || *p == '-')
        ++p;

    // Digits before and after the point count together: ".5" and "5." pass, "." and "-" do not.
    auto mantissaDigits = digits();
    if (p < end && *p == '.')
    {
        ++p;
        mantissaDigits += digits();
    }
    if (mantissaDigits == 0)
        return {};

    bool negativeExponent = false, hugeExponent = false;
    if (p < end && (*p == 'e' || *p == 'E'))
    {
        ++p;
        negativeExponent = p < end && *p == '-';
        if (p < end && (*p == '+' || *p == '-'))
            ++p;
        const char* firstDigit = p;
        if (digits() == 0)
            return {};
        // Leading zeros are skipped, keeping the last digit: "e00005" counts one digit, while
        // "e12345" counts five and is huge.
        while (firstDigit < p - 1 && *firstDigit == '0')
            ++firstDigit;
        hugeExponent = p - firstDigit > 4;
    }

    // Trailing junk fails here: "1.5f", "0x10" (stopping at 'x') and "nan" (no mantissa digits)
    // are all refused.
    if (p != end)
        return {};

    // The framework's conversion overflows an int on a long exponent; past four digits the value
    // is 0 or not finite anyway.
    if (hugeExponent)
        return negativeExponent ? std::optional<double> (0.0) : std::nullopt;

    // The framework's own conversion, as everywhere else in the state.
    auto chars = juce::CharPointer_UTF8 (start);
    const double value = juce::CharacterFunctions::readDoubleValue (chars);
    // "1e39" is a finite double but exceeds the float maximum of about 3.4e38, so it is refused.
    if (! std::isfinite (value) || std::abs (value) > (double) std::numeric_limits<float>::max())
        return {};

    return value;
}
