// The clipboard owner against other X clients: what each target gives, texts in pieces, a requestor
// that dies in the middle, another client taking the clipboard.

#include <gtest/gtest.h>

#include "core/plugin/QvClipboardOwner.h"

#include <algorithm>
#include <cstdlib>
#include <thread>
#include <vector>

#include "tests/common/XSelectionReader.h"

namespace
{
    // Small pieces, so that a short text already goes by INCR.
    constexpr size_t kPiece = 1000;

    // Every byte value a UTF-8 text can hold, Latin-1 and beyond, well over one piece.
    juce::String longText()
    {
        juce::String s;
        for (int i = 0; i < 600; ++i)
            s << "line " << i << juce::String (juce::CharPointer_UTF8 (" Gr\xc3\xbc\xc3\x9f \xe2\x9c\x93\n"));
        return s;
    }

    std::string latin1Of (const juce::String& s)
    {
        std::string out;
        for (auto p = s.getCharPointer(); ! p.isEmpty();)
        {
            const auto c = p.getAndAdvance();
            out.push_back (c < 256 ? (char) c : '?');
        }
        return out;
    }

    bool hasDisplay()
    {
        const char* d = std::getenv ("DISPLAY");
        return d != nullptr && d[0] != 0;
    }

    // Waits a little for the owner's thread to see what another client did.
    template <typename Condition>
    bool within (double seconds, Condition done)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double> (seconds);
        while (! done() && std::chrono::steady_clock::now() < end)
            std::this_thread::sleep_for (std::chrono::milliseconds (5));
        return done();
    }

    class ClipboardOwner : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            if (! hasDisplay())
                GTEST_SKIP() << "no DISPLAY";
            ASSERT_TRUE (reader.ok());
        }

        qvtest::XSelectionReader reader;
    };
}

TEST_F (ClipboardOwner, AnswersEachTargetWholeOrRefuses)
{
    QvClipboardOwner owner (kPiece);

    struct Case
    {
        juce::String text;
        const char* target;
        bool refused;
        const char* type;
        std::string data;   // empty: not compared
    };

    const auto big = longText();
    const juce::String small ("short");
    const Case cases[] = {
        { small, "UTF8_STRING", false, "UTF8_STRING", "short" },
        { big, "UTF8_STRING", false, "UTF8_STRING", big.toStdString() },
        { big, "TEXT", false, "UTF8_STRING", big.toStdString() },
        { big, "STRING", false, "STRING", latin1Of (big) },
        { small, "TARGETS", false, "ATOM", {} },
        { small, "TIMESTAMP", false, "INTEGER", {} },
        { small, "MULTIPLE", true, "", {} },
        { small, "image/png", true, "", {} },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (std::string (c.target) + ", " + std::to_string (c.text.length()) + " characters");
        ASSERT_TRUE (owner.takeSelection (c.text));
        const auto r = reader.read (c.target);
        ASSERT_TRUE (r.answered);
        EXPECT_EQ (r.refused, c.refused);
        EXPECT_EQ (r.type, c.type);
        EXPECT_EQ (r.incremental, c.data.size() > kPiece);
        if (! c.data.empty())
        {
            EXPECT_TRUE (r.data == c.data) << r.data.size() << " bytes, " << c.data.size() << " expected";
        }
    }

    // The targets offered include both texts.
    const auto targets = reader.read ("TARGETS");
    std::vector<std::string> names;
    for (size_t i = 0; i + sizeof (long) <= targets.data.size(); i += sizeof (long))
        names.push_back (reader.name ((Atom) *reinterpret_cast<const long*> (targets.data.data() + i)));
    for (const char* wanted : { "UTF8_STRING", "STRING", "TARGETS" })
        EXPECT_NE (std::find (names.begin(), names.end(), wanted), names.end()) << wanted;
}

// A requestor that goes away in the middle of a transfer (its window destroyed, or its whole
// connection closed) leaves the owner serving the next one.
TEST_F (ClipboardOwner, ARequestorThatVanishesMidTransferHarmsNoOne)
{
    QvClipboardOwner owner (kPiece);
    const auto text = longText();
    ASSERT_TRUE (owner.takeSelection (text));

    for (int pieces : { 0, 2 })
    {
        SCOPED_TRACE (pieces);
        const auto gone = reader.read ("UTF8_STRING", 5.0, pieces);
        EXPECT_TRUE (gone.incremental);

        {
            qvtest::XSelectionReader dying;
            dying.read ("UTF8_STRING", 5.0, pieces + 1);
        }

        const auto r = reader.read();
        EXPECT_TRUE (r.answered);
        EXPECT_TRUE (r.data == text.toStdString()) << r.data.size() << " bytes";
    }

    juce::String held;
    EXPECT_TRUE (owner.getHeldText (held));
    EXPECT_EQ (held, text);
}

// Once another client takes the clipboard, the owner drops its text, and paste gives the other
// client's text through the framework's reader.
TEST_F (ClipboardOwner, AnotherClientTakingTheClipboardEndsOurs)
{
    QvClipboardOwner ours, theirs;

    ours.copyText ("ours");
    EXPECT_NE (reader.owner(), (Window) None);
    EXPECT_EQ (ours.pasteText(), juce::String ("ours"));

    theirs.copyText ("theirs");
    juce::String held;
    EXPECT_TRUE (within (2.0, [&] { return ! ours.getHeldText (held); })) << "still holding " << held;
    EXPECT_EQ (ours.pasteText(), juce::String ("theirs"));
    EXPECT_EQ (reader.read().data, "theirs");

    // A client that answers nothing: ours is gone all the same, and a new copy takes it back.
    reader.takeClipboard();
    EXPECT_TRUE (within (2.0, [&] { return ! theirs.getHeldText (held); }));
    ours.copyText ("again");
    EXPECT_EQ (reader.read().data, "again");
}
