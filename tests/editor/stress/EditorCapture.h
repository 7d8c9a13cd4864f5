// A picture of the editor's window as the stress run reads it from outside
// the plug-in (HostWindow::captureEditor), compared with the reference.
#pragma once

#include <cstddef>
#include <cstdint>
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

}  // namespace editor_stress
