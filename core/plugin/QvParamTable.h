#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

// The fixed list of the 1439 parameters: ID, display name, range and default of every index.
// The row order is also the order of the parameters seen by the host and in the stored state.
class QvParamTable
{
public:
    static constexpr int kNumParameters = 1439;
    static constexpr int kNumTracks = 8;
    static constexpr int kNumChainers = 8;
    static constexpr int kRowsPerTrack = 142;
    static constexpr int kRowsPerChainer = 36;
    static constexpr int kFirstSelectorIndex = 1136;
    static constexpr int kFirstChainerIndex = 1140;
    static constexpr int kSwingAmountIndex = 1428;
    static constexpr int kGlobalTrackSnapshotIndex = 1437;
    static constexpr int kRandomRangeIndex = 1438;

    QvParamTable();

    int getNumParameters() const noexcept { return kNumParameters; }
    const juce::String& getId (int index) const { return ids[(size_t) index]; }
    const juce::String& getName (int index) const { return names[(size_t) index]; }
    const juce::NormalisableRange<float>& getRange (int index) const { return ranges[(size_t) index]; }
    float getRangeEnd (int index) const { return ranges[(size_t) index].end; }
    float getDefault (int index) const { return defaults[(size_t) index]; }
    int getTrackBase (int track) const { return trackBase[(size_t) track]; }

    // Index of a parameter ID, or -1 when the ID is not in the table.
    int indexOfId (const juce::String& id) const;

private:
    void setRow (int index, const juce::String& id, const juce::String& name,
                 float end, float interval, float defaultValue);

    std::vector<juce::String> ids, names;
    std::vector<juce::NormalisableRange<float>> ranges;
    std::vector<float> defaults;
    std::array<int, kNumTracks> trackBase {};
    std::unordered_map<juce::String, int> indexById;

    JUCE_DECLARE_NON_COPYABLE (QvParamTable)
};
