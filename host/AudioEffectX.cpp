/*
 * Extends the basic dispatcher with the VST 2.4 opcodes. Each opcode's raw index, value, ptr and
 * opt become the typed arguments of a virtual operation, and the result becomes the integer the
 * host expects; opcodes not listed go on to AudioEffect::dispatch. Key events are unpacked into a
 * VstKeyCode before they reach the editor. The rest are default answers an effect class may
 * replace. There are also helpers that allocate, free and copy the host's variable-length speaker
 * records with malloc and free, and thin requests that pack their arguments into callHost's slots.
 */
#include "host/AudioEffectX.h"

#include <cstdlib>
#include <cstring>

#include "host/AEffEditor.h"

namespace {

// Turns bool results into the 1 or 0 the host reads from the dispatcher.
VstIntPtr truth(bool b) { return b ? 1 : 0; }

// The key record of effEditKeyDown/effEditKeyUp: character = index, virtual
// key = low byte of value, modifiers = low byte of opt truncated toward zero.
// A float outside the integer range (or NaN) carries no modifiers.
VstKeyCode keyCodeOf(VstInt32 index, VstIntPtr value, float opt) {
    VstKeyCode key;
    key.character = index;
    // Only the low byte is kept: a value of 0x1234 gives virtual key 0x34.
    key.virt = static_cast<uint8_t>(value & 0xff);
    // Converting a float outside int's range to int is undefined, so the range is checked first;
    // NaN fails both comparisons and gives 0. opt 3.7 gives 3; opt -1.5 gives -1, whose low byte
    // is 255.
    const int modifiers = (opt > -2147483648.0f && opt < 2147483648.0f) ? static_cast<int>(opt) : 0;
    key.modifier = static_cast<uint8_t>(modifiers & 0xff);
    return key;
}

}  // namespace

AudioEffectX::AudioEffectX(audioMasterCallback hostCallback, VstInt32 numPrograms,
                           VstInt32 numParams)
    : AudioEffect(hostCallback, numPrograms, numParams) {}

VstIntPtr AudioEffectX::dispatch(VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr,
                                 float opt) {
    // As in the basic dispatcher, opcodes that read or write through ptr
    // answer 0 for a null ptr without reaching the effect.
    char* text = static_cast<char*>(ptr);
    switch (opcode) {
    case effProcessEvents:
        // The count processEvents answers goes back to the host unchanged.
        return ptr ? processEvents(static_cast<VstEvents*>(ptr)) : 0;
    case effCanBeAutomated:
        return truth(canBeAutomated(index));
    case effString2Parameter:
        return ptr ? truth(stringToParameter(index, text)) : 0;
    case effGetProgramNameIndexed:
        // value carries the category and index the program within it.
        return ptr ? truth(getProgramNameIndexed(static_cast<VstInt32>(value), index, text)) : 0;
    case effGetInputProperties:
        return ptr ? truth(getInputProperties(index, static_cast<VstPinProperties*>(ptr))) : 0;
    case effGetOutputProperties:
        return ptr ? truth(getOutputProperties(index, static_cast<VstPinProperties*>(ptr))) : 0;
    case effGetPlugCategory:
        return getPlugCategory();
    case effOfflineNotify:
        // index other than 0 becomes the start flag; value counts the files.
        return truth(offlineNotify(static_cast<VstAudioFile*>(ptr), static_cast<VstInt32>(value),
                                   index != 0));
    case effOfflinePrepare:
        return truth(offlinePrepare(static_cast<VstOfflineTask*>(ptr), static_cast<VstInt32>(value)));
    case effOfflineRun:
        return truth(offlineRun(static_cast<VstOfflineTask*>(ptr), static_cast<VstInt32>(value)));
    case effProcessVarIo:
        return truth(processVarIo(static_cast<VstVariableIo*>(ptr)));
    case effSetSpeakerArrangement:
        // The input arrangement's address arrives as the integer value, the output's in ptr.
        return truth(setSpeakerArrangement(reinterpret_cast<VstSpeakerArrangement*>(value),
                                           static_cast<VstSpeakerArrangement*>(ptr)));
    case effSetBypass:
        // Any nonzero value turns bypass on.
        return truth(setBypass(value != 0));
    case effGetEffectName:
        return ptr ? truth(getEffectName(text)) : 0;
    case effGetVendorString:
        return ptr ? truth(getVendorString(text)) : 0;
    case effGetProductString:
        return ptr ? truth(getProductString(text)) : 0;
    case effGetVendorVersion:
        return getVendorVersion();
    case effVendorSpecific:
        // All four arguments go to vendorSpecific as they came, and its answer goes back
        // unchanged.
        return vendorSpecific(index, value, ptr, opt);
    case effCanDo:
        // canDo's answer goes back unchanged rather than through truth, so values other than 0 and
        // 1 reach the host.
        return ptr ? canDo(text) : 0;
    case effGetTailSize:
        return getTailSize();
    case effGetParameterProperties:
        return ptr ? truth(getParameterProperties(index, static_cast<VstParameterProperties*>(ptr)))
                   : 0;
    case effGetVstVersion:
        return getVstVersion();
    case effEditKeyDown:
        // Without an editor the key is not handled and the host gets 0. The braces give key its
        // own scope; without them, the later case labels would jump past its initialization, which
        // C++ does not allow.
        if (!editor) return 0;
        {
            VstKeyCode key = keyCodeOf(index, value, opt);
            return truth(editor->onKeyDown(key));
        }
    case effEditKeyUp:
        if (!editor) return 0;
        {
            VstKeyCode key = keyCodeOf(index, value, opt);
            return truth(editor->onKeyUp(key));
        }
    case effSetEditKnobMode:
        // Without an editor the mode is not taken and the host gets 0.
        return editor ? truth(editor->setKnobMode(static_cast<VstInt32>(value))) : 0;
    case effGetMidiProgramName:
        return ptr ? getMidiProgramName(index, static_cast<MidiProgramName*>(ptr)) : 0;
    case effGetCurrentMidiProgram:
        return getCurrentMidiProgram(index, static_cast<MidiProgramName*>(ptr));
    case effGetMidiProgramCategory:
        return ptr ? getMidiProgramCategory(index, static_cast<MidiProgramCategory*>(ptr)) : 0;
    case effHasMidiProgramsChanged:
        return truth(hasMidiProgramsChanged(index));
    case effGetMidiKeyName:
        return ptr ? truth(getMidiKeyName(index, static_cast<MidiKeyName*>(ptr))) : 0;
    case effBeginSetProgram:
        return truth(beginSetProgram());
    case effEndSetProgram:
        return truth(endSetProgram());
    case effGetSpeakerArrangement:
        // Both places arrive in the integer value and in ptr, so the effect can write an
        // arrangement's address into each.
        return truth(getSpeakerArrangement(reinterpret_cast<VstSpeakerArrangement**>(value),
                                           static_cast<VstSpeakerArrangement**>(ptr)));
    case effShellGetNextPlugin:
        return ptr ? shellGetNextPlugin(text) : 0;
    case effStartProcess:
        return startProcess();
    case effStopProcess:
        return stopProcess();
    case effSetTotalSampleToProcess:
        return setTotalSampleToProcess(static_cast<VstInt32>(value));
    case effSetPanLaw:
        return truth(setPanLaw(static_cast<VstInt32>(value), opt));
    case effBeginLoadBank:
        return beginLoadBank(static_cast<VstPatchChunkInfo*>(ptr));
    case effBeginLoadProgram:
        return beginLoadProgram(static_cast<VstPatchChunkInfo*>(ptr));
    case effSetProcessPrecision:
        return truth(setProcessPrecision(static_cast<VstInt32>(value)));
    case effGetNumMidiInputChannels:
        return getNumMidiInputChannels();
    case effGetNumMidiOutputChannels:
        return getNumMidiOutputChannels();
    default:
        // Every opcode not listed above, such as the program, parameter-text, editor-rectangle and
        // chunk opcodes, is handled by the basic dispatcher.
        return AudioEffect::dispatch(opcode, index, value, ptr, opt);
    }
}

void AudioEffectX::resume() {
    // canDo takes a writable char*, which a string literal cannot bind to, so the text is copied
    // into a local array.
    char receiveMidi[] = "receiveVstMidiEvent";
    // filter 1 asks the host for MIDI events. An effect that is not a synth and whose canDo
    // answers anything but 1 asks for nothing.
    if ((effectRecord.flags & effFlagsIsSynth) || canDo(receiveMidi) == 1) hostWantMidi(1);
}

VstInt32 AudioEffectX::getPlugCategory() {
    return (effectRecord.flags & effFlagsIsSynth) ? kPlugCategSynth : kPlugCategUnknown;
}

bool AudioEffectX::getSpeakerArrangement(VstSpeakerArrangement** input,
                                         VstSpeakerArrangement** output) {
    if (input) *input = nullptr;
    if (output) *output = nullptr;
    return false;
}

// --- speaker-arrangement helpers ------------------------------------------

bool AudioEffectX::allocateArrangement(VstSpeakerArrangement** place, VstInt32 channels) {
    if (!place) return false;
    // The old block is freed first, so when the count is rejected or malloc fails the place ends
    // up null rather than still holding the old arrangement.
    deallocateArrangement(place);
    // Negative counts fail here as well as counts above the bound.
    if (channels < 0 || channels > kMaxArrangementChannels) return false;
    const size_t bytes = speakerArrangementBytes(channels);
    void* block = std::malloc(bytes);
    if (!block) return false;
    // Zeroing gives the type and every speaker a defined 0 before the caller fills them.
    std::memset(block, 0, bytes);
    auto* arrangement = static_cast<VstSpeakerArrangement*>(block);
    arrangement->numChannels = channels;
    *place = arrangement;
    return true;
}

bool AudioEffectX::deallocateArrangement(VstSpeakerArrangement** place) {
    // A null place, or one that holds nothing, is left as it is, which is why the answer can
    // always be true.
    if (place && *place) {
        std::free(*place);
        *place = nullptr;
    }
    return true;
}

bool AudioEffectX::copySpeaker(VstSpeakerProperties* to, VstSpeakerProperties* from) {
    if (!to || !from) return false;
    // strncpy writes no terminator when the name fills all kSpeakerNameLength - 1 bytes, so the
    // last byte is set by hand; a shorter name is padded with zeros.
    std::strncpy(to->name, from->name, kSpeakerNameLength - 1);
    to->name[kSpeakerNameLength - 1] = '\0';
    to->type = from->type;
    to->azimuth = from->azimuth;
    to->elevation = from->elevation;
    to->radius = from->radius;
    to->reserved = from->reserved;
    // future is an array member, so sizeof covers all of it in one copy.
    std::memcpy(to->future, from->future, sizeof to->future);
    return true;
}

bool AudioEffectX::matchArrangement(VstSpeakerArrangement** place, VstSpeakerArrangement* from) {
    if (!from) return false;
    // Matching an arrangement to itself: freeing the place would free the
    // source, and it already matches.
    if (place && *place == from) return true;
    // With a null place, deallocation still answers true but allocation answers false, so the
    // match fails without writing anything.
    if (!deallocateArrangement(place) || !allocateArrangement(place, from->numChannels))
        return false;
    (*place)->type = from->type;
    // The speakers run past the declared array: address them from its start.
    VstSpeakerProperties* to = (*place)->speakers;
    VstSpeakerProperties* source = from->speakers;
    // allocateArrangement accepted from->numChannels, so the new block holds exactly that many
    // speakers to copy into.
    for (VstInt32 i = 0; i < from->numChannels; ++i)
        if (!copySpeaker(to + i, source + i)) return false;
    return true;
}

// --- requests -------------------------------------------------------------

bool AudioEffectX::beginEdit(VstInt32 index) {
    return callHost(audioMasterBeginEdit, index) != 0;
}

bool AudioEffectX::endEdit(VstInt32 index) {
    return callHost(audioMasterEndEdit, index) != 0;
}

bool AudioEffectX::hostIoChanged() { return callHost(audioMasterIOChanged) != 0; }

float AudioEffectX::hostGetSampleRate() {
    const VstIntPtr answer = callHost(audioMasterGetSampleRate);
    // The answer is an integer, so only whole rates can arrive; 0 or a negative answer, which is
    // also what a missing callback gives, keeps the stored rate.
    if (answer > 0) sampleRate = static_cast<float>(answer);
    return sampleRate;
}

VstInt32 AudioEffectX::hostGetBlockSize() {
    const VstIntPtr answer = callHost(audioMasterGetBlockSize);
    // As with the sample rate, only a positive answer replaces blockSize.
    if (answer > 0) blockSize = static_cast<VstInt32>(answer);
    return blockSize;
}

VstInt32 AudioEffectX::hostGetInputLatency() {
    return static_cast<VstInt32>(callHost(audioMasterGetInputLatency));
}

VstInt32 AudioEffectX::hostGetOutputLatency() {
    return static_cast<VstInt32>(callHost(audioMasterGetOutputLatency));
}

VstTimeInfo* AudioEffectX::hostGetTime(VstInt32 filter) {
    // filter goes in value; the host answers the address of its time record as an integer, and an
    // answer of 0, as without a callback, gives null.
    return reinterpret_cast<VstTimeInfo*>(callHost(audioMasterGetTime, 0, filter));
}

VstInt32 AudioEffectX::hostGetCurrentProcessLevel() {
    return static_cast<VstInt32>(callHost(audioMasterGetCurrentProcessLevel));
}

VstInt32 AudioEffectX::hostGetAutomationState() {
    return static_cast<VstInt32>(callHost(audioMasterGetAutomationState));
}

bool AudioEffectX::hostGetVendorString(char* text) {
    return callHost(audioMasterGetVendorString, 0, 0, text) != 0;
}

bool AudioEffectX::hostGetProductString(char* text) {
    return callHost(audioMasterGetProductString, 0, 0, text) != 0;
}

VstInt32 AudioEffectX::hostGetVendorVersion() {
    return static_cast<VstInt32>(callHost(audioMasterGetVendorVersion));
}

VstIntPtr AudioEffectX::hostVendorSpecific(VstInt32 index, VstIntPtr value, void* ptr, float opt) {
    return callHost(audioMasterVendorSpecific, index, value, ptr, opt);
}

bool AudioEffectX::hostCanDo(char* text) {
    return callHost(audioMasterCanDo, 0, 0, text) != 0;
}

VstInt32 AudioEffectX::hostGetLanguage() {
    return static_cast<VstInt32>(callHost(audioMasterGetLanguage));
}

void* AudioEffectX::hostGetDirectory() {
    // The host's answer is an address carried in the integer result.
    return reinterpret_cast<void*>(callHost(audioMasterGetDirectory));
}

bool AudioEffectX::hostUpdateDisplay() { return callHost(audioMasterUpdateDisplay) != 0; }

bool AudioEffectX::hostSizeWindow(VstInt32 width, VstInt32 height) {
    return callHost(audioMasterSizeWindow, width, height) != 0;
}

bool AudioEffectX::hostOpenFileSelector(VstFileSelect* selector) {
    return selector && callHost(audioMasterOpenFileSelector, 0, 0, selector) != 0;
}

bool AudioEffectX::hostCloseFileSelector(VstFileSelect* selector) {
    return selector && callHost(audioMasterCloseFileSelector, 0, 0, selector) != 0;
}

bool AudioEffectX::hostOfflineRead(VstOfflineTask* task, VstInt32 option, bool readSource) {
    // readSource travels as 1 or 0 in index, option in value and the task in ptr.
    return callHost(audioMasterOfflineRead, readSource ? 1 : 0, option, task) != 0;
}

bool AudioEffectX::hostOfflineWrite(VstOfflineTask* task, VstInt32 option) {
    return callHost(audioMasterOfflineWrite, 0, option, task) != 0;
}

bool AudioEffectX::hostOfflineStart(VstAudioFile* files, VstInt32 numFiles, VstInt32 numNewFiles) {
    // The count of new files goes in index and the count of files in value.
    return callHost(audioMasterOfflineStart, numNewFiles, numFiles, files) != 0;
}

bool AudioEffectX::hostOfflineGetCurrentPass() {
    return callHost(audioMasterOfflineGetCurrentPass) != 0;
}

bool AudioEffectX::hostOfflineGetCurrentMetaPass() {
    return callHost(audioMasterOfflineGetCurrentMetaPass) != 0;
}

VstIntPtr AudioEffectX::hostWantMidi(VstInt32 filter) {
    // filter goes in value.
    return callHost(audioMasterWantMidi, 0, filter);
}

VstIntPtr AudioEffectX::hostTempoAt(VstInt32 position) {
    return callHost(audioMasterTempoAt, 0, position);
}

VstIntPtr AudioEffectX::hostGetNumAutomatableParameters() {
    return callHost(audioMasterGetNumAutomatableParameters);
}

VstIntPtr AudioEffectX::hostGetParameterQuantization() {
    return callHost(audioMasterGetParameterQuantization);
}

bool AudioEffectX::hostNeedIdle() { return callHost(audioMasterNeedIdle) != 0; }

AEffect* AudioEffectX::hostGetPreviousPlug(VstInt32) {
    return reinterpret_cast<AEffect*>(callHost(audioMasterGetPreviousPlug));
}

AEffect* AudioEffectX::hostGetNextPlug(VstInt32) {
    return reinterpret_cast<AEffect*>(callHost(audioMasterGetNextPlug));
}

VstIntPtr AudioEffectX::hostWillReplaceOrAccumulate() {
    return callHost(audioMasterWillReplaceOrAccumulate);
}

VstIntPtr AudioEffectX::hostSetOutputSampleRate(float rate) {
    // The rate travels in opt, the only float slot of a request.
    return callHost(audioMasterSetOutputSampleRate, 0, 0, nullptr, rate);
}

VstSpeakerArrangement* AudioEffectX::hostGetInputSpeakerArrangement() {
    return reinterpret_cast<VstSpeakerArrangement*>(callHost(audioMasterGetInputSpeakerArrangement));
}

VstSpeakerArrangement* AudioEffectX::hostGetOutputSpeakerArrangement() {
    return reinterpret_cast<VstSpeakerArrangement*>(
        callHost(audioMasterGetOutputSpeakerArrangement));
}

VstIntPtr AudioEffectX::hostOpenWindow(VstWindow* window) {
    return callHost(audioMasterOpenWindow, 0, 0, window);
}

bool AudioEffectX::hostCloseWindow(VstWindow* window) {
    return callHost(audioMasterCloseWindow, 0, 0, window) != 0;
}

bool AudioEffectX::hostGetChunkFile(void* path) {
    return path && callHost(audioMasterGetChunkFile, 0, 0, path) != 0;
}
