#pragma once

#include <juce_core/juce_core.h>
#include <juce_data_structures/juce_data_structures.h>

#include "QvNumberTextCache.h"

// Writes an element as the framework's single-line XML text straight into a stream, byte for byte
// what XmlElement::writeTo with TextFormat().singleLine() writes for the same element, without
// building the element: the framework's element looks every new attribute up in a list, which
// costs more than the rest of a state save once an element has a thousand attributes.
class QvStateTextWriter
{
public:
    QvStateTextWriter (juce::OutputStream& out, QvNumberTextCache& numbers);

    void writeHeader();
    // "<tag"; attributes follow, then closeStart or closeEmpty.
    void openElement (const juce::Identifier& tag);
    void attribute (const juce::Identifier& name, const juce::String& value);
    void attribute (const juce::Identifier& name, double value);
    // ">" before children, then closeElement after them; or "/>" for an element without children.
    void closeStart();
    void closeEmpty();
    void closeElement (const juce::Identifier& tag);

    // A value tree as ValueTree::createXml gives it: its type as the tag, its properties as
    // attributes, its children as child elements.
    void tree (const juce::ValueTree& tree);

private:
    // The framework's escaping of an attribute value.
    static juce::String escaped (const juce::String& text);
    void writeAttribute (const juce::Identifier& name, const juce::String& text);

    juce::OutputStream& out;
    QvNumberTextCache& numbers;
};
