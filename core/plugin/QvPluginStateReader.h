#pragma once

#include <juce_core/juce_core.h>

#include <optional>

#include "QvParamTable.h"
#include "QvPatternSnapshotHandler.h"

// Checks a state element as a whole and turns it into plain values, so that applying it cannot
// stop half-way. Refused: another tag, an attribute given twice, a parameter value that is not a
// finite number, snapshot trees that are missing or out of shape.
class QvPluginStateReader
{
public:
    struct Record
    {
        juce::String presetName;
        juce::String presetFile;
        // Normalised, clamped to 0..1; an absent attribute gives 0.
        std::vector<float> values;
        std::array<juce::String, QvParamTable::kNumTracks> instrumentNames;
        QvPatternSnapshotHandler::SnapshotTrees snapshotTrees;
    };

    static std::optional<Record> read (const juce::XmlElement& state, const QvParamTable& table,
                                       const QvPatternSnapshotHandler& snapshots);
};
