#include "tests/editor/stress/StressActions.h"

#include "host/ERect.h"
#include "host/Opcodes.h"
#include "tests/editor/stress/CrashReport.h"
#include "tests/editor/stress/DragTracker.h"
#include "tests/editor/stress/StressHost.h"
#include "tests/editor/stress/StressRandom.h"

namespace editor_stress {

using crash_report::action;

namespace {

constexpr int32_t kEditorWidth = 642;  // the wider edition; the other just sees more misses
constexpr int32_t kEditorHeight = 120;

// A coordinate pair: mostly on the knob row and the rest of the editor,
// sometimes anywhere a 16-bit value reaches.
POINT drawPoint(StressRandom& r) {
    const int32_t kind = r.below(20);
    if (kind < 13) return POINT{r.between(0, kEditorWidth), r.between(50, 98)};
    if (kind < 17) return POINT{r.between(-20, kEditorWidth + 20), r.between(-20, kEditorHeight + 20)};
    static const int32_t extremes[] = {-32768, -32767, -1, 32767, 65535};
    if (kind < 19) return POINT{extremes[r.below(5)], extremes[r.below(5)]};
    return POINT{r.between(-32768, 32767), r.between(-32768, 32767)};
}

LPARAM pointParam(POINT p) {
    return static_cast<LPARAM>(static_cast<uint16_t>(p.x)) |
           (static_cast<LPARAM>(static_cast<uint16_t>(p.y)) << 16);
}

WPARAM modifiers(StressRandom& r) {
    WPARAM m = 0;
    if (r.oneIn(6)) m |= MK_SHIFT;
    if (r.oneIn(6)) m |= MK_CONTROL;
    return m;
}

bool post(StressRandom& r) { return r.oneIn(3); }

void deliver(HWND window, UINT message, WPARAM wParam, LPARAM lParam, bool posted) {
    if (posted)
        PostMessageW(window, message, wParam, lParam);
    else
        SendMessageW(window, message, wParam, lParam);
}

void button(StressState& s) {
    static const struct {
        UINT message;
        WPARAM held;  // the button's MK_ bit: set while down, cleared by up
        bool down;
        const char* name;
    } kinds[] = {
        {WM_LBUTTONDOWN, MK_LBUTTON, true, "WM_LBUTTONDOWN"},
        {WM_LBUTTONUP, MK_LBUTTON, false, "WM_LBUTTONUP"},
        {WM_LBUTTONDBLCLK, MK_LBUTTON, true, "WM_LBUTTONDBLCLK"},
        {WM_RBUTTONDOWN, MK_RBUTTON, true, "WM_RBUTTONDOWN"},
        {WM_RBUTTONUP, MK_RBUTTON, false, "WM_RBUTTONUP"},
        {WM_MBUTTONDOWN, MK_MBUTTON, true, "WM_MBUTTONDOWN"},
        {WM_MBUTTONUP, MK_MBUTTON, false, "WM_MBUTTONUP"},
        {WM_XBUTTONDOWN, MK_XBUTTON1, true, "WM_XBUTTONDOWN"},
        {WM_XBUTTONUP, MK_XBUTTON1, false, "WM_XBUTTONUP"},
        {WM_LBUTTONDOWN, MK_LBUTTON, true, "WM_LBUTTONDOWN"},
        {WM_LBUTTONUP, MK_LBUTTON, false, "WM_LBUTTONUP"},
    };
    const auto& k = kinds[s.random.below(11)];
    if (k.down)
        s.heldButtons |= k.held;
    else
        s.heldButtons &= ~k.held;
    const WPARAM wParam = s.heldButtons | modifiers(s.random) |
                          (k.message == WM_XBUTTONDOWN || k.message == WM_XBUTTONUP
                               ? (static_cast<WPARAM>(XBUTTON1) << 16)
                               : 0);
    const POINT p = drawPoint(s.random);
    const bool posted = post(s.random);
    action("%s %s wp=0x%x at (%ld, %ld)", posted ? "post" : "send", k.name,
           static_cast<unsigned>(wParam), p.x, p.y);
    deliver(s.host.editorWindow(), k.message, wParam, pointParam(p), posted);
}

void move(StressState& s) {
    const POINT p = drawPoint(s.random);
    const WPARAM wParam = s.heldButtons | modifiers(s.random);
    const bool posted = post(s.random);
    action("%s WM_MOUSEMOVE wp=0x%x at (%ld, %ld)", posted ? "post" : "send",
           static_cast<unsigned>(wParam), p.x, p.y);
    deliver(s.host.editorWindow(), WM_MOUSEMOVE, wParam, pointParam(p), posted);
}

// A whole left-button drag on the knob row: down, some moves, up.
void dragGesture(StressState& s) {
    POINT p{s.random.between(0, kEditorWidth), s.random.between(54, 94)};
    const int32_t moves = s.random.between(1, 8);
    const WPARAM mods = modifiers(s.random);
    action("drag from (%ld, %ld), %d moves, mods 0x%x", p.x, p.y, moves, static_cast<unsigned>(mods));
    SendMessageW(s.host.editorWindow(), WM_LBUTTONDOWN, MK_LBUTTON | mods, pointParam(p));
    pumpMessages();
    for (int32_t i = 0; i < moves; ++i) {
        p.x += s.random.between(-30, 30);
        p.y += s.random.between(-30, 30);
        SendMessageW(s.host.editorWindow(), WM_MOUSEMOVE, MK_LBUTTON | mods, pointParam(p));
        pumpMessages();
        crash_report::alive();
    }
    SendMessageW(s.host.editorWindow(), WM_LBUTTONUP, mods, pointParam(p));
    s.heldButtons &= ~static_cast<WPARAM>(MK_LBUTTON);
}

void wheel(StressState& s) {
    const int32_t kind = s.random.below(4);
    const int32_t delta = kind == 0 ? s.random.between(-32768, 32767)
                                    : (kind == 1 ? 120 : (kind == 2 ? -120 : s.random.between(-240, 240)));
    POINT p = drawPoint(s.random);
    if (s.random.oneIn(2)) ClientToScreen(s.host.editorWindow(), &p);
    const WPARAM wParam = (s.heldButtons | modifiers(s.random)) |
                          (static_cast<WPARAM>(static_cast<uint16_t>(static_cast<int16_t>(delta))) << 16);
    const bool posted = post(s.random);
    action("%s WM_MOUSEWHEEL delta=%d at screen (%ld, %ld)", posted ? "post" : "send", delta, p.x, p.y);
    deliver(s.host.editorWindow(), WM_MOUSEWHEEL, wParam, pointParam(p), posted);
}

void leave(StressState& s) {
    action("send WM_MOUSELEAVE");
    SendMessageW(s.host.editorWindow(), WM_MOUSELEAVE, 0, 0);
}

// Focus messages are sent, not caused with SetFocus: that would activate
// this process's window and take the activation from whatever else runs on
// the same display (other tests).
void focus(StressState& s) {
    HWND editor = s.host.editorWindow();
    if (s.random.oneIn(2)) {
        action("send WM_SETFOCUS");
        SendMessageW(editor, WM_SETFOCUS, reinterpret_cast<WPARAM>(s.host.topWindow()), 0);
    } else {
        action("send WM_KILLFOCUS");
        SendMessageW(editor, WM_KILLFOCUS, reinterpret_cast<WPARAM>(s.host.topWindow()), 0);
    }
}

void capture(StressState& s) {
    HWND editor = s.host.editorWindow();
    switch (s.random.below(5)) {
        case 0:
            action("SetCapture(editor window)");
            SetCapture(editor);
            break;
        case 1:
            action("SetCapture(top window)");
            SetCapture(s.host.topWindow());
            break;
        case 2:
            action("ReleaseCapture");
            ReleaseCapture();
            break;
        case 3:
            action("send WM_CAPTURECHANGED");
            SendMessageW(editor, WM_CAPTURECHANGED, 0, 0);
            break;
        default:
            action("send WM_CANCELMODE");
            SendMessageW(editor, WM_CANCELMODE, 0, 0);
            break;
    }
}

void paint(StressState& s) {
    HWND editor = s.host.editorWindow();
    if (s.random.oneIn(2)) {
        action("post WM_PAINT");
        PostMessageW(editor, WM_PAINT, 0, 0);
    } else {
        action("InvalidateRect + UpdateWindow");
        InvalidateRect(editor, nullptr, TRUE);
        UpdateWindow(editor);
    }
}

void size(StressState& s) {
    HWND editor = s.host.editorWindow();
    const int32_t w = s.random.between(0, 900);
    const int32_t h = s.random.between(0, 300);
    if (s.random.oneIn(2)) {
        action("send WM_SIZE %d x %d", w, h);
        SendMessageW(editor, WM_SIZE, SIZE_RESTORED, MAKELPARAM(w, h));
    } else {
        action("SetWindowPos(editor window) %d x %d", w, h);
        SetWindowPos(editor, nullptr, 0, 0, w, h, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

void windowKey(StressState& s) {
    const UINT message = s.random.oneIn(2) ? WM_KEYDOWN : WM_CHAR;
    const WPARAM code = static_cast<WPARAM>(s.random.between(0, 255));
    action("send %s 0x%x", message == WM_KEYDOWN ? "WM_KEYDOWN" : "WM_CHAR", static_cast<unsigned>(code));
    SendMessageW(s.host.editorWindow(), message, code, 1);
}

void editIdle(StressState& s) {
    action("effEditIdle");
    s.host.dispatch(effEditIdle);
}

void editOpen(StressState& s) {
    if (s.random.oneIn(10)) {
        action("effEditOpen without a window");
        s.host.openEditorWithoutWindow();
        return;
    }
    action("effEditOpen%s", s.host.editorOpen() ? " (already open)" : "");
    s.host.openEditor();
}

void editClose(StressState& s) {
    action("effEditClose%s", s.host.editorOpen() ? "" : " (already closed)");
    s.host.closeEditor();
}

void editGetRect(StressState& s) {
    action("effEditGetRect");
    ERect* rect = nullptr;
    s.host.dispatch(effEditGetRect, 0, 0, &rect);
}

void editKey(StressState& s) {
    static const int32_t keys[] = {11, 12, 13, 14, 2, 0, 1, 255};
    const int32_t virt = s.random.oneIn(4) ? s.random.between(0, 255) : keys[s.random.below(8)];
    const int32_t character = s.random.oneIn(4) ? s.random.between(-1000, 1000) : 0;
    const float mods = static_cast<float>(s.random.below(16));
    const bool down = !s.random.oneIn(4);
    action("%s char=%d virt=%d mods=%.0f", down ? "effEditKeyDown" : "effEditKeyUp", character, virt,
           static_cast<double>(mods));
    s.host.dispatch(down ? effEditKeyDown : effEditKeyUp, character, virt, nullptr, mods);
}

void knobMode(StressState& s) {
    static const int32_t modes[] = {0, 1, 2, 2, -1, 1000};
    const int32_t mode = modes[s.random.below(6)];
    action("effSetEditKnobMode %d", mode);
    s.host.dispatch(effSetEditKnobMode, 0, mode);
}

void setParameter(StressState& s) {
    static const int32_t odd[] = {-1, 14, 6, 20, 1000, -2147483647 - 1, 2147483647};
    static const float values[] = {0.0f, 1.0f, 0.5f, -1.0f, 2.0f, 1e30f, -1e30f};
    const int32_t index = s.random.oneIn(3) ? odd[s.random.below(7)] : s.random.between(0, 13);
    float value = s.random.unit();
    const int32_t kind = s.random.below(8);
    if (kind == 0) value = values[s.random.below(7)];
    if (kind == 1) value = s.random.oneIn(2) ? __builtin_nanf("") : __builtin_inff();
    action("setParameter %d %g", index, static_cast<double>(value));
    AEffect* fx = s.host.effect();
    if (fx) fx->setParameter(fx, index, value);
}

void suspendResume(StressState& s) {
    const bool resume = s.random.oneIn(2);
    action("effMainsChanged %d", resume ? 1 : 0);
    s.host.suspendResume(resume);
}

void sampleRate(StressState& s) {
    static const float rates[] = {44100.0f, 48000.0f, 96000.0f, 22050.0f, 8000.0f, 192000.0f};
    const float rate = rates[s.random.below(6)];
    action("effSetSampleRate %.0f", static_cast<double>(rate));
    s.host.setSampleRate(rate);
}

void blockSize(StressState& s) {
    static const int32_t sizes[] = {512, 1, 64, 2048, 4096, 17, 256};
    const int32_t frames = sizes[s.random.below(7)];
    action("effSetBlockSize %d", frames);
    s.host.setBlockSize(frames);
}

void destroyHostWindow(StressState& s) {
    action("host destroys its window%s", s.host.editorOpen() ? " (editor open)" : "");
    s.host.destroyHostWindow();
}

void armReentry(StressState& s) {
    static const VstInt32 requests[] = {audioMasterBeginEdit, audioMasterAutomate, audioMasterEndEdit,
                                        audioMasterIdle, 0};
    static const char* const names[] = {"begin-edit", "automate", "end-edit", "idle", "any request"};
    static const Reentry reactions[] = {Reentry::Close, Reentry::CloseAndOpen, Reentry::CloseAndOpen,
                                        Reentry::EditIdle, Reentry::DestroyWindow};
    const int32_t request = s.random.below(5);
    const Reentry reaction = reactions[s.random.below(5)];
    action("arm: %s inside %s", reentryName(reaction), names[request]);
    s.host.arm(requests[request], reaction);
}

void trackerEnter(StressState& s) {
    action("tracker DragEnter (holding the target)");
    s.tracker.enter(s.host.editorWindow(), s.random);
}

void trackerOver(StressState& s) {
    action("tracker DragOver%s", s.tracker.holding() ? "" : " (no target)");
    s.tracker.over(s.random);
}

void trackerLeave(StressState& s) {
    action("tracker DragLeave%s", s.tracker.holding() ? "" : " (no target)");
    s.tracker.leave();
}

void trackerDrop(StressState& s) {
    action("tracker Drop%s", s.tracker.holding() ? "" : " (no target)");
    s.tracker.drop(s.random);
}

struct ActionKind {
    int32_t weight;
    void (*run)(StressState&);
};

const ActionKind kActions[] = {
    {14, button},        {10, move},       {6, dragGesture},     {5, wheel},
    {2, leave},          {2, focus},       {3, capture},         {3, paint},
    {2, size},           {1, windowKey},   {8, editIdle},        {2, editOpen},
    {2, editClose},      {1, editGetRect}, {4, editKey},         {2, knobMode},
    {4, setParameter},   {1, suspendResume}, {1, sampleRate},    {1, blockSize},
    {1, destroyHostWindow}, {6, armReentry}, {3, trackerEnter},  {3, trackerOver},
    {1, trackerLeave},   {1, trackerDrop},
};

}  // namespace

void pumpMessages() {
    MSG message;
    for (int32_t i = 0; i < 500 && PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE); ++i) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

void runRandomAction(StressState& state) {
    int32_t total = 0;
    for (const ActionKind& k : kActions) total += k.weight;
    int32_t pick = state.random.below(total);
    for (const ActionKind& k : kActions) {
        if (pick < k.weight) {
            k.run(state);
            break;
        }
        pick -= k.weight;
    }
    pumpMessages();
}

}  // namespace editor_stress
