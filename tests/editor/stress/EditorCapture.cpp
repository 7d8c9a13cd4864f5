#include "tests/editor/stress/EditorCapture.h"

#include <cwchar>

namespace editor_stress {

namespace {

void pluginClassName(HMODULE plugin, wchar_t* out) {
    // As the plug-in names its class: "Plugin" and its module handle.
    wsprintfW(out, L"Plugin%p", static_cast<void*>(plugin));
}

struct Search {
    const wchar_t* name;
    int32_t found;
};

BOOL CALLBACK countChild(HWND window, LPARAM param) {
    auto* search = reinterpret_cast<Search*>(param);
    wchar_t name[128] = {0};
    GetClassNameW(window, name, 128);
    if (std::wcscmp(name, search->name) == 0) ++search->found;
    return TRUE;
}

BOOL CALLBACK countTree(HWND window, LPARAM param) {
    countChild(window, param);
    EnumChildWindows(window, countChild, param);
    return TRUE;
}

}  // namespace

int32_t Capture::differences(const Capture& other, int32_t& firstX, int32_t& firstY) const {
    firstX = firstY = -1;
    if (width != other.width || height != other.height || pixels.size() != other.pixels.size())
        return static_cast<int32_t>(pixels.size() > other.pixels.size() ? pixels.size()
                                                                         : other.pixels.size());
    int32_t count = 0;
    for (size_t i = 0; i < pixels.size(); ++i)
        if (pixels[i] != other.pixels[i]) {
            if (count++ == 0) {
                firstX = static_cast<int32_t>(i % static_cast<size_t>(width));
                firstY = static_cast<int32_t>(i / static_cast<size_t>(width));
            }
        }
    return count;
}

std::vector<uint8_t> Capture::rgb() const {
    std::vector<uint8_t> out;
    out.reserve(pixels.size() * 3);
    for (uint32_t p : pixels) {
        out.push_back(static_cast<uint8_t>(p >> 16));
        out.push_back(static_cast<uint8_t>(p >> 8));
        out.push_back(static_cast<uint8_t>(p));
    }
    return out;
}

Capture captureWindow(HWND window) {
    Capture capture;
    RECT r = {};
    if (!window || !GetClientRect(window, &r) || r.right <= 0 || r.bottom <= 0) return capture;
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
    HDC memory = CreateCompatibleDC(screen);
    HBITMAP dib = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (dib && bits) {
        HGDIOBJ old = SelectObject(memory, dib);
        BitBlt(memory, 0, 0, capture.width, capture.height, screen, 0, 0, SRCCOPY);
        GdiFlush();
        const auto* p = static_cast<const uint32_t*>(bits);
        capture.pixels.assign(p, p + static_cast<size_t>(capture.width) * capture.height);
        for (uint32_t& pixel : capture.pixels) pixel &= 0x00FFFFFFu;
        SelectObject(memory, old);
    }
    if (dib) DeleteObject(dib);
    DeleteDC(memory);
    ReleaseDC(window, screen);
    return capture;
}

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
    return GetClassInfoExW(plugin, name, &info) != 0;
}

}  // namespace editor_stress
