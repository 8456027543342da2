/*
 * Checks the text patterns that QvEditorPicture applies to a processor and the picture it renders
 * from them. One test applies the demo pattern found in the source tree, renders the editor
 * through a message-pumping callback and writes the PNG. The other feeds patterns that each pair
 * one valid line with one bad line and requires applyPattern to refuse them whole, so parameter 3
 * keeps its value.
 */
#include "EditorTestSupport.h"

#include "host/picture/EditorPicture.h"

using namespace qvtest;

class EditorPicture : public EditorFixture {};

namespace
{
    // The source tree's demo pattern, found upwards from the test program (the build folders
    // live inside the source tree).
    juce::File demoPattern()
    {
        // Walks up from the test program's folder one parent at a time; the loop ends at the
        // filesystem root, where a folder is its own parent.
        for (auto dir = juce::File::getSpecialLocation (juce::File::currentExecutableFile).getParentDirectory();
             dir != dir.getParentDirectory(); dir = dir.getParentDirectory())
        {
            const auto file = dir.getChildFile ("resources/demo/demo-pattern.txt");
            if (file.existsAsFile())
                return file;
        }
        // A default juce::File means no folder on the way held the demo pattern, and the test
        // compares against it to skip.
        return {};
    }
}

// run.sh's picture: the demo pattern applies and the editor draws it at the base size.
TEST_F (EditorPicture, DemoPatternAtTheBaseSize)
{
    const auto pattern = demoPattern();
    if (pattern == juce::File())
        GTEST_SKIP() << "the build folder is outside the source tree";
    juce::String error;
    // On failure applyPattern fills error, which is streamed into the assertion message.
    ASSERT_TRUE (QvEditorPicture::applyPattern (*processor, pattern, error)) << error;
    // Parameter 3 reading 1 after the demo pattern applies is what the test relies on here.
    EXPECT_EQ (processor->getParameterByIndex (3), 1.0f);

    // render is given a way to turn the message loop for a number of milliseconds, here through
    // pumpMessages.
    const auto image = QvEditorPicture::render (*processor, [] (int ms) { pumpMessages (ms); });
    // 1260 x 470 is the base size that the window tests also use.
    EXPECT_EQ (image.getWidth(), 1260);
    EXPECT_EQ (image.getHeight(), 470);
    EXPECT_TRUE (QvEditorPicture::writePng (image, testOutputFolder().getChildFile ("demo-editor.png")));
}

TEST_F (EditorPicture, MalformedPatternIsRefusedWhole)
{
    const auto file = juce::File::createTempFile ("pattern.txt");
    for (auto text : { "3=1\nnonsense\n", "3=1\n1439=1\n", "3=1\n-1=1\n", "3=1\n5=2\n", "3=1\n5=0.5x\n", "3=1\n=1\n" })
    {
        file.replaceWithText (text);
        juce::String error;
        EXPECT_FALSE (QvEditorPicture::applyPattern (*processor, file, error)) << text;
        EXPECT_TRUE (error.isNotEmpty());
        // Parameter 3 still at 0 shows that the valid first line was not applied before the bad
        // one was found.
        EXPECT_EQ (processor->getParameterByIndex (3), 0.0f) << "nothing applied: " << text;
    }
    // The one temp file is rewritten for each case and deleted only after the loop.
    file.deleteFile();
}
