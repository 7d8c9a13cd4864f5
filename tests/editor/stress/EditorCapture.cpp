/*
 * Compares two captures pixel by pixel and converts one to packed RGB bytes for an image file.
 */
#include "tests/editor/stress/EditorCapture.h"

#include <cstddef>

namespace editor_stress {

int32_t Capture::differences(const Capture& other, int32_t& firstX, int32_t& firstY) const {
    firstX = firstY = -1;
    // Different sizes count as the larger pixel total, and no first position is given.
    if (width != other.width || height != other.height || pixels.size() != other.pixels.size())
        return static_cast<int32_t>(pixels.size() > other.pixels.size() ? pixels.size()
                                                                         : other.pixels.size());
    int32_t count = 0;
    for (size_t i = 0; i < pixels.size(); ++i)
        if (pixels[i] != other.pixels[i]) {
            // Only the first difference records its position; later ones just add to the count.
            if (count++ == 0) {
                // Row-major index to position: with width 4, index 9 is x=1, y=2.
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
        // Splits each pixel by shifts, dropping the top byte: 0x00123456 becomes 0x12, 0x34, 0x56.
        out.push_back(static_cast<uint8_t>(p >> 16));
        out.push_back(static_cast<uint8_t>(p >> 8));
        out.push_back(static_cast<uint8_t>(p));
    }
    return out;
}

}  // namespace editor_stress
