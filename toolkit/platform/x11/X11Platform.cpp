#include "toolkit/platform/x11/X11Platform.h"

#include <X11/Xlib.h>

#include <cstdlib>

#include "toolkit/platform/x11/CairoBackend.h"
#include "toolkit/platform/x11/X11FramePlatform.h"

namespace toolkit {
namespace x11 {

namespace {

FramePlatform* createWindowLayer() { return new X11FramePlatform(); }

GraphicsBackend& cairoBackend() { return CairoBackend::instance(); }

bool displayAnswers() {
    // XOpenDisplay would try the default display on an empty name too.
    const char* name = std::getenv("DISPLAY");
    if (!name || !*name) return false;
    Display* display = XOpenDisplay(nullptr);
    if (!display) return false;
    XCloseDisplay(display);
    return true;
}

constexpr PlatformServices kServices{createWindowLayer, cairoBackend, displayAnswers};

}  // namespace

const PlatformServices& platformServices() { return kServices; }

}  // namespace x11
}  // namespace toolkit
