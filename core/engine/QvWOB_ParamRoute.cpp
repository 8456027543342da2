/*
 * Maps parameter IDs to routes by matching characters in place: parse tries each prefix, then a
 * parser reads a 1-based unit number and an exact tail, and any mismatch returns the default route
 * (target none, unit and kind -1). Every attempt runs on a copied cursor, so a failed probe leaves
 * the caller's position untouched for the next try. Units and steps are stored 0-based, and kinds
 * are offsets into the constants of QvWOB_ParamRoute.
 */
#include "QvWOB_ParamRoute.h"

namespace
{
    // A tiny cursor over the ID's characters; every ID is plain ASCII.
    struct Cursor
    {
        juce::String::CharPointerType p;

        // Advances only on a full match. If the ID ends early, its terminating 0 differs from the
        // next text character, so the scan never runs past the end. The unsigned char cast keeps
        // text bytes from sign-extending.
        bool literal (const char* text) noexcept
        {
            auto q = p;
            for (; *text != 0; ++text, ++q)
                if (*q != (juce::juce_wchar) (unsigned char) *text)
                    return false;
            p = q;
            return true;
        }

        // A decimal number without leading zeros within lo..hi.
        bool number (int lo, int hi, int& out) noexcept
        {
            auto q = p;
            if (*q < '1' || *q > '9')
                return false;
            int v = 0;
            int digits = 0;
            // At most three digits are read, and a fourth digit rejects the number, so "1000"
            // fails instead of reading as 100; a leading '0' fails at once.
            while (*q >= '0' && *q <= '9' && digits < 3)
            {
                v = v * 10 + (int) (*q - '0');
                ++q;
                ++digits;
            }
            if (*q >= '0' && *q <= '9')
                return false;
            if (v < lo || v > hi)
                return false;
            out = v;
            p = q;
            return true;
        }

        bool atEnd() const noexcept { return *p == 0; }
    };

    QvWOB_ParamRoute make (QvWOB_ParamRoute::Target t, int unit, int kind) noexcept
    {
        QvWOB_ParamRoute r;
        r.target = t;
        r.unit = unit;
        r.kind = kind;
        return r;
    }

    // Expects "<n>_" and then exactly one tail, so "trk3_nt" gives target track, unit 2 and kind
    // kTrackNote, while "trk3_ntx" or "trk9_nt" gives the default route.
    QvWOB_ParamRoute parseTrk (Cursor c) noexcept
    {
        using T = QvWOB_ParamRoute::Target;
        int n = 0;
        if (! c.number (1, 8, n) || ! c.literal ("_"))
            return {};

        const int t = n - 1;
        struct Tail { const char* text; T target; int kind; };
        static constexpr Tail tails[] = {
            { "mc", T::track, QvWOB_ParamRoute::kTrackMasterChainer },
            { "nt", T::track, QvWOB_ParamRoute::kTrackNote },
            { "ss", T::track, QvWOB_ParamRoute::kTrackSnapshot },
            { "ch", T::trackChannel, 0 },
            { "mt", T::trackMute, 0 },
        };

        for (const auto& tail : tails)
        {
            // Each tail is probed from the same spot after the underscore.
            auto probe = c;
            if (probe.literal (tail.text) && probe.atEnd())
                return make (tail.target, t, tail.kind);
        }
        return {};
    }

    // Reads "<n>_b<b>_" and then either dir or siz, which take only the block, or a per-step tail
    // with a step 1..8. The kind is firstKind + 8 x block + step, so "t2_b3_v5" gives unit 1 and
    // kind 40 + 16 + 4 = 60.
    QvWOB_ParamRoute parseTrackBlock (Cursor c) noexcept
    {
        using T = QvWOB_ParamRoute::Target;
        int n = 0, b = 0, s = 0;
        if (! c.number (1, 8, n) || ! c.literal ("_b") || ! c.number (1, 4, b) || ! c.literal ("_"))
            return {};

        const int t = n - 1;
        const int block = b - 1;

        {
            auto probe = c;
            if (probe.literal ("dir") && probe.atEnd())
                return make (T::track, t, QvWOB_ParamRoute::kTrackDirection + block);
        }
        {
            auto probe = c;
            if (probe.literal ("siz") && probe.atEnd())
                return make (T::track, t, QvWOB_ParamRoute::kTrackSize + block);
        }

        struct Tail { const char* text; int firstKind; };
        static constexpr Tail tails[] = {
            { "stp", QvWOB_ParamRoute::kTrackStepOn },
            { "v", QvWOB_ParamRoute::kTrackVelocity },
            { "p", QvWOB_ParamRoute::kTrackProbability },
            { "s", QvWOB_ParamRoute::kTrackShift },
        };

        for (const auto& tail : tails)
        {
            auto probe = c;
            if (probe.literal (tail.text) && probe.number (1, 8, s) && probe.atEnd())
                return make (T::track, t, tail.firstKind + 8 * block + (s - 1));
        }
        return {};
    }

    // Reads "<n>_" and then a fixed tail or "stp" with an entry 1..32, so "bc1_stp32" gives unit 0
    // and kind kChainerEntry + 31 = 35.
    QvWOB_ParamRoute parseChainer (Cursor c) noexcept
    {
        using T = QvWOB_ParamRoute::Target;
        int n = 0, k = 0;
        if (! c.number (1, 8, n) || ! c.literal ("_"))
            return {};

        const int u = n - 1;
        struct Tail { const char* text; int kind; };
        static constexpr Tail tails[] = {
            { "dir", QvWOB_ParamRoute::kChainerDirection },
            { "spd", QvWOB_ParamRoute::kChainerSpeed },
            { "siz", QvWOB_ParamRoute::kChainerSize },
            { "ss", QvWOB_ParamRoute::kChainerSnapshot },
        };

        for (const auto& tail : tails)
        {
            auto probe = c;
            if (probe.literal (tail.text) && probe.atEnd())
                return make (T::chainer, u, tail.kind);
        }

        auto probe = c;
        if (probe.literal ("stp") && probe.number (1, 32, k) && probe.atEnd())
            return make (T::chainer, u, QvWOB_ParamRoute::kChainerEntry + k - 1);
        return {};
    }
}

QvWOB_ParamRoute QvWOB_ParamRoute::parse (const juce::String& id) noexcept
{
    Cursor c { id.getCharPointer() };

    {
        auto probe = c;
        if (probe.literal ("trk"))
            return parseTrk (probe);
    }
    {
        auto probe = c;
        // The digit check keeps IDs that only start with "bc" from reaching parseChainer.
        if (probe.literal ("bc") && *probe.p >= '1' && *probe.p <= '9')
            return parseChainer (probe);
    }
    {
        auto probe = c;
        // Once "swg_" matches, the result is final: the later prefixes are not tried.
        if (probe.literal ("swg_"))
        {
            // A separate copy, so the "onoff" probe still starts right after "swg_". "swg_onoff3"
            // gives the swing-on kind of track 2.
            auto amount = probe;
            if (amount.literal ("amt") && amount.atEnd())
                return make (Target::swingAmount, -1, 0);

            int n = 0;
            if (probe.literal ("onoff") && probe.number (1, 8, n) && probe.atEnd())
                return make (Target::track, n - 1, kTrackSwingOn);
            return {};
        }
    }
    {
        auto probe = c;
        // Checked last and only with a digit next, so "trk" IDs never reach parseTrackBlock.
        if (probe.literal ("t") && *probe.p >= '1' && *probe.p <= '9')
            return parseTrackBlock (probe);
    }
    return {};
}
