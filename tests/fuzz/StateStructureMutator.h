#pragma once

#include <cstddef>
#include <cstdint>

// A mutation that knows the shape of a state: the input is read as a chunk or as state text, one
// element, attribute or value of the tree is changed, and it is written back in the same form.
// Byte mutation of a full-size state mostly breaks the XML, and then the readers stop at the
// parser; this one reaches the checks of every value and every snapshot tree. Inputs that do not
// parse are left to libFuzzer's own mutation.
class StateStructureMutator
{
public:
    // Mutates data (size bytes, room for maxSize) in place; returns the new size, 0 when the
    // input is not a state this mutator can read or the result would not fit.
    static size_t mutate (std::uint8_t* data, size_t size, size_t maxSize, unsigned int seed);
};
