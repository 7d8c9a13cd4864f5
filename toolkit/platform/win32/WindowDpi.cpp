/*
 * Works out the scale Windows wants for a window from its DPI, looking up every newer user32
 * function by name at run time so the library still loads where those functions are missing.
 * dpiUnaware first decides whether Windows stretches the window itself, which gives 1.0. Otherwise
 * the window's own DPI, or failing that its DC's horizontal DPI, is divided by 96. An answer of 0
 * means no opinion.
 */
#include "toolkit/platform/win32/WindowDpi.h"

namespace toolkit {
namespace win32 {

namespace {

// The types of the functions looked up at run time; the headers' own
// declarations would make the library import them.
using AwarenessContext = HANDLE;
using GetWindowDpiAwarenessContextProc = AwarenessContext(WINAPI*)(HWND);
using GetAwarenessFromDpiAwarenessContextProc = int(WINAPI*)(AwarenessContext);
using GetDpiForWindowProc = UINT(WINAPI*)(HWND);
using IsProcessDPIAwareProc = BOOL(WINAPI*)();

// The value the awareness query returns for an unaware context; any other value counts as aware.
constexpr int kDpiAwarenessUnaware = 0;
constexpr float kStandardDpi = 96.0f;

template <typename Proc>
Proc user32(const char* name) {
    // Only looks in a user32 that is already loaded; a missing module or export gives null, which
    // callers treat as the function not existing.
    HMODULE module = GetModuleHandleW(L"user32.dll");
    return module ? reinterpret_cast<Proc>(reinterpret_cast<void*>(GetProcAddress(module, name)))
                  : nullptr;
}

bool dpiUnaware(HWND window) {
    const auto contextOf = user32<GetWindowDpiAwarenessContextProc>("GetWindowDpiAwarenessContext");
    const auto awarenessOf =
        user32<GetAwarenessFromDpiAwarenessContextProc>("GetAwarenessFromDpiAwarenessContext");
    if (contextOf && awarenessOf) {
        AwarenessContext context = contextOf(window);
        if (context) return awarenessOf(context) == kDpiAwarenessUnaware;
    }
    // Without per-window contexts, or when the window gives none, the process-wide flag decides;
    // with neither, the window counts as aware.
    if (const auto aware = user32<IsProcessDPIAwareProc>("IsProcessDPIAware")) return !aware();
    return false;
}

}  // namespace

float windowScale(HWND window) {
    if (!window || !IsWindow(window)) return 0.0f;
    if (dpiUnaware(window)) return 1.0f;
    if (const auto dpiFor = user32<GetDpiForWindowProc>("GetDpiForWindow")) {
        const UINT dpi = dpiFor(window);
        // For example, 144 dpi gives 144 / 96 = 1.5; a DPI of 0 falls through to the DC.
        if (dpi > 0) return static_cast<float>(dpi) / kStandardDpi;
    }
    HDC dc = GetDC(window);
    if (!dc) return 0.0f;
    const int dpi = GetDeviceCaps(dc, LOGPIXELSX);
    ReleaseDC(window, dc);
    return dpi > 0 ? static_cast<float>(dpi) / kStandardDpi : 0.0f;
}

}  // namespace win32
}  // namespace toolkit
