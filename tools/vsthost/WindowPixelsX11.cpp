/*
 * Copies a window's contents from the X server and repacks each pixel as 0xRRGGBB, taking every
 * colour field out through the image's mask and scaling it to 0..255.
 */
#include "tools/vsthost/WindowPixelsX11.h"

#include <X11/Xutil.h>

namespace vsthost {

namespace {

// The shift that brings a colour mask's lowest bit to bit 0.
int maskShift(unsigned long mask) {
    int shift = 0;
    while (mask && !(mask & 1u)) {
        mask >>= 1;
        ++shift;
    }
    return shift;
}

uint32_t channel(unsigned long pixel, unsigned long mask) {
    if (!mask) return 0;
    const unsigned long value = (pixel & mask) >> maskShift(mask);
    const unsigned long top = mask >> maskShift(mask);
    // Scales a field to 8 bits: the mask 0xf800 has top 31, so a field of 31 gives 255 and 16
    // gives 131; 8-bit fields pass unchanged.
    return static_cast<uint32_t>(top == 255 ? value : value * 255 / top);
}

}  // namespace

bool readWindowPixels(Display* display, Window window, int32_t width, int32_t height,
                      std::vector<uint32_t>& pixels) {
    if (width <= 0 || height <= 0) return false;
    XImage* image = XGetImage(display, window, 0, 0, static_cast<unsigned>(width),
                              static_cast<unsigned>(height), AllPlanes, ZPixmap);
    // Waits for the server, so that any X error from the request has reached the caller's handler
    // before the caller compares its error count.
    XSync(display, False);
    if (!image) return false;
    pixels.clear();
    pixels.reserve(static_cast<size_t>(width) * static_cast<size_t>(height));
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x) {
            const unsigned long pixel = XGetPixel(image, x, y);
            pixels.push_back(channel(pixel, image->red_mask) << 16 | channel(pixel, image->green_mask) << 8 |
                             channel(pixel, image->blue_mask));
        }
    XDestroyImage(image);
    return true;
}

}  // namespace vsthost
