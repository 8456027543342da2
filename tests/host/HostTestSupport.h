#pragma once

#include "HostedPlugin.h"
#include "VstHost.h"
#include "StderrCapture.h"
#include "probe/ProbeProtocol.h"

#include <cstdint>
#include <string>
#include <vector>

namespace hosttest
{

// Environment first, then the path the build knew, else "".
std::string pathFromEnvironment (const char* variable, const char* buildDefault);

std::string probePlugin();           // exports VSTPluginMain and main
std::string probePluginMainOnly();
std::string probePluginNoEntry();
std::string probePluginBadMagic();
std::string qvPluginX64();
std::string qvPluginX86();
std::string qvHostX64();
std::string qvHostX86();

bool fileExists (const std::string& path);
// True while the dynamic loader still has this file mapped.
bool isMapped (const std::string& path);

// Runs `blocks` blocks of the host's block size and returns the MIDI that
// `plugin` sent during them, on the host's clock.
std::vector<qvhost::TimedMidi> runBlocks (qvhost::VstHost& host, qvhost::HostedPlugin& plugin, int blocks);

// Messages a JUCE plug-in prints when it has found a fault in itself.
bool mentionsJuceFault (const std::string& text);

probe::Log& probeLog (qvhost::HostedPlugin& plugin);
// Has the probe call the host callback with these arguments; returns the answer.
std::intptr_t callHostThroughProbe (qvhost::HostedPlugin& plugin, int opcode, int index = 0,
                                    std::intptr_t value = 0, void* ptr = nullptr, float opt = 0.0f);

} // namespace hosttest
