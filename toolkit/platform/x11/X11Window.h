// What a PlatformWindow of the Linux build points at: the frame's X11 child
// window together with the connection it lives on and its Cairo surface.
//
// The window layer (X11FramePlatform) owns the record and fills it; the
// Cairo backend reads it when a drawing context is made for the window
// (GraphicsBackend::windowDeviceContext, windowScreenOrigin). The host's
// window, which effEditOpen passes as an X11 window id, is not one of these.
#pragma once

#include <X11/Xlib.h>
#include <cairo/cairo.h>

#include <cstdint>

namespace toolkit {
namespace x11 {

struct X11Window {
    Display* display = nullptr;         // the plug-in's own connection
    Window window = 0;                  // 0 when none, or once the server destroyed it
    cairo_surface_t* surface = nullptr; // the window's Cairo surface, null when none
    int32_t width = 0;
    int32_t height = 0;
};

}  // namespace x11
}  // namespace toolkit
