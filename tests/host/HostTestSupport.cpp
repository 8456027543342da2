/*
 * Gives the host tests file paths, file and loader checks, a block runner and two calls into the
 * probe plug-in. Probe paths come only from build-time macros. Paths for the real plug-in and host
 * come from the environment first. Every macro falls back to an empty string, which fileExists
 * rejects, so a test can skip instead of failing when something was not built. The probe helpers
 * reach the plug-in only through vendor-specific dispatch, passing it a pointer to fill.
 */
#include "HostTestSupport.h"

#include <cstdlib>
#include <stdexcept>
#include <dlfcn.h>
#include <sys/stat.h>

#ifndef QV_PROBE_PLUGIN
 #define QV_PROBE_PLUGIN ""
#endif
#ifndef QV_PROBE_PLUGIN_MAIN_ONLY
 #define QV_PROBE_PLUGIN_MAIN_ONLY ""
#endif
#ifndef QV_PROBE_PLUGIN_NO_ENTRY
 #define QV_PROBE_PLUGIN_NO_ENTRY ""
#endif
#ifndef QV_PROBE_PLUGIN_BAD_MAGIC
 #define QV_PROBE_PLUGIN_BAD_MAGIC ""
#endif
#ifndef QV_PLUGIN_X64_DEFAULT
 #define QV_PLUGIN_X64_DEFAULT ""
#endif
#ifndef QV_PLUGIN_X86_DEFAULT
 #define QV_PLUGIN_X86_DEFAULT ""
#endif
#ifndef QV_HOST_X64_DEFAULT
 #define QV_HOST_X64_DEFAULT ""
#endif
#ifndef QV_HOST_X86_DEFAULT
 #define QV_HOST_X86_DEFAULT ""
#endif

namespace hosttest
{

// A variable that is set but empty counts as unset, so the build default is used.
std::string pathFromEnvironment (const char* variable, const char* buildDefault)
{
    if (const char* value = std::getenv (variable); value != nullptr && value[0] != 0)
        return value;

    return buildDefault;
}

std::string probePlugin()         { return QV_PROBE_PLUGIN; }
std::string probePluginMainOnly() { return QV_PROBE_PLUGIN_MAIN_ONLY; }
std::string probePluginNoEntry()  { return QV_PROBE_PLUGIN_NO_ENTRY; }
std::string probePluginBadMagic() { return QV_PROBE_PLUGIN_BAD_MAGIC; }
std::string qvPluginX64()         { return pathFromEnvironment ("QV_PLUGIN_X64", QV_PLUGIN_X64_DEFAULT); }
std::string qvPluginX86()         { return pathFromEnvironment ("QV_PLUGIN_X86", QV_PLUGIN_X86_DEFAULT); }
std::string qvHostX64()           { return pathFromEnvironment ("QV_HOST_X64", QV_HOST_X64_DEFAULT); }
std::string qvHostX86()           { return pathFromEnvironment ("QV_HOST_X86", QV_HOST_X86_DEFAULT); }

bool fileExists (const std::string& path)
{
    struct stat info {};
    // An empty path is refused before stat, and S_ISREG makes directories and other non-regular
    // files count as missing.
    return ! path.empty() && ::stat (path.c_str(), &info) == 0 && S_ISREG (info.st_mode);
}

bool isMapped (const std::string& path)
{
    // RTLD_NOLOAD returns a handle only when the file is already loaded and never loads it; the
    // handle still holds a reference, so it is closed again at once.
    void* handle = ::dlopen (path.c_str(), RTLD_LAZY | RTLD_NOLOAD);

    if (handle == nullptr)
        return false;

    ::dlclose (handle);
    return true;
}

std::vector<qvhost::TimedMidi> runBlocks (qvhost::VstHost& host, qvhost::HostedPlugin& plugin, int blocks)
{
    // Clearing first means only the events of this run are returned.
    plugin.clearOutputEvents();
    // The block count is widened before multiplying, so a large count times the block size cannot
    // overflow int.
    host.run (static_cast<std::int64_t> (blocks) * host.maxBlockSize());
    return plugin.outputEvents();
}

bool mentionsJuceFault (const std::string& text)
{
    return text.find ("JUCE Assertion failure") != std::string::npos
        || text.find ("Leaked objects detected") != std::string::npos;
}

probe::Log& probeLog (qvhost::HostedPlugin& plugin)
{
    probe::Log* log = nullptr;
    // The probe writes its log's address into log; a plug-in that does not understand the index
    // leaves it null.
    plugin.dispatch (vst::effVendorSpecific, probe::getLogIndex, 0, &log);

    if (log == nullptr)
        throw std::runtime_error ("not the probe plug-in");

    return *log;
}

std::intptr_t callHostThroughProbe (qvhost::HostedPlugin& plugin, int opcode, int index, std::intptr_t value,
                                    void* ptr, float opt)
{
    probe::HostCall call;
    call.opcode = opcode;
    call.index = index;
    call.value = value;
    call.ptr = ptr;
    call.opt = opt;
    // The answer is read back from call.result after dispatch returns, so it is whatever the
    // plug-in stored there.
    plugin.dispatch (vst::effVendorSpecific, probe::callHostIndex, 0, &call);
    return call.result;
}

} // namespace hosttest
