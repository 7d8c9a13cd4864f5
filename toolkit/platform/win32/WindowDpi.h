// WindowDpi: the scale Windows wants for a window, from its DPI.
//
// windowScale(window), first answer wins:
//   no window                                   0 (no opinion)
//   the window's thread is DPI-unaware          1.0: Windows stretches such
//     (GetWindowDpiAwarenessContext, Windows    a host's windows as a whole,
//     10 1607 on; else IsProcessDPIAware,       a plug-in drawing larger
//     Vista on)                                 would be magnified twice
//   GetDpiForWindow (Windows 10 1607 on)        dpi / 96
//   GetDeviceCaps(window DC, LOGPIXELSX)        dpi / 96 (the system DPI)
// Every function newer than Windows 2000 is looked up in user32 at run time,
// so the library still loads where they do not exist (the DLL imports only
// what every supported Windows has).
//
// Quirk: on systems before Vista there is no DPI virtualisation; GetDeviceCaps
// then reports the DPI that every program is expected to honour itself.
#pragma once

#include <windows.h>

namespace toolkit {
namespace win32 {

// The window-system scale of `window` as above (the caller checks the range).
float windowScale(HWND window);

}  // namespace win32
}  // namespace toolkit
