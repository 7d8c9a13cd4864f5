// The Win32 actions of the stress run (StressActions.h): window messages to
// the editor's window as the system or a careless user would send them
// (buttons, moves and wheel with coordinates up to +-32767, leave, focus,
// capture, paint, size, keys; posted or sent) and the system's drag
// tracker's calls on the window's drop target, with the host calls in one
// table.
#include "tests/editor/stress/StressActions.h"

#include <windows.h>

#include "tests/editor/stress/CrashReport.h"
#include "tests/editor/stress/DragTracker.h"
#include "tests/editor/stress/HostWindowWin32.h"
#include "tests/editor/stress/StressHost.h"
#include "tests/editor/stress/StressRandom.h"

namespace editor_stress {

using crash_report::action;

namespace {

// Holds the drop target from DragEnter to DragLeave or Drop, across seeds'
// actions, as the system's tracker does for the length of a drag.
DragTracker tracker;

HostWindowWin32& window(StressState& s) { return static_cast<HostWindowWin32&>(s.host.window()); }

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
        s.heldButtons |= static_cast<uint32_t>(k.held);
    else
        s.heldButtons &= ~static_cast<uint32_t>(k.held);
    const WPARAM wParam = WPARAM{s.heldButtons} | modifiers(s.random) |
                          (k.message == WM_XBUTTONDOWN || k.message == WM_XBUTTONUP
                               ? (static_cast<WPARAM>(XBUTTON1) << 16)
                               : 0);
    const POINT p = drawPoint(s.random);
    const bool posted = post(s.random);
    action("%s %s wp=0x%x at (%ld, %ld)", posted ? "post" : "send", k.name,
           static_cast<unsigned>(wParam), p.x, p.y);
    deliver(window(s).editorWindow(), k.message, wParam, pointParam(p), posted);
}

void move(StressState& s) {
    const POINT p = drawPoint(s.random);
    const WPARAM wParam = WPARAM{s.heldButtons} | modifiers(s.random);
    const bool posted = post(s.random);
    action("%s WM_MOUSEMOVE wp=0x%x at (%ld, %ld)", posted ? "post" : "send",
           static_cast<unsigned>(wParam), p.x, p.y);
    deliver(window(s).editorWindow(), WM_MOUSEMOVE, wParam, pointParam(p), posted);
}

// A whole left-button drag on the knob row: down, some moves, up.
void dragGesture(StressState& s) {
    POINT p{s.random.between(0, kEditorWidth), s.random.between(54, 94)};
    const int32_t moves = s.random.between(1, 8);
    const WPARAM mods = modifiers(s.random);
    action("drag from (%ld, %ld), %d moves, mods 0x%x", p.x, p.y, moves, static_cast<unsigned>(mods));
    SendMessageW(window(s).editorWindow(), WM_LBUTTONDOWN, MK_LBUTTON | mods, pointParam(p));
    window(s).pump();
    for (int32_t i = 0; i < moves; ++i) {
        p.x += s.random.between(-30, 30);
        p.y += s.random.between(-30, 30);
        SendMessageW(window(s).editorWindow(), WM_MOUSEMOVE, MK_LBUTTON | mods, pointParam(p));
        window(s).pump();
        crash_report::alive();
    }
    SendMessageW(window(s).editorWindow(), WM_LBUTTONUP, mods, pointParam(p));
    s.heldButtons &= ~static_cast<uint32_t>(MK_LBUTTON);
}

void wheel(StressState& s) {
    const int32_t kind = s.random.below(4);
    const int32_t delta = kind == 0 ? s.random.between(-32768, 32767)
                                    : (kind == 1 ? 120 : (kind == 2 ? -120 : s.random.between(-240, 240)));
    POINT p = drawPoint(s.random);
    if (s.random.oneIn(2)) ClientToScreen(window(s).editorWindow(), &p);
    const WPARAM wParam = (WPARAM{s.heldButtons} | modifiers(s.random)) |
                          (static_cast<WPARAM>(static_cast<uint16_t>(static_cast<int16_t>(delta))) << 16);
    const bool posted = post(s.random);
    action("%s WM_MOUSEWHEEL delta=%d at screen (%ld, %ld)", posted ? "post" : "send", delta, p.x, p.y);
    deliver(window(s).editorWindow(), WM_MOUSEWHEEL, wParam, pointParam(p), posted);
}

void leave(StressState& s) {
    action("send WM_MOUSELEAVE");
    SendMessageW(window(s).editorWindow(), WM_MOUSELEAVE, 0, 0);
}

// Focus messages are sent, not caused with SetFocus: that would activate
// this process's window and take the activation from whatever else runs on
// the same display (other tests).
void focus(StressState& s) {
    HWND editor = window(s).editorWindow();
    if (s.random.oneIn(2)) {
        action("send WM_SETFOCUS");
        SendMessageW(editor, WM_SETFOCUS, reinterpret_cast<WPARAM>(window(s).topWindow()), 0);
    } else {
        action("send WM_KILLFOCUS");
        SendMessageW(editor, WM_KILLFOCUS, reinterpret_cast<WPARAM>(window(s).topWindow()), 0);
    }
}

void capture(StressState& s) {
    HWND editor = window(s).editorWindow();
    switch (s.random.below(5)) {
        case 0:
            action("SetCapture(editor window)");
            SetCapture(editor);
            break;
        case 1:
            action("SetCapture(top window)");
            SetCapture(window(s).topWindow());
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
    HWND editor = window(s).editorWindow();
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
    HWND editor = window(s).editorWindow();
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
    SendMessageW(window(s).editorWindow(), message, code, 1);
}

void trackerEnter(StressState& s) {
    action("tracker DragEnter (holding the target)");
    tracker.enter(window(s).editorWindow(), s.random);
}

void trackerOver(StressState& s) {
    action("tracker DragOver%s", tracker.holding() ? "" : " (no target)");
    tracker.over(s.random);
}

void trackerLeave(StressState& s) {
    action("tracker DragLeave%s", tracker.holding() ? "" : " (no target)");
    tracker.leave();
}

void trackerDrop(StressState& s) {
    action("tracker Drop%s", tracker.holding() ? "" : " (no target)");
    tracker.drop(s.random);
}

// The order and weights are those of the first Win32 runs: a seed replays
// the same actions as then.
const ActionKind kActions[] = {
    {14, button},        {10, move},       {6, dragGesture},     {5, wheel},
    {2, leave},          {2, focus},       {3, capture},         {3, paint},
    {2, size},           {1, windowKey},   {8, editIdle},        {2, editOpen},
    {2, editClose},      {1, editGetRect}, {4, editKey},         {2, knobMode},
    {4, setParameter},   {1, suspendResume}, {1, sampleRate},    {1, blockSize},
    {1, hostDestroysWindow}, {6, armReentry}, {3, trackerEnter},  {3, trackerOver},
    {1, trackerLeave},   {1, trackerDrop},    {2, scaleMessage},
};

}  // namespace

const ActionKind* windowActionTable(size_t& count) {
    count = sizeof kActions / sizeof kActions[0];
    return kActions;
}

void afterAction(StressState& state) { window(state).pump(); }

void endWindowActions(StressState&) {
    if (tracker.holding()) tracker.leave();
    tracker.letGo();
}

}  // namespace editor_stress
