// Opaque handles of the window system as the platform-free toolkit sees them.
// On Windows a PlatformWindow is an HWND and a PlatformDeviceContext an HDC;
// in the Linux plug-ins the host's window is an X11 window id, the frame's
// window an x11::X11Window record and a device context a cairo_surface_t
// (platform/x11/); in the native tests the drawing backend's stand-in gives
// them meaning (a device context there is a RasterSurface, see
// platform/native/RasterBackend.h).
// Null means "none" everywhere.
#pragma once

namespace toolkit {

using PlatformWindow = void*;
using PlatformDeviceContext = void*;

}  // namespace toolkit
