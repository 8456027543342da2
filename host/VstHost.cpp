/*
 * Owns the loaded plug-ins and drives them in step with one Transport. run() splits the frames
 * into blocks from the pattern and cuts each at the loop end through framesBeforeWrap. It gives
 * every instance the same time info, then advances the clock and counts frames and blocks.
 */
#include "VstHost.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace qvhost
{

VstHost::VstHost (double sampleRate, int maxBlockSize)
    : rate (sampleRate), blockSize (maxBlockSize)
{
    if (sampleRate <= 0.0 || maxBlockSize <= 0)
        throw std::invalid_argument ("sample rate and block size must be positive");

    clock.setSampleRate (rate);
}

VstHost::~VstHost()
{
    unloadAll();
}

HostedPlugin* VstHost::load (const std::string& path, std::string& error)
{
    auto plugin = std::make_unique<HostedPlugin>();

    // On failure the unique_ptr destroys the instance and nothing is added.
    if (! plugin->load (path, error))
        return nullptr;

    plugin->configure (rate, blockSize);
    plugin->resume();
    instances.push_back (std::move (plugin));
    return instances.back().get();
}

void VstHost::unload (HostedPlugin* plugin)
{
    // A pointer that is not one of these instances is ignored.
    const auto found = std::find_if (instances.begin(), instances.end(),
                                     [plugin] (const auto& p) { return p.get() == plugin; });

    if (found != instances.end())
    {
        (*found)->unload();
        instances.erase (found);
    }
}

void VstHost::unloadAll()
{
    // Newest first, the way a host tears down a rack.
    while (! instances.empty())
    {
        instances.back()->unload();
        instances.pop_back();
    }
}

void VstHost::setBlockPattern (std::vector<int> sizes)
{
    // Every entry is checked before anything changes, so a bad pattern leaves the old one in
    // place.
    for (int size : sizes)
        if (size < 1 || size > blockSize)
            throw std::invalid_argument ("block pattern entries must be in 1..maxBlockSize");

    pattern = std::move (sizes);
    patternIndex = 0;
}

int VstHost::nextBlockSize()
{
    if (pattern.empty())
        return blockSize;

    const int size = pattern[patternIndex];
    patternIndex = (patternIndex + 1) % pattern.size();
    return size;
}

void VstHost::run (std::int64_t frames)
{
    while (frames > 0)
    {
        int block = nextBlockSize();

        // The last block is shortened to the frames left; the pattern still moves on to its next
        // entry.
        if (block > frames)
            block = static_cast<int> (frames);

        // A block cut at the loop end leaves the rest of the pattern entry for later.
        while (block > 0)
        {
            // Each part counts as a block of its own, both for the plug-ins and for
            // blocksProcessed.
            const int part = clock.framesBeforeWrap (block);
            const auto info = clock.timeInfo();

            for (auto& plugin : instances)
                plugin->process (info, elapsed, part);

            clock.advance (part);
            elapsed += part;
            frames -= part;
            block -= part;
            ++blocks;
        }
    }
}

std::int64_t VstHost::framesForBeats (double beats) const
{
    // The tolerance keeps a rounding error from adding a frame: 16 beats at 120 bpm and 48000 Hz
    // give 384000, not 384001.
    return static_cast<std::int64_t> (std::ceil (clock.samplesFor (clock.ppq(), beats) - 1.0e-6));
}

} // namespace qvhost
