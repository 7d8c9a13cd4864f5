/*
 * Implements the basic side of a VST 2.4 effect. The constructor fills the AEffect record the host
 * holds, and static entry points turn that record's object pointer back into this effect and call
 * its virtual methods. The dispatcher sends each basic opcode to a virtual operation or to the
 * editor, or answers 0. callHost sends requests the other way, through the host callback, and
 * passes the same record. The record lives inside the effect, so it is valid from construction
 * until the effClose entry deletes the effect. The remaining methods give empty default texts and
 * turn sample counts into display text.
 */
#include "host/AudioEffect.h"

#include <cstring>

#include "host/AEffEditor.h"
#include "host/ValueText.h"

namespace {

// 'NoEf': the identifier of an effect that has not given its own yet.
constexpr VstInt32 kNoEffectId = fourCharCode('N', 'o', 'E', 'f');

// Recovers the effect from the record's object field, which the constructor set to this. A null
// record gives null, which every entry point treats as nothing to do.
AudioEffect* effectOf(AEffect* record) {
    return record ? static_cast<AudioEffect*>(record->object) : nullptr;
}

}  // namespace

AudioEffect::AudioEffect(audioMasterCallback hostCallback, VstInt32 numPrograms,
                         VstInt32 numParams)
    : hostCallback(hostCallback), numPrograms(numPrograms), numParams(numParams) {
    // Zeroing first leaves every field of the record that is not set below at 0.
    std::memset(&effectRecord, 0, sizeof effectRecord);
    effectRecord.magic = kEffectMagic;
    effectRecord.dispatcher = dispatcherEntry;
    effectRecord.process = processEntry;
    effectRecord.setParameter = setParameterEntry;
    effectRecord.getParameter = getParameterEntry;
    effectRecord.numPrograms = numPrograms;
    effectRecord.numParams = numParams;
    // One input and two outputs; the host reads these counts from the record.
    effectRecord.numInputs = 1;
    effectRecord.numOutputs = 2;
    effectRecord.flags = effFlagsCanReplacing;
    effectRecord.ioRatio = 1.0f;
    // object is how effectOf finds this effect again from the record the host passes back to each
    // entry.
    effectRecord.object = this;
    effectRecord.uniqueID = kNoEffectId;
    effectRecord.version = 1;
    effectRecord.processReplacing = processReplacingEntry;
    effectRecord.processDoubleReplacing = processDoubleReplacingEntry;
}

AudioEffect::~AudioEffect() {
    // Reached when the effClose entry deletes the effect, so the editor given to setEditor goes
    // with it.
    delete editor;
    editor = nullptr;
}

void AudioEffect::setEditor(AEffEditor* newEditor) {
    editor = newEditor;
    // effFlagsHasEditor announces the editor to the host.
    if (newEditor) effectRecord.flags |= effFlagsHasEditor;
}

void AudioEffect::setFlag(VstInt32 flag, bool state) {
    if (state)
        effectRecord.flags |= flag;
    else
        effectRecord.flags &= ~flag;
}

VstIntPtr AudioEffect::callHost(VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr,
                                float opt) {
    // Without a host callback every request answers 0, so callers see the same result as a host
    // that said nothing.
    if (!hostCallback) return 0;
    // The host receives the effect's own record, by which it knows which effect is asking.
    return hostCallback(&effectRecord, opcode, index, value, ptr, opt);
}

// --- dispatcher -----------------------------------------------------------

VstIntPtr AudioEffect::dispatch(VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr,
                                float opt) {
    // Opcodes that read or write through ptr answer 0 for a null ptr without
    // reaching the effect: a host that passes no buffer gets no text.
    switch (opcode) {
    case effOpen:
        open();
        return 0;
    case effClose:
        close();
        return 0;
    case effSetProgram:
        // A program index outside 0..numPrograms-1 is dropped, so setProgram only sees valid
        // indices; with numPrograms 4, a value of 4 or -1 does nothing.
        if (value >= 0 && value < numPrograms) setProgram(static_cast<VstInt32>(value));
        return 0;
    case effGetProgram:
        return getProgram();
    case effSetProgramName:
        if (ptr) setProgramName(static_cast<char*>(ptr));
        return 0;
    case effGetProgramName:
        if (ptr) getProgramName(static_cast<char*>(ptr));
        return 0;
    case effGetParamLabel:
        if (ptr) getParameterLabel(index, static_cast<char*>(ptr));
        return 0;
    case effGetParamDisplay:
        if (ptr) getParameterDisplay(index, static_cast<char*>(ptr));
        return 0;
    case effGetParamName:
        if (ptr) getParameterName(index, static_cast<char*>(ptr));
        return 0;
    case effSetSampleRate:
        setSampleRate(opt);
        return 0;
    case effSetBlockSize:
        setBlockSize(static_cast<VstInt32>(value));
        return 0;
    case effMainsChanged:
        // value 0 switches the effect off through suspend; any other value switches it on through
        // resume.
        if (value == 0)
            suspend();
        else
            resume();
        return 0;
    case effEditGetRect:
        // Both an editor and a place for the rectangle's address are needed; the answer is 1 only
        // when the editor reports a rectangle.
        if (!editor || !ptr) return 0;
        return editor->getRect(static_cast<ERect**>(ptr)) ? 1 : 0;
    case effEditOpen:
        // The host's window goes to the editor even when null; the answer is 1 only when the
        // editor says it opened.
        if (!editor) return 0;
        return editor->open(ptr) ? 1 : 0;
    case effEditClose:
        if (editor) editor->close();
        return 0;
    case effEditIdle:
        if (editor) editor->idle();
        return 0;
    case effIdentify:
        return kIdentifyAnswer;
    case effGetChunk:
        if (!ptr) return 0;
        // index other than 0 asks for a single program rather than the whole bank.
        return getChunk(static_cast<void**>(ptr), index != 0);
    case effSetChunk:
        if (!ptr) return 0;
        // value carries the chunk's size in bytes.
        return setChunk(ptr, static_cast<VstInt32>(value), index != 0);
    default:
        return 0;
    }
}

// --- record entries -------------------------------------------------------

VstIntPtr VSTCALLBACK AudioEffect::dispatcherEntry(AEffect* e, VstInt32 opcode, VstInt32 index,
                                                   VstIntPtr value, void* ptr, float opt) {
    AudioEffect* self = effectOf(e);
    if (!self) return 0;
    if (opcode == effClose) {
        // The host gives the effect up: close it, destroy it (and with it
        // the editor) and confirm. The record is gone after this.
        self->dispatch(opcode, index, value, ptr, opt);
        delete self;
        return 1;
    }
    return self->dispatch(opcode, index, value, ptr, opt);
}

// Audio entries ignore blocks without buffers or frames: nothing to do, and
// nothing the effect should have to guard against.
void VSTCALLBACK AudioEffect::processEntry(AEffect* e, float** inputs, float** outputs,
                                           VstInt32 sampleFrames) {
    AudioEffect* self = effectOf(e);
    if (self && inputs && outputs && sampleFrames > 0)
        self->process(inputs, outputs, sampleFrames);
}

void VSTCALLBACK AudioEffect::processReplacingEntry(AEffect* e, float** inputs, float** outputs,
                                                    VstInt32 sampleFrames) {
    AudioEffect* self = effectOf(e);
    if (self && inputs && outputs && sampleFrames > 0)
        self->processReplacing(inputs, outputs, sampleFrames);
}

void VSTCALLBACK AudioEffect::processDoubleReplacingEntry(AEffect* e, double** inputs,
                                                          double** outputs,
                                                          VstInt32 sampleFrames) {
    AudioEffect* self = effectOf(e);
    if (self && inputs && outputs && sampleFrames > 0)
        self->processDoubleReplacing(inputs, outputs, sampleFrames);
}

void VSTCALLBACK AudioEffect::setParameterEntry(AEffect* e, VstInt32 index, float value) {
    if (AudioEffect* self = effectOf(e)) self->setParameter(index, value);
}

float VSTCALLBACK AudioEffect::getParameterEntry(AEffect* e, VstInt32 index) {
    AudioEffect* self = effectOf(e);
    return self ? self->getParameter(index) : 0.0f;
}

// --- parameters and programs ----------------------------------------------

void AudioEffect::setParameterAutomated(VstInt32 index, float value) {
    // The effect takes the value first, then the host is told through audioMasterAutomate, with
    // the value carried in opt, so the host records a change the effect already holds.
    setParameter(index, value);
    callHost(audioMasterAutomate, index, 0, nullptr, value);
}

void AudioEffect::getProgramName(char* name) {
    // Each default writes an empty text, with the protocol's length for that kind of text passed
    // as the limit.
    writeHostText(name, "", kVstMaxProgNameLen);
}

void AudioEffect::getParameterLabel(VstInt32, char* label) {
    writeHostText(label, "", kVstMaxParamStrLen);
}

void AudioEffect::getParameterDisplay(VstInt32, char* text) {
    writeHostText(text, "", kVstMaxParamStrLen);
}

void AudioEffect::getParameterName(VstInt32, char* text) {
    writeHostText(text, "", kVstMaxParamStrLen);
}

// --- requests -------------------------------------------------------------

VstInt32 AudioEffect::hostVersion() {
    const VstIntPtr answer = callHost(audioMasterVersion);
    // An answer of 0, which is also what a missing callback gives, is taken as version 1.
    return answer == 0 ? 1 : static_cast<VstInt32>(answer);
}

VstInt32 AudioEffect::hostCurrentId() {
    return static_cast<VstInt32>(callHost(audioMasterCurrentId));
}

VstInt32 AudioEffect::hostIdle() {
    return static_cast<VstInt32>(callHost(audioMasterIdle));
}

bool AudioEffect::isInputConnected(VstInt32 input) {
    // An answer of 0 counts as connected, so without a host callback every pin reads as connected;
    // value 0 asks about an input, 1 about an output.
    return callHost(audioMasterPinConnected, input, 0) == 0;
}

bool AudioEffect::isOutputConnected(VstInt32 output) {
    return callHost(audioMasterPinConnected, output, 1) == 0;
}

// --- value texts ----------------------------------------------------------

void AudioEffect::formatDecibels(float value, char* text, VstInt32 maxLen) {
    formatDecibelsText(value, text, maxLen);
}

void AudioEffect::formatHertz(float samples, char* text, VstInt32 maxLen) {
    // samples is a period in samples, shown as the frequency it repeats at: 100 samples at 44100
    // Hz show 441. A period of 0 shows 0 instead of being divided by.
    formatFloatText(samples == 0.0f ? 0.0f : sampleRate / samples, text, maxLen);
}

void AudioEffect::formatMilliseconds(float samples, char* text, VstInt32 maxLen) {
    // A count of samples shown as a duration: 441 samples at 44100 Hz show 10.
    formatFloatText(samples * 1000.0f / sampleRate, text, maxLen);
}

void AudioEffect::formatFloat(float value, char* text, VstInt32 maxLen) {
    formatFloatText(value, text, maxLen);
}

void AudioEffect::formatInteger(VstInt32 value, char* text, VstInt32 maxLen) {
    formatIntegerText(value, text, maxLen);
}
