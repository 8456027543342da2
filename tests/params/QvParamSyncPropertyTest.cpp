// Host-thread parameter changes interleaved at random with the layer's own writes (state loads,
// pastes, block and step operations, initialising, snapshot recalls, snapshot copy and paste, undo
// and redo): after every action the parameters, the framework's value tree, the engine and the next
// saved state agree, and the action's own result is there whatever the host set just before it, or
// while it ran.

#include "ParamTestSupport.h"

#include <functional>
#include <random>
#include <thread>

#include "core/engine/QvWOB_MainEngine.h"
#include "core/engine/QvWOB_NumericGuard.h"
#include "core/engine/QvWOB_ParamRoute.h"
#include "tests/common/ProcessorTimers.h"

using namespace qvtest;

namespace
{
    // Parameter rows per track: track t's parameters start at kRowsPerTrack * t, and the per-track
    // offsets used below (2, 3, 41, 140, 141) are counted from there.
    constexpr int kRowsPerTrack = QvParamTable::kRowsPerTrack;
    // One tolerance for values that pass through slot text or the saved state; the value tree is
    // compared exactly instead.
    constexpr float kTolerance = 1.0e-6f;

    // Track t's snapshot selector sits at offset 141 of its rows, the index the flood test also
    // reads as track 0's selector.
    int trackSelector (int t) { return kRowsPerTrack * t + 141; }
    // Chainer c's snapshot selector is the offset 35 of its rows, counted from the first chainer
    // index.
    int chainerSelector (int c) { return QvParamTable::kFirstChainerIndex + QvParamTable::kRowsPerChainer * c + 35; }

    // Saves the processor the way a host would and reads the chunk back as XML, so comparisons see
    // exactly what the next save holds.
    std::unique_ptr<juce::XmlElement> savedState (QvwobfreeAudioProcessor& p)
    {
        juce::MemoryBlock chunk;
        p.getStateInformation (chunk);
        auto xml = juce::AudioProcessor::getXmlFromBinary (chunk.getData(), (int) chunk.getSize());
        // The preset name is dropped on both sides of every comparison, so it never counts as a
        // difference; a chunk that does not parse comes back null.
        if (xml != nullptr)
            xml->removeAttribute ("presetName");
        return xml;
    }

    // Slot nodes keep values as text properties, so each is parsed to double and narrowed to float
    // before it is compared.
    float slotValue (const juce::ValueTree& slotNode, const juce::String& id)
    {
        return (float) slotNode.getProperty (id).toString().getDoubleValue();
    }

    // The engine's view of one parameter, where the engine keeps one.
    std::optional<bool> engineAgrees (QvwobfreeAudioProcessor& p, int index)
    {
        using R = QvWOB_ParamRoute;
        using G = QvWOB_NumericGuard;
        // Every engine check below compares against this raw value, run through the same guard the
        // engine uses, so exact equality is expected.
        const float raw = rawValue (p, index);
        // The route splits the parameter id into a target, a unit number and a kind; the kind
        // picks the engine field to read.
        const auto route = R::parse (p.getParameterIds()[index]);
        const auto& engine = *p.getEngine();

        // Track kinds form consecutive ranges, each bounded by the next range's first constant;
        // the step tables are eight columns wide, so kTrackVelocity + 13 reads velocity[1][5].
        if (route.target == R::Target::track)
        {
            // Only the block's active slot is read, so a recall must have switched the engine's
            // slot before its values can agree.
            const auto& block = engine.getBlock (route.unit);
            const auto& slot = block.getSlot (block.getActiveSlot());
            const int k = route.kind;

            if (k < R::kTrackSize)              return slot.direction[k].load() == G::steppedValue (raw, 0, 2);
            if (k < R::kTrackStepOn)            return slot.size[k - R::kTrackSize].load() == G::steppedValue (raw, 0, 7);
            // A step switch counts as on for any raw value above zero.
            if (k < R::kTrackVelocity)          return slot.stepOn[(k - R::kTrackStepOn) / 8][(k - R::kTrackStepOn) % 8].load() == (raw > 0.0f);
            if (k < R::kTrackProbability)       return slot.velocity[(k - R::kTrackVelocity) / 8][(k - R::kTrackVelocity) % 8].load() == G::clampedUnit (raw);
            if (k < R::kTrackShift)             return slot.probability[(k - R::kTrackProbability) / 8][(k - R::kTrackProbability) % 8].load() == G::clampedUnit (raw);
            // Shift is stored scaled: a raw 0.5 must read back as 0.35.
            if (k < R::kTrackNote)              return slot.shift[(k - R::kTrackShift) / 8][(k - R::kTrackShift) % 8].load() == G::clampedUnit (raw) * 0.7f;
            if (k == R::kTrackSnapshot)         return block.getActiveSlot() == G::steppedValue (raw, 0, 7);
            if (k == R::kTrackMasterChainer)    return block.getMasterChainer() == G::steppedValue (raw, 0, 7);
            if (k == R::kTrackSwingOn)          return block.isSwingOn() == (raw > 0.0f);
            // Track kinds with no engine field give an empty optional, which the caller treats as
            // agreement.
            return {};
        }

        if (route.target == R::Target::chainer)
        {
            const auto& chainer = engine.getChainer (route.unit);
            const auto& slot = chainer.getSlot (chainer.getActiveSlot());
            const int k = route.kind;

            // The chainer fields are stepped to different ranges: direction 0 to 4, speed 0 to 3,
            // size 0 to 31.
            if (k == R::kChainerDirection)      return slot.direction.load() == G::steppedValue (raw, 0, 4);
            if (k == R::kChainerSpeed)          return slot.speed.load() == G::steppedValue (raw, 0, 3);
            if (k == R::kChainerSize)           return slot.size.load() == G::steppedValue (raw, 0, 31);
            if (k == R::kChainerSnapshot)       return chainer.getActiveSlot() == G::steppedValue (raw, 0, 7);
            // Any chainer kind not named above is a step entry, indexed from kChainerEntry.
            return slot.stepBlock[k - R::kChainerEntry].load() == G::steppedValue (raw, 0, 3);
        }

        // Swing is global, stored as the clamped value times 0.51, so raw 1.0 must read 0.51.
        if (route.target == R::Target::swingAmount)
            return engine.getSwingAmount() == G::clampedUnit (raw) * 0.51f;

        // Other targets have no engine view, so only the tree and the save are checked for them.
        return {};
    }

    // Parameters == value tree == engine == next saved state; "" when they all agree.
    juce::String disagreements (QvwobfreeAudioProcessor& p)
    {
        // The loop below stops collecting at eight findings, which keeps a broken state's message
        // short.
        juce::StringArray found;
        const auto saved = savedState (p);
        // A non-empty message, so the caller's empty-check fails when the state cannot be read
        // back.
        if (saved == nullptr)
            return "no saved state";

        // The value tree's parameter children carry "id" and "value" properties; they are gathered
        // by id for lookup.
        std::map<juce::String, float> tree;
        for (const auto& child : p.getValueTreeState().state)
            tree[child.getProperty ("id").toString()] = (float) child.getProperty ("value");

        // Every attribute of the saved root is parsed as a number; only the parameter ids are
        // looked up later, so others do no harm.
        std::map<juce::String, float> inSaved;
        for (int i = 0; i < saved->getNumAttributes(); ++i)
            inSaved[saved->getAttributeName (i)] = (float) saved->getAttributeValue (i).getDoubleValue();

        for (int i = 0; i < QvParamTable::kNumParameters && found.size() < 8; ++i)
        {
            const auto& id = p.getParameterIds()[i];
            const float raw = rawValue (p, i);
            // -1 marks an id missing from the tree or the save and shows up in the message beside
            // the parameter's value.
            const float inTree = tree.count (id) != 0 ? tree[id] : -1.0f;
            const float inSave = inSaved.count (id) != 0 ? inSaved[id] : -1.0f;

            if (inTree != raw)
                found.add (id + ": tree " + juce::String (inTree) + ", parameter " + juce::String (raw));
            // The save is compared with getParameterByIndex, not the raw value, and within
            // tolerance because it went through text.
            if (std::abs (inSave - p.getParameterByIndex (i)) > kTolerance)
                found.add (id + ": saved " + juce::String (inSave) + ", parameter " + juce::String (p.getParameterByIndex (i)));
            // Comparing the optional with false flags only a real disagreement; an empty optional
            // compares unequal to false and passes.
            if (engineAgrees (p, i) == false)
                found.add (id + ": engine disagrees with parameter " + juce::String (raw));
        }

        // Joined with "; ", so an empty result means every check passed.
        return found.joinIntoString ("; ");
    }

    // The 137 values of a unit's slot against its parameters; "" when equal.
    juce::String unitAgainstSlot (QvParamBase& p, int base, int count, const juce::ValueTree& slotNode)
    {
        // Parameters base to base + count - 1 are matched by id against the slot node; the first
        // mismatch ends the check.
        for (int j = 0; j < count; ++j)
        {
            const auto& id = p.getParameterIds()[base + j];
            if (std::abs (p.getParameterByIndex (base + j) - slotValue (slotNode, id)) > kTolerance)
                return id + " is " + juce::String (p.getParameterByIndex (base + j)) + ", slot holds " + juce::String (slotValue (slotNode, id));
        }
        return {};
    }

    // A state to load: many values away from the defaults, other slots active, instrument names.
    juce::MemoryBlock makeState (unsigned seed)
    {
        // A separate processor, so building the state leaves the processor under test untouched.
        QvwobfreeAudioProcessor q;
        std::mt19937 random (seed);
        std::uniform_int_distribution<int> anyIndex (0, QvParamTable::kNumParameters - 1);
        std::uniform_real_distribution<float> unit (0.0f, 1.0f);

        // 400 random writes; an index can be hit more than once, so fewer than 400 values end up
        // away from their defaults.
        for (int n = 0; n < 400; ++n)
        {
            const int index = anyIndex (random);
            // Solo and mute play their own game; the range is the user's setting.
            if (index % kRowsPerTrack == 140 && index < QvParamTable::kFirstSelectorIndex)
                continue;
            // Values are uniform in 0 to 1, so selectors among them also put other snapshot slots
            // in effect.
            q.setParameterByIndex (index, unit (random));
        }

        // A per-seed name makes the two states differ in text as well as in numbers.
        q.setInstrumentName (0, "Kick " + juce::String (seed));
        // Timers are settled first, so deferred work is in the saved chunk.
        settleTimers (q);

        juce::MemoryBlock chunk;
        q.getStateInformation (chunk);
        return chunk;
    }

    struct Scenario
    {
        // The one generator drives both the host's changes and the actions, so a seed fixes the
        // whole sequence of picks.
        std::mt19937 random;
        std::vector<juce::MemoryBlock> states;

        // Both bounds are inclusive: pick (0, 2) gives 0, 1 or 2.
        int pick (int lowest, int highest) { return std::uniform_int_distribution<int> (lowest, highest) (random); }
        float unit() { return std::uniform_real_distribution<float> (0.0f, 1.0f) (random); }

        // Mostly the parameters the next action writes: steps and values of the played tracks,
        // their selectors and solos, the chainer and global selectors, the shown track and window.
        int hostIndex()
        {
            // Only tracks 0 to 2 are targeted, the same tracks the actions work on.
            const int t = pick (0, 2);
            switch (pick (0, 7))
            {
                case 0: return kRowsPerTrack * t + 3 + pick (0, 31);       // step switches
                case 1: return kRowsPerTrack * t + 41 + pick (0, 95);      // velocities, probabilities, shifts
                case 2: return trackSelector (t);
                case 3: return chainerSelector (pick (0, 2));
                case 4: return QvParamTable::kGlobalTrackSnapshotIndex;
                case 5: return kRowsPerTrack * t + 140;                    // solo
                case 6: return QvParamTable::kFirstSelectorIndex + pick (0, 1); // shown track, window
                // One pick in eight lands on any parameter at all.
                default: return pick (0, QvParamTable::kNumParameters - 1);
            }
        }

        float hostValue()
        {
            // Half of the values sit at the ends of the range, 0 or 1; the rest are uniform.
            const int k = pick (0, 3);
            return k == 0 ? 0.0f : k == 1 ? 1.0f : unit();
        }
    };

    // Two state elements as numbers where they hold numbers: the framework's text-to-number
    // conversion is not exact in the last bit, so a slot the load left alone can come back one bit
    // off in its text, while every value it stands for is the same float. "" when they agree.
    juce::String firstDifference (const juce::XmlElement& a, const juce::XmlElement& b, const juce::String& path)
    {
        // The path collects tag names on the way down, so a report names where in the tree the
        // difference lies.
        const auto where = path + "/" + a.getTagName();

        // Equal shape is required first, so the lookups below compare like with like.
        if (a.getTagName() != b.getTagName() || a.getNumAttributes() != b.getNumAttributes()
            || a.getNumChildElements() != b.getNumChildElements())
            return where + " differs in shape";

        for (int i = 0; i < a.getNumAttributes(); ++i)
        {
            const auto name = a.getAttributeName (i);
            // The second element's attribute is looked up by name, so attribute order does not
            // matter.
            const auto x = a.getAttributeValue (i), y = b.getStringAttribute (name);
            // Text made only of digits, '.', '-' and 'e' is treated as a number: "0.25" against
            // "0.2500000" agrees as floats.
            const bool numbers = x.containsOnly ("0123456789.-e") && y.containsOnly ("0123456789.-e");

            if (numbers ? (float) x.getDoubleValue() != (float) y.getDoubleValue() : x != y)
                return where + "/" + name + " is " + x + ", loaded " + y;
        }

        // Children are compared in order, depth first; the first difference found is the one
        // returned.
        for (int i = 0; i < a.getNumChildElements(); ++i)
            if (const auto d = firstDifference (*a.getChildElement (i), *b.getChildElement (i), where); d.isNotEmpty())
                return d;

        return {};
    }

    // Makes one host-thread change at the first change of another parameter on this thread: inside
    // a layer action that writes that one, after it has taken in the host's earlier changes.
    class HostChangeDuringAction : private juce::AudioProcessorValueTreeState::Listener
    {
    public:
        // The listener is added on construction and removed in the destructor, so the object must
        // not outlive the layer.
        HostChangeDuringAction (QvParamBase& layer, const juce::String& triggerId, int index, float normalised)
            : p (layer), trigger (triggerId), change { index, normalised }
        {
            p.getValueTreeState().addParameterListener (trigger, this);
        }

        ~HostChangeDuringAction() override { p.getValueTreeState().removeParameterListener (trigger, this); }

        // Set by the first callback; the tests read it to prove the change really fell inside the
        // action.
        bool fired = false;

    private:
        void parameterChanged (const juce::String&, float) override
        {
            // std::exchange sets fired and returns its old value, so only the first change of the
            // trigger sends the host change; later ones do nothing.
            if (! std::exchange (fired, true))
                changeFromHostThread (p, { change });
        }

        QvParamBase& p;
        juce::String trigger;
        std::pair<int, float> change;
    };

    // One action of the layer with what it must leave behind; "" when it did.
    juce::String runAction (TestProcessor& p, Scenario& s, juce::String& name)
    {
        const auto& ids = p.getParameterIds();

        // Ten outcomes: loads and pastes two in ten, recalls two in ten, and one each for the
        // block operation, clearing, initialising, global recall, snapshot copy and paste, and
        // undo or redo.
        switch (s.pick (0, 9))
        {
            case 0:
            case 1:
            {
                const auto& chunk = s.states[(size_t) s.pick (0, (int) s.states.size() - 1)];
                const auto loaded = juce::AudioProcessor::getXmlFromBinary (chunk.getData(), (int) chunk.getSize());
                // The preset name is removed, as in savedState, so the two trees compare equal.
                loaded->removeAttribute ("presetName");

                if (s.pick (0, 1) == 0)
                {
                    name = "load";
                    p.setStateInformation (chunk.getData(), (int) chunk.getSize());
                }
                else
                {
                    name = "paste";
                    // A paste feeds the same XML as text, so both routes must leave the same saved
                    // state.
                    EXPECT_TRUE (p.setStateFromText (loaded->toString()));
                }

                const auto saved = savedState (p);
                // The whole saved tree must match the loaded one, whatever host changes came
                // before.
                const auto difference = firstDifference (*saved, *loaded, {});
                return difference.isEmpty() ? juce::String() : "the next save is not the state loaded: " + difference;
            }

            case 2:
            {
                const int t = s.pick (0, 2), b = s.pick (0, 3), op = s.pick (0, 6);
                const float value = s.unit();
                name = "block operation " + juce::String (op);
                p.applyBlockOperation (t, b, op, value);

                // Only operation 6 has its values checked here; the others are left to the
                // agreement check after the action.
                if (op != 6)
                    return {};

                // The window selector is read as 0 to 2: a value of 0.5 gives window 1.
                const int window = juce::roundToInt (p.getParameterByIndex (QvParamTable::kFirstSelectorIndex + 1) * 2.0f);
                // The block's size row holds seven steps of range: 0.43 * 7 = 3.01 rounds to 3, so
                // four steps are checked.
                const int steps = juce::roundToInt (p.getParameterByIndex (kRowsPerTrack * t + 2 + 10 * b) * 7.0f) + 1;
                for (int i = 0; i < steps; ++i)
                {
                    // Values run eight to a window and 24 to a block from offset 41: block 1,
                    // window 2, step 0 is offset 41 + 24 + 16 = 81.
                    const int index = kRowsPerTrack * t + 41 + 24 * b + 8 * window + i;
                    if (std::abs (p.getParameterByIndex (index) - value) > kTolerance)
                        return ids[index] + " is " + juce::String (p.getParameterByIndex (index)) + ", not " + juce::String (value);
                }
                return {};
            }

            case 3:
            {
                const int t = s.pick (0, 2), b = s.pick (0, 4);
                name = "clear steps";
                p.randomizeOrClearSteps (t, b, true);

                // b == 4 stands for all four blocks, 0 to 3; any other b clears just that block.
                for (int block = (b == 4 ? 0 : b); block <= (b == 4 ? 3 : b); ++block)
                {
                    const int steps = juce::roundToInt (p.getParameterByIndex (kRowsPerTrack * t + 2 + 10 * block) * 7.0f) + 1;
                    // Step switches sit ten rows apart per block from offset 3, and must read
                    // exactly 0 after clearing.
                    for (int i = 0; i < steps; ++i)
                        if (p.getParameterByIndex (kRowsPerTrack * t + 3 + 10 * block + i) != 0.0f)
                            return ids[kRowsPerTrack * t + 3 + 10 * block + i] + " still on";
                }
                return {};
            }

            case 4:
            {
                name = "initialise";
                p.initializeAllParameters();

                for (int i = 0; i < QvParamTable::kNumParameters; ++i)
                {
                    // These three indices are left out; every other parameter must equal its
                    // framework default.
                    if (i == 137 || i == 279 || i == 421)
                        continue;
                    const float expected = p.getValueTreeState().getParameter (ids[i])->getDefaultValue();
                    if (std::abs (p.getParameterByIndex (i) - expected) > kTolerance)
                        return ids[i] + " is not its default";
                }
                return {};
            }

            case 5:
            case 6:
            {
                // A recall the user makes: the selector written by index, to a slot it is not on.
                const bool track = s.pick (0, 1) == 0;
                const int unit = s.pick (0, 2);
                const int selector = track ? trackSelector (unit) : chainerSelector (unit);
                // The new slot must differ from both the engine's active slot and the one the
                // selector shows, so the write is a real change and a real recall.
                const int active = track ? p.getTrackSnapshotSlot (unit) : p.getChainerSnapshotSlot (unit);
                const int shown = juce::roundToInt (p.getParameterByIndex (selector) * 7.0f);
                int slot = s.pick (0, 7);
                // At most two slots are excluded, so the loop ends within two steps: active 3,
                // shown 4, pick 3 gives 5.
                while (slot == active || slot == shown)
                    slot = (slot + 1) % 8;

                name = juce::String (track ? "track" : "chainer") + " recall";
                p.setParameterByIndex (selector, (float) slot / 7.0f);

                // The recall is checked right after the write, so the slot must switch at once,
                // not on a later timer.
                const int nowActive = track ? p.getTrackSnapshotSlot (unit) : p.getChainerSnapshotSlot (unit);
                if (nowActive != slot)
                    return "active slot " + juce::String (nowActive) + ", not " + juce::String (slot);

                const auto& tree = track ? p.getTrackSnapshots() : p.getChainerSnapshots();
                // A track unit is checked on 137 parameters, a chainer on 35, against the slot
                // just recalled.
                return unitAgainstSlot (p, track ? kRowsPerTrack * unit : QvParamTable::kFirstChainerIndex + QvParamTable::kRowsPerChainer * unit,
                                        track ? 137 : 35, tree.getChild (unit).getChild (slot));
            }

            case 7:
            {
                int slot = s.pick (0, 7);
                // The global slot is chosen the same way, away from both the active global slot
                // and the selector's value.
                while (slot == p.getGlobalSnapshotSlot()
                       || slot == juce::roundToInt (p.getParameterByIndex (QvParamTable::kGlobalTrackSnapshotIndex) * 7.0f))
                    slot = (slot + 1) % 8;

                name = "global recall";
                p.setParameterByIndex (QvParamTable::kGlobalTrackSnapshotIndex, (float) slot / 7.0f);

                const auto node = p.getGlobalSnapshots().getChild (slot);
                // A global recall sets all eight track selectors from its slot, and each track's
                // active slot must follow its selector.
                for (int t = 0; t < 8; ++t)
                {
                    const auto& id = ids[trackSelector (t)];
                    if (std::abs (p.getParameterByIndex (trackSelector (t)) - slotValue (node, id)) > kTolerance)
                        return id + " is not the global slot's";
                    if (p.getTrackSnapshotSlot (t) != juce::roundToInt (p.getParameterByIndex (trackSelector (t)) * 7.0f))
                        return "track " + juce::String (t + 1) + " is on another slot than its selector";
                }
                return {};
            }

            case 8:
            {
                // Source and target are picked independently and can be the same track.
                const int from = s.pick (0, 2), to = s.pick (0, 2);
                name = "snapshot copy and paste";
                p.copyPasteTrackSnapshot (from, 0);
                p.copyPasteTrackSnapshot (to, 1);

                const int slot = juce::roundToInt (p.getParameterByIndex (trackSelector (to)) * 7.0f);
                // The target track's parameters must now match the slot its selector points at.
                return unitAgainstSlot (p, kRowsPerTrack * to, 137, p.getTrackSnapshots().getChild (to).getChild (slot));
            }

            default:
            {
                // Undo and redo have no result of their own to check; only the agreement check
                // after them applies.
                const bool undo = s.pick (0, 1) == 0;
                name = undo ? "undo" : "redo";
                if (undo)
                    p.undo();
                else
                    p.redo();
                return {};
            }
        }
    }
}

TEST (QvParamSyncProperty, HostChangesInterleavedWithLayerActionsLeaveOneState)
{
    // Each seed builds its own two states, for seed 2 from seeds 201 and 202, so runs differ in
    // loaded content too.
    for (unsigned seed = 1; seed <= 3; ++seed)
    {
        Scenario s { std::mt19937 (seed), {} };
        s.states.push_back (makeState (seed * 100 + 1));
        s.states.push_back (makeState (seed * 100 + 2));

        TestProcessor p;
        settleTimers (p);

        // Each step: host changes, maybe a message pump, one action with its own check, then
        // settling and the agreement check.
        for (int step = 0; step < 30; ++step)
        {
            std::vector<std::pair<int, float>> changes;
            // One to four host changes a step; the same index can come twice, and then the later
            // value is the host's last.
            for (int n = s.pick (1, 4); n > 0; --n)
                changes.emplace_back (s.hostIndex(), s.hostValue());
            changeFromHostThread (p, changes);

            // Now and then the message thread gets to the host's changes before the action does.
            if (s.pick (0, 4) == 0)
                pumpMessages (s.pick (1, 40));

            juce::String action;
            // runAction names the action through its last argument, so a failure message can tell
            // which one broke.
            const auto result = runAction (p, s, action);
            ASSERT_TRUE (result.isEmpty()) << "seed " << seed << ", step " << step << ", " << action << ": " << result;

            // The engine's snapshot sync after a load is due 100 ms later; run it now.
            pumpUntil ([&] { return ! p.hasPendingDeferredChanges(); });
            // Stopping the engine's timer before running the sync keeps it from firing again later
            // on the same state.
            if (p.getEngine()->isTimerRunning())
            {
                p.getEngine()->stopTimer();
                p.getEngine()->runSnapshotSync();
            }
            const auto disagreeing = disagreements (p);
            ASSERT_TRUE (disagreeing.isEmpty()) << "seed " << seed << ", step " << step << ", after " << action << ": " << disagreeing;
        }
    }
}

// The host changes a parameter while an action runs; the action then writes it the value it held
// before, which the value tree still holds. The action's write, the later one, stays.
TEST (QvParamSyncProperty, HostChangeWhileAnActionRunsGivesWayToItsLaterWrite)
{
    // A saved state that differs from the defaults in trk1_mc, so loading it into a fresh
    // processor changes the trigger.
    juce::MemoryBlock otherMasterChainer;
    {
        QvwobfreeAudioProcessor q;
        // setRaw writes the raw value 5, not a normalised one.
        setRaw (q, "trk1_mc", 5.0f);
        q.getStateInformation (otherMasterChainer);
    }

    // The action changes the trigger first and later writes t1_b1_v2 the value it holds now.
    struct Case
    {
        const char* name;
        const char* trigger;
        float written;
        std::function<void (QvwobfreeAudioProcessor&)> prepare, act;
    };
    // In every case the trigger starts away from what the action writes, so it changes and the
    // host change fires.
    const Case cases[] = {
        { "initialise", "trk1_mc", 0.79f, [] (auto& p) { setRaw (p, "trk1_mc", 5.0f); }, [] (auto& p) { p.initializeAllParameters(); } },
        { "block operation", "t1_b1_v1", 0.5f, [] (auto& p) { setRaw (p, "t1_b1_v2", 0.5f); },
          [] (auto& p) { p.applyBlockOperation (0, 0, QvParam_RndRstShift_Utils::setToValue, 0.5f); } },
        { "load", "trk1_mc", 0.79f, [] (auto&) {},
          [&] (auto& p) { p.setStateInformation (otherMasterChainer.getData(), (int) otherMasterChainer.getSize()); } },
    };

    for (const auto& c : cases)
    {
        QvwobfreeAudioProcessor p;
        c.prepare (p);
        settleTimers (p);
        const int index = indexOf (p, "t1_b1_v2");
        // Precondition: before the action, the watched parameter already holds the value the
        // action will write, so only the host's 0.2 could move it.
        ASSERT_EQ (p.getParameterByIndex (index), c.written) << c.name;

        // The host sets 0.2 on t1_b1_v2 from its own thread when the trigger first changes during
        // the action.
        HostChangeDuringAction host (p, c.trigger, index, 0.2f);
        c.act (p);
        // Proves the host change landed while the action ran, not before or after it.
        ASSERT_TRUE (host.fired) << c.name;

        // Checked right after the action and again once timers have run, so a deferred host change
        // cannot win later.
        EXPECT_EQ (p.getParameterByIndex (index), c.written) << c.name;
        settleTimers (p);
        EXPECT_EQ (p.getParameterByIndex (index), c.written) << c.name;
        // Every view must agree as well, not only the watched parameter.
        EXPECT_EQ (disagreements (p), juce::String()) << c.name;
    }
}
