// The X11 host windows of the stress run (HostWindow.h), on the host's own
// connection, as Linux hosts embed editors: one top-level window, the
// editor's parent as its child. The window actions (WindowActionsX11.cpp)
// send their events on this connection to the windows named here.
#pragma once

#include <X11/Xlib.h>

#include "tests/editor/stress/HostWindow.h"

namespace editor_stress {

class HostWindowX11 final : public HostWindow {
public:
    explicit HostWindowX11(Display* display);
    ~HostWindowX11() override;

    void* ensure(int32_t width, int32_t height) override;
    void destroy() override;
    void pump() override;
    Capture captureEditor() override;
    std::string leftBehind(void* library) override;
    void markClean() override;
    uint64_t memory() override;
    int32_t descriptors() override;

    Display* connection() const { return display; }
    Window topWindow() const { return top; }
    // The editor's window: the host window's child, or the last one seen
    // (possibly gone: requests naming it then fail, and the failure is
    // only counted).
    Window editorWindow();

private:
    Display* display;
    Window top = 0;
    Window host = 0;
    Window lastEditorWindow = 0;
    int32_t cleanDescriptors = -1;
};

}  // namespace editor_stress
