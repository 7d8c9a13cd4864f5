// What the platform-free toolkit asks of the system it runs on: a window
// layer for each frame, the drawing backend, and whether windows can be made
// in this process at all.
//
// A platform library provides one set (toolkit/platform/win32: Win32 and
// GDI+; toolkit/platform/x11: X11 and Cairo; toolkit/platform/native: the
// windowless stand-in and the rasterising backend that tests drive) and
// every program that links it installs that set before main runs or the
// library finishes loading (the platform library compiles a small installer
// into each program, see toolkit/platform/CMakeLists.txt). The toolkit names
// no platform library, so the link runs one way: platform -> toolkit.
//
// Without an installed set there is no window system: windowSystemAvailable
// answers false, so an effect makes no editor and nothing is drawn. Asking
// for a window layer or the backend then is a build fault and ends the
// process with a message instead of drawing through nothing.
#pragma once

namespace toolkit {

class FramePlatform;
class GraphicsBackend;

struct PlatformServices {
    // A new window layer for one frame; the frame owns it.
    FramePlatform* (*createFramePlatform)();
    // The process's drawing backend; lives for the whole process.
    GraphicsBackend& (*graphicsBackend)();
    // Whether a window can be made in this process (X11: a display answers).
    bool (*windowSystemAvailable)();
};

// Installs the program's set; the set must outlive every toolkit object.
// Installing again replaces it (the last installer wins).
void installPlatformServices(const PlatformServices* services);

// The installed set, or null.
const PlatformServices* installedPlatformServices();

}  // namespace toolkit
