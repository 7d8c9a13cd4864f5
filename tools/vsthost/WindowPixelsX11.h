// A window's pixels as the X server holds them, read with XGetImage and
// turned into 0xRRGGBB values whatever the visual's colour masks, row by row.
// For test hosts: vsthost's screenshots and the editor stress program's
// captures.
#pragma once

#include <X11/Xlib.h>

#include <cstdint>
#include <vector>

namespace vsthost {

// Reads width x height pixels from the window's top left corner and waits
// for the server. false when the server gave no image; a window that has
// gone also raises an X error, which the caller's error handler counts (the
// caller compares its count before and after).
bool readWindowPixels(Display* display, Window window, int32_t width, int32_t height,
                      std::vector<uint32_t>& pixels);

}  // namespace vsthost
