// VST 2.4 plug-in ABI, core part: basic types, the AEffect struct and the
// opcodes every host and plug-in shares.
//
// Written for this project from the public binary interface. It must not
// include any system header: JUCE includes it inside `namespace Vst2 { }`.

#ifndef QV_VST2_AEFFECT_H
#define QV_VST2_AEFFECT_H

#ifndef __cplusplus
 #error "C++ only"
#endif

#if defined (_WIN32)
 // On Windows every callback is declared __cdecl, so host and plug-in agree on the calling
 // convention whatever their compilers default to.
 #define VSTCALLBACK __cdecl
#else
 #define VSTCALLBACK
#endif

// The version a 2.4 host or plug-in reports (audioMasterVersion / effGetVstVersion).
#define kVstVersion 2400

// The binary interface fixes these widths, and the static_asserts below check them.
typedef short     VstInt16;
typedef int       VstInt32;
typedef long long VstInt64;

#if defined (__SIZEOF_POINTER__)
 #if __SIZEOF_POINTER__ == 8
  // VstIntPtr must match the pointer width, taken from __SIZEOF_POINTER__ when the compiler
  // defines it and otherwise from __LP64__ or _WIN64; long long is used because long stays 32 bits
  // on 64-bit Windows.
  typedef long long VstIntPtr;
 #else
  typedef int VstIntPtr;
 #endif
#elif defined (__LP64__) || defined (_WIN64)
 typedef long long VstIntPtr;
#else
 typedef int VstIntPtr;
#endif

static_assert (sizeof (VstInt16) == 2, "VstInt16 must be 16 bits");
static_assert (sizeof (VstInt32) == 4, "VstInt32 must be 32 bits");
static_assert (sizeof (VstInt64) == 8, "VstInt64 must be 64 bits");
static_assert (sizeof (VstIntPtr) == sizeof (void*), "VstIntPtr must be pointer sized");

// Forward declared because the callback types below take an AEffect*, while AEffect itself holds
// those callbacks.
struct AEffect;

// The opcode decides what index, value, ptr and opt mean and what the return value is; value and
// the result are pointer sized so they can carry a pointer.
typedef VstIntPtr (VSTCALLBACK* audioMasterCallback) (AEffect* effect, VstInt32 opcode, VstInt32 index,
                                                      VstIntPtr value, void* ptr, float opt);
typedef VstIntPtr (VSTCALLBACK* AEffectDispatcherProc) (AEffect* effect, VstInt32 opcode, VstInt32 index,
                                                        VstIntPtr value, void* ptr, float opt);
// inputs and outputs are arrays of channel pointers, each channel sampleFrames samples long.
typedef void (VSTCALLBACK* AEffectProcessProc) (AEffect* effect, float** inputs, float** outputs,
                                                VstInt32 sampleFrames);
typedef void (VSTCALLBACK* AEffectProcessDoubleProc) (AEffect* effect, double** inputs, double** outputs,
                                                      VstInt32 sampleFrames);
typedef void (VSTCALLBACK* AEffectSetParameterProc) (AEffect* effect, VstInt32 index, float parameter);
typedef float (VSTCALLBACK* AEffectGetParameterProc) (AEffect* effect, VstInt32 index);

// 'VstP'
enum { kEffectMagic = 0x56737450 };

struct AEffect
{
    // Must equal kEffectMagic for a host to take the struct as a plug-in.
    VstInt32 magic;

    AEffectDispatcherProc   dispatcher;
    AEffectProcessProc      process;        // deprecated accumulating process
    AEffectSetParameterProc setParameter;
    AEffectGetParameterProc getParameter;

    VstInt32 numPrograms;
    VstInt32 numParams;
    VstInt32 numInputs;
    VstInt32 numOutputs;
    VstInt32 flags;

    VstIntPtr resvd1;                       // free for the host
    VstIntPtr resvd2;

    // Latency in samples that the plug-in reports to the host.
    VstInt32 initialDelay;
    VstInt32 realQualities;
    VstInt32 offQualities;
    float    ioRatio;

    void* object;                           // the plug-in's own instance
    void* user;

    VstInt32 uniqueID;
    VstInt32 version;

    // Unlike process, this writes into outputs instead of adding to them; hosts use it when
    // effFlagsCanReplacing is set.
    AEffectProcessProc       processReplacing;
    AEffectProcessDoubleProc processDoubleReplacing;

    // Pads the struct to its fixed size; the asserts at the end of this header pin the size.
    char future[56];
};

enum VstAEffectFlags
{
    effFlagsHasEditor          = 1 << 0,
    effFlagsHasClip            = 1 << 1,    // deprecated
    effFlagsHasVu              = 1 << 2,    // deprecated
    effFlagsCanMono            = 1 << 3,    // deprecated
    effFlagsCanReplacing       = 1 << 4,
    // Set when state travels as one opaque block through effGetChunk and effSetChunk rather than
    // parameter by parameter.
    effFlagsProgramChunks      = 1 << 5,
    effFlagsIsSynth            = 1 << 8,
    effFlagsNoSoundInStop      = 1 << 9,
    effFlagsExtIsAsync         = 1 << 10,   // deprecated
    effFlagsExtHasBuffer       = 1 << 11,   // deprecated
    effFlagsCanDoubleReplacing = 1 << 12
};

// Host -> plug-in, through AEffect::dispatcher.
enum AEffectOpcodes
{
    // Every value after effOpen is implicit, so inserting or removing an entry shifts all later
    // opcodes; aeffectx.h asserts several of them.
    effOpen = 0,
    effClose,
    effSetProgram,
    effGetProgram,
    effSetProgramName,
    effGetProgramName,
    effGetParamLabel,
    effGetParamDisplay,
    effGetParamName,
    effGetVu,                  // deprecated
    effSetSampleRate,          // 10
    effSetBlockSize,
    effMainsChanged,
    effEditGetRect,
    effEditOpen,
    effEditClose,
    effEditDraw,               // deprecated
    effEditMouse,              // deprecated
    effEditKey,                // deprecated
    effEditIdle,
    effEditTop,                // 20, deprecated
    effEditSleep,              // deprecated
    effIdentify,               // deprecated
    effGetChunk,
    effSetChunk,
    // Not an opcode but 25, the value from which AEffectXOpcodes continues.
    effNumOpcodes              // 25
};

// Plug-in -> host, through the audioMasterCallback.
enum AudioMasterOpcodes
{
    audioMasterAutomate = 0,
    audioMasterVersion,
    audioMasterCurrentId,
    audioMasterIdle,
    // audioMasterPinConnected = 4 is the base from which AudioMasterOpcodesX resumes, at 6.
    audioMasterPinConnected    // 4, deprecated
};

enum VstStringConstants
{
    // Buffer lengths, in chars, for strings exchanged through the dispatcher.
    kVstMaxProgNameLen   = 24,
    kVstMaxParamStrLen   = 8,
    kVstMaxVendorStrLen  = 64,
    kVstMaxProductStrLen = 64,
    kVstMaxEffectNameLen = 32
};

// With 64-bit pointers: magic plus 4 padding bytes is 8, four pointers reach 40, five ints 60,
// padding 64, two pointers 80, three ints and a float 96, two pointers 112, two ints 120, two
// pointers 136, and future 192; with 32-bit pointers the same steps give 144 without padding.
static_assert (sizeof (void*) == 8 ? sizeof (AEffect) == 192 : sizeof (AEffect) == 144, "AEffect layout");
// __builtin_offsetof is used because offsetof would need <cstddef>, which this header must not
// include.
static_assert (__builtin_offsetof (AEffect, dispatcher) == (sizeof (void*) == 8 ? 8 : 4), "AEffect layout");
static_assert (__builtin_offsetof (AEffect, numPrograms) == (sizeof (void*) == 8 ? 40 : 20), "AEffect layout");
static_assert (__builtin_offsetof (AEffect, flags) == (sizeof (void*) == 8 ? 56 : 36), "AEffect layout");
static_assert (__builtin_offsetof (AEffect, resvd1) == (sizeof (void*) == 8 ? 64 : 40), "AEffect layout");
static_assert (__builtin_offsetof (AEffect, initialDelay) == (sizeof (void*) == 8 ? 80 : 48), "AEffect layout");
static_assert (__builtin_offsetof (AEffect, object) == (sizeof (void*) == 8 ? 96 : 64), "AEffect layout");
static_assert (__builtin_offsetof (AEffect, uniqueID) == (sizeof (void*) == 8 ? 112 : 72), "AEffect layout");
static_assert (__builtin_offsetof (AEffect, processReplacing) == (sizeof (void*) == 8 ? 120 : 80), "AEffect layout");
static_assert (__builtin_offsetof (AEffect, future) == (sizeof (void*) == 8 ? 136 : 88), "AEffect layout");

#endif // QV_VST2_AEFFECT_H
