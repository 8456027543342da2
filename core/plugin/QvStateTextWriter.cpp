/*
 * Streams state XML text straight to an output stream, so no XmlElement tree is built. Calls for
 * an element run openElement, then the attribute calls, then either closeEmpty or closeStart, the
 * children and closeElement; tree() follows this order recursively for a ValueTree. Doubles are
 * written through the shared number cache and text is escaped.
 */
#include "QvStateTextWriter.h"

QvStateTextWriter::QvStateTextWriter (juce::OutputStream& stream, QvNumberTextCache& numberTexts)
    : out (stream), numbers (numberTexts)
{
}

void QvStateTextWriter::writeHeader()
{
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?> ";
}

void QvStateTextWriter::openElement (const juce::Identifier& tag)
{
    out.writeByte ('<');
    out << tag.toString();
}

juce::String QvStateTextWriter::escaped (const juce::String& text)
{
    // Names are few and short: the framework's own writer escapes them, so the rules are its own.
    juce::XmlElement element ("a");
    element.setAttribute ("v", text);
    const auto written = element.toString (juce::XmlElement::TextFormat().singleLine().withoutHeader());
    // Example: for "x" the output is <a v="x"/>, and substring(6, 7) gives x.
    return written.substring (6, written.length() - 3); // between <a v=" and "/>
}

void QvStateTextWriter::writeAttribute (const juce::Identifier& name, const juce::String& text)
{
    out.writeByte (' ');
    out << name.toString();
    out.write ("=\"", 2);
    // The text is written raw, so callers must pass escaped or number text.
    out << text;
    out.writeByte ('"');
}

void QvStateTextWriter::attribute (const juce::Identifier& name, const juce::String& value)
{
    writeAttribute (name, escaped (value));
}

void QvStateTextWriter::attribute (const juce::Identifier& name, double value)
{
    // A number's text has nothing to escape (digits, point, sign, exponent, inf, nan).
    writeAttribute (name, numbers.textOf (value));
}

void QvStateTextWriter::closeStart()
{
    out.writeByte ('>');
}

void QvStateTextWriter::closeEmpty()
{
    out.write ("/>", 2);
}

void QvStateTextWriter::closeElement (const juce::Identifier& tag)
{
    out.write ("</", 2);
    out << tag.toString();
    out.writeByte ('>');
}

void QvStateTextWriter::tree (const juce::ValueTree& node)
{
    openElement (node.getType());

    for (int i = 0; i < node.getNumProperties(); ++i)
    {
        const auto name = node.getPropertyName (i);
        const auto& value = node[name];

        if (value.isDouble())
            attribute (name, (double) value);
        else
            attribute (name, value.toString());
    }

    // A node without children closes as a self-closing element.
    if (node.getNumChildren() == 0)
    {
        closeEmpty();
        return;
    }

    closeStart();
    for (const auto& child : node)
        tree (child);
    closeElement (node.getType());
}
