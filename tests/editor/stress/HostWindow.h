// The window system's side of the stress host: the host's windows (one
// top-level window for the whole run, a child of it as the editor's parent,
// made anew whenever the host destroyed the last one), its event pump, the
// editor window's pixels, and what a host could notice left behind once the
// editor is closed. One implementation per window system, chosen at build
// time, as for `vsthost editor`: HostWindowWin32.cpp (Win32 windows, read
// with BitBlt) and HostWindowX11.cpp (X11 windows on the host's own
// connection, read with XGetImage). StressHost and StressMain are shared.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "tests/editor/stress/EditorCapture.h"

namespace editor_stress {

class HostWindow {
public:
    // The window system's implementation; null (with a reason in error) when
    // there is none to connect to.
    static std::unique_ptr<HostWindow> create(std::string& error);
    virtual ~HostWindow() = default;

    // The editor's parent window as effEditOpen wants it (an HWND or an X11
    // window id), made width x height first when there is none; null when it
    // cannot be made.
    virtual void* ensure(int32_t width, int32_t height) = 0;
    // The host destroys its editor window (with the editor's in it).
    virtual void destroy() = 0;
    // Handles what is waiting for the host (a bounded amount, so a window
    // that keeps posting cannot hang the run).
    virtual void pump() = 0;

    // The editor's window as it shows now (empty when there is none).
    virtual Capture captureEditor() = 0;
    // Once the editor is closed: what the plug-in left behind (windows,
    // a window class, connections), "" when nothing. `library` is the
    // plug-in's module handle.
    virtual std::string leftBehind(void* library) = 0;
    // What leftBehind compares with: called once the reference editor has
    // been opened and closed (what the system libraries keep for the
    // process's life is in place then).
    virtual void markClean() = 0;
    // The process's private memory, in bytes.
    virtual uint64_t memory() = 0;
    // The process's open file descriptors (every X connection is one); -1
    // where the system does not count them.
    virtual int32_t descriptors() = 0;
};

}  // namespace editor_stress
