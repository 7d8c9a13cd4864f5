// The X11 window layer with a real server (the test runs inside a private
// Xvfb): bad parent windows, input as the server delivers it, a host that
// destroys its window first, painting, connections given back, and the
// error handler that keeps X errors from ending the process.
// GoogleTest first: Xlib defines None, a name GoogleTest uses.
#include <gtest/gtest.h>

#include "toolkit/platform/x11/X11FramePlatform.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <dirent.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "toolkit/ButtonState.h"
#include "toolkit/CDrawContext.h"
#include "toolkit/CFrame.h"
#include "toolkit/CView.h"
#include "toolkit/platform/x11/XErrorTrap.h"

namespace toolkit {
namespace {

using x11::X11FramePlatform;
using x11::XErrorTrap;

// Counts the process's open descriptors by listing /proc/self/fd and skipping the dot entries. The
// listing's own descriptor is counted alike on every call, so only differences between two calls
// matter.
int openDescriptors() {
    DIR* dir = opendir("/proc/self/fd");
    int count = 0;
    while (dirent* entry = readdir(dir))
        if (entry->d_name[0] != '.') ++count;
    closedir(dir);
    return count;
}

// Logs "event buttons" for every mouse event; fills itself with a colour.
class RecordingView : public CView {
public:
    // The view holds a reference to the fixture's log, so the log must outlive it. Each mouse
    // handler appends one line and claims the event.
    RecordingView(const CRectangle& r, std::vector<std::string>& log) : CView(r), log(log) {}
    MouseResult mouseDown(CPosition p, int32_t b) override { return add("down", p, b); }
    MouseResult mouseUp(CPosition p, int32_t b) override { return add("up", p, b); }
    MouseResult mouseMoved(CPosition p, int32_t b) override { return add("moved", p, b); }
    // A positive distance logs "wheel+", and zero or negative logs "wheel-"; the buttons word
    // carries the modifiers.
    bool wheel(CPosition p, float distance, int32_t b) override {
        add(distance > 0 ? "wheel+" : "wheel-", p, b);
        return true;
    }
    // Paints green 200 with no red, the colour the painting tests read back from the server, then
    // clears the dirty flag so the view is not painted again.
    void draw(CDrawContext* context) override {
        context->setFillColor(CRgba{0, 200, 0, 255});
        context->fillRect(getViewRect());
        setDirty(false);
    }

private:
    MouseResult add(const char* what, CPosition p, int32_t buttons) {
        char text[64];
        // A left press with Shift at 10,20 logs "down 10,20 0x12".
        std::snprintf(text, sizeof text, "%s %d,%d 0x%x", what, p.x, p.y, buttons);
        log.emplace_back(text);
        return kMouseHandled;
    }
    std::vector<std::string>& log;
};

class X11FramePlatformTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The test's own connection, separate from any the frame opens; it plays the host.
        host = XOpenDisplay(nullptr);
        ASSERT_NE(host, nullptr) << "needs a display (run inside tests/editor/xvfb.py), DISPLAY="
                                 << (std::getenv("DISPLAY") ? std::getenv("DISPLAY") : "unset");
        // A mapped 200 x 100 top-level window serves as the frame's parent. XSync makes it exist
        // on the server before a frame is created inside it.
        hostWindow = XCreateSimpleWindow(host, DefaultRootWindow(host), 0, 0, 200, 100, 0, 0, 0);
        XMapWindow(host, hostWindow);
        XSync(host, False);
    }
    void TearDown() override {
        // A test that closed its frame sets frame to null, and one that destroyed the window sets
        // hostWindow to 0, so nothing is released twice.
        if (frame) frame->close();
        if (hostWindow) XDestroyWindow(host, hostWindow);
        XCloseDisplay(host);
    }

    CFrame* open(Window parent) {
        // The parent is handed over as the X window id packed into a pointer, the form CFrame
        // takes for a native parent.
        frame = new CFrame(CRectangle(0, 0, 100, 50), reinterpret_cast<void*>(uintptr_t{parent}),
                           nullptr);
        return frame;
    }
    // Assumes the frame's platform here is the X11 layer. editorWindow is the frame's own window,
    // where events are sent and pixels read.
    X11FramePlatform& layer() { return *static_cast<X11FramePlatform*>(frame->getPlatform()); }
    Window editorWindow() { return layer().windowRecord().window; }

    void sendButton(int type, unsigned int button, unsigned int state, Time time, int x = 10,
                    int y = 20) {
        XEvent event{};
        XButtonEvent& e = event.xbutton;
        e.type = type;
        e.window = editorWindow();
        e.root = DefaultRootWindow(host);
        e.time = time;
        e.x = x;
        e.y = y;
        e.state = state;
        e.button = button;
        e.same_screen = True;
        // A synthetic event reaches only clients that selected the given mask on the window, so
        // the mask follows the event type. XSync puts it on the server before the frame reads on
        // idle.
        XSendEvent(host, e.window, False, type == ButtonPress ? ButtonPressMask : ButtonReleaseMask,
                   &event);
        XSync(host, False);
    }
    void sendMotion(unsigned int state) {
        XEvent event{};
        XMotionEvent& e = event.xmotion;
        e.type = MotionNotify;
        e.window = editorWindow();
        e.root = DefaultRootWindow(host);
        e.x = 30;
        e.y = 40;
        e.state = state;
        e.same_screen = True;
        XSendEvent(host, e.window, False, PointerMotionMask, &event);
        XSync(host, False);
    }

    Display* host = nullptr;
    Window hostWindow = 0;
    CFrame* frame = nullptr;
    std::vector<std::string> log;
};

// Three parents yield no window: one destroyed just before, and two ids the test expects to name
// no window. idle and close must still work on such a frame, and the descriptor count shows no
// connection was left open.
TEST_F(X11FramePlatformTest, BadParentsMakeNoWindowAndNoConnection) {
    Window gone = XCreateSimpleWindow(host, DefaultRootWindow(host), 0, 0, 1, 1, 0, 0, 0);
    XDestroyWindow(host, gone);
    XSync(host, False);
    const int before = openDescriptors();
    for (uintptr_t parent : {uintptr_t{gone}, uintptr_t{0x1fffffff}, uintptr_t{1} << 40}) {
        CFrame* f = new CFrame(CRectangle(0, 0, 100, 50), reinterpret_cast<void*>(parent), nullptr);
        EXPECT_EQ(f->getWindow(), nullptr) << parent;
        f->idle();
        f->close();
    }
    EXPECT_EQ(openDescriptors(), before);
}

TEST_F(X11FramePlatformTest, ConnectionIsGivenBackWithTheWindow) {
    const int before = openDescriptors();
    open(hostWindow);
    ASSERT_NE(frame->getWindow(), nullptr);
    // The one extra descriptor is the frame's own connection to the server.
    EXPECT_EQ(openDescriptors(), before + 1);
    frame->close();
    // Null keeps TearDown from closing the frame again.
    frame = nullptr;
    EXPECT_EQ(openDescriptors(), before);
}

TEST_F(X11FramePlatformTest, InputReachesTheViewWithButtonsAndModifiers) {
    open(hostWindow);
    frame->addChild(new RecordingView(CRectangle(0, 0, 100, 50), log));
    struct Case {
        const char* what;
        int type;  // ButtonPress, ButtonRelease or MotionNotify
        unsigned int button, state;
        Time time;
        const char* expected;
    };
    // The expected strings are toolkit flags: left 0x2, middle 0x4, right 0x8, Shift 0x10, Control
    // with Alt 0x60, button 8 0x100, double click 0x400. Releases keep modifiers but drop the
    // button. The press at 1200, 200 after the first, doubles; the next at 1300 is single again.
    // Buttons 4 and 5 become wheel steps whose releases log nothing.
    const Case cases[] = {
        {"left with Shift", ButtonPress, Button1, ShiftMask, 1000, "down 10,20 0x12"},
        {"release", ButtonRelease, Button1, Button1Mask | ShiftMask, 1001, "up 10,20 0x10"},
        {"second press soon after: double", ButtonPress, Button1, 0, 1200, "down 10,20 0x402"},
        {"release", ButtonRelease, Button1, Button1Mask, 1201, "up 10,20 0x0"},
        {"third press: single again", ButtonPress, Button1, 0, 1300, "down 10,20 0x2"},
        {"release", ButtonRelease, Button1, Button1Mask, 1301, "up 10,20 0x0"},
        {"right with Control and Alt", ButtonPress, Button3, ControlMask | Mod1Mask, 5000,
         "down 10,20 0x68"},
        {"drag with the right button", MotionNotify, 0, Button3Mask, 0, "moved 30,40 0x8"},
        {"release", ButtonRelease, Button3, Button3Mask, 5001, "up 10,20 0x0"},
        {"middle, extra buttons", ButtonPress, Button2, 0, 9000, "down 10,20 0x4"},
        {"release", ButtonRelease, Button2, Button2Mask, 9001, "up 10,20 0x0"},
        {"back button", ButtonPress, 8, 0, 12000, "down 10,20 0x100"},
        {"release", ButtonRelease, 8, 0, 12001, "up 10,20 0x0"},
        {"wheel up with Shift", ButtonPress, 4, ShiftMask, 15000, "wheel+ 10,20 0x10"},
        {"wheel down", ButtonPress, 5, 0, 16000, "wheel- 10,20 0x0"},
        {"wheel release", ButtonRelease, 5, 0, 16001, nullptr},
    };
    for (const Case& k : cases) {
        // Clearing per case makes log.back() this case's event; idle reads and dispatches what the
        // server delivered.
        log.clear();
        if (k.type == MotionNotify)
            sendMotion(k.state);
        else
            sendButton(k.type, k.button, k.state, k.time);
        frame->idle();
        if (!k.expected) {
            EXPECT_TRUE(log.empty()) << k.what;
            continue;
        }
        ASSERT_FALSE(log.empty()) << k.what;
        EXPECT_EQ(log.back(), k.expected) << k.what;
    }
}

TEST_F(X11FramePlatformTest, IdlePaintsTheInvalidViews) {
    open(hostWindow);
    frame->addChild(new RecordingView(CRectangle(0, 0, 100, 50), log));
    frame->idle();  // the exposure of the new window, and the dirty view
    // Reads the window's pixels back from the server after the paint.
    XImage* image = XGetImage(host, editorWindow(), 0, 0, 100, 50, AllPlanes, ZPixmap);
    ASSERT_NE(image, nullptr);
    const unsigned long pixel = XGetPixel(image, 50, 25);
    // Both sides are masked with the image's channel masks. Green 200 is expected in bits 8 to 15,
    // and red must be zero.
    EXPECT_EQ(pixel & image->green_mask, (200ul << 8) & image->green_mask);
    EXPECT_EQ(pixel & image->red_mask, 0ul);
    XDestroyImage(image);
}

TEST_F(X11FramePlatformTest, HostDestroyingItsWindowFirst) {
    // The test runs twice. With an idle between the host's destroy and close, the frame must
    // notice the loss and close itself. Without one, close alone must still give the connection
    // back.
    for (bool idleBetween : {true, false}) {
        const int before = openDescriptors();
        open(hostWindow);
        frame->addChild(new RecordingView(CRectangle(0, 0, 100, 50), log));
        frame->idle();
        XDestroyWindow(host, hostWindow);
        XSync(host, False);
        // Zero keeps TearDown from destroying the window again until a new one is made below.
        hostWindow = 0;
        if (idleBetween) {
            frame->idle();
            EXPECT_FALSE(frame->isOpen());
            EXPECT_EQ(frame->getParentWindow(), nullptr);
        }
        frame->close();
        frame = nullptr;
        EXPECT_EQ(openDescriptors(), before) << idleBetween;
        // A fresh host window for the next pass and for TearDown.
        hostWindow = XCreateSimpleWindow(host, DefaultRootWindow(host), 0, 0, 200, 100, 0, 0, 0);
        XMapWindow(host, hostWindow);
        XSync(host, False);
    }
}

TEST_F(X11FramePlatformTest, ScaledFrameHasADeviceSizedWindowAndLogicalInput) {
    open(hostWindow);
    frame->addChild(new RecordingView(CRectangle(0, 0, 100, 50), log));
    // At scale 2 the 100 x 50 frame needs a 200 x 100 window.
    ASSERT_TRUE(frame->setScale(2.0f));
    XWindowAttributes attributes{};
    ASSERT_TRUE(XGetWindowAttributes(host, editorWindow(), &attributes));
    EXPECT_EQ(attributes.width, 200);
    EXPECT_EQ(attributes.height, 100);
    frame->idle();  // the whole window, at its new size
    XImage* image = XGetImage(host, editorWindow(), 0, 0, 200, 100, AllPlanes, ZPixmap);
    ASSERT_NE(image, nullptr);
    // The bottom-right pixel 199,99 shows that the idle painted the whole enlarged window.
    const unsigned long pixel = XGetPixel(image, 199, 99);
    EXPECT_EQ(pixel & image->green_mask, (200ul << 8) & image->green_mask);
    EXPECT_EQ(pixel & image->red_mask, 0ul);
    XDestroyImage(image);
    log.clear();
    // Device position 30,41 halves to 15,20.5, and the view receives 15,20.
    sendButton(ButtonPress, Button1, 0, 1000, 30, 41);
    frame->idle();
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.back(), "down 15,20 0x2");
    // The release is sent so the button is not left held when the frame closes.
    sendButton(ButtonRelease, Button1, Button1Mask, 1001, 30, 41);
    frame->idle();
}

TEST_F(X11FramePlatformTest, SystemScaleIsTheServersXftDpi) {
    open(hostWindow);
    // The private server has no resources: no opinion but 1.
    EXPECT_EQ(frame->systemScale(), 1.0f);
    // These cases show the scale is Xft.dpi over 96, kept within 1 to 4. 144 gives 1.5 and 192
    // gives 2; 72 rises to 1 and 1000 falls to 4. A missing, non-numeric or negative value gives
    // 1.
    EXPECT_EQ(X11FramePlatform::resourceScale(nullptr), 1.0f);
    EXPECT_EQ(X11FramePlatform::resourceScale(""), 1.0f);
    EXPECT_EQ(X11FramePlatform::resourceScale("Xft.antialias:\t1\n"), 1.0f);
    EXPECT_EQ(X11FramePlatform::resourceScale("Xft.dpi:\t96\n"), 1.0f);
    EXPECT_EQ(X11FramePlatform::resourceScale("Xft.antialias:\t1\nXft.dpi:\t144\n"), 1.5f);
    EXPECT_EQ(X11FramePlatform::resourceScale("Xft.dpi:\t192\n"), 2.0f);
    EXPECT_EQ(X11FramePlatform::resourceScale("Xft.dpi:\t72\n"), 1.0f);
    EXPECT_EQ(X11FramePlatform::resourceScale("Xft.dpi:\t1000\n"), 4.0f);
    EXPECT_EQ(X11FramePlatform::resourceScale("Xft.dpi:\tlarge\n"), 1.0f);
    EXPECT_EQ(X11FramePlatform::resourceScale("Xft.dpi:\t-192\n"), 1.0f);
}

// The host's own handler, counting what reaches it.
int hostErrors = 0;
// Counts errors that reach the host's own handler instead of the trap.
int countHostError(Display*, XErrorEvent*) {
    ++hostErrors;
    return 0;
}

TEST_F(X11FramePlatformTest, ErrorTrapKeepsItsOwnErrorsAndPassesOnTheHosts) {
    Display* own = XOpenDisplay(nullptr);
    ASSERT_NE(own, nullptr);
    // XSetErrorHandler answers the handler it replaces, kept here to put back at the end.
    XErrorHandler original = XSetErrorHandler(&countHostError);
    hostErrors = 0;
    XWindowAttributes attributes;
    {
        XErrorTrap trap(own);
        XGetWindowAttributes(own, 0x1fffffff, &attributes);  // ours fails
        // sync reports the failure on own, and the host's handler saw nothing of it.
        EXPECT_TRUE(trap.sync());
        EXPECT_EQ(hostErrors, 0);
        // XGetWindowAttributes waits for its reply, so this error is handled before it returns. It
        // goes to countHostError and leaves the trap's count at one.
        XGetWindowAttributes(host, 0x1fffffff, &attributes);  // the host's fails
        EXPECT_EQ(hostErrors, 1);
        EXPECT_EQ(trap.errorCount(), 1);
    }
    // The host's handler is back in place.
    EXPECT_EQ(XSetErrorHandler(original), &countHostError);
    XCloseDisplay(own);
}

}  // namespace
}  // namespace toolkit
