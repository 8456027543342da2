// qvhost: loads a VST 2.4 plug-in, prints what it is, plays a scripted
// transport through it and prints the MIDI it sends. Tests parse the output:
// keep the line formats stable.

#include "EditorWindow.h"
#include "FloodRun.h"
#include "HostTypes.h"
#include "MidiFileWriter.h"
#include "VstHost.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

using namespace qvhost;

namespace
{

// A note to send: beat is a song position in quarters, and length is in beats.
struct NoteIn
{
    double beat = 0.0;
    int note = 60;
    int velocity = 100;
    double length = 0.5;
};

// --set and --chunk-in act in the order they are given, as a host's calls would.
struct SetupStep
{
    std::string chunkFile;   // empty: a parameter change
    int index = 0;
    float value = 0.0f;
};

// The parsed command line; the defaults match the usage text.
struct Options
{
    std::string plugin;
    double rate = 48000.0;
    int block = 512;
    double bpm = 120.0;
    double bars = 4.0;
    double start = 0.0;
    double tailBeats = 0.0;
    bool loop = false;
    double loopStart = 0.0, loopEnd = 0.0;
    double positionTicks = 0.0;
    // With positionTicks 0, this rounding is never used and positions are reported exactly.
    Transport::Rounding rounding = Transport::Rounding::nearest;
    std::uint32_t seed = 1;
    Transport::LoopEnd loopEndMode = Transport::LoopEnd::cut;
    // tempoSteps collects --tempo-at; tempoPoints() builds tempoPoints from these steps and the
    // ramp.
    std::vector<TempoMap::Point> tempoSteps;
    bool tempoRamp = false;
    double rampBpm = 0.0, rampBeats = 0.0;   // 0 beats: over the run
    std::vector<TempoMap::Point> tempoPoints;
    // Pairs of frame and song position from --locate-at, later handed to locateAfter.
    std::vector<std::pair<std::int64_t, double>> locates;
    std::string chunkOut, midiOut;
    std::vector<SetupStep> setup;
    double floodRate = 0.0;
    std::vector<int> floodParams;
    double floodSeconds = 10.0, floodSettle = 3.0;
    std::vector<NoteIn> notes;
    std::vector<int> blockPattern;
    bool listParams = false;
    bool expectSilence = false;
    // -1 means no editor.
    int editorMs = -1;
    int instances = 1;
    int repeat = 1;
};

const char* const usageText =
    "usage: qvhost <plugin.so> [options]\n"
    "  --rate HZ            sample rate (48000)\n"
    "  --block N            maximum block size (512)\n"
    "  --block-pattern A,B  cycle through these block sizes (each <= --block)\n"
    "  --bpm BPM            tempo (120), up to the first --tempo-at or --tempo-ramp\n"
    "  --bars N             bars of 4/4 to play (4): the time they take from --start on\n"
    "  --start PPQ          song position to start from (0)\n"
    "  --tempo-at PPQ:BPM   the tempo steps to BPM at song position PPQ (repeatable)\n"
    "  --tempo-ramp BPM2[:BEATS]  from --start the tempo ramps linearly (in beats) from --bpm to\n"
    "                       BPM2, reached BEATS beats later (default: at the end of the run)\n"
    "                       and held; each block reports the tempo at its start and the exact\n"
    "                       song position\n"
    "  --loop A:B           cycle between two song positions; blocks are cut at B\n"
    "  --loop-uncut MODE    the block runs across the loop end; the next one starts past A by\n"
    "                       the overshoot (carry) or exactly at A (restart)\n"
    "  --locate-at SAMPLE:PPQ  the first block starting SAMPLE frames or more into the run\n"
    "                       starts at PPQ, transport-changed set (repeatable)\n"
    "  --ppq-round TICKS    report song positions rounded to 1/TICKS quarter (the sample\n"
    "                       position stays exact); --ppq-floor TICKS floors them,\n"
    "                       --ppq-ceil TICKS ceils them, --ppq-alternate TICKS ceils in one\n"
    "                       block and floors in the next, --ppq-jitter TICKS rounds them and\n"
    "                       moves each block's by -1, 0 or +1 tick at random; loop points are\n"
    "                       floored, ceiled or else rounded\n"
    "  --seed N             seed of --ppq-jitter (1)\n"
    "  --tail BEATS         process this long stopped after playing (0)\n"
    "  --send-note B:N[:V[:L]]  send note N at beat B, velocity V, length L beats\n"
    "  --set INDEX=VALUE    set a parameter (normalised) before playing; --set and --chunk-in\n"
    "                       act in the order given\n"
    "  --list-params        print every parameter\n"
    "  --chunk-in FILE      set the state chunk from FILE before playing\n"
    "  --chunk-out FILE     write the state chunk after playing\n"
    "  --midi-out FILE      write the collected MIDI as a Standard MIDI File\n"
    "  --editor MS          open the editor for MS milliseconds (needs DISPLAY)\n"
    "  --expect-silence     exit 3 unless every output sample is 0\n"
    "  --instances N        run N instances side by side (events of the first are printed)\n"
    "  --repeat N           load, run and unload N times in this process\n"
    "  --flood RATE         before playing: an audio thread at real-time pace, a GUI thread\n"
    "                       setting --flood-params at RATE changes/s, the main thread calling\n"
    "                       effEditIdle and effGetChunk every 20 ms; prints the longest main-thread\n"
    "                       wait and the memory held --flood-settle seconds after the flood\n"
    "  --flood-params A,B   parameter indices the GUI thread changes in turn\n"
    "  --flood-seconds S    length of the flood (10)\n"
    "  --flood-settle S     calls go on this long after the flood before memory is read (3)\n";

bool parseDouble (const std::string& text, double& out)
{
    // An empty string would otherwise pass, since end would equal the string's end.
    if (text.empty())
        return false;

    char* end = nullptr;
    errno = 0;
    out = std::strtod (text.c_str(), &end);
    // Accepts only a whole finite number: "1.5x" fails on the trailing text, "1e999" on errno, and
    // "nan" or "inf" on isfinite.
    return errno == 0 && end == text.c_str() + text.size() && std::isfinite (out);
}

bool parseInt (const std::string& text, int& out)
{
    double d = 0.0;

    // Integers go through parseDouble, so "1e3" gives 1000, while "2.5" and values beyond 1e9 are
    // refused, keeping the cast in range.
    if (! parseDouble (text, d) || d != std::floor (d) || std::fabs (d) > 1.0e9)
        return false;

    out = static_cast<int> (d);
    return true;
}

// Empty parts are kept: "a::b" gives "a", "", "b", and text without the separator gives one part;
// callers check the part count.
std::vector<std::string> split (const std::string& text, char separator)
{
    std::vector<std::string> parts;
    std::string::size_type from = 0;

    for (;;)
    {
        const auto at = text.find (separator, from);
        parts.push_back (text.substr (from, at == std::string::npos ? std::string::npos : at - from));

        if (at == std::string::npos)
            return parts;

        from = at + 1;
    }
}

// The song's tempo track from --tempo-at and --tempo-ramp.
bool tempoPoints (Options& o, std::string& error)
{
    o.tempoPoints = o.tempoSteps;

    if (o.tempoRamp)
    {
        // Without BEATS, the ramp spans the whole run of bars·4 quarters.
        const double beats = o.rampBeats > 0.0 ? o.rampBeats : o.bars * 4.0;

        if (beats <= 0.0)
        {
            error = "--tempo-ramp needs BEATS when --bars is 0";
            return false;
        }

        for (const auto& step : o.tempoSteps)
        {
            // A step inside the ramp, ends included, is refused; after sorting it would become the
            // ramp start's next point and so set the slope.
            if (step.ppq >= o.start && step.ppq <= o.start + beats)
            {
                error = "--tempo-at must not fall within the --tempo-ramp";
                return false;
            }
        }

        // --start 8 --bpm 100 --tempo-ramp 140:4 adds (8, 100, ramping) and (12, 140, held).
        o.tempoPoints.push_back ({ o.start, o.bpm, true });
        o.tempoPoints.push_back ({ o.start + beats, o.rampBpm, false });
    }

    // Sorted by position, as setPoints expects; two tempos at one position are refused below.
    std::stable_sort (o.tempoPoints.begin(), o.tempoPoints.end(),
                      [] (const auto& a, const auto& b) { return a.ppq < b.ppq; });

    for (std::size_t i = 1; i < o.tempoPoints.size(); ++i)
    {
        if (o.tempoPoints[i].ppq == o.tempoPoints[i - 1].ppq)
        {
            error = "two tempos at one song position";
            return false;
        }
    }

    return true;
}

bool parseArgs (int argc, char** argv, Options& o, std::string& error)
{
    // argv[0] is skipped.
    std::vector<std::string> args (argv + 1, argv + argc);

    for (std::size_t i = 0; i < args.size(); ++i)
    {
        const std::string& a = args[i];

        // Takes the next argument as this option's value and moves i past it.
        auto value = [&] (std::string& out) -> bool
        {
            if (i + 1 >= args.size())
            {
                error = a + " needs a value";
                return false;
            }

            out = args[++i];
            return true;
        };

        std::string v;

        // Flags without a value are handled before any value is taken.
        if (a == "--list-params")         { o.listParams = true; continue; }
        if (a == "--expect-silence")      { o.expectSilence = true; continue; }
        // "help" is a marker that main turns into the usage text on stdout with exit 0.
        if (a == "-h" || a == "--help")   { error = "help"; return false; }

        // Any argument not starting with "--" is the plug-in path, including single-dash ones
        // other than -h.
        if (a.rfind ("--", 0) != 0)
        {
            if (! o.plugin.empty())
            {
                error = "more than one plug-in given";
                return false;
            }

            o.plugin = a;
            continue;
        }

        // Every other option, known or not, takes the next argument, so an unknown option given
        // last is reported as needing a value.
        if (! value (v))
            return false;

        bool ok = true;

        if (a == "--rate")              ok = parseDouble (v, o.rate) && o.rate > 0.0;
        else if (a == "--block")        ok = parseInt (v, o.block) && o.block > 0;
        else if (a == "--bpm")          ok = parseDouble (v, o.bpm) && o.bpm > 0.0;
        else if (a == "--bars")         ok = parseDouble (v, o.bars) && o.bars >= 0.0;
        else if (a == "--start")        ok = parseDouble (v, o.start);
        else if (a == "--ppq-round" || a == "--ppq-floor" || a == "--ppq-ceil" || a == "--ppq-alternate"
                 || a == "--ppq-jitter")
        {
            ok = parseDouble (v, o.positionTicks) && o.positionTicks > 0.0;
            // The last --ppq-* option given sets both the resolution and the rounding.
            o.rounding = a == "--ppq-floor" ? Transport::Rounding::floor
                       : a == "--ppq-ceil" ? Transport::Rounding::ceil
                       : a == "--ppq-alternate" ? Transport::Rounding::alternate
                       : a == "--ppq-jitter" ? Transport::Rounding::jitter
                       : Transport::Rounding::nearest;
        }
        else if (a == "--seed")
        {
            int seed = 0;
            // Negative seeds are refused, so the cast to unsigned keeps the value.
            ok = parseInt (v, seed) && seed >= 0;
            o.seed = static_cast<std::uint32_t> (seed);
        }
        else if (a == "--tempo-at")
        {
            const auto parts = split (v, ':');
            TempoMap::Point step;
            ok = parts.size() == 2 && parseDouble (parts[0], step.ppq) && parseDouble (parts[1], step.bpm)
                 && step.bpm > 0.0;
            o.tempoSteps.push_back (step);
        }
        else if (a == "--tempo-ramp")
        {
            const auto parts = split (v, ':');
            // BPM2 must be positive, and so must BEATS when it is given.
            ok = (parts.size() == 1 || parts.size() == 2) && parseDouble (parts[0], o.rampBpm) && o.rampBpm > 0.0;

            if (ok && parts.size() == 2)
                ok = parseDouble (parts[1], o.rampBeats) && o.rampBeats > 0.0;

            o.tempoRamp = ok;
        }
        else if (a == "--loop-uncut")
        {
            ok = v == "carry" || v == "restart";
            // Any other word fails ok, so the restart chosen for it here is never used.
            o.loopEndMode = v == "carry" ? Transport::LoopEnd::carry : Transport::LoopEnd::restart;
        }
        else if (a == "--locate-at")
        {
            const auto parts = split (v, ':');
            int frame = 0;
            double ppq = 0.0;
            // parseInt keeps the frame within int range, and it is widened to int64 when stored.
            ok = parts.size() == 2 && parseInt (parts[0], frame) && frame >= 0 && parseDouble (parts[1], ppq);
            o.locates.push_back ({ frame, ppq });
        }
        else if (a == "--tail")         ok = parseDouble (v, o.tailBeats) && o.tailBeats >= 0.0;
        else if (a == "--chunk-in")     o.setup.push_back ({ v, 0, 0.0f });
        else if (a == "--flood")        ok = parseDouble (v, o.floodRate) && o.floodRate > 0.0;
        else if (a == "--flood-seconds") ok = parseDouble (v, o.floodSeconds) && o.floodSeconds > 0.0;
        else if (a == "--flood-settle") ok = parseDouble (v, o.floodSettle) && o.floodSettle >= 0.0;
        else if (a == "--flood-params")
        {
            for (const auto& part : split (v, ','))
            {
                int index = 0;
                // ok && keeps the first failure; each index is still pushed, but any failure ends
                // parsing.
                ok = ok && parseInt (part, index) && index >= 0;
                o.floodParams.push_back (index);
            }
        }
        else if (a == "--chunk-out")    o.chunkOut = v;
        else if (a == "--midi-out")     o.midiOut = v;
        else if (a == "--editor")       ok = parseInt (v, o.editorMs) && o.editorMs >= 0;
        else if (a == "--instances")    ok = parseInt (v, o.instances) && o.instances >= 1;
        else if (a == "--repeat")       ok = parseInt (v, o.repeat) && o.repeat >= 1;
        else if (a == "--loop")
        {
            const auto parts = split (v, ':');
            // The loop must end after it starts.
            ok = parts.size() == 2 && parseDouble (parts[0], o.loopStart) && parseDouble (parts[1], o.loopEnd)
                 && o.loopEnd > o.loopStart;
            o.loop = ok;
        }
        else if (a == "--set")
        {
            const auto parts = split (v, '=');
            int index = 0;
            double normalised = 0.0;
            // The value is not range-checked here and is narrowed to float.
            ok = parts.size() == 2 && parseInt (parts[0], index) && index >= 0 && parseDouble (parts[1], normalised);

            if (ok)
                o.setup.push_back ({ {}, index, static_cast<float> (normalised) });
        }
        else if (a == "--send-note")
        {
            const auto parts = split (v, ':');
            NoteIn n;
            // Two to four parts: beat and note (0..127) are required; velocity must be 1..127 and
            // length must be positive when given.
            ok = parts.size() >= 2 && parts.size() <= 4 && parseDouble (parts[0], n.beat)
                 && parseInt (parts[1], n.note) && n.note >= 0 && n.note <= 127;

            if (ok && parts.size() >= 3)
                ok = parseInt (parts[2], n.velocity) && n.velocity >= 1 && n.velocity <= 127;

            if (ok && parts.size() == 4)
                ok = parseDouble (parts[3], n.length) && n.length > 0.0;

            if (ok)
                o.notes.push_back (n);
        }
        else if (a == "--block-pattern")
        {
            for (const auto& part : split (v, ','))
            {
                int size = 0;
                ok = ok && parseInt (part, size) && size > 0;
                o.blockPattern.push_back (size);
            }
        }
        else
        {
            error = "unknown option " + a;
            return false;
        }

        if (! ok)
        {
            error = "bad value for " + a + ": " + v;
            return false;
        }
    }

    if (o.plugin.empty())
    {
        error = "no plug-in given";
        return false;
    }

    // Checked after all options, so --block may come before or after --block-pattern.
    for (int size : o.blockPattern)
    {
        if (size > o.block)
        {
            error = "--block-pattern entries must not exceed --block";
            return false;
        }
    }

    // The tempo track is built last, once --start, --bpm and --bars are all known.
    return tempoPoints (o, error);
}

bool readFile (const std::string& path, std::vector<std::uint8_t>& out)
{
    std::ifstream in (path, std::ios::binary);

    if (! in)
        return false;

    // Reads the whole file as bytes; an empty file gives an empty chunk.
    out.assign (std::istreambuf_iterator<char> (in), std::istreambuf_iterator<char>());
    return true;
}

bool writeFile (const std::string& path, const std::vector<std::uint8_t>& data)
{
    std::ofstream out (path, std::ios::binary | std::ios::trunc);
    out.write (reinterpret_cast<const char*> (data.data()), static_cast<std::streamsize> (data.size()));
    // The stream state covers both a failed open and a failed write.
    return static_cast<bool> (out);
}

// "a|b" style names are fine, but tabs and newlines would break the columns.
std::string oneLine (std::string s)
{
    for (auto& c : s)
        if (c == '\t' || c == '\n' || c == '\r')
            c = ' ';

    return s;
}

void printIdentity (HostedPlugin& plugin)
{
    const auto id = plugin.identity();
    // Each line is "key: value" for tests to parse.
    std::printf ("entry: %s\n", plugin.entryName().c_str());
    std::printf ("name: %s\n", oneLine (id.effectName).c_str());
    std::printf ("vendor: %s\n", oneLine (id.vendor).c_str());
    std::printf ("product: %s\n", oneLine (id.product).c_str());
    std::printf ("vendor-version: %d\n", id.vendorVersion);
    std::printf ("unique-id: %s\n", fourCharCode (id.uniqueId).c_str());
    std::printf ("version: %d\n", id.version);
    std::printf ("vst-version: %d\n", id.vstVersion);
    std::printf ("category: %d\n", id.category);
    std::printf ("flags: 0x%08x\n", static_cast<unsigned> (id.flags));
    std::printf ("inputs: %d\n", id.numInputs);
    std::printf ("outputs: %d\n", id.numOutputs);
    std::printf ("params: %d\n", id.numParams);
    std::printf ("programs: %d\n", id.numPrograms);
}

void printParams (HostedPlugin& plugin)
{
    const int count = plugin.aeffect()->numParams;

    // One tab-separated line per parameter: index, name, value to six places, display text, label,
    // and 1 if automatable.
    for (int i = 0; i < count; ++i)
        std::printf ("param\t%d\t%s\t%.6f\t%s\t%s\t%d\n", i, oneLine (plugin.parameterName (i)).c_str(),
                     static_cast<double> (plugin.getParameter (i)), oneLine (plugin.parameterDisplay (i)).c_str(),
                     oneLine (plugin.parameterLabel (i)).c_str(), plugin.canBeAutomated (i) ? 1 : 0);
}

void printEvent (const TimedMidi& e)
{
    // Adding 0.0 turns a negative zero into positive zero, so it prints as 0.000.
    const double beats = e.ppq + 0.0;
    // Callers pass only events with at least one byte; data bytes missing from short messages
    // print as 0.
    const std::uint8_t status = e.bytes[0];
    const int data1 = e.bytes.size() > 1 ? e.bytes[1] : 0;
    const int data2 = e.bytes.size() > 2 ? e.bytes[2] : 0;
    const char* type = nullptr;

    // Channel messages are named by their high nibble; statuses from 0xf0 up fall to the system
    // branch.
    switch (status & 0xf0)
    {
        case 0x80: type = "note-off"; break;
        case 0x90: type = "note-on"; break;
        case 0xa0: type = "poly-pressure"; break;
        case 0xb0: type = "cc"; break;
        case 0xc0: type = "program"; break;
        case 0xd0: type = "channel-pressure"; break;
        case 0xe0: type = "pitch-bend"; break;
        default: break;
    }

    // Channels print 1-based, so status 0x93 is channel 4; sysex prints its byte count and other
    // system messages their status in the first data field.
    if (type != nullptr)
        std::printf ("midi %.3f %lld %d %s %d %d\n", beats, static_cast<long long> (e.sample),
                     (status & 0x0f) + 1, type, data1, data2);
    else
        std::printf ("midi %.3f %lld 0 %s %d %d\n", beats, static_cast<long long> (e.sample),
                     status == 0xf0 ? "sysex" : "system", status == 0xf0 ? static_cast<int> (e.bytes.size()) : status, 0);
}

// Loads, sets up, plays and reports one pass. Returns 0, 1 when a load fails, 2 for a parameter
// index out of range, 4 for a file error, or 3 when --expect-silence sees output.
int runOnce (const Options& o)
{
    // All instances share this host and so one transport.
    VstHost host (o.rate, o.block);
    std::string error;

    for (int i = 0; i < o.instances; ++i)
    {
        // A failure on any instance returns 1; the host's destructor unloads the instances already
        // loaded.
        if (host.load (o.plugin, error) == nullptr)
        {
            std::fprintf (stderr, "qvhost: cannot load %s: %s\n", o.plugin.c_str(), error.c_str());
            return 1;
        }
    }

    HostedPlugin& first = *host.plugins().front();
    printIdentity (first);

    // Setup steps apply to every instance, in the order given.
    for (const auto& step : o.setup)
    {
        if (! step.chunkFile.empty())
        {
            std::vector<std::uint8_t> chunk;

            if (! readFile (step.chunkFile, chunk))
            {
                std::fprintf (stderr, "qvhost: cannot read %s\n", step.chunkFile.c_str());
                return 4;
            }

            for (auto& plugin : host.plugins())
                plugin->setChunk (chunk);

            std::printf ("chunk-in: %zu bytes\n", chunk.size());
            continue;
        }

        // Indices are checked against the first instance only.
        if (step.index >= first.aeffect()->numParams)
        {
            std::fprintf (stderr, "qvhost: no parameter %d\n", step.index);
            return 2;
        }

        for (auto& plugin : host.plugins())
            plugin->setParameter (step.index, step.value);
    }

    if (o.listParams)
        printParams (first);

    if (o.editorMs >= 0)
    {
        if (! EditorWindow::displayAvailable())
        {
            std::printf ("editor: skipped (no display)\n");
        }
        else
        {
            // The editor shows the first instance.
            EditorWindow editor (first);

            if (editor.open (error))
            {
                std::printf ("editor: %dx%d\n", editor.width(), editor.height());
                editor.pump (o.editorMs);
                editor.close();
            }
            else
            {
                std::printf ("editor: failed (%s)\n", error.c_str());
            }
        }
    }

    auto& transport = host.transport();
    // setTempo comes before setTempoMap, since setPoints builds its first segment from the base
    // tempo.
    transport.setTempo (o.bpm);
    transport.setTempoMap (o.tempoPoints);
    transport.setTimeSignature (4, 4);
    // Locating after the map is set makes the sample position follow the map, and it sets
    // transport-changed for the first block.
    transport.locate (o.start);

    if (o.loop)
        transport.setLoop (o.loopStart, o.loopEnd);
    // Set even without a loop; it takes effect only while a loop runs.
    transport.setLoopEnd (o.loopEndMode);
    transport.setPositionResolution (o.positionTicks, o.rounding, o.seed);

    if (! o.blockPattern.empty())
        host.setBlockPattern (o.blockPattern);

    for (const auto& n : o.notes)
    {
        // Note times are samples from --start along the tempo map, clamped to the start: at 120
        // bpm, 48000 Hz and start 0, a note at beat 1 of length 0.5 is sent at 24000 and released
        // at 36000.
        const auto on = static_cast<std::int64_t> (std::llround (transport.samplesFor (o.start, std::max (0.0, n.beat - o.start))));
        const auto off = static_cast<std::int64_t> (std::llround (transport.samplesFor (o.start, std::max (0.0, n.beat + n.length - o.start))));

        for (auto& plugin : host.plugins())
        {
            plugin->scheduleMidi (on, { 0x90, static_cast<std::uint8_t> (n.note), static_cast<std::uint8_t> (n.velocity) });
            plugin->scheduleMidi (off, { 0x80, static_cast<std::uint8_t> (n.note), 0 });
        }
    }

    if (o.floodRate > 0.0)
    {
        for (const int index : o.floodParams)
        {
            // Flood parameters are checked before the flood starts.
            if (index >= first.aeffect()->numParams)
            {
                std::fprintf (stderr, "qvhost: no parameter %d\n", index);
                return 2;
            }
        }

        FloodRun::Settings settings;
        settings.changesPerSecond = o.floodRate;
        settings.parameters = o.floodParams;
        settings.floodSeconds = o.floodSeconds;
        settings.settleSeconds = o.floodSettle;

        const auto r = FloodRun (host, first, settings).run();
        // Flood results print as key: value lines, with times in milliseconds and memory in
        // megabytes.
        std::printf ("flood-changes: %llu\n", static_cast<unsigned long long> (r.changes));
        std::printf ("flood-main-calls: %llu\n", static_cast<unsigned long long> (r.mainCalls));
        std::printf ("flood-main-max-wait-ms: %.2f\n", r.longestMainWaitMs);
        std::printf ("flood-main-median-wait-ms: %.2f\n", r.medianMainWaitMs);
        std::printf ("flood-main-p99-wait-ms: %.2f\n", r.p99MainWaitMs);
        std::printf ("flood-idle-max-ms: %.2f\n", r.longestIdleMs);
        std::printf ("flood-chunk-max-ms: %.2f\n", r.longestChunkMs);
        std::printf ("flood-audio-blocks: %llu\n", static_cast<unsigned long long> (r.audioBlocks));
        std::printf ("flood-audio-max-block-ms: %.2f\n", r.longestAudioBlockMs);
        std::printf ("flood-rss-before-mb: %.1f\n", r.rssBeforeMb);
        std::printf ("flood-rss-peak-mb: %.1f\n", r.rssPeakMb);
        std::printf ("flood-rss-after-mb: %.1f\n", r.rssAfterMb);
        std::printf ("flood-held-mb: %.1f\n", r.rssAfterMb - r.rssBeforeMb);
        std::fflush (stdout);
        // The transport goes back to --start after the flood, so playing begins there.
        transport.locate (o.start);
    }

    // Locates are queued after the flood, counting frames from the transport's frame count at this
    // point.
    for (const auto& [frame, ppq] : o.locates)
        transport.locateAfter (frame, ppq);

    transport.play();
    // Frames for bars·4 quarters from the current position, rounded up; with a loop, the run still
    // lasts this many frames.
    host.run (host.framesForBeats (o.bars * 4.0));

    if (o.tailBeats > 0.0)
    {
        transport.stop();
        // The tail runs stopped, so the position stays where playing ended, and its length is
        // measured from there.
        host.run (host.framesForBeats (o.tailBeats));
    }

    // Events come from the first instance only; those with no bytes are counted below but not
    // printed.
    const auto events = first.outputEvents();

    for (const auto& e : events)
        if (! e.bytes.empty())
            printEvent (e);

    int status = 0;

    if (! o.chunkOut.empty())
    {
        const auto chunk = first.getChunk();

        if (! writeFile (o.chunkOut, chunk))
        {
            std::fprintf (stderr, "qvhost: cannot write %s\n", o.chunkOut.c_str());
            status = 4;
        }

        // The size is printed even when writing failed.
        std::printf ("chunk-out: %zu bytes\n", chunk.size());
    }

    if (! o.midiOut.empty())
    {
        // The MIDI file takes --bpm alone as its tempo and for turning sample times into ticks, at
        // 480 ticks per quarter.
        if (! MidiFileWriter (o.bpm, o.rate).write (o.midiOut, events, error))
        {
            std::fprintf (stderr, "qvhost: %s\n", error.c_str());
            status = 4;
        }
    }

    // Summary lines for tests, covering every block part run.
    std::printf ("frames: %lld\n", static_cast<long long> (host.elapsedFrames()));
    std::printf ("blocks: %lld\n", static_cast<long long> (host.blocksProcessed()));
    std::printf ("events: %zu\n", events.size());
    std::printf ("automation: %llu\n", static_cast<unsigned long long> (first.automationCount()));
    std::printf ("max-abs: %g\n", static_cast<double> (first.maxAbsOutput()));

    // Each further instance gets one line with its own counts.
    for (std::size_t i = 1; i < host.plugins().size(); ++i)
        std::printf ("instance %zu: events %zu max-abs %g\n", i, host.plugins()[i]->outputEvents().size(),
                     static_cast<double> (host.plugins()[i]->maxAbsOutput()));

    // Silence is judged over every instance.
    bool silent = true;

    for (const auto& plugin : host.plugins())
        silent = silent && plugin->maxAbsOutput() == 0.0f;

    // Every instance is unloaded before the status is decided, so each pass leaves none behind.
    host.unloadAll();
    std::fflush (stdout);

    // A file error (4) takes precedence over exit 3.
    if (status == 0 && o.expectSilence && ! silent)
        status = 3;

    return status;
}

} // namespace

int main (int argc, char** argv)
{
    Options options;
    std::string error;

    if (! parseArgs (argc, argv, options, error))
    {
        // --help prints only the usage, on stdout, with exit 0; other errors print the message and
        // the usage on stderr, with exit 2.
        if (error != "help")
            std::fprintf (stderr, "qvhost: %s\n", error.c_str());

        std::fputs (usageText, error == "help" ? stdout : stderr);
        return error == "help" ? 0 : 2;
    }

    // Xlib must be made thread-safe before the plug-in can touch it.
    if (options.editorMs >= 0)
        EditorWindow::prepareDisplay();

    int status = 0;

    // Passes stop at the first non-zero status, which becomes the exit status.
    for (int pass = 0; pass < options.repeat && status == 0; ++pass)
    {
        if (options.repeat > 1)
            std::printf ("pass: %d\n", pass + 1);

        status = runOnce (options);
    }

    return status;
}
