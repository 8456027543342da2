#pragma once

#include <juce_core/juce_core.h>

#include <optional>

// Turns outside text (a state chunk, clipboard text, a preset file) into an XML element, refusing
// anything the framework's parser could choke on: oversized or invalid UTF-8 text, deep nesting,
// document type declarations, character data, unknown entities. The accepted form is plain XML:
// an optional declaration, comments, and elements with attributes.
class QvStateXmlParser
{
public:
    // About ten times a full state; anything larger is not ours.
    static constexpr size_t kMaxTextBytes = 4 * 1024 * 1024;
    // The state element is four levels deep.
    static constexpr int kMaxDepth = 8;
    // The framework writes at most 25 characters for a double.
    static constexpr int kMaxNumberLength = 64;
    static constexpr juce::uint32 kChunkMagic = 0x21324356;

    // Null when the text is not acceptable XML.
    static std::unique_ptr<juce::XmlElement> parseText (const juce::String& text);
    static std::unique_ptr<juce::XmlElement> parseUtf8 (const char* data, size_t numBytes);

    // Unwraps the framework's XML-in-binary chunk, then parses its text.
    static std::unique_ptr<juce::XmlElement> parseChunk (const void* data, int sizeInBytes);

    // A decimal number whose value is finite, also once narrowed to a float; "nan", "inf",
    // hexadecimal and trailing junk are not numbers.
    static std::optional<double> readNumber (const juce::String& text);

    // True when the bytes are the accepted XML form (see above).
    static bool isAcceptableXml (const char* data, size_t numBytes);
};
