/*
 * Hosts one VST 2 plug-in: loads it, forwards dispatcher calls and parameters, feeds it MIDI and
 * audio blocks, and answers its callbacks. Callbacks are routed to the right instance through a
 * registry keyed by the AEffect pointer, with a thread-local fallback while the entry point runs.
 * The expected order is load, configure while suspended, resume, process per block, and suspend or
 * unload; process stores the time info and block start that the callbacks made during that block
 * read back. MIDI and automation the plug-in sends are recorded under their own locks for other
 * threads to copy.
 */
#include "HostedPlugin.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <stdexcept>

namespace qvhost
{

namespace
{
    // Callbacks arrive with only the AEffect pointer; this finds the instance.
    std::mutex registryLock;
    // Entries are added only after the magic check and removed in unload; hostCallback holds
    // registryLock for the whole callback, so callbacks from different threads run one at a time.
    std::map<const vst::AEffect*, HostedPlugin*> registry;

    // The entry point calls back before it has returned the AEffect.
    thread_local HostedPlugin* loadingInstance = nullptr;
    // Thread-local, so only the thread currently inside process reports the realtime level.
    thread_local bool insideProcess = false;

    // Written into the outputs before each block: a plug-in that leaves them
    // untouched shows up as loud instead of silent.
    constexpr float unwrittenOutput = 1000.0f;

    // Matched exactly and case-sensitively against the plug-in's query string.
    const char* const hostCanDos[] = { "sendVstEvents", "sendVstMidiEvent", "receiveVstEvents",
                                       "receiveVstMidiEvent", "sendVstTimeInfo", "sizeWindow" };

    // capacity must be at least 1: at most capacity-1 characters are copied and the last byte is
    // always the terminator.
    void copyString (void* dest, const char* text, std::size_t capacity)
    {
        std::strncpy (static_cast<char*> (dest), text, capacity - 1);
        static_cast<char*> (dest)[capacity - 1] = 0;
    }

    // Answers that do not depend on the instance.
    vst::VstIntPtr answerGenerically (vst::VstInt32 opcode, void* ptr)
    {
        switch (opcode)
        {
            case vst::audioMasterVersion:
                return kVstVersion;

            case vst::audioMasterGetVendorString:
                copyString (ptr, "QV-Plugins", vst::kVstMaxVendorStrLen);
                return 1;

            case vst::audioMasterGetProductString:
                copyString (ptr, "qvhost", vst::kVstMaxProductStrLen);
                return 1;

            case vst::audioMasterGetVendorVersion:
                return 1000;

            case vst::audioMasterGetCurrentProcessLevel:
                return insideProcess ? vst::kVstProcessLevelRealtime : vst::kVstProcessLevelUser;

            case vst::audioMasterCanDo:
                if (ptr != nullptr)
                    for (const char* what : hostCanDos)
                        if (std::strcmp (static_cast<const char*> (ptr), what) == 0)
                            return 1;
                return 0;

            default:
                return 0;
        }
    }
} // namespace

HostedPlugin::~HostedPlugin()
{
    unload();
}

// Loading over an existing plug-in unloads it first; on every failure the library is closed and
// effect stays null.
bool HostedPlugin::load (const std::string& path, std::string& error)
{
    unload();

    if (! library.open (path, error))
        return false;

    // Set only around the entry point call, which is the one time the plug-in may call back with
    // an AEffect not yet registered.
    loadingInstance = this;
    vst::AEffect* created = library.entryPoint() (&HostedPlugin::hostCallback);
    loadingInstance = nullptr;

    if (created == nullptr)
    {
        error = "the entry point returned no effect";
        library.close();
        return false;
    }

    if (created->magic != vst::kEffectMagic || created->dispatcher == nullptr)
    {
        error = "the effect has a bad magic number or no dispatcher";
        library.close();
        return false;
    }

    {
        std::lock_guard<std::mutex> lock (registryLock);
        // Registered before effOpen, so callbacks made during effOpen find this instance.
        registry[created] = this;
    }

    // effect must be set before effOpen is dispatched, since dispatch does nothing while it is
    // null.
    effect = created;
    dispatch (vst::effOpen);
    return true;
}

// Does nothing if nothing is loaded; a running plug-in gets stop and mains-off before effClose.
void HostedPlugin::unload()
{
    if (effect == nullptr)
        return;

    if (resumed)
        suspend();

    dispatch (vst::effClose);

    {
        std::lock_guard<std::mutex> lock (registryLock);
        // After erasing, any further callback for this AEffect gets only the generic answers.
        registry.erase (effect);
    }

    effect = nullptr;
    library.close();
}

vst::VstIntPtr HostedPlugin::dispatch (vst::VstInt32 opcode, vst::VstInt32 index, vst::VstIntPtr value,
                                       void* ptr, float opt)
{
    // With no plug-in loaded every dispatch returns 0, which makes the wrappers below no-ops.
    if (effect == nullptr)
        return 0;

    return effect->dispatcher (effect, opcode, index, value, ptr, opt);
}

std::string HostedPlugin::dispatchString (vst::VstInt32 opcode, vst::VstInt32 index)
{
    // Far larger than the nominal limits: plug-ins often write past them.
    char buffer[512] = {};
    // The zeroed buffer gives an empty string if the plug-in writes nothing; the forced last zero
    // cuts unterminated text at 511 characters.
    dispatch (opcode, index, 0, buffer);
    buffer[sizeof (buffer) - 1] = 0;
    return buffer;
}

PluginIdentity HostedPlugin::identity()
{
    // Left default-constructed when nothing is loaded.
    PluginIdentity id;

    if (effect == nullptr)
        return id;

    id.effectName = dispatchString (vst::effGetEffectName, 0);
    id.vendor = dispatchString (vst::effGetVendorString, 0);
    id.product = dispatchString (vst::effGetProductString, 0);
    id.vendorVersion = static_cast<std::int32_t> (dispatch (vst::effGetVendorVersion));
    id.vstVersion = static_cast<std::int32_t> (dispatch (vst::effGetVstVersion));
    id.category = static_cast<std::int32_t> (dispatch (vst::effGetPlugCategory));
    id.uniqueId = effect->uniqueID;
    id.version = effect->version;
    id.flags = effect->flags;
    id.numInputs = effect->numInputs;
    id.numOutputs = effect->numOutputs;
    id.numParams = effect->numParams;
    id.numPrograms = effect->numPrograms;
    return id;
}

int HostedPlugin::canDo (const std::string& what)
{
    const auto answer = dispatch (vst::effCanDo, 0, 0, const_cast<char*> (what.c_str()));
    // Any positive answer becomes 1 and any negative one -1.
    return answer > 0 ? 1 : (answer < 0 ? -1 : 0);
}

void HostedPlugin::configure (double newSampleRate, int maxBlockSize)
{
    if (resumed)
        throw std::logic_error ("configure needs a suspended plug-in");

    sampleRate = newSampleRate;
    // A block size of 0 or below becomes 1.
    blockSize = maxBlockSize > 0 ? maxBlockSize : 1;

    dispatch (vst::effSetSampleRate, 0, 0, nullptr, static_cast<float> (sampleRate));
    dispatch (vst::effSetBlockSize, 0, blockSize);

    const int numIns = effect != nullptr ? effect->numInputs : 0;
    const int numOuts = effect != nullptr ? effect->numOutputs : 0;

    // Buffers follow the plug-in's channel counts at this moment; without a plug-in there are
    // none.
    inputs.assign (static_cast<std::size_t> (numIns), std::vector<float> (static_cast<std::size_t> (blockSize)));
    outputs.assign (static_cast<std::size_t> (numOuts), std::vector<float> (static_cast<std::size_t> (blockSize)));
    inputPointers.clear();
    outputPointers.clear();

    // The pointer arrays are rebuilt after assign because assign allocates new channel storage.
    for (auto& channel : inputs)
        inputPointers.push_back (channel.data());

    for (auto& channel : outputs)
        outputPointers.push_back (channel.data());
}

void HostedPlugin::resume()
{
    // Does nothing when already running or unloaded; suspend undoes the two steps in reverse
    // order.
    if (resumed || effect == nullptr)
        return;

    dispatch (vst::effMainsChanged, 0, 1);
    dispatch (vst::effStartProcess);
    resumed = true;
}

void HostedPlugin::suspend()
{
    if (! resumed)
        return;

    dispatch (vst::effStopProcess);
    dispatch (vst::effMainsChanged, 0, 0);
    resumed = false;
}

float HostedPlugin::getParameter (int index)
{
    return effect != nullptr ? effect->getParameter (effect, index) : 0.0f;
}

void HostedPlugin::setParameter (int index, float value)
{
    if (effect != nullptr)
        effect->setParameter (effect, index, value);
}

std::string HostedPlugin::parameterName (int index)    { return dispatchString (vst::effGetParamName, index); }
std::string HostedPlugin::parameterLabel (int index)   { return dispatchString (vst::effGetParamLabel, index); }
std::string HostedPlugin::parameterDisplay (int index) { return dispatchString (vst::effGetParamDisplay, index); }

bool HostedPlugin::canBeAutomated (int index)
{
    return dispatch (vst::effCanBeAutomated, index) != 0;
}

std::vector<std::uint8_t> HostedPlugin::getChunk()
{
    void* data = nullptr;
    // The plug-in keeps ownership of data, so it is copied out at once; a size of 0 or below or a
    // null pointer gives an empty vector.
    const auto size = dispatch (vst::effGetChunk, 0, 0, &data);

    if (size <= 0 || data == nullptr)
        return {};

    const auto* bytes = static_cast<const std::uint8_t*> (data);
    return std::vector<std::uint8_t> (bytes, bytes + size);
}

vst::VstIntPtr HostedPlugin::setChunk (const std::vector<std::uint8_t>& data)
{
    // A private, writable copy: the ABI passes a non-const pointer.
    std::vector<std::uint8_t> copy (data);
    return dispatch (vst::effSetChunk, 0, static_cast<vst::VstIntPtr> (copy.size()), copy.data());
}

void HostedPlugin::scheduleMidi (std::int64_t sample, std::vector<std::uint8_t> bytes)
{
    // Order does not matter here: messages are sorted when their block is sent.
    pendingMidi.push_back ({ sample, std::move (bytes) });
}

// A message goes with the first block whose end passes its sample: for blockStart 1024 and 512
// frames, sample 1535 is sent and 1536 waits; samples already past are sent at delta 0.
void HostedPlugin::sendDueMidi (std::int64_t blockStart, int frames)
{
    // Sent messages stay alive in inFlight until the next block: the plug-in
    // may read sysex dumps until its process call returns.
    inFlight.clear();
    std::vector<PendingMidi> later;

    for (auto& pending : pendingMidi)
        (pending.sample < blockStart + frames ? inFlight : later).push_back (std::move (pending));

    pendingMidi = std::move (later);

    if (inFlight.empty())
        return;

    // Stable, so messages for the same sample keep the order they were scheduled in.
    std::stable_sort (inFlight.begin(), inFlight.end(),
                      [] (const PendingMidi& a, const PendingMidi& b) { return a.sample < b.sample; });

    midiInStorage.clear();
    sysexInStorage.clear();
    // Reserved to the full count so push_back never reallocates and the event pointers taken below
    // stay valid.
    midiInStorage.reserve (inFlight.size());
    sysexInStorage.reserve (inFlight.size());
    std::vector<vst::VstEvent*> pointers;

    for (auto& message : inFlight)
    {
        // Empty messages are skipped and never reach the plug-in.
        if (message.bytes.empty())
            continue;

        const auto delta = static_cast<vst::VstInt32> (message.sample > blockStart ? message.sample - blockStart : 0);

        if (message.bytes[0] == 0xf0)
        {
            vst::VstMidiSysexEvent e {};
            e.type = vst::kVstSysExType;
            e.byteSize = static_cast<vst::VstInt32> (sizeof (e));
            e.deltaFrames = delta;
            e.dumpBytes = static_cast<vst::VstInt32> (message.bytes.size());
            // Points into the message bytes held by inFlight, which is why inFlight is kept until
            // the next call.
            e.sysexDump = reinterpret_cast<char*> (message.bytes.data());
            sysexInStorage.push_back (e);
            pointers.push_back (reinterpret_cast<vst::VstEvent*> (&sysexInStorage.back()));
        }
        else
        {
            vst::VstMidiEvent e {};
            e.type = vst::kVstMidiType;
            e.byteSize = static_cast<vst::VstInt32> (sizeof (e));
            e.deltaFrames = delta;
            // At most three bytes are copied; shorter messages keep the zeros from the
            // value-initialised event.
            std::memcpy (e.midiData, message.bytes.data(), message.bytes.size() < 3 ? message.bytes.size() : 3);
            midiInStorage.push_back (e);
            pointers.push_back (reinterpret_cast<vst::VstEvent*> (&midiInStorage.back()));
        }
    }

    // VstEvents ends in a two-entry array that really holds numEvents entries.
    const auto headerSize = __builtin_offsetof (vst::VstEvents, events);
    // Zero-filled room for every pointer plus two spare entries, so the declared two-entry array
    // is always backed even when there are few or no events.
    eventsBlock.assign (headerSize + (pointers.size() + 2) * sizeof (vst::VstEvent*), 0);
    auto* events = reinterpret_cast<vst::VstEvents*> (eventsBlock.data());
    events->numEvents = static_cast<vst::VstInt32> (pointers.size());
    std::memcpy (eventsBlock.data() + headerSize, pointers.data(), pointers.size() * sizeof (vst::VstEvent*));

    dispatch (vst::effProcessEvents, 0, 0, events);
}

void HostedPlugin::process (const vst::VstTimeInfo& time, std::int64_t blockStart, int frames)
{
    if (effect == nullptr || frames <= 0)
        return;

    // Buffers were sized to the configured block size, so a longer block is refused rather than
    // overrun.
    if (frames > blockSize)
        throw std::logic_error ("block larger than the configured block size");

    // Stored before MIDI is sent and the plug-in processes, so audioMasterGetTime and output
    // events during this block see this block's time and start.
    currentTime = time;
    currentBlockStart = blockStart;

    sendDueMidi (blockStart, frames);

    // Inputs are always silence.
    for (auto& channel : inputs)
        std::fill (channel.begin(), channel.begin() + frames, 0.0f);

    const bool replacing = (effect->flags & vst::effFlagsCanReplacing) != 0 && effect->processReplacing != nullptr;

    // A replacing plug-in must overwrite the outputs, so untouched samples show as 1000; the
    // accumulating process call adds into outputs and gets zeros. With neither function, the
    // outputs keep this fill.
    for (auto& channel : outputs)
        std::fill (channel.begin(), channel.begin() + frames, replacing ? unwrittenOutput : 0.0f);

    insideProcess = true;

    if (replacing)
        effect->processReplacing (effect, inputPointers.data(), outputPointers.data(), frames);
    else if (effect->process != nullptr)
        effect->process (effect, inputPointers.data(), outputPointers.data(), frames);

    insideProcess = false;

    for (const auto& channel : outputs)
    {
        // Only the frames just processed are scanned; once maxAbs is infinite no finite sample can
        // lower it, so it stays infinite until reset.
        for (int i = 0; i < frames; ++i)
        {
            const float v = channel[static_cast<std::size_t> (i)];

            if (! std::isfinite (v))
                maxAbs = INFINITY;
            else if (std::fabs (v) > maxAbs)
                maxAbs = std::fabs (v);
        }
    }
}

void HostedPlugin::collectEvents (const vst::VstEvents* events)
{
    if (events == nullptr)
        return;

    // Quarter notes per sample: at 120 BPM and 48000 Hz a delta of 480 frames adds 0.02; while
    // stopped the position stays at the block's ppqPos.
    const double ppqPerSample = currentTime.sampleRate > 0.0 ? currentTime.tempo / (60.0 * currentTime.sampleRate) : 0.0;
    const bool playing = (currentTime.flags & vst::kVstTransportPlaying) != 0;

    std::lock_guard<std::mutex> lock (recordLock);

    for (int i = 0; i < events->numEvents; ++i)
    {
        const vst::VstEvent* e = events->events[i];

        if (e == nullptr)
            continue;

        TimedMidi out;
        // Deltas are taken relative to the start of the block last passed to process, also for
        // events sent between process calls.
        out.sample = currentBlockStart + e->deltaFrames;
        out.ppq = currentTime.ppqPos + (playing ? e->deltaFrames * ppqPerSample : 0.0);

        if (e->type == vst::kVstMidiType)
        {
            const auto* m = reinterpret_cast<const vst::VstMidiEvent*> (e);
            const auto status = static_cast<std::uint8_t> (m->midiData[0]);
            int length = shortMessageLength (status);

            // A status of unknown length, such as a sysex start or a data byte, is kept as all
            // three bytes.
            if (length == 0)
                length = 3;

            for (int b = 0; b < length; ++b)
                out.bytes.push_back (static_cast<std::uint8_t> (m->midiData[b]));
        }
        else if (e->type == vst::kVstSysExType)
        {
            const auto* s = reinterpret_cast<const vst::VstMidiSysexEvent*> (e);

            // An empty or null dump is still recorded, as a message with no bytes.
            if (s->sysexDump != nullptr && s->dumpBytes > 0)
                out.bytes.assign (reinterpret_cast<const std::uint8_t*> (s->sysexDump),
                                  reinterpret_cast<const std::uint8_t*> (s->sysexDump) + s->dumpBytes);
        }
        else
        {
            // Event types other than MIDI and sysex are dropped.
            continue;
        }

        collected.push_back (std::move (out));
    }
}

std::vector<TimedMidi> HostedPlugin::outputEvents() const
{
    std::lock_guard<std::mutex> lock (recordLock);
    // Returns a copy, taken under the lock, so it can be called while the plug-in is still sending
    // events.
    return collected;
}

void HostedPlugin::clearOutputEvents()
{
    std::lock_guard<std::mutex> lock (recordLock);
    collected.clear();
}

std::vector<AutomationRecord> HostedPlugin::automation() const
{
    return automationLog.records();
}

void HostedPlugin::requestedEditorSize (int& width, int& height) const
{
    width = editorWidth.load();
    height = editorHeight.load();
}

vst::VstIntPtr HostedPlugin::hostCallback (vst::AEffect* effect, vst::VstInt32 opcode, vst::VstInt32 index,
                                           vst::VstIntPtr value, void* ptr, float opt)
{
    // The registry is searched first; an AEffect not found there falls back to the loading
    // instance, and failing that to the generic answers.
    std::lock_guard<std::mutex> lock (registryLock);

    HostedPlugin* instance = nullptr;
    const auto found = registry.find (effect);

    if (found != registry.end())
        instance = found->second;
    else if (loadingInstance != nullptr)
        instance = loadingInstance;

    if (instance == nullptr)
        return answerGenerically (opcode, ptr);

    return instance->handleCallback (opcode, index, value, ptr, opt);
}

vst::VstIntPtr HostedPlugin::handleCallback (vst::VstInt32 opcode, vst::VstInt32 index, vst::VstIntPtr value,
                                             void* ptr, float opt)
{
    switch (opcode)
    {
        case vst::audioMasterGetTime:
            // Gives 0 until process has stored a time with a positive sample rate; the pointer
            // stays valid because currentTime is a member.
            return currentTime.sampleRate > 0.0 ? reinterpret_cast<vst::VstIntPtr> (&currentTime) : 0;

        case vst::audioMasterProcessEvents:
            collectEvents (static_cast<const vst::VstEvents*> (ptr));
            return 1;

        case vst::audioMasterGetSampleRate:
            // Returned as a whole number: 44100.5 becomes 44100.
            return static_cast<vst::VstIntPtr> (sampleRate);

        case vst::audioMasterGetBlockSize:
            return blockSize;

        case vst::audioMasterCurrentId:
            return effect != nullptr ? effect->uniqueID : 0;

        case vst::audioMasterIdle:
            return 1;

        case vst::audioMasterIOChanged:
            ++ioChanges;
            return 1;

        case vst::audioMasterUpdateDisplay:
            ++updateDisplays;
            return 1;

        case vst::audioMasterSizeWindow:
            // Width arrives in index and height in value; the serial is bumped after both are
            // stored, so a reader that sees a new serial also sees sizes at least as recent as
            // that request.
            editorWidth = index;
            editorHeight = static_cast<int> (value);
            ++resizeSerial;
            return 1;

        case vst::audioMasterBeginEdit:
        case vst::audioMasterEndEdit:
        case vst::audioMasterAutomate:
        {
            AutomationRecord record;
            record.kind = opcode == vst::audioMasterBeginEdit ? AutomationRecord::Kind::beginEdit
                        : opcode == vst::audioMasterEndEdit   ? AutomationRecord::Kind::endEdit
                                                              : AutomationRecord::Kind::automate;
            record.index = index;
            // Only automate carries a value; begin and end edit record 0.
            record.value = opcode == vst::audioMasterAutomate ? opt : 0.0f;

            // Not under recordLock: the audio path takes that one.
            automationLog.add (record);
            return 1;
        }

        default:
            return answerGenerically (opcode, ptr);
    }
}

} // namespace qvhost
