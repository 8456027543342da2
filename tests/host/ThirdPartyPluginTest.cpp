// The host against real third-party Linux VST2 plug-ins from Debian's
// dpf-plugins-vst package; skipped where the package is not installed.

#include "HostTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace qvhost;

namespace
{
    // The directory the package installs its plug-ins into. Each test skips when its own file is
    // not there.
    const std::string vstDir = "/usr/lib/vst/";
}

// synth chooses the synth flag and the category expected for the file.
struct ThirdPartyCase
{
    const char* file;
    bool synth;
};

class ThirdPartyPlugin : public ::testing::TestWithParam<ThirdPartyCase> {};

TEST_P (ThirdPartyPlugin, LoadsProcessesAndUnloads)
{
    const auto path = vstDir + GetParam().file;

    if (! hosttest::fileExists (path))
        GTEST_SKIP() << path << " is not installed";

    {
        VstHost host (48000.0, 512);
        std::string error;
        auto* plugin = host.load (path, error);
        ASSERT_NE (plugin, nullptr) << error;

        const auto id = plugin->identity();
        // The AEffect's magic number must match, the first sign that the entry point returned a
        // real effect.
        EXPECT_EQ (plugin->aeffect()->magic, vst::kEffectMagic);
        EXPECT_FALSE (id.effectName.empty());
        EXPECT_FALSE (id.vendor.empty());
        EXPECT_NE (id.uniqueId, 0);
        EXPECT_GE (id.numOutputs, 1);
        EXPECT_GE (id.numParams, 1);
        EXPECT_EQ (id.vstVersion, 2400);
        // The synth flag must be set exactly for the synth rows, and the category must be synth or
        // effect to match.
        EXPECT_EQ ((id.flags & vst::effFlagsIsSynth) != 0, GetParam().synth);
        EXPECT_EQ (id.category, GetParam().synth ? vst::kPlugCategSynth : vst::kPlugCategEffect);

        for (int i = 0; i < id.numParams; ++i)
        {
            EXPECT_FALSE (plugin->parameterName (i).empty()) << i;
            const float v = plugin->getParameter (i);
            EXPECT_TRUE (v >= 0.0f && v <= 1.0f) << "parameter " << i << " = " << v;
        }

        host.transport().play();
        host.setBlockPattern ({ 512, 1, 77 });
        // Blocks of 512, 1 and 77 frames for one second at 48 kHz.
        host.run (48000);

        EXPECT_TRUE (std::isfinite (plugin->maxAbsOutput()));
        // With no input, the output must be finite and at most full scale.
        EXPECT_LE (plugin->maxAbsOutput(), 1.0f) << "silent input, so nothing loud may come out";
    }

    // Checked after the scope closes, once the host and the plug-in are destroyed.
    EXPECT_FALSE (hosttest::isMapped (path));
}

INSTANTIATE_TEST_SUITE_P (DpfPlugins, ThirdPartyPlugin, ::testing::Values (
    ThirdPartyCase { "Kars-vst.so", true },
    ThirdPartyCase { "Nekobi-vst.so", true },
    ThirdPartyCase { "3BandEQ-vst.so", false },
    ThirdPartyCase { "MVerb-vst.so", false }),
    [] (const auto& testInfo)
    {
        std::string name = testInfo.param.file;
        // Test names take the file name up to its first dash, so Kars-vst.so gives Kars.
        return name.substr (0, name.find ('-'));
    });

// A synth that sounds only when the host's MIDI reaches it: proves the event
// path end to end on a plug-in that is not ours.
TEST (ThirdPartySynth, SoundsOnlyAfterANoteArrives)
{
    const auto path = vstDir + "Kars-vst.so";

    if (! hosttest::fileExists (path))
        GTEST_SKIP() << path << " is not installed";

    VstHost host (48000.0, 256);
    std::string error;
    auto* plugin = host.load (path, error);
    ASSERT_NE (plugin, nullptr) << error;
    // The entry found must be main, not VSTPluginMain.
    ASSERT_EQ (plugin->entryName(), "main") << "this package exports only main";

    host.transport().play();
    host.run (4800);
    EXPECT_EQ (plugin->maxAbsOutput(), 0.0f);

    // A note-on for note 69 at velocity 110, 1000 frames past the current position. Running
    // exactly those 1000 frames stops just before the note.
    plugin->scheduleMidi (host.elapsedFrames() + 1000, { 0x90, 69, 110 });
    host.run (1000);
    EXPECT_EQ (plugin->maxAbsOutput(), 0.0f) << "sound before the note";

    // 4800 more frames, 0.1 s, in which the note must sound above 0.01.
    host.run (4800);
    EXPECT_GT (plugin->maxAbsOutput(), 0.01f);
}
