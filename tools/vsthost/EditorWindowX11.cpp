// The Linux side of `vsthost editor` (EditorWindow.h): a top-level X11
// window on the host's own connection, which the editor embeds its window
// into, as Linux VST 2 hosts do.
//
// Input is sent to the editor's window with XSendEvent as the server would
// deliver it (button, motion and wheel events carrying the modifier state
// the script asks for), so the script does not depend on where the real
// pointer is. Event times come from a clock of the script's own: presses are
// a second apart, and a press marked "double" follows the one before by 100
// ms, so a double-click is made, and only made, where the script says (the
// editor tells double-clicks apart by time, X reports none). After each
// event the host waits for the server (XSync): the event is in the editor's
// queue before the editor's next idle.
//
// Screenshots read the editor window with XGetImage; the editor waits for
// the server after it paints, so an idle followed by a capture sees the
// picture. X errors of the host's connection (a capture of a window that has
// gone) are counted, not fatal.
#include "tools/vsthost/EditorWindow.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <poll.h>

#include <cstdio>
#include <cstring>
#include <ctime>

#include "tools/vsthost/ProcessStatusPosix.h"
#include "tools/vsthost/WindowPixelsX11.h"

namespace vsthost {
namespace {

int hostErrors = 0;

int countError(Display*, XErrorEvent*) {
    ++hostErrors;
    return 0;
}

unsigned int modifierState(const Modifiers& m) {
    return (m.shift ? ShiftMask : 0u) | (m.control ? ControlMask : 0u) | (m.alt ? Mod1Mask : 0u);
}

class X11EditorWindow final : public EditorWindow {
public:
    explicit X11EditorWindow(Display* d) : display(d) { XSetErrorHandler(&countError); }
    ~X11EditorWindow() override {
        destroy();
        XCloseDisplay(display);
    }

    bool make(int32_t width, int32_t height) override {
        if (window) return true;
        const int screen = DefaultScreen(display);
        window = XCreateSimpleWindow(display, RootWindow(display, screen), 0, 0,
                                     static_cast<unsigned>(width), static_cast<unsigned>(height), 0,
                                     BlackPixel(display, screen), BlackPixel(display, screen));
        XStoreName(display, window, "vsthost editor");
        XSelectInput(display, window, StructureNotifyMask);
        XMapWindow(display, window);
        // Shown once the server says so (no window manager needs to agree).
        for (;;) {
            XEvent event;
            XWindowEvent(display, window, StructureNotifyMask, &event);
            if (event.type == MapNotify) break;
        }
        return true;
    }

    bool exists() const override { return window != 0; }

    void resize(int32_t width, int32_t height) override {
        if (!window) return;
        XResizeWindow(display, window, static_cast<unsigned>(width), static_cast<unsigned>(height));
        XSync(display, False);
    }
    void* parentHandle() const override { return reinterpret_cast<void*>(uintptr_t{window}); }

    void* bogusHandle() const override {
        // The id of a window that existed and was destroyed: it names
        // nothing now, and this connection never hands it out again.
        Window gone = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0);
        XDestroyWindow(display, gone);
        XSync(display, False);
        return reinterpret_cast<void*>(uintptr_t{gone});
    }

    void destroy() override {
        if (!window) return;
        XDestroyWindow(display, window);
        XSync(display, False);
        window = 0;
        heldState = 0;
    }

    void pump() override {
        while (XPending(display)) {
            XEvent event;
            XNextEvent(display, &event);
        }
    }

    void wait(uint32_t milliseconds) override {
        pollfd fd{ConnectionNumber(display), POLLIN, 0};
        poll(&fd, 1, static_cast<int>(milliseconds));
    }

    uint32_t ticks() override {
        timespec now{};
        clock_gettime(CLOCK_MONOTONIC, &now);
        return static_cast<uint32_t>(static_cast<uint64_t>(now.tv_sec) * 1000u +
                                     static_cast<uint64_t>(now.tv_nsec) / 1000000u);
    }

    void button(bool down, int32_t x, int32_t y, const Modifiers& m) override {
        const unsigned int number = m.right ? Button3 : m.middle ? Button2 : Button1;
        const unsigned int mask = m.right ? Button3Mask : m.middle ? Button2Mask : Button1Mask;
        if (down) {
            clock += m.doubleClick ? 100 : 1000;
        } else {
            clock += 1;
        }
        sendButton(down ? ButtonPress : ButtonRelease, number, x, y, heldState | modifierState(m));
        if (down) heldState |= mask;
        else heldState &= ~mask;
    }

    void move(int32_t x, int32_t y, const Modifiers& m) override {
        Window target = editorWindow();
        if (!target) return;
        clock += 1;
        XEvent event{};
        XMotionEvent& e = event.xmotion;
        e.type = MotionNotify;
        e.display = display;
        e.window = target;
        e.root = DefaultRootWindow(display);
        e.time = clock;
        e.x = x;
        e.y = y;
        e.x_root = x;
        e.y_root = y;
        e.state = heldState | modifierState(m);
        e.is_hint = NotifyNormal;
        e.same_screen = True;
        XSendEvent(display, target, False, PointerMotionMask, &event);
        XSync(display, False);
    }

    void wheel(int32_t x, int32_t y, int32_t delta, const Modifiers& m) override {
        // One press and release of button 4 (up) or 5 (down) per notch of 120.
        const int notches = delta / 120;
        const unsigned int number = notches > 0 ? 4 : 5;
        for (int i = 0; i < (notches > 0 ? notches : -notches); ++i) {
            clock += 1000;
            sendButton(ButtonPress, number, x, y, heldState | modifierState(m));
            clock += 1;
            sendButton(ButtonRelease, number, x, y, heldState | modifierState(m));
        }
    }

    bool capture(int32_t width, int32_t height, std::vector<uint8_t>& rgb) override {
        Window source = editorWindow();
        if (!source) return false;
        const int errorsBefore = hostErrors;
        std::vector<uint32_t> pixels;
        if (!readWindowPixels(display, source, width, height, pixels) || hostErrors != errorsBefore)
            return false;
        rgb.resize(pixels.size() * 3);
        for (size_t i = 0; i < pixels.size(); ++i) {
            rgb[i * 3] = static_cast<uint8_t>(pixels[i] >> 16);
            rgb[i * 3 + 1] = static_cast<uint8_t>(pixels[i] >> 8);
            rgb[i * 3 + 2] = static_cast<uint8_t>(pixels[i]);
        }
        return true;
    }

    int32_t editorWindows() override {
        if (!window) return 0;
        Window root = 0, parent = 0;
        Window* children = nullptr;
        unsigned int count = 0;
        if (!XQueryTree(display, window, &root, &parent, &children, &count)) return 0;
        if (children) XFree(children);
        return static_cast<int32_t>(count);
    }

    std::string memoryFigures() override {
        char text[160];
        std::snprintf(text, sizeof text, "private=%llu working=%llu fds=%d",
                      static_cast<unsigned long long>(statusBytes("RssAnon")),
                      static_cast<unsigned long long>(statusBytes("VmRSS")), openDescriptors());
        return text;
    }

private:
    // The editor's window: the first child of ours.
    Window editorWindow() {
        if (!window) return 0;
        Window root = 0, parent = 0, first = 0;
        Window* children = nullptr;
        unsigned int count = 0;
        if (XQueryTree(display, window, &root, &parent, &children, &count) && count > 0)
            first = children[0];
        if (children) XFree(children);
        return first;
    }

    void sendButton(int type, unsigned int number, int32_t x, int32_t y, unsigned int state) {
        Window target = editorWindow();
        if (!target) return;
        XEvent event{};
        XButtonEvent& e = event.xbutton;
        e.type = type;
        e.display = display;
        e.window = target;
        e.root = DefaultRootWindow(display);
        e.time = clock;
        e.x = x;
        e.y = y;
        e.x_root = x;
        e.y_root = y;
        e.state = state;
        e.button = number;
        e.same_screen = True;
        XSendEvent(display, target, False, type == ButtonPress ? ButtonPressMask : ButtonReleaseMask,
                   &event);
        XSync(display, False);
    }

    Display* display;
    Window window = 0;
    unsigned int heldState = 0;  // Button*Mask bits of the buttons the script holds
    Time clock = 100000;
};

}  // namespace

// X11 has no per-process awareness: every client sees the same pixels.
const char* EditorWindow::becomeDpiAware() { return "none"; }

std::unique_ptr<EditorWindow> EditorWindow::create(std::string& error) {
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        error = "no X display (DISPLAY unset or the server refused)";
        return nullptr;
    }
    return std::unique_ptr<EditorWindow>(new X11EditorWindow(display));
}

}  // namespace vsthost
