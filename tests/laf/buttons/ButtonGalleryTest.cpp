// Gallery sheets of the button look-and-feels: every class with its buttons idle, hovered, on,
// on and hovered, pressed and disabled, at the sizes the editor uses.

#include "common/QvLafTestSupport.h"

#include "buttons/LafGallery.h"
#include "laf/QvTrackColours.h"
#include "laf/buttons/QvCLAF_BlockChainerDirButton.h"
#include "laf/buttons/QvCLAF_CopyPasteButton.h"
#include "laf/buttons/QvCLAF_FlatButton.h"
#include "laf/buttons/QvCLAF_GridButton.h"
#include "laf/buttons/QvCLAF_MasterTrkSnapButton.h"
#include "laf/buttons/QvCLAF_MenuButton.h"
#include "laf/buttons/QvCLAF_MsliderCtrlButton.h"
#include "laf/buttons/QvCLAF_RndRstButton.h"
#include "laf/buttons/QvCLAF_SetAllMasterChainerButton.h"
#include "laf/buttons/QvCLAF_SwingOnOffButton.h"
#include "laf/buttons/QvCLAF_TrkButton.h"
#include "laf/buttons/QvCLAF_TrkRndRstButton.h"
#include "laf/buttons/QvCLAF_TrkSelectButton.h"

using qvlafwidgets::LafGallery;

namespace
{
    // The kit's general look-and-feel is the default, so the sheets show the embedded faces.
    class ButtonGallery : public qvlaf::KitTest {};

    // The first three track colours, and three fixed colours used as sheet backdrops and button
    // bodies.
    const juce::Colour kTrack1 { kTrackColours[0] }, kTrack2 { kTrackColours[1] }, kTrack3 { kTrackColours[2] };
    const juce::Colour kPanel { 0xff3f3f3f }, kControlBack { 0xff2b2b2b }, kDarkArea { 0xff030303 };

    // The four TextButton colours, set in addStates under the off, on, text-off and text-on colour
    // ids.
    struct Colours { juce::Colour off, on, textOff, textOn; };

    // One gallery column per state. kStates gives the column order and must stay in step with
    // kLegend, which labels the columns in the written sheet.
    enum class State { idle, over, on, onOver, down, disabled, disabledOn };
    const State kStates[] = { State::idle, State::over, State::on, State::onOver, State::down, State::disabled, State::disabledOn };
    const char* kLegend = "columns: idle, hovered, on, on + hovered, pressed, disabled, disabled on";

    // Adds a labelled row with one button per state, all sharing the text, name, size and colours.
    // The gallery takes ownership of each button and returns a reference to it for setup.
    void addStates (LafGallery& gallery, const juce::String& text, const juce::String& name, int w, int h, Colours c)
    {
        gallery.startRow ((text.isEmpty() ? juce::String ("(no text)") : "\"" + text + "\"") + " "
                          + juce::String (w) + "x" + juce::String (h));
        for (auto state : kStates)
        {
            auto& b = gallery.add (std::make_unique<juce::TextButton> (text), w, h);
            b.setName (name);
            b.setColour (juce::TextButton::buttonColourId, c.off);
            b.setColour (juce::TextButton::buttonOnColourId, c.on);
            b.setColour (juce::TextButton::textColourOffId, c.textOff);
            b.setColour (juce::TextButton::textColourOnId, c.textOn);
            // The toggle is on for on, onOver and disabledOn; the button is disabled for disabled
            // and disabledOn.
            b.setToggleState (state == State::on || state == State::onOver || state == State::disabledOn,
                              juce::dontSendNotification);
            b.setEnabled (state != State::disabled && state != State::disabledOn);
            // setState fixes the drawn state without a mouse: down only for State::down, over for
            // over and onOver, and normal for every other state, the two disabled states included.
            b.setState (state == State::down ? juce::Button::buttonDown
                        : (state == State::over || state == State::onOver) ? juce::Button::buttonOver
                                                                           : juce::Button::buttonNormal);
        }
    }

    // Each entry is one gallery row. The name matters only for classes that choose their face or
    // size by component name, such as the flat button with "mutesolo" or "Mster Chainer Select".
    struct Entry { juce::String text, name; int w, h; };

    // Builds one gallery on the given backdrop, adds every entry in all seven states and expects
    // the sheet file to be written.
    void writeSheet (juce::LookAndFeel& laf, const juce::String& file, juce::Colour backdrop, Colours c,
                     std::initializer_list<Entry> entries)
    {
        LafGallery gallery (laf, backdrop);
        gallery.legend (kLegend);
        for (const auto& e : entries)
            addStates (gallery, e.text, e.name, e.w, e.h, c);
        EXPECT_TRUE (gallery.write (file));
    }
}

// Each block has its own scope, so every look-and-feel instance lives only as long as the sheet it
// draws.
TEST_F (ButtonGallery, ToggleAndSelectorLooks)
{
    {
        QvCLAF_FlatButton laf;
        writeSheet (laf, "laf-QvCLAF_FlatButton", kPanel, { kControlBack, kTrack1, juce::Colour (0xff9a9a9a), juce::Colours::white },
                    { { ">", "", 22, 18 }, { "<", "", 22, 18 }, { "?", "", 22, 18 }, { "V", "", 30, 20 },
                      { "M", "mutesolo", 40, 22 }, { "S", "mutesolo", 40, 22 }, { "2", "Mster Chainer Select", 40, 22 },
                      { ">", "", 60, 30 } });
    }
    {
        QvCLAF_TrkSelectButton laf;
        writeSheet (laf, "laf-QvCLAF_TrkSelectButton", kDarkArea, { juce::Colours::transparentBlack, kTrack2, juce::Colour (0xff808080), kTrack2 },
                    { { "Chner1", "", 50, 18 }, { "Trk2", "", 40, 16 }, { "Chner3", "", 70, 24 } });
    }
    {
        QvCLAF_TrkButton laf;
        writeSheet (laf, "laf-QvCLAF_TrkButton", kPanel, { kControlBack, kTrack1, kTrack1, juce::Colours::white },
                    { { "Track 1", "", 70, 22 }, { "Trk 3", "", 50, 18 }, { "Track 2", "", 100, 30 } });
    }
    {
        QvCLAF_BlockChainerDirButton laf;
        writeSheet (laf, "laf-QvCLAF_BlockChainerDirButton", kDarkArea, { kControlBack, kTrack1, juce::Colour (0xff9a9a9a), juce::Colours::white },
                    { { ">", "", 25, 20 }, { "<", "", 25, 20 }, { "><1", "", 25, 20 }, { "?", "", 25, 20 }, { "3", "", 18, 16 },
                      { ">", "", 40, 28 } });
    }
    {
        QvCLAF_MasterTrkSnapButton laf;
        writeSheet (laf, "laf-QvCLAF_MasterTrkSnapButton", kPanel, { juce::Colour (0xff606060), kTrack3, juce::Colour (0xff9a9a9a), kTrack3 },
                    { { "1", "", 18, 16 }, { "8", "", 24, 20 } });
    }
    {
        QvCLAF_SwingOnOffButton laf;
        writeSheet (laf, "laf-QvCLAF_SwingOnOffButton", kDarkArea, { kControlBack, kTrack2, juce::Colour (0xff9a9a9a), kTrack2 },
                    { { "1", "", 20, 18 }, { "Trk1", "", 40, 20 }, { "3", "", 30, 26 } });
    }
    {
        QvCLAF_GridButton laf;   // one instance per size, as its cache keeps the colours of one step
        // The grid rows have empty text and default text colours, so only the off and on body
        // colours show.
        writeSheet (laf, "laf-QvCLAF_GridButton", kPanel, { kControlBack, kTrack1, {}, {} },
                    { { "", "", 20, 20 }, { "", "", 15, 24 }, { "", "", 46, 30 } });
    }
}

// The action looks include texts that are drawn as shapes instead of glyphs: "1".."4", "<", ">"
// and "tri".
TEST_F (ButtonGallery, ActionLooks)
{
    {
        QvCLAF_MsliderCtrlButton laf;
        writeSheet (laf, "laf-QvCLAF_MsliderCtrlButton", kDarkArea, { kControlBack, kTrack1, juce::Colour (0xffb0b0b0), juce::Colours::white },
                    { { "1", "", 25, 20 }, { "2", "", 25, 20 }, { "3", "", 25, 20 }, { "4", "", 25, 20 }, { "R", "", 25, 20 },
                      { "C", "", 25, 20 }, { "1", "", 40, 30 } });
    }
    {
        QvCLAF_TrkRndRstButton laf;
        writeSheet (laf, "laf-QvCLAF_TrkRndRstButton", kPanel, { kControlBack, kTrack1, juce::Colour (0xffb0b0b0), juce::Colours::white },
                    { { "R", "", 30, 20 }, { "C", "", 20, 20 }, { "R", "", 16, 24 } });
    }
    {
        QvCLAF_RndRstButton laf;
        writeSheet (laf, "laf-QvCLAF_RndRstButton", kPanel, { kControlBack, kTrack2, juce::Colour (0xffb0b0b0), juce::Colours::black },
                    { { "R", "", 30, 20 }, { "C", "", 20, 20 }, { "R", "", 24, 32 } });
    }
    {
        QvCLAF_MenuButton laf;
        writeSheet (laf, "laf-QvCLAF_MenuButton", kDarkArea, { kControlBack, kTrack1, juce::Colour (0xffb0b0b0), juce::Colours::white },
                    { { "Menu", "", 50, 20 }, { "Init Preset", "", 140, 20 }, { "<", "", 30, 20 }, { ">", "", 30, 20 },
                      { "Undo", "", 44, 20 }, { "Redo", "", 44, 26 } });
    }
    {
        QvCLAF_CopyPasteButton laf;
        writeSheet (laf, "laf-QvCLAF_CopyPasteButton", kPanel, { kControlBack, kTrack1, juce::Colour (0xffb0b0b0), juce::Colours::white },
                    { { "Copy", "", 40, 20 }, { "Paste", "", 40, 20 }, { "Close", "", 60, 24 } });
    }
    {
        QvCLAF_SetAllMasterChainerButton laf;
        writeSheet (laf, "laf-QvCLAF_SetAllMasterChainerButton", kPanel, { juce::Colour (0xff707070), kTrack1, juce::Colour (0xffb0b0b0), juce::Colours::white },
                    { { "SetAll", "", 50, 20 }, { "tri", "", 40, 20 }, { "tri", "", 20, 16 } });
    }
}
