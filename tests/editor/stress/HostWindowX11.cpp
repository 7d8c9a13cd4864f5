#include "tests/editor/stress/HostWindowX11.h"

#include <X11/Xutil.h>
#include <dirent.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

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

int maskShift(unsigned long mask) {
    int shift = 0;
    while (mask && !(mask & 1u)) {
        mask >>= 1;
        ++shift;
    }
    return shift;
}

uint32_t channel(unsigned long pixel, unsigned long mask) {
    if (!mask) return 0;
    const unsigned long value = (pixel & mask) >> maskShift(mask);
    const unsigned long top = mask >> maskShift(mask);
    return static_cast<uint32_t>(top == 255 ? value : value * 255 / top);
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
    XImage* image = XGetImage(display, window, 0, 0, static_cast<unsigned>(attributes.width),
                              static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
    XSync(display, False);
    if (!image || hostErrors != errorsBefore) {
        if (image) XDestroyImage(image);
        return capture;
    }
    capture.width = attributes.width;
    capture.height = attributes.height;
    capture.pixels.reserve(static_cast<size_t>(capture.width) * static_cast<size_t>(capture.height));
    for (int32_t y = 0; y < capture.height; ++y)
        for (int32_t x = 0; x < capture.width; ++x) {
            const unsigned long pixel = XGetPixel(image, x, y);
            capture.pixels.push_back(channel(pixel, image->red_mask) << 16 |
                                     channel(pixel, image->green_mask) << 8 |
                                     channel(pixel, image->blue_mask));
        }
    XDestroyImage(image);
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

uint64_t HostWindowX11::memory() {
    // RssAnon: the process's private pages in memory (heap, stacks, and
    // what the libraries allocate), without the mapped files.
    FILE* file = std::fopen("/proc/self/status", "r");
    if (!file) return 0;
    char line[256];
    uint64_t value = 0;
    while (std::fgets(line, sizeof line, file))
        if (std::strncmp(line, "RssAnon:", 8) == 0) {
            value = std::strtoull(line + 8, nullptr, 10) * 1024;
            break;
        }
    std::fclose(file);
    return value;
}

int32_t HostWindowX11::descriptors() {
    DIR* dir = opendir("/proc/self/fd");
    if (!dir) return -1;
    int32_t count = 0;
    while (dirent* entry = readdir(dir))
        if (entry->d_name[0] != '.') ++count;
    closedir(dir);
    return count - 1;  // the directory being read
}

}  // namespace editor_stress
