#pragma once

// A full-size state: every parameter, the names and every snapshot slot away from the defaults.
// Used by the state tests, the benchmarks and as seeds of the state fuzzer (no test framework here).

#include "core/plugin/QvwobfreeAudioProcessor.h"

#include <random>

namespace qvstate
{
    // A value other than the default for every parameter, on its own grid.
    inline float nonDefaultValue (const QvParamTable& table, int index)
    {
        const auto& range = table.getRange (index);
        const float scale = range.end;
        const float def = table.getDefault (index);

        if (range.interval > 0.0f)
            return (float) ((juce::roundToInt (def) + 1) % (juce::roundToInt (scale) + 1)) / scale;

        return def / scale < 0.5f ? 0.75f : 0.25f;
    }

    // A state with every parameter, the preset name, the instrument names and every slot of the
    // three trees away from the defaults.
    inline std::unique_ptr<juce::XmlElement> makeFullState()
    {
        QvwobfreeAudioProcessor source;
        auto state = source.createStateXml();
        const auto& table = source.getTable();

        for (int i = 0; i < QvParamTable::kNumParameters; ++i)
            state->setAttribute (table.getId (i), (double) nonDefaultValue (table, i));

        state->setAttribute ("presetName", "Night & \"Day\" <2>*");
        for (int t = 1; t <= 8; ++t)
            state->setAttribute ("instname_trk" + juce::String (t), juce::String::fromUTF8 ("Kick\xc3\xa9 ") + juce::String (t) + "\n'x'");

        std::mt19937 random (7);
        std::uniform_real_distribution<double> unit (0.0, 1.0);
        auto fill = [&] (juce::XmlElement& slot)
        {
            for (int a = 0; a < slot.getNumAttributes(); ++a)
                slot.setAttribute (slot.getAttributeName (a), unit (random));
        };

        for (auto* tree : state->getChildIterator())
            for (auto* node : tree->getChildIterator())
            {
                if (node->getNumChildElements() == 0)
                    fill (*node);
                for (auto* slot : node->getChildIterator())
                    fill (*slot);
            }

        return state;
    }

}
