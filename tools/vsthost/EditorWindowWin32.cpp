// The Windows side of `vsthost editor` (EditorWindow.h).
//
// Quirks worked around here:
//  - Mouse input is sent straight to the editor's child window as the
//    button, move and wheel messages the window system would send, so the
//    script does not depend on where the real pointer is (under a virtual X
//    display it sits somewhere else entirely).
//  - Screenshots BitBlt from the window's DC into a DIB section; PrintWindow
//    returns nothing under wine.
#include "tools/vsthost/EditorWindow.h"

#include <windows.h>
#include <psapi.h>

#include <cstdio>
#include <cstring>

namespace vsthost {
namespace {

WPARAM modifierBits(const Modifiers& m) {
    return (m.shift ? MK_SHIFT : 0) | (m.control ? MK_CONTROL : 0);
}

// The window layer reads Alt from the thread's key state when the message
// arrives; the script sets it there for the duration of one message.
class AltKey {
public:
    explicit AltKey(bool down) : active(down) {
        if (!active) return;
        GetKeyboardState(saved);
        BYTE state[256];
        std::memcpy(state, saved, sizeof(state));
        state[VK_MENU] |= 0x80;
        state[VK_LMENU] |= 0x80;
        SetKeyboardState(state);
    }
    ~AltKey() {
        if (active) SetKeyboardState(saved);
    }

private:
    bool active;
    BYTE saved[256] = {};
};

LPARAM clientPoint(int32_t x, int32_t y) {
    return static_cast<LPARAM>(static_cast<uint16_t>(static_cast<int16_t>(x))) |
           (static_cast<LPARAM>(static_cast<uint16_t>(static_cast<int16_t>(y))) << 16);
}

class Win32EditorWindow final : public EditorWindow {
public:
    ~Win32EditorWindow() override {
        if (window) DestroyWindow(window);
    }

    static constexpr DWORD kStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN;

    bool make(int32_t width, int32_t height) override {
        static const wchar_t* const kClassName = L"TovraVstHostEditorWindow";
        static bool registered = false;
        if (!registered) {
            WNDCLASSW windowClass{};
            windowClass.lpfnWndProc = DefWindowProcW;
            windowClass.hInstance = GetModuleHandleW(nullptr);
            windowClass.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
            windowClass.hbrBackground = reinterpret_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
            windowClass.lpszClassName = kClassName;
            registered = RegisterClassW(&windowClass) != 0;
        }
        const DWORD style = kStyle;
        RECT frame{0, 0, width, height};
        AdjustWindowRectEx(&frame, style, FALSE, 0);
        window = CreateWindowExW(0, kClassName, L"vsthost editor", style, 0, 0,
                                 frame.right - frame.left, frame.bottom - frame.top, nullptr, nullptr,
                                 GetModuleHandleW(nullptr), nullptr);
        if (!window) return false;
        ShowWindow(window, SW_SHOWNORMAL);
        UpdateWindow(window);
        pump();
        return true;
    }

    bool exists() const override { return window != nullptr; }

    void resize(int32_t width, int32_t height) override {
        if (!window) return;
        RECT frame{0, 0, width, height};
        AdjustWindowRectEx(&frame, kStyle, FALSE, 0);
        SetWindowPos(window, nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        pump();
    }
    void* parentHandle() const override { return window; }
    // Handles of windows that were never made are refused by the system.
    void* bogusHandle() const override { return reinterpret_cast<void*>(uintptr_t{0x7ffe1234}); }

    void destroy() override {
        if (window) DestroyWindow(window);
        window = nullptr;
        heldButtons = 0;
    }

    void pump() override {
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    }

    void wait(uint32_t milliseconds) override {
        MsgWaitForMultipleObjects(0, nullptr, FALSE, milliseconds, QS_ALLINPUT);
    }

    uint32_t ticks() override { return GetTickCount(); }

    void button(bool down, int32_t x, int32_t y, const Modifiers& m) override {
        UINT message;
        WPARAM button;
        if (m.right) {
            button = MK_RBUTTON;
            message = down ? (m.doubleClick ? WM_RBUTTONDBLCLK : WM_RBUTTONDOWN) : WM_RBUTTONUP;
        } else if (m.middle) {
            button = MK_MBUTTON;
            message = down ? (m.doubleClick ? WM_MBUTTONDBLCLK : WM_MBUTTONDOWN) : WM_MBUTTONUP;
        } else {
            button = MK_LBUTTON;
            message = down ? (m.doubleClick ? WM_LBUTTONDBLCLK : WM_LBUTTONDOWN) : WM_LBUTTONUP;
        }
        if (down) heldButtons |= button;
        else heldButtons &= ~button;
        AltKey alt(m.alt);
        SendMessageW(editorWindow(), message, heldButtons | modifierBits(m), clientPoint(x, y));
        pump();
    }

    void move(int32_t x, int32_t y, const Modifiers& m) override {
        AltKey alt(m.alt);
        SendMessageW(editorWindow(), WM_MOUSEMOVE, heldButtons | modifierBits(m), clientPoint(x, y));
        pump();
    }

    void wheel(int32_t x, int32_t y, int32_t delta, const Modifiers& m) override {
        HWND target = editorWindow();
        POINT screen{x, y};
        ClientToScreen(target, &screen);
        const WPARAM wParam =
            (heldButtons | modifierBits(m)) |
            (static_cast<WPARAM>(static_cast<uint16_t>(static_cast<int16_t>(delta))) << 16);
        AltKey alt(m.alt);
        SendMessageW(target, WM_MOUSEWHEEL, wParam, clientPoint(screen.x, screen.y));
        pump();
    }

    bool capture(int32_t width, int32_t height, std::vector<uint8_t>& rgb) override {
        pump();
        HWND source = editorWindow();
        HDC windowDc = GetDC(source);
        if (!windowDc) return false;
        HDC memoryDc = CreateCompatibleDC(windowDc);
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        info.bmiHeader.biWidth = width;
        info.bmiHeader.biHeight = -height;  // top-down rows
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        void* bits = nullptr;
        HBITMAP dib = CreateDIBSection(windowDc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        bool ok = false;
        if (dib && bits) {
            HGDIOBJ previous = SelectObject(memoryDc, dib);
            ok = BitBlt(memoryDc, 0, 0, width, height, windowDc, 0, 0, SRCCOPY) != 0;
            GdiFlush();
            rgb.assign(static_cast<size_t>(width) * static_cast<size_t>(height) * 3, 0);
            const auto* bgra = static_cast<const uint8_t*>(bits);
            for (size_t i = 0, n = static_cast<size_t>(width) * static_cast<size_t>(height); i < n; ++i) {
                rgb[i * 3 + 0] = bgra[i * 4 + 2];
                rgb[i * 3 + 1] = bgra[i * 4 + 1];
                rgb[i * 3 + 2] = bgra[i * 4 + 0];
            }
            SelectObject(memoryDc, previous);
        }
        if (dib) DeleteObject(dib);
        DeleteDC(memoryDc);
        ReleaseDC(source, windowDc);
        return ok;
    }

    int32_t editorWindows() override {
        int32_t count = 0;
        for (HWND child = window ? GetWindow(window, GW_CHILD) : nullptr; child;
             child = GetWindow(child, GW_HWNDNEXT))
            ++count;
        return count;
    }

    std::string memoryFigures() override {
        PROCESS_MEMORY_COUNTERS_EX counters{};
        counters.cb = sizeof(counters);
        GetProcessMemoryInfo(GetCurrentProcess(),
                             reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&counters), sizeof(counters));
        // Wine may leave PrivateUsage at 0 (the committed bytes are then in
        // PagefileUsage, which is the same figure on Windows) and reports no
        // GDI or USER object counts (they read 0).
        const unsigned long privateBytes = static_cast<unsigned long>(
            counters.PrivateUsage ? counters.PrivateUsage : counters.PagefileUsage);
        char text[160];
        std::snprintf(text, sizeof text, "private=%lu working=%lu gdi=%lu user=%lu", privateBytes,
                      static_cast<unsigned long>(counters.WorkingSetSize),
                      static_cast<unsigned long>(GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS)),
                      static_cast<unsigned long>(GetGuiResources(GetCurrentProcess(), GR_USEROBJECTS)));
        return text;
    }

private:
    HWND editorWindow() const {
        HWND child = window ? GetWindow(window, GW_CHILD) : nullptr;
        return child ? child : window;
    }

    HWND window = nullptr;
    WPARAM heldButtons = 0;  // MK_*BUTTON bits of the buttons pressed by the script
};

}  // namespace

// Per-monitor DPI awareness (Windows 10 1703 on), else system awareness
// (Vista on); looked up at run time like everything newer than the oldest
// supported system.
const char* EditorWindow::becomeDpiAware() {
    HMODULE user32 = GetModuleHandleW(L"user32.dll");
    using SetContextProc = BOOL(WINAPI*)(HANDLE);
    using SetAwareProc = BOOL(WINAPI*)();
    auto setContext = reinterpret_cast<SetContextProc>(
        reinterpret_cast<void*>(GetProcAddress(user32, "SetProcessDpiAwarenessContext")));
    // DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2 is the handle value -4.
    if (setContext && setContext(reinterpret_cast<HANDLE>(static_cast<intptr_t>(-4)))) return "per-monitor";
    auto setAware = reinterpret_cast<SetAwareProc>(
        reinterpret_cast<void*>(GetProcAddress(user32, "SetProcessDPIAware")));
    if (setAware && setAware()) return "system";
    return "none";
}

std::unique_ptr<EditorWindow> EditorWindow::create(std::string&) {
    return std::unique_ptr<EditorWindow>(new Win32EditorWindow());
}

}  // namespace vsthost
