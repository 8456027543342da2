#pragma once

#include "VstAbi.h"

#include <string>

namespace qvhost
{

// A plug-in shared object and its entry point. Each instance holds its own
// dlopen reference, so two instances of one file unload independently.
class PluginLibrary
{
public:
    using EntryPoint = vst::AEffect* (*) (vst::audioMasterCallback);

    PluginLibrary() = default;
    ~PluginLibrary();

    PluginLibrary (const PluginLibrary&) = delete;
    PluginLibrary& operator= (const PluginLibrary&) = delete;

    // Loads the file and finds VSTPluginMain, falling back to "main".
    bool open (const std::string& path, std::string& error);
    void close();

    bool isOpen() const { return handle != nullptr; }
    EntryPoint entryPoint() const { return entry; }
    const std::string& entryName() const { return entrySymbol; }

private:
    void* handle = nullptr;
    EntryPoint entry = nullptr;
    std::string entrySymbol;
};

} // namespace qvhost
