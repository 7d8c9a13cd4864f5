// The editor subcommand of vsthost: see EditorCommand.h for the command line
// and the actions. The script, the host callback and the effect's life are
// here, the same on every system; the window, the input and the screenshots
// are the window system's (EditorWindow.h).
//
// Quirks worked around here:
//  - The PNG is written by our own encoder, so no codec of the system is
//    involved.
//  - The editor's events are the editor's: on X11 it reads them from its own
//    connection in effEditIdle, so the host idles the editor after sending
//    input, as a host's GUI loop would.
#include "tools/vsthost/EditorCommand.h"

#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "host/AEffect.h"
#include "host/ERect.h"
#include "host/Opcodes.h"
#include "tools/vsthost/EditorWindow.h"
#include "tools/vsthost/PluginLibrary.h"
#include "tools/vsthost/PngWriter.h"

namespace vsthost {
namespace {

using EntryProc = AEffect*(VSTCALLBACK*)(audioMasterCallback);

// waitFor calls effEditIdle at most once per this many milliseconds; with its 5 ms waits that is
// about every fourth pass, so a 100 ms wait gives the editor roughly five idles besides the one at
// its start.
constexpr uint32_t kIdleIntervalMs = 20;

// Holds everything for one editor run; hostCallback has no parameter for host data, so it and
// every helper below reach this through the global session. editorOpen records whether the effect
// still expects an effEditClose, and width and height are the size that screenshots capture.
struct Session {
    FILE* log = stdout;
    bool idleReenters = false;
    float scale = 0.0f;  // sent before the first open when > 0
    PluginLibrary library;
    EntryProc entry = nullptr;
    AEffect* effect = nullptr;
    std::unique_ptr<EditorWindow> window;  // the host's window, the editor's parent
    int32_t width = 0;
    int32_t height = 0;
    bool editorOpen = false;
};

// Points at runEditorCommand's local Session only while that run lasts and is null otherwise;
// hostCallback checks it before logging, while the other helpers assume it is set.
Session* session = nullptr;

// Each call writes one whole line and flushes, so every line logged before a later crash inside
// the effect is already in the file.
void logLine(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::vfprintf(session->log, format, args);
    va_end(args);
    std::fputc('\n', session->log);
    std::fflush(session->log);
}

// With no effect (after a failed createEffect in recreate) this answers 0 rather than calling
// through null, so actions such as knobmode or scale then log 0.
VstIntPtr dispatch(AEffect* effect, VstInt32 opcode, VstInt32 index = 0, VstIntPtr value = 0,
                   void* ptr = nullptr, float opt = 0.0f) {
    return effect ? effect->dispatcher(effect, opcode, index, value, ptr, opt) : 0;
}

// Declared ahead because hostCallback must resize the host window but is defined before the window
// helpers.
void resizeHostWindow(int32_t width, int32_t height);

// The effect's only channel to the host. It answers 2400 to audioMasterVersion, 1 to begin-edit,
// end-edit and size-window, and 0 to everything else; ptr is never read.
VstIntPtr VSTCALLBACK hostCallback(AEffect* effect, VstInt32 opcode, VstInt32 index,
                                   VstIntPtr value, void* /*ptr*/, float opt) {
    switch (opcode) {
        case audioMasterVersion:
            return 2400;
        case audioMasterAutomate:
            if (session) logLine("automate %d %.6f", index, static_cast<double>(opt));
            return 0;
        case audioMasterIdle:
            if (session) {
                logLine("idle");
                // With --idle-reenters the effect's idle request is answered with effEditIdle from
                // inside the effect's own call, so its idle code runs nested within whatever call
                // made the request.
                if (session->idleReenters && effect && session->editorOpen)
                    dispatch(effect, effEditIdle);
            }
            return 0;
        case audioMasterBeginEdit:
            if (session) logLine("begin-edit %d", index);
            return 1;
        case audioMasterEndEdit:
            if (session) logLine("end-edit %d", index);
            return 1;
        case audioMasterSizeWindow:
            if (!session) return 0;
            // index carries the width and value the height: a request with index 640 and value 480
            // logs "size-window 640 480", and later screenshots capture 640x480.
            logLine("size-window %d %d", index, static_cast<int>(value));
            resizeHostWindow(index, static_cast<int32_t>(value));
            return 1;
        default:
            return 0;
    }
}

// Does nothing until a window has been created, so it is safe during cleanup when window creation
// failed.
void pumpMessages() {
    if (session->window) session->window->pump();
}

void editorIdle() {
    // When the editor is closed only the window's events are pumped; effEditIdle is sent only to
    // an open editor.
    if (session->editorOpen) dispatch(session->effect, effEditIdle);
    pumpMessages();
}

// Idles once at once, so even "wait 0" gives one effEditIdle, then polls in 5 ms steps. The tick
// differences are unsigned, so they stay correct when the counter wraps; session->window must
// exist.
void waitFor(uint32_t milliseconds) {
    EditorWindow& window = *session->window;
    const uint32_t start = window.ticks();
    uint32_t lastIdle = start;
    editorIdle();
    while (window.ticks() - start < milliseconds) {
        window.wait(5);
        pumpMessages();
        if (window.ticks() - lastIdle >= kIdleIntervalMs) {
            lastIdle = window.ticks();
            editorIdle();
        }
    }
}

// session->effect is set only after the magic check passes. The effect is then opened and given
// 44100 Hz and a 512-frame block before it is switched on with effMainsChanged 1.
bool createEffect() {
    AEffect* effect = session->entry(hostCallback);
    if (!effect || effect->magic != kEffectMagic) {
        logLine("error no-effect");
        return false;
    }
    session->effect = effect;
    dispatch(effect, effOpen);
    dispatch(effect, effSetSampleRate, 0, 0, nullptr, 44100.0f);
    dispatch(effect, effSetBlockSize, 0, 512);
    dispatch(effect, effMainsChanged, 0, 1);
    return true;
}

// Undoes createEffect in reverse order: editor closed if open, mains off, then effClose. Without
// an effect it returns at once, so the cleanup in runEditorCommand may always call it.
void destroyEffect() {
    if (!session->effect) return;
    if (session->editorOpen) dispatch(session->effect, effEditClose);
    session->editorOpen = false;
    dispatch(session->effect, effMainsChanged, 0, 0);
    dispatch(session->effect, effClose);
    session->effect = nullptr;
}

void resizeHostWindow(int32_t width, int32_t height) {
    // Non-positive sizes are ignored and the previous size kept; the size is recorded even with no
    // window, which is resized only if it exists.
    if (width <= 0 || height <= 0) return;
    session->width = width;
    session->height = height;
    if (session->window && session->window->exists()) session->window->resize(width, height);
}

// Returns the effect's answer so callers can log it; sent before the first open and again to each
// effect made by recreate.
VstIntPtr sendScale(float scale) {
    return dispatch(session->effect, effVendorSpecific, kVendorScaleIndex, kVendorScaleValue, nullptr,
                    scale);
}

bool openEditor() {
    ERect* rect = nullptr;
    // The effect answers by storing a pointer to its own ERect into rect, so the address of the
    // pointer is passed, not a rectangle.
    const VstIntPtr haveRect = dispatch(session->effect, effEditGetRect, 0, 0, &rect);
    if (!haveRect || !rect) {
        logLine("error no-editor-rect");
        return false;
    }
    // Size from the rectangle's edges: left 0, right 400, top 0, bottom 300 gives 400x300.
    session->width = rect->right - rect->left;
    session->height = rect->bottom - rect->top;
    if (session->width <= 0 || session->height <= 0) {
        logLine("error empty-editor-rect %d %d", session->width, session->height);
        return false;
    }
    // A new window is made only if none exists, so "open" after destroy-window builds a fresh
    // parent at the editor's current size.
    if (!session->window->exists() && !session->window->make(session->width, session->height)) {
        logLine("error no-window");
        return false;
    }
    const VstIntPtr opened =
        dispatch(session->effect, effEditOpen, 0, 0, session->window->parentHandle());
    // editorOpen follows the effect's answer, so a refused open leaves nothing for closeEditor to
    // close.
    session->editorOpen = opened != 0;
    logLine("open %d %d %d", static_cast<int>(opened), session->width, session->height);
    pumpMessages();
    return opened != 0;
}

void closeEditor() {
    // A no-op when closed, so both the close action and the end of the run can call it.
    if (!session->editorOpen) return;
    dispatch(session->effect, effEditClose);
    session->editorOpen = false;
    pumpMessages();
    logLine("close");
}

// Reads every remaining word; unknown words are skipped without error, so no word of MODS can fail
// an action.
Modifiers parseModifiers(std::istringstream& words) {
    Modifiers m;
    std::string word;
    while (words >> word) {
        if (word == "shift") m.shift = true;
        else if (word == "ctrl" || word == "control") m.control = true;
        else if (word == "alt") m.alt = true;
        else if (word == "right") m.right = true;
        else if (word == "middle") m.middle = true;
        else if (word == "double") m.doubleClick = true;
    }
    return m;
}

// Input goes to the editor's window; the editor sees it at its next idle,
// which a host's loop gives it right away.
void sendButton(bool down, int32_t x, int32_t y, const Modifiers& m) {
    // The event goes to the host window and the editor reads it at the following effEditIdle, so
    // each press or release costs one idle.
    session->window->button(down, x, y, m);
    editorIdle();
}

void sendMove(int32_t x, int32_t y, const Modifiers& m) {
    session->window->move(x, y, m);
    editorIdle();
}

bool screenshot(const std::string& path) {
    // Pending events are handled first so that paints already requested reach the window before
    // its pixels are read.
    pumpMessages();
    std::vector<uint8_t> rgb;
    const bool ok = session->window->capture(session->width, session->height, rgb) &&
                    writePngRgb(path, session->width, session->height, rgb);
    logLine("screenshot %d %s", ok ? 1 : 0, path.c_str());
    return ok;
}

bool runAction(const std::string& line) {
    std::istringstream words(line);
    std::string verb;
    // Blank lines and lines whose first word starts with '#' count as successful actions.
    if (!(words >> verb) || verb[0] == '#') return true;

    if (verb == "down" || verb == "up" || verb == "move" || verb == "click") {
        int32_t x = 0, y = 0;
        if (!(words >> x >> y)) return false;
        const Modifiers m = parseModifiers(words);
        if (verb == "move") {
            sendMove(x, y, m);
        } else if (verb == "click") {
            sendButton(true, x, y, m);
            sendButton(false, x, y, m);
        } else {
            sendButton(verb == "down", x, y, m);
        }
        return true;
    }
    if (verb == "drag") {
        int32_t x1, y1, x2, y2, steps;
        // Negative steps are rejected. Positions are interpolated in integers: from x 0 to 10 in 3
        // steps the moves land at 3, 6 and 10, so the last move always reaches the end point; 0
        // steps is a plain press and release.
        if (!(words >> x1 >> y1 >> x2 >> y2 >> steps) || steps < 0) return false;
        const Modifiers m = parseModifiers(words);
        sendButton(true, x1, y1, m);
        for (int32_t i = 1; i <= steps; ++i)
            sendMove(x1 + (x2 - x1) * i / steps, y1 + (y2 - y1) * i / steps, m);
        sendButton(false, x2, y2, m);
        return true;
    }
    if (verb == "wheel") {
        int32_t x, y, delta;
        if (!(words >> x >> y >> delta)) return false;
        session->window->wheel(x, y, delta, parseModifiers(words));
        editorIdle();
        return true;
    }
    if (verb == "key" || verb == "keyup") {
        int32_t character, virtualKey;
        float modifiers;
        if (!(words >> character >> virtualKey >> modifiers)) return false;
        // The character goes in index, the virtual key in value and the modifier bits in opt, as a
        // float.
        const VstIntPtr answer = dispatch(session->effect, verb == "key" ? effEditKeyDown : effEditKeyUp,
                                          character, virtualKey, nullptr, modifiers);
        pumpMessages();
        logLine("%s %d", verb.c_str(), static_cast<int>(answer));
        return true;
    }
    if (verb == "automate") {
        int32_t index;
        float value;
        if (!(words >> index >> value) || !session->effect) return false;
        // Sets the parameter directly through the effect, bypassing dispatch, which is why a
        // missing effect fails the action here.
        session->effect->setParameter(session->effect, index, value);
        return true;
    }
    if (verb == "param") {
        int32_t index;
        if (!(words >> index) || !session->effect) return false;
        logLine("param %d %.6f", index,
                static_cast<double>(session->effect->getParameter(session->effect, index)));
        return true;
    }
    if (verb == "knobmode") {
        int32_t mode;
        if (!(words >> mode)) return false;
        logLine("knobmode %d", static_cast<int>(dispatch(session->effect, effSetEditKnobMode, 0, mode)));
        return true;
    }
    if (verb == "idle") {
        editorIdle();
        return true;
    }
    if (verb == "wait") {
        int32_t milliseconds;
        if (!(words >> milliseconds) || milliseconds < 0) return false;
        waitFor(static_cast<uint32_t>(milliseconds));
        return true;
    }
    if (verb == "screenshot") {
        std::string path;
        if (!(words >> path)) return false;
        return screenshot(path);
    }
    if (verb == "close") {
        closeEditor();
        return true;
    }
    if (verb == "open") {
        // Opens only when the editor is closed; an open editor makes this a successful no-op.
        return session->editorOpen || openEditor();
    }
    if (verb == "scale") {
        float scale;
        if (!(words >> scale)) return false;
        logLine("scale %d %g", static_cast<int>(sendScale(scale)), static_cast<double>(scale));
        pumpMessages();
        ERect* rect = nullptr;
        // After the new scale the editor's rectangle is read again and its width and height
        // logged, showing whether the effect changed its size.
        if (dispatch(session->effect, effEditGetRect, 0, 0, &rect) && rect)
            logLine("rect %d %d", rect->right - rect->left, rect->bottom - rect->top);
        return true;
    }
    if (verb == "reopen") {
        // effEditOpen on an editor that is already open.
        const VstIntPtr opened =
            dispatch(session->effect, effEditOpen, 0, 0, session->window->parentHandle());
        // editorOpen is never cleared here: a refused second open leaves an already open editor
        // counted as open.
        session->editorOpen = session->editorOpen || opened != 0;
        pumpMessages();
        logLine("reopen %d", static_cast<int>(opened));
        return true;
    }
    if (verb == "open-null" || verb == "open-bogus") {
        // effEditOpen with no window, or with one that does not exist.
        void* parent = verb == "open-null" ? nullptr : session->window->bogusHandle();
        const VstIntPtr opened = dispatch(session->effect, effEditOpen, 0, 0, parent);
        pumpMessages();
        logLine("%s %d", verb.c_str(), static_cast<int>(opened));
        // A successful open with a null or bogus parent still leaves an editor that needs
        // effEditClose, so it is recorded as open.
        if (opened) session->editorOpen = true;
        return true;
    }
    if (verb == "destroy-window") {
        // The host takes its window down while the editor is still open; the
        // editor is closed afterwards (close), or idled first.
        session->window->destroy();
        pumpMessages();
        logLine("destroy-window");
        return true;
    }
    if (verb == "windows") {
        // Reports 0 without asking the window system when the host window has been destroyed.
        logLine("windows %d", session->window->exists() ? session->window->editorWindows() : 0);
        return true;
    }
    if (verb == "cycle") {
        int32_t count;
        if (!(words >> count)) return false;
        for (int32_t i = 0; i < count; ++i) {
            if (session->editorOpen) dispatch(session->effect, effEditClose);
            session->editorOpen = false;
            pumpMessages();
            // The first refused reopen fails the action and leaves editorOpen false, so no
            // effEditClose is sent for it.
            if (!dispatch(session->effect, effEditOpen, 0, 0, session->window->parentHandle()))
                return false;
            session->editorOpen = true;
            editorIdle();
        }
        logLine("cycle %d", count);
        return true;
    }
    if (verb == "recreate") {
        int32_t count;
        if (!(words >> count)) return false;
        for (int32_t i = 0; i < count; ++i) {
            // The host destroys the effect while the editor is still open.
            dispatch(session->effect, effClose);
            session->effect = nullptr;
            session->editorOpen = false;
            pumpMessages();
            // If the new effect cannot be made, session->effect stays null and the action fails.
            if (!createEffect()) return false;
            // A host tells every new effect its scale, as it told the first.
            if (session->scale > 0.0f) sendScale(session->scale);
            if (!dispatch(session->effect, effEditOpen, 0, 0, session->window->parentHandle()))
                return false;
            session->editorOpen = true;
            editorIdle();
        }
        // children=1 means the host window still holds at least one editor window after the last
        // round.
        logLine("recreate %d children=%d", count, session->window->editorWindows() > 0 ? 1 : 0);
        return true;
    }
    if (verb == "memory") {
        logLine("memory %s", session->window->memoryFigures().c_str());
        return true;
    }
    if (verb == "echo") {
        std::string rest;
        // Takes the rest of the line after the verb and drops its leading spaces, so "echo  a b"
        // logs "a b".
        std::getline(words, rest);
        const size_t start = rest.find_first_not_of(' ');
        logLine("%s", start == std::string::npos ? "" : rest.c_str() + start);
        return true;
    }
    return false;
}

// Splits on '\n' and drops every '\r', so CRLF files read like LF files; a last line without a
// newline is kept. ok is false only when the file cannot be opened.
std::vector<std::string> readLines(const std::string& path, bool& ok) {
    std::vector<std::string> lines;
    FILE* file = std::fopen(path.c_str(), "rb");
    ok = file != nullptr;
    if (!file) return lines;
    std::string line;
    for (int c; (c = std::fgetc(file)) != EOF;) {
        if (c == '\n') {
            lines.push_back(line);
            line.clear();
        } else if (c != '\r') {
            line.push_back(static_cast<char>(c));
        }
    }
    if (!line.empty()) lines.push_back(line);
    std::fclose(file);
    return lines;
}

int usage() {
    std::fprintf(stderr,
                 "usage: vsthost editor DLL [--screenshot FILE.png] [--actions FILE] [--log FILE]"
                 " [--idle-reenters] [--scale S] [--dpi-aware]\n");
    // 2 is the usage status, the same value as kExitUsage.
    return 2;
}

}  // namespace

int runEditorCommand(int argc, char** argv) {
    std::string dllPath, screenshotPath, actionsPath, logPath;
    Session state;
    bool dpiAware = false;
    // The first word not starting with "--" is the library; a second such word, an unknown option
    // or an option missing its value ends in the usage message.
    for (int i = 0; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--screenshot" && hasValue) screenshotPath = argv[++i];
        else if (arg == "--actions" && hasValue) actionsPath = argv[++i];
        else if (arg == "--log" && hasValue) logPath = argv[++i];
        else if (arg == "--idle-reenters") state.idleReenters = true;
        else if (arg == "--scale" && hasValue) state.scale = static_cast<float>(std::atof(argv[++i]));
        else if (arg == "--dpi-aware") dpiAware = true;
        else if (dllPath.empty() && arg.rfind("--", 0) != 0) dllPath = arg;
        else return usage();
    }
    if (dllPath.empty()) return usage();

    if (!logPath.empty()) {
        state.log = std::fopen(logPath.c_str(), "w");
        if (!state.log) {
            std::fprintf(stderr, "vsthost editor: cannot write %s\n", logPath.c_str());
            return 2;
        }
    }
    // Set before the first logLine, which dereferences session.
    session = &state;
    // Before any window exists: awareness is a property the process starts with.
    if (dpiAware) logLine("dpi-aware %s", EditorWindow::becomeDpiAware());

    std::vector<std::string> actions;
    if (!actionsPath.empty()) {
        bool readable = false;
        actions = readLines(actionsPath, readable);
        if (!readable) {
            std::fprintf(stderr, "vsthost editor: cannot read %s\n", actionsPath.c_str());
            return 2;
        }
    }

    int status = 0;
    std::string error;
    // VSTPluginMain is tried before main. A failure to make the window or to open the library
    // leaves entry null, and the message below then carries whatever error text was filled in.
    state.window = EditorWindow::create(error);
    if (state.window && state.library.open(dllPath, error)) {
        state.entry = reinterpret_cast<EntryProc>(state.library.symbol("VSTPluginMain"));
        if (!state.entry) state.entry = reinterpret_cast<EntryProc>(state.library.symbol("main"));
    }
    if (!state.entry) {
        std::fprintf(stderr, "vsthost editor: cannot load %s%s%s\n", dllPath.c_str(),
                     error.empty() ? "" : ": ", error.c_str());
        status = 1;
    } else if (!createEffect()) {
        status = 1;
    } else {
        // The scale is sent after the effect exists but before its editor opens, as hosts do on
        // first open.
        if (state.scale > 0.0f)
            logLine("scale %d %g", static_cast<int>(sendScale(state.scale)), static_cast<double>(state.scale));
        if (!openEditor()) {
            status = 1;
        } else {
            waitFor(100);  // the first paint
            for (const std::string& line : actions) {
                if (!runAction(line)) {
                    logLine("error action %s", line.c_str());
                    status = 1;
                    break;
                }
            }
            // The final screenshot is taken only when every action succeeded.
            if (status == 0 && !screenshotPath.empty() && !screenshot(screenshotPath)) status = 1;
            closeEditor();
        }
    }
    // The effect is closed and the window destroyed before the library is unloaded, since the
    // effect's dispatcher lives in that library.
    destroyEffect();
    if (state.window && state.window->exists()) state.window->destroy();
    pumpMessages();
    state.library.close();
    // "done" with the status is always the last line of the log, written even when loading failed.
    logLine("done %d", status);
    if (state.log != stdout) std::fclose(state.log);
    // The window object is released only after its last pump, and session is cleared so no stale
    // pointer survives the run.
    state.window.reset();
    session = nullptr;
    return status;
}

}  // namespace vsthost
