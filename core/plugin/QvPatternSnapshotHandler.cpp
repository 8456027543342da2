/*
 * Keeps eight slots of parameter values for each of eight tracks and eight block chainers, plus
 * global slots that hold each track's slot selector, as three ValueTrees whose slot properties are
 * parameter IDs with doubles in 0..1. buildSnapshotTrees has to run first: it fills the ID and
 * index tables that recall, copy and parsing look up, and gives every slot its defaults. Recalling
 * writes the live parameters into the slot being left and loads the chosen slot through the
 * abstract parameter layer. Copy and paste record a source, then a target, and copy between them.
 * Saving refreshes the active slots before writing XML, and loading checks all three trees before
 * any of them replaces the current ones.
 */
#include "QvPatternSnapshotHandler.h"

#include "QvParamTable.h"
#include "QvStateXmlParser.h"

namespace
{
    const juce::Identifier trackTreeType ("snapshot_trk");
    const juce::Identifier chainerTreeType ("snapshot_bc");
    const juce::Identifier globalTreeType ("snapshot_gtrk");

    // A stored value as the layer and the engine take it: a number in 0..1; anything else reads as 0.
    double toStoredValue (double value)
    {
        if (! std::isfinite (value))
            return 0.0;
        // Clamps, e.g. 1.5 gives 1.0 and -0.2 gives 0.0; jlimit passes -0.0 through unchanged, and
        // adding +0.0 turns it into +0.0.
        return juce::jlimit (0.0, 1.0, value) + 0.0; // no negative zero
    }

    float toNormalised (double value) { return (float) toStoredValue (value); }

    // Text is parsed as a double and a missing property reads as 0; callers then clamp the result
    // through toStoredValue.
    double storedValue (const juce::var& v)
    {
        if (v.isString())
            return v.toString().getDoubleValue();
        return v.isVoid() ? 0.0 : (double) v;
    }

    // What ValueTree::createXml writes, without turning every property name back into a pooled
    // identifier (which dominates the framework's version for trees of this size).
    std::unique_ptr<juce::XmlElement> toXml (const juce::ValueTree& tree, QvNumberTextCache& numbers)
    {
        // Doubles take their text from the shared number cache, so this path and
        // QvStateTextWriter::tree write the same digits for the same value.
        auto xml = std::make_unique<juce::XmlElement> (tree.getType());

        for (int i = 0; i < tree.getNumProperties(); ++i)
        {
            const auto name = tree.getPropertyName (i);
            const auto& value = tree[name];
            xml->setAttribute (name, value.isDouble() ? numbers.textOf ((double) value) : value.toString());
        }

        // release hands ownership of each child element to its parent, so only the root stays in a
        // unique_ptr.
        for (const auto& child : tree)
            xml->addChildElement (toXml (child, numbers).release());

        return xml;
    }
}

QvPatternSnapshotHandler::QvPatternSnapshotHandler()
{
    // Precomputes the names snap1..snap8, trk1..trk8 and bcunit1..bcunit8 once, so lookups compare
    // identifiers instead of building strings.
    for (int s = 0; s < kNumSlots; ++s)
        slotNames[(size_t) s] = "snap" + juce::String (s + 1);

    for (int u = 0; u < kNumUnits; ++u)
    {
        trackUnitNames[(size_t) u] = "trk" + juce::String (u + 1);
        chainerUnitNames[(size_t) u] = "bcunit" + juce::String (u + 1);
        // Track u's rows start at kRowsPerTrack * u, and its slot selector is the last row of that
        // block; chainer blocks start at kFirstChainerIndex instead.
        trackBaseIndex[(size_t) u] = QvParamTable::kRowsPerTrack * u;
        trackSnapshotIndex[(size_t) u] = QvParamTable::kRowsPerTrack * u + QvParamTable::kRowsPerTrack - 1;
        chainerBaseIndex[(size_t) u] = QvParamTable::kFirstChainerIndex + QvParamTable::kRowsPerChainer * u;
        chainerSnapshotIndex[(size_t) u] = chainerBaseIndex[(size_t) u] + QvParamTable::kRowsPerChainer - 1;
    }
}

QvPatternSnapshotHandler::~QvPatternSnapshotHandler() = default;

QvPatternSnapshotHandler::UnitFamily QvPatternSnapshotHandler::trackFamily()
{
    // Returns references to the track members, so whatever recallUnit, copyUnit and copyPasteUnit
    // change in the family lands in these fields.
    return { trackSnapshots, trackSnapshotCount, trackBaseIndex, trackSnapshotIndex, trackSnapshotSlot,
             copySourceTrack, copySourceSlot, pasteTargetTrack, pasteTargetSlot };
}

QvPatternSnapshotHandler::UnitFamily QvPatternSnapshotHandler::chainerFamily()
{
    return { chainerSnapshots, chainerSnapshotCount, chainerBaseIndex, chainerSnapshotIndex, chainerSnapshotSlot,
             copySourceChainer, copySourceChainerSlot, pasteTargetChainer, pasteTargetChainerSlot };
}

//==============================================================================
void QvPatternSnapshotHandler::buildSnapshotTrees (const juce::StringArray& ids, const juce::Array<float>& defaults)
{
    jassert (ids.size() == QvParamTable::kNumParameters && defaults.size() == QvParamTable::kNumParameters);

    // Clearing first lets a rebuild replace the tables rather than extend them; indexOfId maps ID
    // text back to an index when state is parsed.
    idOfIndex.clear();
    indexOfId.clear();
    for (int i = 0; i < ids.size(); ++i)
    {
        idOfIndex.emplace_back (ids[i]);
        indexOfId[ids[i]] = i;
    }

    // Defaults arrive in each parameter's own range and are divided by its scale, e.g. 64 with
    // scale 128 gives 0.5. A scale of 0 or less gives 0, and so does an index beyond scaleOfIndex,
    // because juce::Array reads 0 there.
    auto normalisedDefault = [this, &defaults] (int i)
    {
        const float scale = scaleOfIndex[i];
        return scale > 0.0f ? (double) (defaults[i] / scale) : 0.0;
    };

    // Builds type, then one child per unit, then one child per slot in name order; each slot holds
    // the unit's count rows starting at its base index.
    auto buildUnitTree = [&] (const juce::Identifier& type, const std::array<juce::Identifier, kNumUnits>& unitNames,
                              const std::array<int, kNumUnits>& baseIndex, int count)
    {
        juce::ValueTree tree (type);
        for (int u = 0; u < kNumUnits; ++u)
        {
            juce::ValueTree unitNode (unitNames[(size_t) u]);
            for (int s = 0; s < kNumSlots; ++s)
            {
                juce::ValueTree node (slotNames[(size_t) s]);
                for (int j = 0; j < count; ++j)
                {
                    const int index = baseIndex[(size_t) u] + j;
                    node.setProperty (idOfIndex[(size_t) index], normalisedDefault (index), nullptr);
                }
                unitNode.appendChild (node, nullptr);
            }
            tree.appendChild (unitNode, nullptr);
        }
        return tree;
    };

    trackSnapshots = buildUnitTree (trackTreeType, trackUnitNames, trackBaseIndex, trackSnapshotCount);
    chainerSnapshots = buildUnitTree (chainerTreeType, chainerUnitNames, chainerBaseIndex, chainerSnapshotCount);

    // Global slots hold only each track's selector, and they start at 0, not at the defaults.
    globalSnapshots = juce::ValueTree (globalTreeType);
    for (int s = 0; s < kNumSlots; ++s)
    {
        juce::ValueTree node (slotNames[(size_t) s]);
        for (int t = 0; t < kNumUnits; ++t)
            node.setProperty (idOfIndex[(size_t) trackSnapshotIndex[(size_t) t]], 0.0, nullptr);
        globalSnapshots.appendChild (node, nullptr);
    }
}

//==============================================================================
juce::ValueTree QvPatternSnapshotHandler::slotNode (const juce::ValueTree& parent, int slot) const
{
    // Returns an invalid tree when no child has that name.
    return parent.getChildWithName (slotNames[(size_t) slot]);
}

float QvPatternSnapshotHandler::readSlotValue (const juce::ValueTree& node, int index) const
{
    // A property missing from the slot reads as 0.
    return toNormalised (storedValue (node.getProperty (idOfIndex[(size_t) index])));
}

bool QvPatternSnapshotHandler::recallsOnlyRecordSlot()
{
    // A load brings its own trees; initialising leaves the trees alone; undo and redo replay the
    // values themselves, so a recall there would overwrite the slot being left.
    return isStateLoading() || isInitialising() || getUndoManager().isPerformingUndoRedo();
}

void QvPatternSnapshotHandler::recallUnit (UnitFamily family, int unit, int slot)
{
    // An out-of-range unit is ignored, while the slot is clamped instead, e.g. 9 becomes 7 and -1
    // becomes 0.
    if (! juce::isPositiveAndBelow (unit, kNumUnits))
        return;

    slot = juce::jlimit (0, kNumSlots - 1, slot);
    const int oldSlot = family.activeSlot[(size_t) unit];
    // The active slot is recorded before the validity check, so the index stays current even
    // before the trees exist.
    family.activeSlot[(size_t) unit] = slot;

    if (! family.tree.isValid())
        return;

    const int base = family.baseIndex[(size_t) unit];

    // Only the slot index changes here; no slot is read or written.
    if (recallsOnlyRecordSlot())
    {
        // The engine has switched to the new slot; it must play what the parameters now hold.
        // After a load the engine's own snapshot sync does that.
        if (oldSlot != slot && ! isStateLoading())
            for (int j = 0; j < family.count; ++j)
                resendParameterToEngine (base + j);
        return;
    }

    // getChild relies on units keeping the order in which the build and the parser append them.
    const auto unitNode = family.tree.getChild (unit);
    auto leftNode = slotNode (unitNode, oldSlot);
    const auto chosenNode = slotNode (unitNode, slot);

    // Each row is saved before it is set, because setting changes what getParameterByIndex
    // returns. When the old and new slots are the same node, the current value is stored and read
    // straight back.
    for (int j = 0; j < family.count; ++j)
    {
        const int index = base + j;
        leftNode.setProperty (idOfIndex[(size_t) index], (double) getParameterByIndex (index), nullptr);
        setParameterByIndex (index, readSlotValue (chosenNode, index));
    }
}

void QvPatternSnapshotHandler::recallTrackSnapshot (int track, int slot)
{
    recallUnit (trackFamily(), track, slot);
}

void QvPatternSnapshotHandler::recallChainerSnapshot (int chainer, int slot)
{
    recallUnit (chainerFamily(), chainer, slot);
}

void QvPatternSnapshotHandler::recallGlobalTrackSnapshot (int slot)
{
    // The slot is clamped and recorded even when the trees are missing or only the record is kept.
    slot = juce::jlimit (0, kNumSlots - 1, slot);
    const int oldSlot = globalSnapshotSlot;
    globalSnapshotSlot = slot;

    if (! globalSnapshots.isValid() || recallsOnlyRecordSlot())
        return;

    auto leftNode = slotNode (globalSnapshots, oldSlot);
    const auto chosenNode = slotNode (globalSnapshots, slot);

    for (int t = 0; t < kNumUnits; ++t)
    {
        // Only the selector rows move: the left global slot keeps the selectors, then the chosen
        // slot's selectors are set.
        const int index = trackSnapshotIndex[(size_t) t];
        leftNode.setProperty (idOfIndex[(size_t) index], (double) getParameterByIndex (index), nullptr);
        // Re-enters the listener, which recalls the track's own slot.
        setParameterByIndex (index, readSlotValue (chosenNode, index));
    }
}

//==============================================================================
bool QvPatternSnapshotHandler::copyPasteUnit (UnitFamily family, int unit, int operation)
{
    if (! juce::isPositiveAndBelow (unit, kNumUnits))
        return false;

    // The selector is stepped: round, since a normalised float times 7 can fall just below the slot.
    const int activeSlot = juce::roundToInt (getParameterByIndex (family.selectorIndex[(size_t) unit]) * (kNumSlots - 1));

    // Operation 0 only remembers the source, so nothing is pasted.
    if (operation == 0)
    {
        family.copySource = unit;
        family.copySourceSlot = activeSlot;
        return false;
    }

    // Any other operation leaves every field untouched.
    if (operation != 1)
        return false;

    family.pasteTarget = unit;
    family.pasteTargetSlot = activeSlot;
    // copySourceSlot stays -1 until a copy has been recorded, so a paste that comes first returns
    // false; copyUnit checks the source unit itself.
    return juce::isPositiveAndBelow (family.copySourceSlot, kNumSlots)
        && juce::isPositiveAndBelow (family.pasteTargetSlot, kNumSlots);
}

void QvPatternSnapshotHandler::copyPasteTrackSnapshot (int track, int operation)
{
    if (copyPasteUnit (trackFamily(), track, operation))
        copyTrackSnapshot();
}

void QvPatternSnapshotHandler::copyPasteChainerSnapshot (int chainer, int operation)
{
    if (copyPasteUnit (chainerFamily(), chainer, operation))
        copyChainerSnapshot();
}

void QvPatternSnapshotHandler::copyUnit (UnitFamily family)
{
    // Pasting needs a recorded source and target, each a valid unit and slot.
    if (! family.tree.isValid()
        || ! juce::isPositiveAndBelow (family.copySource, kNumUnits)
        || ! juce::isPositiveAndBelow (family.pasteTarget, kNumUnits)
        || ! juce::isPositiveAndBelow (family.copySourceSlot, kNumSlots)
        || ! juce::isPositiveAndBelow (family.pasteTargetSlot, kNumSlots))
        return;

    auto sourceNode = slotNode (family.tree.getChild (family.copySource), family.copySourceSlot);
    auto targetNode = slotNode (family.tree.getChild (family.pasteTarget), family.pasteTargetSlot);
    const int sourceBase = family.baseIndex[(size_t) family.copySource];
    const int targetBase = family.baseIndex[(size_t) family.pasteTarget];

    // The source's parameters hold the copied slot only while it is still the source's active slot;
    // once the source has switched away, the slot's stored values are what was copied.
    const bool sourceIsLive = family.copySource != family.pasteTarget
                              && family.activeSlot[(size_t) family.copySource] == family.copySourceSlot;

    for (int j = 0; j < family.count; ++j)
    {
        const int source = sourceBase + j;
        const int target = targetBase + j;
        float value;

        if (sourceIsLive)
        {
            value = getParameterByIndex (source);
            // Live values also refresh the source slot, so it matches what was pasted.
            sourceNode.setProperty (idOfIndex[(size_t) source], (double) value, nullptr);
        }
        else
        {
            value = readSlotValue (sourceNode, source);
        }

        // The target gets the values both in its stored slot and in its live parameters.
        targetNode.setProperty (idOfIndex[(size_t) target], (double) value, nullptr);
        setParameterByIndex (target, value);
    }

    // Only the target is cleared, so a second call without a new paste does nothing, while the
    // same source can still be pasted again.
    family.pasteTarget = -1;
}

void QvPatternSnapshotHandler::copyTrackSnapshot()
{
    copyUnit (trackFamily());
}

void QvPatternSnapshotHandler::copyChainerSnapshot()
{
    copyUnit (chainerFamily());
}

//==============================================================================
void QvPatternSnapshotHandler::storeSnapshotsToTrees (juce::XmlElement& state)
{
    // Refreshing first lets the written trees include edits made since the last recall.
    refreshActiveSlots();
    appendSnapshotTrees (state);
}

void QvPatternSnapshotHandler::refreshActiveSlots()
{
    // Nothing is refreshed unless all three trees exist.
    if (trackSnapshots.isValid() && chainerSnapshots.isValid() && globalSnapshots.isValid())
    {
        auto storeActiveSlot = [this] (const UnitFamily& family, int unit)
        {
            auto node = slotNode (family.tree.getChild (unit), family.activeSlot[(size_t) unit]);
            for (int j = 0; j < family.count; ++j)
            {
                const int index = family.baseIndex[(size_t) unit] + j;
                node.setProperty (idOfIndex[(size_t) index], (double) getParameterByIndex (index), nullptr);
            }
        };

        const auto tracks = trackFamily();
        const auto chainers = chainerFamily();
        auto globalNode = slotNode (globalSnapshots, globalSnapshotSlot);

        for (int t = 0; t < kNumUnits; ++t)
        {
            storeActiveSlot (tracks, t);
            storeActiveSlot (chainers, t);

            const int index = trackSnapshotIndex[(size_t) t];
            // The global slot in use receives every track's current selector value.
            globalNode.setProperty (idOfIndex[(size_t) index], (double) getParameterByIndex (index), nullptr);
        }
    }
}

void QvPatternSnapshotHandler::appendSnapshotTrees (juce::XmlElement& state) const
{
    // Trees are written in this order because parseSnapshotTrees reads them as children 0, 1 and
    // 2; a tree that is not valid is skipped.
    for (const auto* tree : { &trackSnapshots, &chainerSnapshots, &globalSnapshots })
        if (tree->isValid())
            state.addChildElement (toXml (*tree, numberTexts).release());
}

//==============================================================================
juce::ValueTree QvPatternSnapshotHandler::parseSlotNode (const juce::XmlElement& node, int slot,
                                                        const std::function<bool (int)>& isOwnIndex) const
{
    const auto& name = slotNames[(size_t) slot];
    // The slot must carry the name for its position and have no children; a failure returns an
    // invalid tree, which rejects the whole state.
    if (node.getTagName() != name.toString() || node.getNumChildElements() != 0)
        return {};

    // Walks the attributes once (the element keeps them in a list).
    juce::NamedValueSet properties;
    properties.setFromXmlAttributes (node);
    juce::ValueTree result (name);

    for (const auto& property : properties)
    {
        // Every attribute must be a known ID within this unit's rows, must be text, must be a
        // readable number and must not repeat; missing IDs are allowed and read as 0 later.
        const auto found = indexOfId.find (property.name.toString());
        if (found == indexOfId.end() || ! isOwnIndex (found->second) || ! property.value.isString())
            return {};

        const auto& id = idOfIndex[(size_t) found->second];
        const auto number = QvStateXmlParser::readNumber (property.value.toString());
        if (! number || result.hasProperty (id))
            return {};

        result.setProperty (id, toStoredValue (*number), nullptr);
    }
    return result;
}

juce::ValueTree QvPatternSnapshotHandler::parseUnitTree (const juce::XmlElement& tree, const juce::Identifier& type,
                                                        const std::array<juce::Identifier, kNumUnits>& unitNames,
                                                        const std::array<int, kNumUnits>& baseIndex, int count) const
{
    // The layout must match exactly: type tag, no attributes, and one child per unit in
    // trk1/bcunit1 order, each with one child per slot.
    if (tree.getTagName() != type.toString() || tree.getNumAttributes() != 0 || tree.getNumChildElements() != kNumUnits)
        return {};

    juce::ValueTree result (type);
    int unit = 0;

    for (const auto* unitElement : tree.getChildIterator())
    {
        const auto& unitName = unitNames[(size_t) unit];
        if (unitElement->getTagName() != unitName.toString()
            || unitElement->getNumAttributes() != 0 || unitElement->getNumChildElements() != kNumSlots)
            return {};

        const int base = baseIndex[(size_t) unit];
        // Track unit u accepts only rows base to base + 136, so values cannot move into another
        // unit's rows.
        auto isOwnIndex = [base, count] (int index) { return index >= base && index < base + count; };
        juce::ValueTree unitNode (unitName);

        int slot = 0;
        for (const auto* slotElement : unitElement->getChildIterator())
        {
            // slot++ means the k-th child must carry the k-th slot name; the child count checked
            // above keeps slot below kNumSlots.
            auto node = parseSlotNode (*slotElement, slot++, isOwnIndex);
            if (! node.isValid())
                return {};
            unitNode.appendChild (node, nullptr);
        }

        result.appendChild (unitNode, nullptr);
        ++unit;
    }
    return result;
}

std::optional<QvPatternSnapshotHandler::SnapshotTrees> QvPatternSnapshotHandler::parseSnapshotTrees (const juce::XmlElement& state) const
{
    // Before buildSnapshotTrees no ID table exists, so no state can parse.
    if (idOfIndex.size() != (size_t) QvParamTable::kNumParameters)
        return {};

    const auto* tracks = state.getChildElement (0);
    const auto* chainers = state.getChildElement (1);
    const auto* global = state.getChildElement (2);

    if (tracks == nullptr || chainers == nullptr || global == nullptr)
        return {};

    SnapshotTrees trees;
    trees.tracks = parseUnitTree (*tracks, trackTreeType, trackUnitNames, trackBaseIndex, trackSnapshotCount);
    trees.chainers = parseUnitTree (*chainers, chainerTreeType, chainerUnitNames, chainerBaseIndex, chainerSnapshotCount);

    if (! trees.tracks.isValid() || ! trees.chainers.isValid()
        || global->getTagName() != globalTreeType.toString() || global->getNumAttributes() != 0
        || global->getNumChildElements() != kNumSlots)
        return {};

    // Global slots accept only the tracks' selector IDs.
    auto isSelectorIndex = [this] (int index)
    {
        return std::find (trackSnapshotIndex.begin(), trackSnapshotIndex.end(), index) != trackSnapshotIndex.end();
    };

    trees.global = juce::ValueTree (globalTreeType);
    int slot = 0;
    for (const auto* slotElement : global->getChildIterator())
    {
        auto node = parseSlotNode (*slotElement, slot++, isSelectorIndex);
        if (! node.isValid())
            return {};
        trees.global.appendChild (node, nullptr);
    }

    return trees;
}

bool QvPatternSnapshotHandler::readSnapshotTrees (const juce::XmlElement& state)
{
    // All three trees must parse before any member changes.
    const auto trees = parseSnapshotTrees (state);
    if (! trees)
        return false;

    setSnapshotTrees (*trees);
    return true;
}

void QvPatternSnapshotHandler::setSnapshotTrees (const SnapshotTrees& trees)
{
    // ValueTree assignment shares the underlying tree, so these members and the caller's trees
    // refer to the same data.
    trackSnapshots = trees.tracks;
    chainerSnapshots = trees.chainers;
    globalSnapshots = trees.global;
}
