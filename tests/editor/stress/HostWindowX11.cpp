#include "tests/editor/stress/HostWindowX11.h"

#include <utility>
#include <vector>

#include "tools/vsthost/ProcessStatusPosix.h"
#include "tools/vsthost/WindowPixelsX11.h"

namespace editor_stress {

namespace {

// Failures of the host's own requests (events sent to an editor window
// that has gone, a capture of it): expected in a hostile run, counted
// rather than fatal. The plug-in's failures never come here: its own
// error trap takes those of its connection.
int hostErrors = 0;

int countError(Display*, XErrorEvent*) {
    ++hostErrors;
    return 0;
}

// Windows in the tree below `window`, `window` itself not counted.
int32_t windowsBelow(Display* display, Window window) {
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(display, window, &root, &parent, &children, &count)) return 0;
    int32_t total = static_cast<int32_t>(count);
    for (unsigned int i = 0; i < count; ++i) total += windowsBelow(display, children[i]);
    if (children) XFree(children);
    return total;
}

}  // namespace

std::unique_ptr<HostWindow> HostWindow::create(std::string& error) {
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        error = "no X display (DISPLAY unset or the server refused)";
        return nullptr;
    }
    return std::unique_ptr<HostWindow>(new HostWindowX11(display));
}

HostWindowX11::HostWindowX11(Display* d) : display(d) {
    XSetErrorHandler(&countError);
    const int screen = DefaultScreen(display);
    top = XCreateSimpleWindow(display, RootWindow(display, screen), 0, 0, 800, 240, 0,
                              BlackPixel(display, screen), BlackPixel(display, screen));
    XStoreName(display, top, "stress host");
    XMapWindow(display, top);
    XSync(display, False);
}

HostWindowX11::~HostWindowX11() {
    destroy();
    XDestroyWindow(display, top);
    XCloseDisplay(display);
}

void* HostWindowX11::ensure(int32_t width, int32_t height) {
    if (!host) {
        host = XCreateSimpleWindow(display, top, 0, 0, static_cast<unsigned>(width > 0 ? width : 1),
                                   static_cast<unsigned>(height > 0 ? height : 1), 0, 0, 0);
        XMapWindow(display, host);
        XSync(display, False);
    }
    return reinterpret_cast<void*>(static_cast<uintptr_t>(host));
}

void HostWindowX11::destroy() {
    if (!host) return;
    editorWindow();
    XDestroyWindow(display, host);
    XSync(display, False);
    host = 0;
}

void HostWindowX11::pump() {
    XSync(display, False);
    for (int32_t i = 0; i < 500 && XPending(display); ++i) {
        XEvent event;
        XNextEvent(display, &event);
    }
}

Window HostWindowX11::editorWindow() {
    if (!host) return lastEditorWindow;
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (XQueryTree(display, host, &root, &parent, &children, &count) && count > 0)
        lastEditorWindow = children[0];
    if (children) XFree(children);
    return lastEditorWindow;
}

// The editor waits for the server after it paints, so what XGetImage reads
// after its idle is the new picture.
Capture HostWindowX11::captureEditor() {
    Capture capture;
    const Window window = host ? editorWindow() : 0;
    if (!window) return capture;
    const int errorsBefore = hostErrors;
    XWindowAttributes attributes{};
    if (!XGetWindowAttributes(display, window, &attributes) || attributes.width <= 0 ||
        attributes.height <= 0)
        return capture;
    std::vector<uint32_t> pixels;
    if (!vsthost::readWindowPixels(display, window, attributes.width, attributes.height, pixels) ||
        hostErrors != errorsBefore)
        return capture;
    capture.width = attributes.width;
    capture.height = attributes.height;
    capture.pixels = std::move(pixels);
    return capture;
}

std::string HostWindowX11::leftBehind(void*) {
    std::string fault;
    // The server's whole tree: the host's top-level window, its editor
    // window while it exists, and nothing else (the run has its own server).
    XSync(display, False);
    const int32_t windows = windowsBelow(display, DefaultRootWindow(display)) - 1 - (host ? 1 : 0);
    if (windows != 0) fault += std::to_string(windows) + " window(s) left in the X tree; ";
    const int32_t open = descriptors();
    if (cleanDescriptors >= 0 && open > cleanDescriptors)
        fault += std::to_string(open - cleanDescriptors) +
                 " descriptor(s) more than after the reference (a connection left open?); ";
    return fault;
}

void HostWindowX11::markClean() { cleanDescriptors = descriptors(); }

// RssAnon: the process's private pages in memory (heap, stacks, and what
// the libraries allocate), without the mapped files.
uint64_t HostWindowX11::memory() { return vsthost::statusBytes("RssAnon"); }

int32_t HostWindowX11::descriptors() { return vsthost::openDescriptors(); }

}  // namespace editor_stress
