// The X11 actions of the stress run (StressActions.h): events sent to the
// editor's window on the host's connection as the server or a careless
// user would make them (button presses and releases with Shift, Control
// and Alt, motion with coordinates up to +-32767, wheel buttons 4 to 7,
// enter and leave, expose, focus, configure), and the requests of a host
// that exposes, focuses, moves and resizes the editor's window itself,
// with the host calls in one table. Drag and drop is left out on Linux.
//
// Events go out with an empty event mask: the server then hands them to
// the client that made the window (the editor's own connection), whatever
// it selected. Each is followed by a round trip (XSync), so it is in the
// editor's queue before its next idle; one action in two is followed by
// the host's idle (effEditIdle), so events reach the editor one at a time
// and in batches. Event times come from a clock of the run's own: presses
// are a second apart, or 100 ms when the seed asks for a double-click.
#include "tests/editor/stress/StressActions.h"

#include <X11/Xlib.h>

#include "host/Opcodes.h"
#include "tests/editor/stress/CrashReport.h"
#include "tests/editor/stress/HostWindowX11.h"
#include "tests/editor/stress/StressHost.h"
#include "tests/editor/stress/StressRandom.h"

namespace editor_stress {

using crash_report::action;

namespace {

constexpr int32_t kEditorWidth = 642;  // the wider edition; the other just sees more misses
constexpr int32_t kEditorHeight = 120;

Time eventClock = 100000;

HostWindowX11& window(StressState& s) { return static_cast<HostWindowX11&>(s.host.window()); }

struct Point {
    int32_t x, y;
};

// A coordinate pair: mostly on the knob row and the rest of the editor,
// sometimes anywhere the protocol's 16 bits reach.
Point drawPoint(StressRandom& r) {
    const int32_t kind = r.below(20);
    if (kind < 13) return Point{r.between(0, kEditorWidth), r.between(50, 98)};
    if (kind < 17) return Point{r.between(-20, kEditorWidth + 20), r.between(-20, kEditorHeight + 20)};
    static const int32_t extremes[] = {-32768, -32767, -1, 32767, 65535};
    if (kind < 19) return Point{extremes[r.below(5)], extremes[r.below(5)]};
    return Point{r.between(-32768, 32767), r.between(-32768, 32767)};
}

unsigned int modifiers(StressRandom& r) {
    unsigned int m = 0;
    if (r.oneIn(6)) m |= ShiftMask;
    if (r.oneIn(6)) m |= ControlMask;
    if (r.oneIn(8)) m |= Mod1Mask;
    return m;
}

unsigned int buttonMask(unsigned int button) {
    switch (button) {
        case Button1: return Button1Mask;
        case Button2: return Button2Mask;
        case Button3: return Button3Mask;
        case Button4: return Button4Mask;
        case Button5: return Button5Mask;
        default: return 0;
    }
}

void send(StressState& s, XEvent& event) {
    HostWindowX11& w = window(s);
    const Window target = w.editorWindow();
    if (!target) return;
    event.xany.display = w.connection();
    event.xany.window = target;
    XSendEvent(w.connection(), target, False, 0, &event);
    XSync(w.connection(), False);
}

void sendButton(StressState& s, int type, unsigned int button, Point p, unsigned int state) {
    XEvent event{};
    XButtonEvent& e = event.xbutton;
    e.type = type;
    e.root = DefaultRootWindow(window(s).connection());
    e.time = eventClock;
    e.x = e.x_root = p.x;
    e.y = e.y_root = p.y;
    e.state = state;
    e.button = button;
    e.same_screen = True;
    send(s, event);
    // The state of an event is the one before it; the next sees this change.
    const unsigned int mask = buttonMask(button);
    if (type == ButtonPress)
        s.heldButtons |= mask;
    else
        s.heldButtons &= ~mask;
}

void sendMotion(StressState& s, Point p, unsigned int state) {
    XEvent event{};
    XMotionEvent& e = event.xmotion;
    e.type = MotionNotify;
    e.root = DefaultRootWindow(window(s).connection());
    e.time = ++eventClock;
    e.x = e.x_root = p.x;
    e.y = e.y_root = p.y;
    e.state = state;
    e.is_hint = NotifyNormal;
    e.same_screen = True;
    send(s, event);
}

void idle(StressState& s) {
    action("host idle");
    s.host.dispatch(effEditIdle);
}

void button(StressState& s) {
    static const unsigned int buttons[] = {1, 1, 1, 1, 2, 3, 3, 8, 9};
    const unsigned int number = buttons[s.random.below(9)];
    const bool press = s.random.oneIn(2);
    const unsigned int state = s.heldButtons | modifiers(s.random);
    const Point p = drawPoint(s.random);
    const bool quick = press && s.random.oneIn(4);
    eventClock += press ? (quick ? 100 : 1000) : 1;
    action("%s %u state=0x%x at (%d, %d)%s", press ? "ButtonPress" : "ButtonRelease", number, state, p.x,
           p.y, quick ? " 100 ms after the last" : "");
    sendButton(s, press ? ButtonPress : ButtonRelease, number, p, state);
}

void move(StressState& s) {
    const Point p = drawPoint(s.random);
    const unsigned int state = s.heldButtons | modifiers(s.random);
    action("MotionNotify state=0x%x at (%d, %d)", state, p.x, p.y);
    sendMotion(s, p, state);
}

// A whole left-button drag on the knob row: press, some moves, release,
// with the host idling in between now and then.
void dragGesture(StressState& s) {
    Point p{s.random.between(0, kEditorWidth), s.random.between(54, 94)};
    const int32_t moves = s.random.between(1, 8);
    const unsigned int mods = modifiers(s.random);
    action("drag from (%d, %d), %d moves, state 0x%x", p.x, p.y, moves, mods);
    eventClock += 1000;
    sendButton(s, ButtonPress, Button1, p, s.heldButtons | mods);
    for (int32_t i = 0; i < moves; ++i) {
        if (s.random.oneIn(2)) s.host.dispatch(effEditIdle);
        p.x += s.random.between(-30, 30);
        p.y += s.random.between(-30, 30);
        sendMotion(s, p, s.heldButtons | mods);
        crash_report::alive();
    }
    eventClock += 1;
    sendButton(s, ButtonRelease, Button1, p, s.heldButtons | mods);
}

// Buttons 4 / 5 turn the wheel up / down, 6 / 7 left / right: a press and
// its release per notch.
void wheel(StressState& s) {
    const unsigned int number = static_cast<unsigned int>(s.random.between(4, 7));
    const int32_t notches = s.random.between(1, 3);
    const Point p = drawPoint(s.random);
    const unsigned int state = s.heldButtons | modifiers(s.random);
    action("wheel button %u x%d state=0x%x at (%d, %d)", number, notches, state, p.x, p.y);
    for (int32_t i = 0; i < notches; ++i) {
        eventClock += 1000;
        sendButton(s, ButtonPress, number, p, state);
        eventClock += 1;
        sendButton(s, ButtonRelease, number, p, state | buttonMask(number));
    }
}

void crossing(StressState& s) {
    static const int modes[] = {NotifyNormal, NotifyNormal, NotifyGrab, NotifyUngrab};
    static const char* const modeNames[] = {"normal", "normal", "grab", "ungrab"};
    const bool enter = s.random.oneIn(2);
    const int32_t mode = s.random.below(4);
    const Point p = drawPoint(s.random);
    const unsigned int state = s.heldButtons | modifiers(s.random);
    action("%s mode=%s state=0x%x at (%d, %d)", enter ? "EnterNotify" : "LeaveNotify", modeNames[mode],
           state, p.x, p.y);
    XEvent event{};
    XCrossingEvent& e = event.xcrossing;
    e.type = enter ? EnterNotify : LeaveNotify;
    e.root = DefaultRootWindow(window(s).connection());
    e.time = ++eventClock;
    e.x = e.x_root = p.x;
    e.y = e.y_root = p.y;
    e.mode = modes[mode];
    e.detail = NotifyAncestor;
    e.same_screen = True;
    e.focus = False;
    e.state = state;
    send(s, event);
}

void expose(StressState& s) {
    HostWindowX11& w = window(s);
    if (s.random.oneIn(2)) {
        // The server's own exposures of the whole window.
        action("XClearArea (exposures) of the editor window");
        const Window target = w.editorWindow();
        if (target) XClearArea(w.connection(), target, 0, 0, 0, 0, True);
        XSync(w.connection(), False);
        return;
    }
    const Point p = drawPoint(s.random);
    const int32_t width = s.random.oneIn(4) ? 65535 : s.random.between(0, 700);
    const int32_t height = s.random.oneIn(4) ? 65535 : s.random.between(0, 200);
    action("Expose %d x %d at (%d, %d)", width, height, p.x, p.y);
    XEvent event{};
    XExposeEvent& e = event.xexpose;
    e.type = Expose;
    e.x = p.x;
    e.y = p.y;
    e.width = width;
    e.height = height;
    e.count = s.random.below(3);
    send(s, event);
}

void focus(StressState& s) {
    HostWindowX11& w = window(s);
    const int32_t kind = s.random.below(3);
    if (kind == 0) {
        // Focus the host really moves (this run's own server: nobody else's
        // focus is taken).
        action("XSetInputFocus(editor window)");
        const Window target = w.editorWindow();
        if (target) XSetInputFocus(w.connection(), target, RevertToParent, CurrentTime);
        XSync(w.connection(), False);
        return;
    }
    action("%s", kind == 1 ? "FocusIn" : "FocusOut");
    XEvent event{};
    XFocusChangeEvent& e = event.xfocus;
    e.type = kind == 1 ? FocusIn : FocusOut;
    e.mode = NotifyNormal;
    e.detail = NotifyAncestor;
    send(s, event);
}

void configure(StressState& s) {
    HostWindowX11& w = window(s);
    const int32_t width = s.random.oneIn(6) ? 65535 : s.random.between(0, 900);
    const int32_t height = s.random.oneIn(6) ? 65535 : s.random.between(0, 300);
    if (s.random.oneIn(2)) {
        // A host that resizes or moves the editor's window itself.
        const Point p{s.random.between(-100, 100), s.random.between(-100, 100)};
        const unsigned int wide = static_cast<unsigned int>(width > 0 && width < 4000 ? width : 1);
        const unsigned int high = static_cast<unsigned int>(height > 0 && height < 4000 ? height : 1);
        action("XMoveResizeWindow(editor window) %u x %u at (%d, %d)", wide, high, p.x, p.y);
        const Window target = w.editorWindow();
        if (target) XMoveResizeWindow(w.connection(), target, p.x, p.y, wide, high);
        XSync(w.connection(), False);
        return;
    }
    action("ConfigureNotify %d x %d", width, height);
    XEvent event{};
    XConfigureEvent& e = event.xconfigure;
    e.type = ConfigureNotify;
    e.window = w.editorWindow();
    e.x = s.random.between(-32768, 32767);
    e.y = s.random.between(-32768, 32767);
    e.width = width;
    e.height = height;
    send(s, event);
}

const ActionKind kActions[] = {
    {14, button},         {10, move},         {6, dragGesture},      {5, wheel},
    {3, crossing},        {2, focus},         {3, expose},           {2, configure},
    {8, editIdle},        {2, editOpen},      {2, editClose},        {1, editGetRect},
    {4, editKey},         {2, knobMode},      {4, setParameter},     {1, suspendResume},
    {1, sampleRate},      {1, blockSize},     {1, hostDestroysWindow}, {6, armReentry},
    {2, scaleMessage},
};

}  // namespace

const ActionKind* windowActionTable(size_t& count) {
    count = sizeof kActions / sizeof kActions[0];
    return kActions;
}

void afterAction(StressState& state) {
    window(state).pump();
    if (state.random.oneIn(2)) idle(state);
}

void endWindowActions(StressState&) {}

}  // namespace editor_stress
