/*
 * Validates a whole plug-in state element before anything is applied, turning it into a Record of
 * clamped parameter values, preset texts, instrument names and parsed snapshot trees. Any refusal
 * returns an empty optional.
 */
#include "QvPluginStateReader.h"

#include "QvStateXmlParser.h"

#include <unordered_set>

std::optional<QvPluginStateReader::Record> QvPluginStateReader::read (const juce::XmlElement& state,
                                                                      const QvParamTable& table,
                                                                      const QvPatternSnapshotHandler& snapshots)
{
    // The tag is compared ignoring case.
    if (! state.getTagName().equalsIgnoreCase ("QVWOBFREE"))
        return {};

    // The snapshot trees are checked first; if they fail, the whole state is refused.
    auto trees = snapshots.parseSnapshotTrees (state);
    if (! trees)
        return {};

    Record record;
    record.snapshotTrees = std::move (*trees);
    // Every value starts at 0 and every instrument name at "---", the values kept for absent
    // attributes.
    record.values.assign ((size_t) QvParamTable::kNumParameters, 0.0f);
    record.instrumentNames.fill ("---");

    // One walk over the attributes (the element keeps them in a list).
    juce::NamedValueSet attributes;
    attributes.setFromXmlAttributes (state);
    std::unordered_set<juce::String> seen;

    for (const auto& attribute : attributes)
    {
        const auto name = attribute.name.toString();
        // A name given twice, or a value that is not text, refuses the state; unknown names are
        // ignored.
        if (! attribute.value.isString() || ! seen.insert (name).second)
            return {};

        const auto text = attribute.value.toString();
        const int index = table.indexOfId (name);

        if (index >= 0)
        {
            const auto number = QvStateXmlParser::readNumber (text);
            if (! number)
                return {};
            // Example: 1.2 gives 1.0, and -0.0 becomes +0.0.
            record.values[(size_t) index] = (float) juce::jlimit (0.0, 1.0, *number) + 0.0f;
        }
        else if (name == "presetName")
        {
            record.presetName = text;
        }
        else if (name == "lastPresetFolder")
        {
            record.presetFile = text;
        }
        else if (name.startsWith ("instname_trk"))
        {
            const int track = name.getTrailingIntValue() - 1;
            // "instname_trk3" gives track 2; rebuilding the name rejects forms like
            // "instname_trk03".
            if (name == "instname_trk" + juce::String (track + 1) && juce::isPositiveAndBelow (track, QvParamTable::kNumTracks))
                record.instrumentNames[(size_t) track] = text;
        }
    }

    return record;
}
