// A test double: a tiny VST 2.4 instrument that records what its host does
// and echoes incoming MIDI with the note number raised by one.

#include "ProbeProtocol.h"
#include "VstAbi.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <new>

namespace
{

using namespace vst;

// Per-instance state: createProbe allocates it and stores it in effect.object, and effClose
// deletes it. The AEffect given to the host is the embedded effect member, so that pointer is
// valid exactly as long as the Probe is.
struct Probe
{
    AEffect effect {};
    audioMasterCallback host = nullptr;
    // The initial values are Level 0, Skip 0 and Fixed 0.5. Because Skip starts below 0.5,
    // processReplacing writes the outputs.
    float params[probe::numParams] = { 0.0f, 0.0f, 0.5f };
    probe::Log log;
    // effGetChunk hands the host a pointer into this buffer, so the pointer stays valid until the
    // next effGetChunk or until the instance is deleted.
    std::vector<unsigned char> chunk;
    // effProcessEvents collects the raised-note copies here, and the next processReplacing sends
    // them to the host and then empties the list.
    std::vector<VstMidiEvent> echo;
    ERect rect { 0, 0, probe::editorHeight, probe::editorWidth };
};

// A chunk is these 4 marker bytes followed by the raw bytes of params: with 4-byte floats that is
// 4 + 12 = 16 bytes.
constexpr char chunkMarker[4] = { 'P', 'R', 'B', '1' };

Probe* probeOf (AEffect* e)
{
    return static_cast<Probe*> (e->object);
}

void copyText (void* dest, const char* text)
{
    std::strcpy (static_cast<char*> (dest), text);
}

// Every opcode not handled below returns 0. The log counters let a test check which calls the host
// made and how many times.
VstIntPtr dispatcher (AEffect* e, VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr, float opt)
{
    Probe& p = *probeOf (e);
    static const char* const names[probe::numParams] = { "Level", "Skip", "Fixed" };

    switch (opcode)
    {
        case effOpen:            ++p.log.opens; return 0;
        // This deletes the embedded AEffect along with the Probe, so the host may not use e after
        // effClose returns.
        case effClose:           delete &p; return 0;
        case effSetSampleRate:   p.log.sampleRate = opt; return 0;
        case effSetBlockSize:    p.log.blockSize = value; return 0;
        // A nonzero value counts as a resume and zero counts as a suspend. The conditional yields
        // a reference, so exactly one counter is incremented.
        case effMainsChanged:    ++(value != 0 ? p.log.resumes : p.log.suspends); return 0;
        case effStartProcess:    ++p.log.starts; return 0;
        case effStopProcess:     ++p.log.stops; return 0;
        case effGetEffectName:   copyText (ptr, "QV Probe"); return 1;
        case effGetVendorString: copyText (ptr, "QV-Tests"); return 1;
        case effGetProductString: copyText (ptr, "Probe"); return 1;
        case effGetVendorVersion: return 42;
        case effGetPlugCategory: return kPlugCategSynth;
        case effGetVstVersion:   return kVstVersion;
        case effCanDo:           return std::strcmp (static_cast<const char*> (ptr), "receiveVstMidiEvent") == 0 ? 1 : 0;

        case effGetParamName:    copyText (ptr, names[index]); return 0;
        // Only the level parameter has a unit label; the other indices get an empty string.
        case effGetParamLabel:   copyText (ptr, index == probe::levelParam ? "lin" : ""); return 0;
        // The value is printed with three decimals, so 0.5 becomes "0.500", and the text is cut to
        // kVstMaxParamStrLen bytes including the terminator.
        case effGetParamDisplay: std::snprintf (static_cast<char*> (ptr), kVstMaxParamStrLen, "%.3f", (double) p.params[index]); return 0;
        case effCanBeAutomated:  return index == probe::fixedParam ? 0 : 1;

        case effGetChunk:
            // The chunk is rebuilt from the current params on every request, so the bytes a host
            // gets are the values at the time of the call.
            p.chunk.assign (chunkMarker, chunkMarker + 4);
            p.chunk.insert (p.chunk.end(), reinterpret_cast<unsigned char*> (p.params),
                            reinterpret_cast<unsigned char*> (p.params) + sizeof (p.params));
            *static_cast<void**> (ptr) = p.chunk.data();
            return static_cast<VstIntPtr> (p.chunk.size());

        case effSetChunk:
            // A chunk with the wrong length or marker is refused with 0 and leaves params
            // unchanged.
            if (value != static_cast<VstIntPtr> (4 + sizeof (p.params)) || std::memcmp (ptr, chunkMarker, 4) != 0)
                return 0;
            std::memcpy (p.params, static_cast<const char*> (ptr) + 4, sizeof (p.params));
            return 1;

        case effProcessEvents:
        {
            const auto* events = static_cast<const VstEvents*> (ptr);

            for (int i = 0; i < events->numEvents; ++i)
            {
                const VstEvent* ev = events->events[i];
                probe::MidiIn in;
                // The block field is the count of blocks logged so far. That count is the index
                // processReplacing will give the block it logs next, the block these events were
                // delivered for.
                in.block = static_cast<int> (p.log.blocks.size());
                in.deltaFrames = ev->deltaFrames;

                // An event that is neither MIDI nor SysEx is still logged, with its delta frames
                // and no bytes.
                if (ev->type == kVstMidiType)
                {
                    const auto* m = reinterpret_cast<const VstMidiEvent*> (ev);
                    in.bytes.assign (m->midiData, m->midiData + 3);

                    VstMidiEvent out = *m;
                    // The note number is raised by one and masked to 7 bits, so 60 becomes 61 and
                    // 127 wraps to 0. The status and velocity bytes are left unchanged.
                    out.midiData[1] = static_cast<char> ((m->midiData[1] + 1) & 0x7f);
                    p.echo.push_back (out);
                }
                else if (ev->type == kVstSysExType)
                {
                    const auto* s = reinterpret_cast<const VstMidiSysexEvent*> (ev);
                    in.bytes.assign (s->sysexDump, s->sysexDump + s->dumpBytes);
                }

                p.log.midiIn.push_back (in);
            }

            return 1;
        }

        case effEditGetRect:     *static_cast<ERect**> (ptr) = &p.rect; return 1;
        case effEditOpen:
            ++p.log.editorOpens;
            p.log.editorWindow = reinterpret_cast<std::uintptr_t> (ptr);
            // The probe asks the host to resize the editor to 400 x 300 while the host is still
            // inside effEditOpen.
            p.host (e, audioMasterSizeWindow, probe::editorResizeWidth, probe::editorResizeHeight, nullptr, 0.0f);
            return 1;
        case effEditIdle:        ++p.log.editorIdles; return 0;
        case effEditClose:       ++p.log.editorCloses; return 0;

        case effVendorSpecific:
            // The returned pointer gives a test direct access to the live log until effClose
            // deletes the instance.
            if (index == probe::getLogIndex)
            {
                *static_cast<probe::Log**> (ptr) = &p.log;
                return 1;
            }

            if (index == probe::callHostIndex)
            {
                // The test fills in opcode, index, value, ptr and opt. The probe calls its host
                // with those values and writes the answer back into result.
                auto* call = static_cast<probe::HostCall*> (ptr);
                call->result = p.host (e, call->opcode, call->index, call->value, call->ptr, call->opt);
                return 1;
            }

            return 0;

        default:
            return 0;
    }
}

// Out-of-range indices are ignored.
void setParameter (AEffect* e, VstInt32 index, float value)
{
    if (index >= 0 && index < probe::numParams)
        probeOf (e)->params[index] = value;
}

float getParameter (AEffect* e, VstInt32 index)
{
    return index >= 0 && index < probe::numParams ? probeOf (e)->params[index] : 0.0f;
}

void processReplacing (AEffect* e, float** /*inputs*/, float** outputs, VstInt32 frames)
{
    Probe& p = *probeOf (e);
    probe::Block block;
    block.frames = frames;

    // When the host returns a null time pointer, the block keeps hasTime false and zeroed time
    // fields.
    if (const auto* t = reinterpret_cast<const VstTimeInfo*> (p.host (e, audioMasterGetTime, 0, 0, nullptr, 0.0f)))
    {
        block.hasTime = true;
        block.samplePos = t->samplePos;
        block.sampleRate = t->sampleRate;
        block.ppqPos = t->ppqPos;
        block.tempo = t->tempo;
        block.barStartPos = t->barStartPos;
        block.cycleStartPos = t->cycleStartPos;
        block.cycleEndPos = t->cycleEndPos;
        block.timeSigNumerator = t->timeSigNumerator;
        block.timeSigDenominator = t->timeSigDenominator;
        block.flags = t->flags;
    }

    block.processLevel = p.host (e, audioMasterGetCurrentProcessLevel, 0, 0, nullptr, 0.0f);
    p.log.blocks.push_back (block);

    // If Skip is 0.5 or more, the output buffers are left untouched. Otherwise every sample of
    // each of the two outputs is set to the Level value.
    if (p.params[probe::skipParam] < 0.5f)
        for (int c = 0; c < e->numOutputs; ++c)
            for (int i = 0; i < frames; ++i)
                outputs[c][i] = p.params[probe::levelParam];

    if (! p.echo.empty())
    {
        // A byte buffer holds the VstEvents header plus one pointer per echoed event, which makes
        // room for the variable-length events tail.
        std::vector<unsigned char> storage (sizeof (VstEvents) + p.echo.size() * sizeof (VstEvent*));
        auto* events = reinterpret_cast<VstEvents*> (storage.data());
        events->numEvents = static_cast<VstInt32> (p.echo.size());

        for (std::size_t i = 0; i < p.echo.size(); ++i)
            events->events[i] = reinterpret_cast<VstEvent*> (&p.echo[i]);

        p.host (e, audioMasterProcessEvents, 0, 0, events, 0.0f);
        p.echo.clear();
    }
}

AEffect* createProbe (audioMasterCallback host)
{
    // The nothrow form turns an allocation failure into a null return to the host instead of an
    // exception.
    auto* p = new (std::nothrow) Probe;

    if (p == nullptr)
        return nullptr;

    p->host = host;
    // This records what the host answers to audioMasterVersion when the effect argument is null,
    // before any AEffect exists.
    p->log.versionDuringEntry = host (nullptr, audioMasterVersion, 0, 0, nullptr, 0.0f);

    AEffect& e = p->effect;
   #if PROBE_BAD_MAGIC
    e.magic = 0x50747356;   // 'VstP' byte-swapped
    // A host refuses this effect without closing it (a bad magic means nothing in it can be
    // trusted), so effClose never frees it: the library keeps it until the next load or unload.
    static std::unique_ptr<Probe> refused;
    refused.reset (p);
   #else
    e.magic = kEffectMagic;
   #endif
    e.dispatcher = dispatcher;
    e.setParameter = setParameter;
    e.getParameter = getParameter;
    e.processReplacing = processReplacing;
    e.numPrograms = 1;
    e.numParams = probe::numParams;
    e.numInputs = 0;
    e.numOutputs = 2;
    e.flags = effFlagsHasEditor | effFlagsCanReplacing | effFlagsProgramChunks | effFlagsIsSynth;
    e.object = p;
    e.uniqueID = probe::uniqueId;
    e.version = 7;
    return &e;
}

} // namespace

// PROBE_ENTRY 2: both entry points; 1: only "main", as many Linux plug-ins
// do; 0: none (a library that is no plug-in).
#if PROBE_ENTRY >= 1
extern "C" __attribute__ ((visibility ("default"))) vst::AEffect* probeMain (vst::audioMasterCallback host) asm ("main");
// The asm label on the declaration above exports this function under the symbol name main.
extern "C" __attribute__ ((visibility ("default"))) vst::AEffect* probeMain (vst::audioMasterCallback host)
{
    return createProbe (host);
}
#endif

#if PROBE_ENTRY >= 2
extern "C" __attribute__ ((visibility ("default"))) vst::AEffect* VSTPluginMain (vst::audioMasterCallback host)
{
    return createProbe (host);
}
#endif

#if PROBE_ENTRY == 0
extern "C" __attribute__ ((visibility ("default"))) int probeIsNoPlugin()
{
    // This exports one symbol that is not an entry point.
    return createProbe != nullptr;
}
#endif
