#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace qvhost
{

// A MIDI message the plug-in sent, placed on the host's running sample clock.
struct TimedMidi
{
    std::int64_t sample = 0;         // absolute, counted from the first processed frame
    double ppq = 0.0;                // song position when it happened
    std::vector<std::uint8_t> bytes; // status first; channel messages have no trailing zeros
};

struct AutomationRecord
{
    enum class Kind { beginEdit, automate, endEdit };

    Kind kind = Kind::automate;
    int index = 0;
    float value = 0.0f;
};

struct PluginIdentity
{
    std::string effectName;
    std::string vendor;
    std::string product;
    std::int32_t vendorVersion = 0;
    std::int32_t uniqueId = 0;
    std::int32_t version = 0;
    std::int32_t vstVersion = 0;
    std::int32_t category = 0;
    std::int32_t flags = 0;
    std::int32_t numInputs = 0;
    std::int32_t numOutputs = 0;
    std::int32_t numParams = 0;
    std::int32_t numPrograms = 0;
};

// Four printable characters for IDs like 'Qv27'; hex otherwise.
std::string fourCharCode (std::int32_t id);

// Length of a short MIDI message with this status byte (1..3); 0 for sysex
// and for bytes that are no status.
int shortMessageLength (std::uint8_t status);

} // namespace qvhost
