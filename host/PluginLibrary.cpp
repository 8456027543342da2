/*
 * Loads a plug-in shared object with dlopen and resolves its VST entry point, trying VSTPluginMain
 * before main. A failed open or a missing symbol leaves the object closed with error set. close()
 * releases the handle and resets the entry point and its name.
 */
#include "PluginLibrary.h"

#include <dlfcn.h>

namespace qvhost
{

PluginLibrary::~PluginLibrary()
{
    close();
}

bool PluginLibrary::open (const std::string& path, std::string& error)
{
    close();

    // RTLD_NOW makes unresolved symbols fail here rather than on first use; RTLD_LOCAL keeps the
    // plug-in's symbols out of later lookups.
    handle = ::dlopen (path.c_str(), RTLD_NOW | RTLD_LOCAL);

    if (handle == nullptr)
    {
        const char* message = ::dlerror();
        error = message != nullptr ? message : "dlopen failed";
        return false;
    }

    for (const char* name : { "VSTPluginMain", "main" })
    {
        if (void* symbol = ::dlsym (handle, name))
        {
            entry = reinterpret_cast<EntryPoint> (symbol);
            entrySymbol = name;
            return true;
        }
    }

    error = "no VSTPluginMain or main in " + path;
    close();
    return false;
}

void PluginLibrary::close()
{
    if (handle != nullptr)
        ::dlclose (handle);

    handle = nullptr;
    entry = nullptr;
    entrySymbol.clear();
}

} // namespace qvhost
