// The host's side of `vsthost editor`: the top-level window the editor is
// opened in, the host's event pump, synthesised input, screenshots and the
// process figures. One implementation per window system, chosen at build
// time: EditorWindowWin32.cpp (Win32 messages sent to the editor's child
// window) and EditorWindowX11.cpp (X events sent to it on the host's own
// connection). EditorCommand.cpp, the script and the host callback, is
// shared by both.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace vsthost {

// The trailing words of a script line: modifier keys and which button.
struct Modifiers {
    bool shift = false, control = false, alt = false, right = false, middle = false,
         doubleClick = false;
};

class EditorWindow {
public:
    // The window system's implementation; null (with a reason in error) when
    // there is none to connect to.
    static std::unique_ptr<EditorWindow> create(std::string& error);
    // Makes the process DPI aware before any window exists, as modern hosts
    // are; names the awareness it got ("per-monitor", "system" or "none").
    static const char* becomeDpiAware();
    virtual ~EditorWindow() = default;

    // Makes the top-level window with a client area of width x height at the
    // screen's top-left and shows it; true when it exists afterwards.
    virtual bool make(int32_t width, int32_t height) = 0;
    virtual bool exists() const = 0;
    // Gives the existing window a client area of width x height (the host's
    // answer to audioMasterSizeWindow).
    virtual void resize(int32_t width, int32_t height) = 0;
    // The window as effEditOpen wants it (an HWND, or an X11 window id).
    virtual void* parentHandle() const = 0;
    // A value for effEditOpen that names no window at all.
    virtual void* bogusHandle() const = 0;
    // Destroys the top-level window, and with it whatever the editor made in it.
    virtual void destroy() = 0;

    // Handles what is pending for the host; the editor's own events are the
    // editor's business (its idle).
    virtual void pump() = 0;
    // Waits up to ms milliseconds for something to handle.
    virtual void wait(uint32_t milliseconds) = 0;
    virtual uint32_t ticks() = 0;

    // Input sent to the editor's window as the window system would deliver
    // it, in editor coordinates; the host has made sure the window system
    // handled it before the call returns.
    virtual void button(bool down, int32_t x, int32_t y, const Modifiers& m) = 0;
    virtual void move(int32_t x, int32_t y, const Modifiers& m) = 0;
    virtual void wheel(int32_t x, int32_t y, int32_t delta, const Modifiers& m) = 0;

    // The editor window's pixels, width * height * 3 bytes of RGB.
    virtual bool capture(int32_t width, int32_t height, std::vector<uint8_t>& rgb) = 0;
    // How many windows the editor has in the top-level window.
    virtual int32_t editorWindows() = 0;
    // "name=value ..." figures of the process for the memory action.
    virtual std::string memoryFigures() = 0;
};

}  // namespace vsthost
