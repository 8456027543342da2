#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "QvNumberTextCache.h"

#include <optional>

// The snapshot store: eight slots for every track, every block chainer and the track set, kept as
// three value trees ("snapshot_trk", "snapshot_bc", "snapshot_gtrk") that travel as the first three
// children of the plug-in state. Selecting a slot saves the values into the slot being left and
// loads the chosen one; the active slot of a track or chainer can be copied into another.
// It works on parameters only, through the parameter layer's side declared at the end.
class QvPatternSnapshotHandler
{
public:
    static constexpr int kNumUnits = 8;
    static constexpr int kNumSlots = 8;
    static constexpr int kTrackSnapshotCount = 137;
    static constexpr int kChainerSnapshotCount = 35;

    struct SnapshotTrees
    {
        juce::ValueTree tracks, chainers, global;
    };

    QvPatternSnapshotHandler();
    virtual ~QvPatternSnapshotHandler();

    virtual void recallTrackSnapshot (int track, int slot);
    // Copies the remembered source slot into the remembered paste target.
    virtual void copyTrackSnapshot();
    virtual void recallChainerSnapshot (int chainer, int slot);
    virtual void copyChainerSnapshot();
    virtual void onSnapshotEvent() {}
    // Refreshes the active slots from the parameters, then appends the three trees to state.
    virtual void storeSnapshotsToTrees (juce::XmlElement& state);

    // Every slot starts as the defaults (given in each parameter's own range).
    void buildSnapshotTrees (const juce::StringArray& ids, const juce::Array<float>& defaults);
    // Takes the trees from the first three children of a state element; false, and nothing
    // changes, when they are not the three snapshot trees.
    bool readSnapshotTrees (const juce::XmlElement& state);
    // The first three children of state as the three trees, when they are those trees in their
    // layout with only their unit's parameter IDs as slot properties and numbers as values; the
    // values become doubles in 0..1, so that the layer, the engine and a later save see the same.
    std::optional<SnapshotTrees> parseSnapshotTrees (const juce::XmlElement& state) const;

    void recallGlobalTrackSnapshot (int slot);
    // operation 0 remembers the unit's active slot as the copy source, 1 pastes into its active slot.
    virtual void copyPasteTrackSnapshot (int track, int operation);
    virtual void copyPasteChainerSnapshot (int chainer, int operation);

    int getTrackSnapshotSlot (int track) const { return trackSnapshotSlot[(size_t) track]; }
    int getChainerSnapshotSlot (int chainer) const { return chainerSnapshotSlot[(size_t) chainer]; }
    int getGlobalSnapshotSlot() const { return globalSnapshotSlot; }
    const juce::ValueTree& getTrackSnapshots() const { return trackSnapshots; }
    const juce::ValueTree& getChainerSnapshots() const { return chainerSnapshots; }
    const juce::ValueTree& getGlobalSnapshots() const { return globalSnapshots; }

    // The parameter layer's side (normalised values by parameter index).
    virtual void setParameterByIndex (int index, float normalisedValue) = 0;
    virtual float getParameterByIndex (int index) const = 0;
    virtual const juce::StringArray& getParameterIds() const = 0;
    virtual bool isStateLoading() const = 0;
    virtual bool isInitialising() const = 0;
    virtual juce::UndoManager& getUndoManager() = 0;
    // Hands a parameter's current value to the engine again, into its active slot.
    virtual void resendParameterToEngine (int index) = 0;

protected:
    // Writes the parameters' current values into the active slots (and the selectors into the
    // active global slot).
    void refreshActiveSlots();
    // Appends the trees as they are.
    void appendSnapshotTrees (juce::XmlElement& state) const;
    void setSnapshotTrees (const SnapshotTrees& trees);
    const juce::Identifier& getParameterIdentifier (int index) const { return idOfIndex[(size_t) index]; }

    juce::Array<float> scaleOfIndex;
    // Number texts of the state being written (its writers run one at a time).
    mutable QvNumberTextCache numberTexts;

    juce::ValueTree trackSnapshots, chainerSnapshots, globalSnapshots;
    std::array<int, kNumUnits> trackSnapshotSlot {}, chainerSnapshotSlot {};
    int globalSnapshotSlot = 0;

    const int trackSnapshotCount = kTrackSnapshotCount;
    const int chainerSnapshotCount = kChainerSnapshotCount;
    std::array<int, kNumUnits> trackBaseIndex {}, trackSnapshotIndex {};
    std::array<int, kNumUnits> chainerBaseIndex {}, chainerSnapshotIndex {};

    int copySourceTrack = -1, copySourceSlot = -1;
    int pasteTargetTrack = -1, pasteTargetSlot = -1;
    int copySourceChainer = -1, copySourceChainerSlot = -1;
    int pasteTargetChainer = -1, pasteTargetChainerSlot = -1;

private:
    // Tracks and chainers share every operation; this names one of the two.
    struct UnitFamily
    {
        juce::ValueTree& tree;
        int count;
        const std::array<int, kNumUnits>& baseIndex;
        const std::array<int, kNumUnits>& selectorIndex;
        std::array<int, kNumUnits>& activeSlot;
        int& copySource;
        int& copySourceSlot;
        int& pasteTarget;
        int& pasteTargetSlot;
    };

    UnitFamily trackFamily();
    UnitFamily chainerFamily();

    void recallUnit (UnitFamily family, int unit, int slot);
    void copyUnit (UnitFamily family);
    // True when a paste should follow.
    bool copyPasteUnit (UnitFamily family, int unit, int operation);
    bool recallsOnlyRecordSlot();

    juce::ValueTree slotNode (const juce::ValueTree& unitNode, int slot) const;
    float readSlotValue (const juce::ValueTree& node, int index) const;
    juce::ValueTree parseUnitTree (const juce::XmlElement& tree, const juce::Identifier& type,
                                   const std::array<juce::Identifier, kNumUnits>& unitNames,
                                   const std::array<int, kNumUnits>& baseIndex, int count) const;
    juce::ValueTree parseSlotNode (const juce::XmlElement& node, int slot, const std::function<bool (int)>& isOwnIndex) const;

    std::vector<juce::Identifier> idOfIndex;
    std::unordered_map<juce::String, int> indexOfId;
    std::array<juce::Identifier, kNumSlots> slotNames;
    std::array<juce::Identifier, kNumUnits> trackUnitNames, chainerUnitNames;

    JUCE_DECLARE_NON_COPYABLE (QvPatternSnapshotHandler)
};
