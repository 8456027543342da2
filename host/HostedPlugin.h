#pragma once

#include "AutomationLog.h"
#include "HostTypes.h"
#include "PluginLibrary.h"
#include "VstAbi.h"

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

namespace qvhost
{

// One loaded plug-in instance and the host side of its callback.
class HostedPlugin
{
public:
    HostedPlugin() = default;
    ~HostedPlugin();

    HostedPlugin (const HostedPlugin&) = delete;
    HostedPlugin& operator= (const HostedPlugin&) = delete;

    // dlopen, entry point, magic check and effOpen.
    bool load (const std::string& path, std::string& error);
    // Suspends if needed, effClose, dlclose.
    void unload();

    bool isLoaded() const { return effect != nullptr; }
    vst::AEffect* aeffect() const { return effect; }
    const std::string& entryName() const { return library.entryName(); }

    vst::VstIntPtr dispatch (vst::VstInt32 opcode, vst::VstInt32 index = 0, vst::VstIntPtr value = 0,
                             void* ptr = nullptr, float opt = 0.0f);

    PluginIdentity identity();
    // 1 yes, -1 no, 0 don't know.
    int canDo (const std::string& what);

    // effSetSampleRate + effSetBlockSize; only while suspended.
    void configure (double sampleRate, int maxBlockSize);
    // effMainsChanged 1 + effStartProcess.
    void resume();
    // effStopProcess + effMainsChanged 0.
    void suspend();
    bool isResumed() const { return resumed; }

    float getParameter (int index);
    void setParameter (int index, float value);
    std::string parameterName (int index);
    std::string parameterLabel (int index);
    std::string parameterDisplay (int index);
    bool canBeAutomated (int index);

    std::vector<std::uint8_t> getChunk();
    // Returns the plug-in's answer, which means little: JUCE's wrapper always gives 0.
    vst::VstIntPtr setChunk (const std::vector<std::uint8_t>& data);

    // Queues a message for the block that contains this absolute sample.
    void scheduleMidi (std::int64_t sample, std::vector<std::uint8_t> bytes);

    // Sends the due MIDI, hands out `time` through audioMasterGetTime and
    // calls processReplacing for `frames` (<= the configured block size).
    void process (const vst::VstTimeInfo& time, std::int64_t blockStart, int frames);

    // Largest |sample| written since the last reset; +inf after NaN or inf.
    float maxAbsOutput() const { return maxAbs; }
    void resetMaxAbsOutput() { maxAbs = 0.0f; }
    const std::vector<std::vector<float>>& outputBuffers() const { return outputs; }

    std::vector<TimedMidi> outputEvents() const;
    void clearOutputEvents();
    // The latest automation callbacks (a bounded ring) and how many there were in all.
    std::vector<AutomationRecord> automation() const;
    std::uint64_t automationCount() const { return automationLog.total(); }

    int updateDisplayCount() const { return updateDisplays.load(); }
    int ioChangedCount() const { return ioChanges.load(); }
    // Last size the editor asked for with audioMasterSizeWindow; 0 x 0 if none.
    void requestedEditorSize (int& width, int& height) const;
    std::uint64_t editorResizeSerial() const { return resizeSerial.load(); }

private:
    static vst::VstIntPtr hostCallback (vst::AEffect* effect, vst::VstInt32 opcode, vst::VstInt32 index,
                                        vst::VstIntPtr value, void* ptr, float opt);
    vst::VstIntPtr handleCallback (vst::VstInt32 opcode, vst::VstInt32 index, vst::VstIntPtr value,
                                   void* ptr, float opt);
    std::string dispatchString (vst::VstInt32 opcode, vst::VstInt32 index);
    void collectEvents (const vst::VstEvents* events);
    void sendDueMidi (std::int64_t blockStart, int frames);

    PluginLibrary library;
    vst::AEffect* effect = nullptr;

    double sampleRate = 48000.0;
    int blockSize = 512;
    bool resumed = false;

    vst::VstTimeInfo currentTime {};
    std::int64_t currentBlockStart = 0;

    struct PendingMidi
    {
        std::int64_t sample;
        std::vector<std::uint8_t> bytes;
    };
    std::vector<PendingMidi> pendingMidi, inFlight;
    std::vector<vst::VstMidiEvent> midiInStorage;
    std::vector<vst::VstMidiSysexEvent> sysexInStorage;
    std::vector<unsigned char> eventsBlock;

    std::vector<std::vector<float>> inputs, outputs;
    std::vector<float*> inputPointers, outputPointers;
    float maxAbs = 0.0f;

    mutable std::mutex recordLock;
    std::vector<TimedMidi> collected;
    AutomationLog automationLog;
    std::atomic<int> updateDisplays { 0 };
    std::atomic<int> ioChanges { 0 };
    std::atomic<int> editorWidth { 0 }, editorHeight { 0 };
    std::atomic<std::uint64_t> resizeSerial { 0 };
};

} // namespace qvhost
