/*
 * Mutates a state input by its structure. The bytes are parsed as a chunk or as UTF-8 state text,
 * one to three random edits are made to the element tree, and the tree is written back over the
 * caller's buffer in the form it came in. The libFuzzer hook sends even seeds here and falls back
 * to byte mutation whenever this returns 0. All randomness comes from one generator seeded by the
 * caller, so the same input and seed always repeat the same edits.
 */
#include "StateStructureMutator.h"

#include "core/plugin/QvStateXmlParser.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <cstring>
#include <random>

extern "C" size_t LLVMFuzzerMutate (std::uint8_t* data, size_t size, size_t maxSize);
extern "C" size_t LLVMFuzzerCustomMutator (std::uint8_t* data, size_t size, size_t maxSize, unsigned int seed);

namespace
{
    // Flattens the tree depth-first into out, with each element's parent at the same index in
    // parents; the root's parent is null.
    void collect (juce::XmlElement& e, std::vector<juce::XmlElement*>& out, juce::XmlElement* parent,
                  std::vector<juce::XmlElement*>& parents)
    {
        out.push_back (&e);
        parents.push_back (parent);
        for (auto* child : e.getChildIterator())
            collect (*child, out, &e, parents);
    }

    juce::String oddValue (std::mt19937& rng)
    {
        static const char* const values[] = { "0", "1", "-1", "0.5", "7", "31", "127", "1e308", "-1e308", "1e39", "3.4028236e38",
                                              "1e-320", "nan", "inf", "-inf", "", " ", "x", "0x10", " 1 ", "1,5", "+1", "-0",
                                              "99999999999", "2147483648", "0.79000002145767212", "1.0e",
                                              "00000000000000000000000000000000000000000000000000000000000000000001" };
        // Picks uniformly from the fixed list; the count is taken from the array itself, so the
        // list can grow without touching this line.
        return values[rng() % (sizeof (values) / sizeof (values[0]))];
    }

    juce::String someValue (std::mt19937& rng)
    {
        // Cases 2 and 3 both fall to default, so half the values lie in [0, 1), a quarter come
        // from the odd list and a quarter lie in [-2, 3).
        switch (rng() % 4)
        {
            case 0:  return oddValue (rng);
            case 1:  return juce::String (std::uniform_real_distribution<double> (-2.0, 3.0) (rng));
            default: return juce::String (std::uniform_real_distribution<double> (0.0, 1.0) (rng));   // mostly accepted
        }
    }

    void mutateTree (juce::XmlElement& root, std::mt19937& rng)
    {
        std::vector<juce::XmlElement*> elements, parents;
        collect (root, elements, nullptr, parents);
        // The root is always collected, so elements is never empty and the modulo never divides by
        // zero.
        const auto pick = rng() % elements.size();
        auto& e = *elements[pick];
        auto* parent = parents[pick];
        auto& other = *elements[rng() % elements.size()];
        const int numAttributes = e.getNumAttributes();
        // Called only after numAttributes is checked to be positive; with no attributes the modulo
        // would divide by zero.
        const auto anyAttribute = [&] { return e.getAttributeName ((int) (rng() % (unsigned) numAttributes)); };

        // Nine outcomes: cases 0 to 2 give a new value three times in nine, and each other edit
        // happens one time in nine.
        switch (rng() % 9)
        {
            case 0: case 1: case 2:   // a new value, odd or ordinary
                if (numAttributes > 0)
                    e.setAttribute (anyAttribute(), someValue (rng));
                break;
            case 3:
                if (numAttributes > 0)
                    e.removeAttribute (anyAttribute());
                break;
            case 4:   // an attribute that belongs elsewhere
                if (other.getNumAttributes() > 0)
                    e.setAttribute (other.getAttributeName ((int) (rng() % (unsigned) other.getNumAttributes())), someValue (rng));
                else
                    e.setAttribute ("x" + juce::String ((int) (rng() % 100)), someValue (rng));
                break;
            case 5:   // a node less
                // The root has no parent and is never removed, so the tree always keeps an
                // element.
                if (parent != nullptr)
                    parent->removeChildElement (&e, true);
                break;
            case 6:   // a node twice
                if (parent != nullptr)
                {
                    int index = 0;
                    // Because collect recorded e under this parent, the search always ends at e's
                    // index.
                    while (parent->getChildElement (index) != &e)
                        ++index;
                    // The deep copy goes right after the original: if e is at index 2, the copy
                    // lands at 3.
                    parent->insertChildElement (new juce::XmlElement (e), index + 1);
                }
                break;
            case 7:   // another name
                e.setTagName (rng() % 2 == 0 ? other.getTagName() : juce::String ("snap") + juce::String ((int) (rng() % 11)));
                break;
            default:  // two values swapped
                if (numAttributes > 1)
                {
                    // a and b may be the same attribute, in which case the element is left
                    // unchanged.
                    const auto a = anyAttribute(), b = anyAttribute();
                    const auto va = e.getStringAttribute (a);
                    e.setAttribute (a, e.getStringAttribute (b));
                    e.setAttribute (b, va);
                }
                break;
        }
    }
}

size_t StateStructureMutator::mutate (std::uint8_t* data, size_t size, size_t maxSize, unsigned int seed)
{
    std::mt19937 rng (seed);
    // The chunk form is chosen only for inputs of at least 8 bytes that start with the chunk
    // magic; everything else is tried as text.
    const bool chunk = size >= 8 && juce::ByteOrder::littleEndianInt (data) == QvStateXmlParser::kChunkMagic;
    const auto state = chunk ? QvStateXmlParser::parseChunk (data, (int) juce::jmin (size, (size_t) std::numeric_limits<int>::max()))
                             : QvStateXmlParser::parseUtf8 (reinterpret_cast<const char*> (data), size);
    if (state == nullptr)
        return 0;

    // rng() % 3 gives 0 to 2, so n starts at 1 to 3 and the loop makes exactly n edits, collecting
    // the tree afresh for each.
    for (int n = 1 + (int) (rng() % 3); --n >= 0;)
        mutateTree (*state, rng);

    juce::MemoryBlock out;
    if (chunk)
    {
        juce::AudioProcessor::copyXmlToBinary (*state, out);
    }
    else
    {
        juce::MemoryOutputStream stream (out, false);
        state->writeTo (stream);
    }

    // A return of zero means no mutation to the caller, so an empty or oversized result is dropped
    // rather than truncated.
    if (out.getSize() == 0 || out.getSize() > maxSize)
        return 0;
    std::memcpy (data, out.getData(), out.getSize());
    return out.getSize();
}

// Half the time the structure, half the time (and whenever the input is not a state) the bytes.
extern "C" size_t LLVMFuzzerCustomMutator (std::uint8_t* data, size_t size, size_t maxSize, unsigned int seed)
{
    // Even seeds try the structure with seed / 2 as its seed; odd seeds, and structural attempts
    // that return 0, use libFuzzer's byte mutation.
    if (seed % 2 == 0)
        if (const auto n = StateStructureMutator::mutate (data, size, maxSize, seed / 2))
            return n;
    return LLVMFuzzerMutate (data, size, maxSize);
}
