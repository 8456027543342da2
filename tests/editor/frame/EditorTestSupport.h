#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include "core/plugin/QvwobfreeAudioProcessor.h"
#include "editor/QvwobfreeAudioProcessorEditor.h"
#include "tests/common/GuiTestSupport.h"
#include "tests/common/MessagePump.h"
#include "tests/common/ProcessorTimers.h"
#include "tests/common/ScopedSettingsFolder.h"

namespace qvtest
{
    // A settings folder of one test in one process (CTest runs tests side by side), so that a
    // window size stored by one test never reaches another.
    class EditorSettingsFolder : public ScopedSettingsFolder
    {
    public:
        EditorSettingsFolder() : ScopedSettingsFolder (uniqueFolder()) {}

    private:
        static juce::File uniqueFolder()
        {
            const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
            return juce::File ("~").getChildFile ("editor-tests")
                .getChildFile (juce::String (info->test_suite_name()) + "-" + info->name() + "-"
                               + juce::String ((int) getpid()))
                .getNonexistentSibling();
        }
    };

    // A processor with settings of its own and its editor, as a host would make them.
    class EditorFixture : public ::testing::Test
    {
    protected:
        std::unique_ptr<QvwobfreeAudioProcessorEditor> openEditor()
        {
            return std::unique_ptr<QvwobfreeAudioProcessorEditor> (
                static_cast<QvwobfreeAudioProcessorEditor*> (processor->createEditor()));
        }

        // The processor goes after the members of a derived fixture (an editor among them), whose
        // attachments still hold its parameters.
        EditorSettingsFolder settings;
        std::unique_ptr<QvwobfreeAudioProcessor> processor = std::make_unique<QvwobfreeAudioProcessor>();
    };

    inline void setParameter (QvwobfreeAudioProcessor& p, const juce::String& id, float value)
    {
        auto* param = p.getValueTreeState().getParameter (id);
        param->setValueNotifyingHost (param->convertTo0to1 (value));
    }

    inline float parameterValue (QvwobfreeAudioProcessor& p, const juce::String& id)
    {
        return p.getValueTreeState().getRawParameterValue (id)->load();
    }
}
