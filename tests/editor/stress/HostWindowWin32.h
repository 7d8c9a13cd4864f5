// The Win32 host windows of the stress run (HostWindow.h). The window
// actions (WindowActionsWin32.cpp) send their messages to the windows named
// here.
#pragma once

#include <windows.h>

#include "tests/editor/stress/HostWindow.h"

namespace editor_stress {

class HostWindowWin32 final : public HostWindow {
public:
    HostWindowWin32();
    ~HostWindowWin32() override;

    void* ensure(int32_t width, int32_t height) override;
    void destroy() override;
    void pump() override;
    Capture captureEditor() override;
    std::string leftBehind(void* library) override;
    void markClean() override {}
    uint64_t memory() override;
    int32_t descriptors() override { return -1; }

    HWND topWindow() const { return top; }
    // The editor's window: the host window's child, or the last one seen
    // (possibly gone: messages to it are then simply lost).
    HWND editorWindow();

private:
    HWND top = nullptr;
    HWND host = nullptr;
    HWND lastEditorWindow = nullptr;
};

}  // namespace editor_stress
