// The host of the stress run: loads a plug-in library, creates and destroys
// its effect, opens and closes the editor in the host's window (HostWindow.h)
// and answers the effect's requests.
//
// Its callback keeps the edit ledger (every begin-edit must be ended, and
// nothing ended that was not begun) and, when armed, re-enters the plug-in
// from inside a request of the editor, as hosts that rebuild their windows
// on such notifications do: effEditClose, effEditClose then effEditOpen,
// effEditIdle, or destroying its own window. Re-entry happens on the UI
// thread only and never from inside another re-entry.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "host/AEffect.h"
#include "tools/vsthost/PluginLibrary.h"

namespace editor_stress {

class AudioThread;
class HostWindow;

enum class Reentry : uint8_t { Close, CloseAndOpen, EditIdle, DestroyWindow };
const char* reentryName(Reentry what);

class StressHost {
public:
    StressHost(AudioThread& audio, HostWindow& window);
    ~StressHost();
    StressHost(const StressHost&) = delete;
    StressHost& operator=(const StressHost&) = delete;

    bool load(const char* path);
    // The plug-in's module handle.
    void* module() const { return library.handle(); }
    HostWindow& window() const { return windows; }

    // A new effect, opened, at 44100 Hz, 512 frames, resumed, with the audio
    // thread running; destroyEffect closes the editor first (if the host
    // thinks it open) and stops the audio thread.
    bool createEffect();
    void destroyEffect();
    AEffect* effect() const { return fx; }
    VstIntPtr dispatch(VstInt32 opcode, VstInt32 index = 0, VstIntPtr value = 0,
                       void* ptr = nullptr, float opt = 0.0f);

    // effEditOpen in the host's window (made first when there is none);
    // answers the effect's result.
    VstIntPtr openEditor();
    // effEditOpen without a parent window.
    VstIntPtr openEditorWithoutWindow();
    void closeEditor();
    bool editorOpen() const { return isOpen; }
    // The host destroys its editor window (with the editor's in it).
    void destroyHostWindow();

    // Host calls made only while audio is stopped.
    void suspendResume(bool resume);
    void setSampleRate(float rate);
    void setBlockSize(int32_t frames);

    // The next request of this kind (0: any of automate, begin-edit,
    // end-edit, idle) made by the editor gets this reaction, once.
    void arm(VstInt32 opcode, Reentry what);
    void disarm() { armed = false; }
    int32_t reentries() const { return reentryCount; }

    // Edit ledger.
    void clearLedger();
    // Empty when every begin-edit was ended and no end-edit came without
    // its begin-edit; else what went wrong.
    std::string ledgerFault() const;
    int32_t requestCount() const { return requests; }

private:
    static VstIntPtr VSTCALLBACK callback(AEffect* effect, VstInt32 opcode, VstInt32 index,
                                          VstIntPtr value, void* ptr, float opt);
    VstIntPtr answer(VstInt32 opcode, VstInt32 index);
    void reenter(VstInt32 opcode);
    void* ensureHostWindow();

    AudioThread& audio;
    HostWindow& windows;
    vsthost::PluginLibrary library;
    AEffect* (VSTCALLBACK* entry)(audioMasterCallback) = nullptr;
    AEffect* fx = nullptr;
    bool isOpen = false;
    float sampleRate = 44100.0f;
    int32_t blockSize = 512;
    std::thread::id uiThread;

    bool armed = false;
    VstInt32 armedOpcode = 0;
    Reentry armedReaction = Reentry::Close;
    bool inReentry = false;
    int32_t reentryCount = 0;
    int32_t requests = 0;

    std::map<int32_t, int32_t> editDepth;
    std::vector<std::string> ledgerErrors;

    static StressHost* current;
};

}  // namespace editor_stress
