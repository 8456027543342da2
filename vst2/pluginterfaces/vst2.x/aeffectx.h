// VST 2.4 plug-in ABI, extended part: events, time info, pins, speakers and
// the 2.x opcodes.
//
// Written for this project from the public binary interface. Like aeffect.h
// it must not include any system header (JUCE wraps it in `namespace Vst2`).

#ifndef QV_VST2_AEFFECTX_H
#define QV_VST2_AEFFECTX_H

#include "aeffect.h"

//==============================================================================
// Events

enum VstEventTypes
{
    // Value of VstEvent::type; it names the concrete struct an event pointer refers to.
    kVstMidiType      = 1,
    kVstAudioType     = 2,   // deprecated
    kVstVideoType     = 3,   // deprecated
    kVstParameterType = 4,   // deprecated
    kVstTriggerType   = 5,   // deprecated
    kVstSysExType     = 6
};

// Common head of every event: VstMidiEvent and VstMidiSysexEvent begin with the same four fields,
// so a VstEvent* is cast to the struct its type names.
struct VstEvent
{
    VstInt32 type;
    // For a 32-byte VstMidiEvent this is 32 - 8 = 24.
    VstInt32 byteSize;       // size of the event minus the first two fields
    VstInt32 deltaFrames;    // sample offset inside the current block
    VstInt32 flags;
    // These 16 bytes bring the generic event to 32, the size of VstMidiEvent.
    char data[16];
};

// A block's events; the host allocates `events` with numEvents entries.
struct VstEvents
{
    VstInt32 numEvents;
    VstIntPtr reserved;
    // The array gets two entries only so that it has a declared size; readers index 0 to numEvents
    // - 1 in the host's larger block, so sizeof (VstEvents) says nothing about the count.
    VstEvent* events[2];
};

enum VstMidiEventFlags
{
    kVstMidiEventIsRealtime = 1 << 0
};

struct VstMidiEvent
{
    VstInt32 type;           // kVstMidiType
    VstInt32 byteSize;
    VstInt32 deltaFrames;
    VstInt32 flags;
    // In VST 2.4, noteLength and noteOffset are counted in sample frames.
    VstInt32 noteLength;
    VstInt32 noteOffset;
    char midiData[4];        // status, data1, data2, 0
    char detune;
    char noteOffVelocity;
    char reserved1;
    char reserved2;
};

// The SysEx bytes lie outside the event, reached through sysexDump and dumpBytes long, so the
// struct's size follows the pointer width: 48 or 32 bytes.
struct VstMidiSysexEvent
{
    VstInt32 type;           // kVstSysExType
    VstInt32 byteSize;
    VstInt32 deltaFrames;
    VstInt32 flags;
    VstInt32 dumpBytes;
    VstIntPtr resvd1;
    char* sysexDump;
    VstIntPtr resvd2;
};

//==============================================================================
// Transport

enum VstTimeInfoFlags
{
    // Bits 4 and 5 have no meaning here; each *Valid bit tells whether the matching optional
    // VstTimeInfo field is filled.
    kVstTransportChanged     = 1,
    kVstTransportPlaying     = 1 << 1,
    kVstTransportCycleActive = 1 << 2,
    kVstTransportRecording   = 1 << 3,
    kVstAutomationWriting    = 1 << 6,
    kVstAutomationReading    = 1 << 7,
    kVstNanosValid           = 1 << 8,
    kVstPpqPosValid          = 1 << 9,
    kVstTempoValid           = 1 << 10,
    kVstBarsValid            = 1 << 11,
    kVstCyclePosValid        = 1 << 12,
    kVstTimeSigValid         = 1 << 13,
    kVstSmpteValid           = 1 << 14,
    kVstClockValid           = 1 << 15
};

enum VstSmpteFrameRate
{
    // Codes 8 and 9 are not assigned; numbering resumes at 10.
    kVstSmpte24fps    = 0,
    kVstSmpte25fps    = 1,
    kVstSmpte2997fps  = 2,
    kVstSmpte30fps    = 3,
    kVstSmpte2997dfps = 4,
    kVstSmpte30dfps   = 5,
    kVstSmpteFilm16mm = 6,
    kVstSmpteFilm35mm = 7,
    kVstSmpte239fps   = 10,
    kVstSmpte249fps   = 11,
    kVstSmpte599fps   = 12,
    kVstSmpte60fps    = 13
};

// Eight doubles (64 bytes) followed by six 32-bit ints (24 bytes) give 88 bytes with no padding,
// as asserted below.
struct VstTimeInfo
{
    double samplePos;        // position of the block start, in samples
    double sampleRate;
    double nanoSeconds;      // system time
    double ppqPos;           // position in quarter notes
    double tempo;            // beats per minute
    double barStartPos;      // ppq of the last bar start
    double cycleStartPos;    // ppq
    double cycleEndPos;      // ppq
    VstInt32 timeSigNumerator;
    VstInt32 timeSigDenominator;
    // With 64-bit pointers the 4-byte ints keep every double 8-byte aligned, so the layout is the
    // same on 32-bit builds.
    VstInt32 smpteOffset;
    VstInt32 smpteFrameRate; // VstSmpteFrameRate
    VstInt32 samplesToNextClock;
    VstInt32 flags;          // VstTimeInfoFlags
};

//==============================================================================
// Opcodes

// Continues AudioMasterOpcodes.
enum AudioMasterOpcodesX
{
    // Value 5 is skipped; every later entry is implicit, so adding one mid-list shifts the rest,
    // and the asserts at the end pin several.
    audioMasterWantMidi = audioMasterPinConnected + 2,   // 6, deprecated
    // In VST 2.4 the host answers with a VstTimeInfo pointer, and value carries the
    // VstTimeInfoFlags the caller wants filled.
    audioMasterGetTime,
    audioMasterProcessEvents,
    audioMasterSetTime,                                  // deprecated
    audioMasterTempoAt,                                  // 10, deprecated
    audioMasterGetNumAutomatableParameters,              // deprecated
    audioMasterGetParameterQuantization,                 // deprecated
    // In VST 2.4 a plug-in sends this after changing numInputs, numOutputs or initialDelay.
    audioMasterIOChanged,
    audioMasterNeedIdle,                                 // deprecated
    // In VST 2.4 index carries the editor's new width and value its new height.
    audioMasterSizeWindow,
    audioMasterGetSampleRate,
    audioMasterGetBlockSize,
    audioMasterGetInputLatency,
    audioMasterGetOutputLatency,
    audioMasterGetPreviousPlug,                          // 20, deprecated
    audioMasterGetNextPlug,                              // deprecated
    audioMasterWillReplaceOrAccumulate,                  // deprecated
    // The host answers with a VstProcessLevels value.
    audioMasterGetCurrentProcessLevel,
    // The host answers with a VstAutomationStates value.
    audioMasterGetAutomationState,
    audioMasterOfflineStart,
    audioMasterOfflineRead,
    audioMasterOfflineWrite,
    audioMasterOfflineGetCurrentPass,
    audioMasterOfflineGetCurrentMetaPass,
    audioMasterSetOutputSampleRate,                      // 30, deprecated
    audioMasterGetOutputSpeakerArrangement,              // deprecated
    audioMasterGetVendorString,
    audioMasterGetProductString,
    audioMasterGetVendorVersion,
    audioMasterVendorSpecific,
    audioMasterSetIcon,                                  // deprecated
    audioMasterCanDo,
    audioMasterGetLanguage,
    audioMasterOpenWindow,                               // deprecated
    audioMasterCloseWindow,                              // 40, deprecated
    audioMasterGetDirectory,
    audioMasterUpdateDisplay,
    // In VST 2.4 BeginEdit and EndEdit, with the parameter in index, bracket the
    // audioMasterAutomate calls of one gesture.
    audioMasterBeginEdit,
    audioMasterEndEdit,
    audioMasterOpenFileSelector,
    audioMasterCloseFileSelector,
    audioMasterEditFile,                                 // deprecated
    audioMasterGetChunkFile,                             // deprecated
    audioMasterGetInputSpeakerArrangement                // deprecated
};

// Continues AEffectOpcodes.
enum AEffectXOpcodes
{
    // Continues right after effSetChunk = 24, using effNumOpcodes as the base.
    effProcessEvents = effNumOpcodes,                    // 25
    effCanBeAutomated,
    effString2Parameter,
    effGetNumProgramCategories,                          // deprecated
    effGetProgramNameIndexed,
    effCopyProgram,                                      // 30, deprecated
    effConnectInput,                                     // deprecated
    effConnectOutput,                                    // deprecated
    effGetInputProperties,
    effGetOutputProperties,
    // The answer is a VstPlugCategory value.
    effGetPlugCategory,
    effGetCurrentPosition,                               // deprecated
    effGetDestinationBuffer,                             // deprecated
    effOfflineNotify,
    effOfflinePrepare,
    effOfflineRun,                                       // 40
    effProcessVarIo,
    // value and ptr carry VstSpeakerArrangement pointers for input and output.
    effSetSpeakerArrangement,
    effSetBlockSizeAndSampleRate,                        // deprecated
    effSetBypass,
    // The name goes into a buffer of kVstMaxEffectNameLen chars.
    effGetEffectName,
    effGetErrorText,                                     // deprecated
    effGetVendorString,
    effGetProductString,
    effGetVendorVersion,
    effVendorSpecific,                                   // 50
    // In VST 2.4 ptr names a capability as a string, and the answer is 1 for yes, -1 for no and 0
    // for unknown.
    effCanDo,
    effGetTailSize,
    effIdle,                                             // deprecated
    effGetIcon,                                          // deprecated
    effSetViewPosition,                                  // deprecated
    effGetParameterProperties,
    effKeysRequired,                                     // deprecated
    // A 2.4 plug-in answers kVstVersion, 2400.
    effGetVstVersion,
    effEditKeyDown,
    effEditKeyUp,                                        // 60
    effSetEditKnobMode,
    effGetMidiProgramName,
    effGetCurrentMidiProgram,
    effGetMidiProgramCategory,
    effHasMidiProgramsChanged,
    effGetMidiKeyName,
    effBeginSetProgram,
    effEndSetProgram,
    effGetSpeakerArrangement,
    effShellGetNextPlugin,                               // 70
    effStartProcess,
    effStopProcess,
    effSetTotalSampleToProcess,
    effSetPanLaw,
    effBeginLoadBank,
    effBeginLoadProgram,
    // value is a VstProcessPrecision telling which process callback the host will use.
    effSetProcessPrecision,
    effGetNumMidiInputChannels,
    effGetNumMidiOutputChannels                          // 79
};

enum VstProcessPrecision
{
    // 32 selects processReplacing and 64 selects processDoubleReplacing.
    kVstProcessPrecision32 = 0,
    kVstProcessPrecision64
};

// Answers to audioMasterGetCurrentProcessLevel.
enum VstProcessLevels
{
    kVstProcessLevelUnknown = 0,
    kVstProcessLevelUser,
    kVstProcessLevelRealtime,
    kVstProcessLevelPrefetch,
    kVstProcessLevelOffline
};

// Answers to audioMasterGetAutomationState.
enum VstAutomationStates
{
    kVstAutomationUnsupported = 0,
    kVstAutomationOff,
    kVstAutomationRead,
    kVstAutomationWrite,
    kVstAutomationReadWrite
};

enum VstAEffectXStringConstants
{
    // Buffer lengths, in chars, for the 2.x string opcodes.
    kVstMaxNameLen       = 64,
    kVstMaxLabelLen      = 64,
    kVstMaxShortLabelLen = 8,
    kVstMaxCategLabelLen = 24,
    kVstMaxFileNameLen   = 100
};

enum VstPlugCategory
{
    // kPlugCategMaxCount, 12, is a count of the entries before it, not a category.
    kPlugCategUnknown = 0,
    kPlugCategEffect,
    kPlugCategSynth,
    kPlugCategAnalysis,
    kPlugCategMastering,
    kPlugCategSpacializer,
    kPlugCategRoomFx,
    kPlugSurroundFx,
    kPlugCategRestoration,
    kPlugCategOfflineProcess,
    kPlugCategShell,
    kPlugCategGenerator,
    kPlugCategMaxCount
};

//==============================================================================
// Editor

struct ERect
{
    // The order is top, left, bottom, right, not position and size; four 16-bit fields make 8
    // bytes.
    VstInt16 top;
    VstInt16 left;
    VstInt16 bottom;
    VstInt16 right;
};

//==============================================================================
// Pins and speakers

enum VstPinPropertiesFlags
{
    kVstPinIsActive   = 1 << 0,
    kVstPinIsStereo   = 1 << 1,
    kVstPinUseSpeaker = 1 << 2
};

// 64 + 4 + 4 + 8 + 48 = 128 bytes, as asserted below.
struct VstPinProperties
{
    char label[kVstMaxLabelLen];
    VstInt32 flags;                   // VstPinPropertiesFlags
    VstInt32 arrangementType;         // VstSpeakerArrangementType
    char shortLabel[kVstMaxShortLabelLen];
    char future[48];
};

enum VstSpeakerType
{
    // kSpeakerUndefined lies far above every real speaker number; kSpeakerCs shares value 9 with
    // kSpeakerS.
    kSpeakerUndefined = 0x7fffffff,
    kSpeakerM   = 0,
    kSpeakerL   = 1,
    kSpeakerR   = 2,
    kSpeakerC   = 3,
    kSpeakerLfe = 4,
    kSpeakerLs  = 5,
    kSpeakerRs  = 6,
    kSpeakerLc  = 7,
    kSpeakerRc  = 8,
    kSpeakerS   = 9,
    kSpeakerCs  = kSpeakerS,
    kSpeakerSl  = 10,
    kSpeakerSr  = 11,
    kSpeakerTm  = 12,
    kSpeakerTfl = 13,
    kSpeakerTfc = 14,
    kSpeakerTfr = 15,
    kSpeakerTrl = 16,
    kSpeakerTrc = 17,
    kSpeakerTrr = 18,
    kSpeakerLfe2 = 19
};

enum VstSpeakerArrangementType
{
    // The two special arrangements come before mono with negative values; kNumSpeakerArr is a
    // count, 29, not an arrangement.
    kSpeakerArrUserDefined = -2,
    kSpeakerArrEmpty = -1,
    kSpeakerArrMono = 0,
    kSpeakerArrStereo,
    kSpeakerArrStereoSurround,
    kSpeakerArrStereoCenter,
    kSpeakerArrStereoSide,
    kSpeakerArrStereoCLfe,
    kSpeakerArr30Cine,
    kSpeakerArr30Music,
    kSpeakerArr31Cine,
    kSpeakerArr31Music,
    kSpeakerArr40Cine,          // 10
    kSpeakerArr40Music,
    kSpeakerArr41Cine,
    kSpeakerArr41Music,
    kSpeakerArr50,
    kSpeakerArr51,
    kSpeakerArr60Cine,
    kSpeakerArr60Music,
    kSpeakerArr61Cine,
    kSpeakerArr61Music,
    kSpeakerArr70Cine,          // 20
    kSpeakerArr70Music,
    kSpeakerArr71Cine,
    kSpeakerArr71Music,
    kSpeakerArr80Cine,
    kSpeakerArr80Music,
    kSpeakerArr81Cine,
    kSpeakerArr81Music,
    kSpeakerArr102,
    kNumSpeakerArr
};

// 16 bytes of floats, 64 of name, 4 of type and 28 of future give 112.
struct VstSpeakerProperties
{
    float azimuth;
    float elevation;
    float radius;
    float reserved;
    char name[kVstMaxNameLen];
    VstInt32 type;                    // VstSpeakerType
    char future[28];
};

// Variable length: hosts allocate room for numChannels speakers when > 8.
struct VstSpeakerArrangement
{
    VstInt32 type;                    // VstSpeakerArrangementType
    VstInt32 numChannels;
    // Eight 112-byte entries plus the two ints make 904 bytes; with more than eight channels,
    // readers index past speakers[7] into the host's longer block.
    VstSpeakerProperties speakers[8];
};

//==============================================================================

static_assert (sizeof (VstEvent) == 32, "VstEvent layout");
// Six ints take 24 bytes; midiData and the four single chars add 8, for 32.
static_assert (sizeof (VstMidiEvent) == 32, "VstMidiEvent layout");
static_assert (__builtin_offsetof (VstMidiEvent, midiData) == 24, "VstMidiEvent layout");
// With 64-bit pointers: five ints reach 20, padding 24, resvd1 32 (where sysexDump starts),
// sysexDump 40 and resvd2 48; with 32-bit pointers the same fields give 24 for sysexDump and 32 in
// total.
static_assert (sizeof (VstMidiSysexEvent) == (sizeof (void*) == 8 ? 48 : 32), "VstMidiSysexEvent layout");
static_assert (__builtin_offsetof (VstMidiSysexEvent, sysexDump) == (sizeof (void*) == 8 ? 32 : 24), "VstMidiSysexEvent layout");
// With 64-bit pointers numEvents is padded to 8, reserved reaches 16 and two pointers reach 32;
// with 32-bit pointers it is 4 + 4 + 8 = 16.
static_assert (sizeof (VstEvents) == (sizeof (void*) == 8 ? 32 : 16), "VstEvents layout");
static_assert (__builtin_offsetof (VstEvents, events) == (sizeof (void*) == 8 ? 16 : 8), "VstEvents layout");
static_assert (sizeof (VstTimeInfo) == 88, "VstTimeInfo layout");
static_assert (__builtin_offsetof (VstTimeInfo, ppqPos) == 24, "VstTimeInfo layout");
static_assert (__builtin_offsetof (VstTimeInfo, cycleEndPos) == 56, "VstTimeInfo layout");
static_assert (__builtin_offsetof (VstTimeInfo, timeSigNumerator) == 64, "VstTimeInfo layout");
static_assert (__builtin_offsetof (VstTimeInfo, flags) == 84, "VstTimeInfo layout");
static_assert (sizeof (ERect) == 8, "ERect layout");
static_assert (sizeof (VstPinProperties) == 128, "VstPinProperties layout");
static_assert (sizeof (VstSpeakerProperties) == 112, "VstSpeakerProperties layout");
static_assert (sizeof (VstSpeakerArrangement) == 8 + 8 * 112, "VstSpeakerArrangement layout");

// These pin implicit enumerator values, so an entry added to or removed from the middle of an
// opcode enum stops the build.
static_assert (effGetChunk == 23 && effSetChunk == 24 && effProcessEvents == 25, "opcode numbering");
static_assert (effGetVstVersion == 58 && effGetSpeakerArrangement == 69, "opcode numbering");
static_assert (effGetNumMidiOutputChannels == 79, "opcode numbering");
// audioMasterGetTime = 7 follows from audioMasterWantMidi = 6 plus one.
static_assert (audioMasterGetTime == 7 && audioMasterIOChanged == 13 && audioMasterSizeWindow == 15, "opcode numbering");
static_assert (audioMasterGetCurrentProcessLevel == 23 && audioMasterGetVendorString == 32, "opcode numbering");
static_assert (audioMasterCanDo == 37 && audioMasterUpdateDisplay == 42 && audioMasterCloseFileSelector == 46, "opcode numbering");

#endif // QV_VST2_AEFFECTX_H
