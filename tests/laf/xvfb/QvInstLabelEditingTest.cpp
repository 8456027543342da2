#include "common/QvLafTestSupport.h"
#include "common/MessagePump.h"

#include "laf/labels/QvCLAF_InstLabel.h"

namespace
{
    class QvInstLabelEditing : public qvlaf::KitTest {};
}

// The instrument name is the kit's one editable label. The framework's own label drawing leaves
// the text out while the editor is open; the kit's draws it underneath the editor all the same.
TEST_F (QvInstLabelEditing, TextIsDrawnWhileTheLabelIsEdited)
{
    QvCLAF_InstLabel kit;
    juce::Label label ("inst", "Lead");
    label.setLookAndFeel (&kit);
    label.setEditable (true);
    label.setBounds (100, 100, 120, 20);
    label.addToDesktop (0);
    label.setVisible (true);
    qvtest::pumpMessages (50);

    label.showEditor();
    ASSERT_TRUE (label.isBeingEdited());

    auto rec = QvRecordingContext::record (120, 20, [&] (juce::Graphics& g) { kit.drawLabel (g, label); });
    EXPECT_EQ (rec->text(), "Lead");

    label.hideEditor (true);
    label.removeFromDesktop();
    label.setLookAndFeel (nullptr);
}
