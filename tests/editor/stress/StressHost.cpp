/*
 * Hosts one plug-in instance and routes every host call through dispatch, which does nothing while
 * fx is null. The static current pointer lets the plug-in's callback reach the live host. The host
 * answers sample rate and block size, keeps a ledger of begin/end balance per parameter, and may
 * run one armed reaction from inside a request. The audio thread starts only after the effect is
 * set up and stops before it is shut down.
 */
#include "tests/editor/stress/StressHost.h"

#include <cstdio>

#include "host/ERect.h"
#include "host/Opcodes.h"
#include "tests/editor/stress/AudioThread.h"
#include "tests/editor/stress/HostWindow.h"

namespace editor_stress {

StressHost* StressHost::current = nullptr;

const char* reentryName(Reentry what) {
    switch (what) {
        case Reentry::Close: return "close";
        case Reentry::CloseAndOpen: return "close+open";
        case Reentry::EditIdle: return "edit-idle";
        case Reentry::DestroyWindow: return "destroy-window";
    }
    return "?";
}

StressHost::StressHost(AudioThread& a, HostWindow& w)
    : audio(a), windows(w), uiThread(std::this_thread::get_id()) {
    current = this;
}

StressHost::~StressHost() {
    destroyEffect();
    current = nullptr;
}

bool StressHost::load(const char* path) {
    std::string error;
    if (!library.open(path, error)) {
        std::printf("error: %s\n", error.c_str());
        return false;
    }
    using Entry = AEffect*(VSTCALLBACK*)(audioMasterCallback);
    // Fails quietly when the export is missing; only a failed open prints an error.
    entry = reinterpret_cast<Entry>(library.symbol("VSTPluginMain"));
    return entry != nullptr;
}

bool StressHost::createEffect() {
    AudioThread::Pause pause(audio);
    fx = entry(&StressHost::callback);
    // A null or wrong-magic result leaves fx null, so every later dispatch does nothing.
    if (!fx || fx->magic != kEffectMagic) {
        fx = nullptr;
        return false;
    }
    sampleRate = 44100.0f;
    blockSize = 512;
    // Configures before resuming with effMainsChanged 1, and starts audio only after that, with
    // the same block size the plug-in was told.
    dispatch(effOpen);
    dispatch(effSetSampleRate, 0, 0, nullptr, sampleRate);
    dispatch(effSetBlockSize, 0, blockSize);
    dispatch(effMainsChanged, 0, 1);
    audio.setBlockSize(blockSize);
    audio.start(fx);
    return true;
}

void StressHost::destroyEffect() {
    if (!fx) return;
    // Disarms first so closing the editor cannot trigger a reaction; audio stops before the
    // suspend and effClose.
    disarm();
    if (isOpen) closeEditor();
    audio.stop();
    dispatch(effMainsChanged, 0, 0);
    dispatch(effClose);
    fx = nullptr;
}

VstIntPtr StressHost::dispatch(VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr,
                               float opt) {
    return fx ? fx->dispatcher(fx, opcode, index, value, ptr, opt) : 0;
}

void* StressHost::ensureHostWindow() {
    ERect* rect = nullptr;
    int32_t w = 642, h = 120;
    // Falls back to 642 x 120 when the plug-in gives no rectangle; a rect with left 0, top 0,
    // right 400, bottom 200 gives 400 x 200.
    if (dispatch(effEditGetRect, 0, 0, &rect) && rect) {
        w = rect->right - rect->left;
        h = rect->bottom - rect->top;
    }
    return windows.ensure(w, h);
}

VstIntPtr StressHost::openEditor() {
    void* parent = ensureHostWindow();
    // Without a parent window the editor is not opened and isOpen stays as it was; otherwise
    // isOpen is set whatever effEditOpen returns.
    if (!parent) return 0;
    const VstIntPtr opened = dispatch(effEditOpen, 0, 0, parent);
    isOpen = true;
    return opened;
}

VstIntPtr StressHost::openEditorWithoutWindow() {
    const VstIntPtr opened = dispatch(effEditOpen, 0, 0, nullptr);
    isOpen = true;
    return opened;
}

void StressHost::closeEditor() {
    dispatch(effEditClose);
    isOpen = false;
}

void StressHost::destroyHostWindow() { windows.destroy(); }

void StressHost::suspendResume(bool resume) {
    AudioThread::Pause pause(audio);
    dispatch(effMainsChanged, 0, resume ? 1 : 0);
}

void StressHost::setSampleRate(float rate) {
    AudioThread::Pause pause(audio);
    sampleRate = rate;
    dispatch(effSetSampleRate, 0, 0, nullptr, rate);
}

void StressHost::setBlockSize(int32_t frames) {
    AudioThread::Pause pause(audio);
    blockSize = frames;
    dispatch(effSetBlockSize, 0, frames);
    audio.setBlockSize(frames);
}

void StressHost::arm(VstInt32 opcode, Reentry what) {
    armed = true;
    armedOpcode = opcode;
    armedReaction = what;
}

void StressHost::clearLedger() {
    editDepth.clear();
    ledgerErrors.clear();
    requests = 0;
}

std::string StressHost::ledgerFault() const {
    std::string fault;
    // Recorded errors come first, then one entry per parameter with unbalanced begin-edits: depth
    // 2 on index 5 gives "2 begin-edit 5 without end-edit".
    for (const std::string& e : ledgerErrors) fault += (fault.empty() ? "" : "; ") + e;
    for (const auto& d : editDepth)
        if (d.second != 0) {
            char text[80];
            std::snprintf(text, sizeof text, "%d begin-edit %d without end-edit", d.second, d.first);
            fault += (fault.empty() ? "" : "; ") + std::string(text);
        }
    return fault;
}

VstIntPtr VSTCALLBACK StressHost::callback(AEffect*, VstInt32 opcode, VstInt32 index, VstIntPtr,
                                           void*, float) {
    // Answered before current is checked, so a version query works with no live host.
    if (opcode == audioMasterVersion) return 2400;
    return current ? current->answer(opcode, index) : 0;
}

VstIntPtr StressHost::answer(VstInt32 opcode, VstInt32 index) {
    switch (opcode) {
        case audioMasterGetSampleRate: return static_cast<VstIntPtr>(sampleRate);
        case audioMasterGetBlockSize: return blockSize;
        case audioMasterBeginEdit:
        case audioMasterEndEdit:
        case audioMasterAutomate:
        case audioMasterIdle:
        case audioMasterSizeWindow: break;
        default: return 0;
    }
    ++requests;
    if (opcode == audioMasterBeginEdit) ++editDepth[index];
    if (opcode == audioMasterEndEdit) {
        // An unmatched end-edit never drives the depth negative; at most four such errors are
        // kept.
        if (editDepth[index] <= 0) {
            if (ledgerErrors.size() < 4) {
                char text[64];
                std::snprintf(text, sizeof text, "end-edit %d without begin-edit", index);
                ledgerErrors.emplace_back(text);
            }
        } else {
            --editDepth[index];
        }
    }
    reenter(opcode);
    // Begin-edit, end-edit and size-window answer 1; automate and idle answer 0.
    return opcode == audioMasterBeginEdit || opcode == audioMasterEndEdit ||
                   opcode == audioMasterSizeWindow
               ? 1
               : 0;
}

void StressHost::reenter(VstInt32 opcode) {
    // Reacts only on the UI thread and never inside its own reaction, since closeEditor or
    // openEditor can bring requests back here.
    if (!armed || inReentry || std::this_thread::get_id() != uiThread) return;
    // An armed opcode of 0 matches any of the counted requests.
    if (armedOpcode != 0 && armedOpcode != opcode) return;
    // One reaction per arm: the flag is cleared before the reaction runs.
    armed = false;
    inReentry = true;
    ++reentryCount;
    switch (armedReaction) {
        case Reentry::Close:
            closeEditor();
            break;
        case Reentry::CloseAndOpen:
            closeEditor();
            openEditor();
            break;
        case Reentry::EditIdle:
            dispatch(effEditIdle);
            break;
        case Reentry::DestroyWindow:
            destroyHostWindow();
            break;
    }
    inReentry = false;
}

}  // namespace editor_stress
