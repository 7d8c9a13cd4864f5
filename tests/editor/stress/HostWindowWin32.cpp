/*
 * Keeps one top-level window for the run and a child host window that is made again whenever it
 * has gone, and takes the editor to be the host's first child. Captures read the editor's client
 * area with BitBlt into a 32-bit top-down DIB section. Leftover checks look for windows of the
 * plug-in's class on this thread and for that class still registered under the plug-in's module.
 * Memory comes from the process memory counters.
 */
#include "tests/editor/stress/HostWindowWin32.h"

#include <psapi.h>

#include <cwchar>

namespace editor_stress {

namespace {

const wchar_t* const kTopClass = L"TovraStressTop";
const wchar_t* const kHostClass = L"TovraStressHost";

void registerClasses() {
    // A static flag makes later host objects skip registration; both classes share the default
    // window procedure and a black background.
    static bool done = false;
    if (done) return;
    done = true;
    WNDCLASSW wc = {};
    wc.lpfnWndProc = DefWindowProcW;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    wc.lpszClassName = kTopClass;
    RegisterClassW(&wc);
    wc.lpszClassName = kHostClass;
    RegisterClassW(&wc);
}

void pluginClassName(HMODULE plugin, wchar_t* out) {
    // As the plug-in names its class: "Plugin" and its module handle.
    wsprintfW(out, L"Plugin%p", static_cast<void*>(plugin));
}

struct Search {
    const wchar_t* name;
    int32_t found;
};

// Returns TRUE so the enumeration never stops early and every match is counted.
BOOL CALLBACK countChild(HWND window, LPARAM param) {
    auto* search = reinterpret_cast<Search*>(param);
    wchar_t name[128] = {0};
    GetClassNameW(window, name, 128);
    if (std::wcscmp(name, search->name) == 0) ++search->found;
    return TRUE;
}

// Counts the thread's top-level window itself, then every descendant that EnumChildWindows visits.
BOOL CALLBACK countTree(HWND window, LPARAM param) {
    countChild(window, param);
    EnumChildWindows(window, countChild, param);
    return TRUE;
}

// Windows of the plug-in's class anywhere in this thread's window trees.
int32_t pluginWindows(HMODULE plugin) {
    wchar_t name[64];
    pluginClassName(plugin, name);
    Search search{name, 0};
    EnumThreadWindows(GetCurrentThreadId(), countTree, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

bool pluginClassRegistered(HMODULE plugin) {
    wchar_t name[64];
    pluginClassName(plugin, name);
    WNDCLASSEXW info = {};
    info.cbSize = sizeof(info);
    // Looks the class up with the plug-in's module as instance, the same handle that goes into the
    // class name.
    return GetClassInfoExW(plugin, name, &info) != 0;
}

}  // namespace

// Never fails here, so error is left untouched.
std::unique_ptr<HostWindow> HostWindow::create(std::string&) {
    return std::unique_ptr<HostWindow>(new HostWindowWin32());
}

HostWindowWin32::HostWindowWin32() {
    registerClasses();
    // One top-level window for the whole run: destroying top-level windows
    // is slow under wine without a window manager; host windows are its
    // children.
    top = CreateWindowExW(0, kTopClass, L"stress host", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0,
                          800, 240, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
}

HostWindowWin32::~HostWindowWin32() {
    if (host) DestroyWindow(host);
    if (top) DestroyWindow(top);
}

void* HostWindowWin32::ensure(int32_t width, int32_t height) {
    // IsWindow catches a host window destroyed elsewhere, such as by the plug-in, so a stale
    // handle is replaced by a new child of top.
    if (!host || !IsWindow(host))
        host = CreateWindowExW(0, kHostClass, L"editor", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 0,
                               0, width, height, top, nullptr, GetModuleHandleW(nullptr), nullptr);
    return host;
}

void HostWindowWin32::destroy() {
    // Records the editor child before it goes down with the host, so later messages still have a
    // window to name.
    editorWindow();
    if (host) DestroyWindow(host);
    host = nullptr;
}

void HostWindowWin32::pump() {
    MSG message;
    // At most 500 messages per call, so a window that keeps posting cannot hold the run here.
    for (int32_t i = 0; i < 500 && PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE); ++i) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

HWND HostWindowWin32::editorWindow() {
    HWND child = host ? GetWindow(host, GW_CHILD) : nullptr;
    if (child) lastEditorWindow = child;
    return lastEditorWindow;
}

// Read with BitBlt from the window's DC: PrintWindow returns nothing under
// wine.
Capture HostWindowWin32::captureEditor() {
    HWND window = editorWindow();
    Capture capture;
    RECT r = {};
    if (!window || !GetClientRect(window, &r) || r.right <= 0 || r.bottom <= 0) return capture;
    // Forces a pending paint and handles its messages so the blit reads the current picture.
    UpdateWindow(window);
    pump();
    capture.width = r.right;
    capture.height = r.bottom;
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = capture.width;
    info.bmiHeader.biHeight = -capture.height;  // top-down rows
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HDC screen = GetDC(window);
    HDC memoryDc = CreateCompatibleDC(screen);
    HBITMAP dib = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (dib && bits) {
        HGDIOBJ old = SelectObject(memoryDc, dib);
        BitBlt(memoryDc, 0, 0, capture.width, capture.height, screen, 0, 0, SRCCOPY);
        // Finishes GDI's queued drawing before the bits are read through the pointer.
        GdiFlush();
        const auto* p = static_cast<const uint32_t*>(bits);
        capture.pixels.assign(p, p + static_cast<size_t>(capture.width) * capture.height);
        // A 32-bit BI_RGB pixel reads as 0xXXRRGGBB on little-endian; the mask clears the top byte
        // to match Capture's 0x00RRGGBB.
        for (uint32_t& pixel : capture.pixels) pixel &= 0x00FFFFFFu;
        SelectObject(memoryDc, old);
    }
    // Cleanup runs whether or not the DIB was made; when it was not, the capture keeps its size
    // but holds no pixels.
    if (dib) DeleteObject(dib);
    DeleteDC(memoryDc);
    ReleaseDC(window, screen);
    return capture;
}

std::string HostWindowWin32::leftBehind(void* library) {
    const HMODULE module = static_cast<HMODULE>(library);
    std::string fault;
    const int32_t windows = pluginWindows(module);
    if (windows != 0) fault += std::to_string(windows) + " plug-in window(s) left; ";
    if (pluginClassRegistered(module)) fault += "window class still registered; ";
    return fault;
}

uint64_t HostWindowWin32::memory() {
    PROCESS_MEMORY_COUNTERS_EX counters = {};
    counters.cb = sizeof(counters);
    GetProcessMemoryInfo(GetCurrentProcess(), reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&counters),
                         sizeof(counters));
    // Wine may leave PrivateUsage at 0; PagefileUsage is the same figure.
    return counters.PrivateUsage ? counters.PrivateUsage : counters.PagefileUsage;
}

}  // namespace editor_stress
