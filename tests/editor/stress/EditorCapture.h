// What the stress run checks after each seed, from outside the plug-in: the
// pixels a freshly opened editor shows (read with BitBlt from the window's
// DC: PrintWindow returns nothing under wine), the plug-in windows left in
// the process, and the window class the plug-in registers.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

namespace editor_stress {

struct Capture {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint32_t> pixels;  // 0x00RRGGBB, rows top to bottom

    // Pixels that differ from `other` (every pixel when the sizes differ);
    // `first` gets the first one's position.
    int32_t differences(const Capture& other, int32_t& firstX, int32_t& firstY) const;
    // The pixels as 8-bit RGB rows, for a PNG.
    std::vector<uint8_t> rgb() const;
};

Capture captureWindow(HWND window);

// Windows of the plug-in's class ("Plugin" + the module handle) anywhere
// in this thread's window trees.
int32_t pluginWindows(HMODULE plugin);
// Whether the plug-in's window class is still registered.
bool pluginClassRegistered(HMODULE plugin);

}  // namespace editor_stress
