#include <gtest/gtest.h>

#include "StateTestSupport.h"

// Host level: the 64-bit and the 32-bit plug-in, each in its own qvhost, read each other's state.

#ifndef QV_PLUGIN_X64_DEFAULT
 #define QV_PLUGIN_X64_DEFAULT ""
#endif
#ifndef QV_HOST_X64_DEFAULT
 #define QV_HOST_X64_DEFAULT ""
#endif

namespace
{
    juce::File fileFromEnvironment (const char* variable, const char* fallback)
    {
        const auto value = juce::SystemStats::getEnvironmentVariable (variable, fallback);
        return value.isNotEmpty() && juce::File::isAbsolutePath (value) ? juce::File (value) : juce::File();
    }

    // Loads chunkIn into the plug-in in a host process and writes the plug-in's chunk to chunkOut.
    void passThroughHost (const juce::File& host, const juce::File& plugin, const juce::File& chunkIn, const juce::File& chunkOut)
    {
        juce::ChildProcess process;
        ASSERT_TRUE (process.start (juce::StringArray { host.getFullPathName(), plugin.getFullPathName(),
                                                        "--bars", "0",
                                                        "--chunk-in", chunkIn.getFullPathName(),
                                                        "--chunk-out", chunkOut.getFullPathName() }));
        const auto output = process.readAllProcessOutput();
        process.waitForProcessToFinish (60000);
        ASSERT_EQ (process.getExitCode(), 0u) << output;
        EXPECT_FALSE (output.contains ("JUCE Assertion failure") || output.contains ("Leaked objects")) << output;
        ASSERT_TRUE (chunkOut.existsAsFile()) << output;
    }
}

TEST (CrossArchitectureState, EachBuildReadsTheOthersState)
{
    const auto plugin64 = fileFromEnvironment ("QV_PLUGIN_X64", QV_PLUGIN_X64_DEFAULT);
    const auto plugin32 = fileFromEnvironment ("QV_PLUGIN_X86", "");
    const auto host64 = fileFromEnvironment ("QV_HOST_X64", QV_HOST_X64_DEFAULT);
    const auto host32 = fileFromEnvironment ("QV_HOST_X86", "");

    // Without a 32-bit pair named there is nothing to cross; a named file that is missing is a
    // broken build, not a reason to skip.
    if (juce::SystemStats::getEnvironmentVariable ("QV_PLUGIN_X86", {}).isEmpty()
        && juce::SystemStats::getEnvironmentVariable ("QV_HOST_X86", {}).isEmpty())
        GTEST_SKIP() << "needs QV_PLUGIN_X86 and QV_HOST_X86";

    for (const auto& f : { plugin64, plugin32, host64, host32 })
        ASSERT_TRUE (f.existsAsFile()) << "needs QV_PLUGIN_X64, QV_PLUGIN_X86, QV_HOST_X64 and QV_HOST_X86 (missing: '"
                                       << f.getFullPathName() << "')";

    // A state away from the defaults everywhere that matters: values, names, other slots.
    QvwobfreeAudioProcessor p;
    qvstate::set (p, "t1_b1_stp1", 1.0f);
    qvstate::set (p, "t2_b3_v5", 0.3f);
    qvstate::set (p, "trk3_nt", 60.0f / 127.0f);
    qvstate::set (p, "bc2_siz", 9.0f / 31.0f);
    qvstate::set (p, "swg_amt", 0.61f);
    qvstate::select (p, "trk1_ss", 5);
    qvstate::set (p, "t1_b4_s8", 0.45f);
    qvstate::select (p, "bc1_ss", 2);
    qvstate::set (p, "g_trk_snap", 3.4f / 7.0f);
    p.setInstrumentName (0, juce::String::fromUTF8 ("Kick \xc3\xa9 & <co>"));
    p.setPresetName ("Cross*");

    const juce::TemporaryFile from64 (".chunk"), via32 (".chunk"), via64 (".chunk");
    const auto original = qvstate::chunkOf (p);
    ASSERT_TRUE (from64.getFile().replaceWithData (original.getData(), original.getSize()));

    passThroughHost (host32, plugin32, from64.getFile(), via32.getFile());
    passThroughHost (host64, plugin64, via32.getFile(), via64.getFile());

    juce::MemoryBlock written32, written64;
    via32.getFile().loadFileAsData (written32);
    via64.getFile().loadFileAsData (written64);
    EXPECT_EQ (written32, original);
    EXPECT_EQ (written64, original);
}
