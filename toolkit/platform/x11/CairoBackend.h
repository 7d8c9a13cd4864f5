// The Linux plug-ins' graphics backend over Cairo (GraphicsBackend.h).
//
// Surfaces: a device context is a cairo_surface_t* (the window layer's back
// buffer, or the window's own surface lent by windowDeviceContext); images
// are Cairo image surfaces in 32-bit ARGB. Graphics objects are cairo_t
// contexts. Nothing is smoothed but text: shapes are drawn without
// anti-aliasing on pixel centres, like the Windows build, so 1-pixel lines
// and outlines stay crisp and a fill covers exactly its pixels.
//
// Rules (aliased):
//   fillRectangle(x, y, w, h)  the pixels x .. x+w-1, y .. y+h-1
//   drawRectangle(x, y, w, h)  the outline through (x, y) and (x+w, y+h)
//   drawLine                   through both end pixels (square caps)
//   drawImage                  source-over with the image's own alpha, times
//                              alpha / 255; the source rectangle mapped onto
//                              the destination by the pattern's matrix,
//                              nearest pixel (Exact) or Cairo's GOOD filter
//                              (Smooth) over the source rectangle alone,
//                              padded at its edges, so a strip frame never
//                              takes colour from its neighbours
//
// A scale (setScale) is the context's transformation matrix (cairo_scale
// from the identity), so Cairo itself rasterises shapes, text and images at
// device resolution; a clip already set stays where it is on the surface,
// as Cairo keeps clips in device space. Shapes stay aliased at every scale.
//
// Fonts go through fontconfig: the family is matched by name and the best
// match is used, which is Liberation Sans for "Arial" on a Debian system
// (metric-compatible, so texts lay out as on Windows); a family fontconfig
// knows nothing of falls back to its default sans-serif. Underline, which
// Cairo has no face style for, is drawn as a line under the text. Text is
// placed like the Windows build's: drawString's (x, y) is the top-left of
// the line box, so the baseline is one ascent below y, and the line height
// is the font's line spacing.
//
// Images come from the table of PNGs linked into the library
// (EmbeddedResources.h), decoded by Cairo; resources by name are not
// embedded. Data that does not decode gives an image that reports no size.
#pragma once

#include <cairo/cairo.h>

#include <cstdint>

#include "toolkit/GraphicsBackend.h"

namespace toolkit {

namespace gfx {
struct Graphics {
    cairo_t* cr = nullptr;
    bool smooth = false;  // ImageInterpolation::Smooth
};
struct Pen {
    uint32_t argb = 0;
    float width = 1.0f;
};
struct Brush {
    uint32_t argb = 0;
};
struct Font {
    cairo_font_face_t* face = nullptr;
    int32_t size = 0;
    bool underline = false;
    char family[64] = {};  // the family fontconfig matched, cut to fit
};
struct Image {
    cairo_surface_t* surface = nullptr;  // null: undecodable data
};
}  // namespace gfx

namespace x11 {

class CairoBackend : public GraphicsBackend {
public:
    static CairoBackend& instance();

    bool isRunning() const { return running > 0; }

    uintptr_t startup() override;
    void shutdown(uintptr_t token) override;
    PlatformDeviceContext windowDeviceContext(PlatformWindow window) override;
    void releaseWindowDeviceContext(PlatformWindow window, PlatformDeviceContext dc) override;
    CPosition windowScreenOrigin(PlatformWindow window) override;
    gfx::Graphics* createDeviceGraphics(PlatformDeviceContext dc) override;
    gfx::Graphics* createImageGraphics(gfx::Image* image) override;
    void deleteGraphics(gfx::Graphics* graphics) override;
    void setClip(gfx::Graphics* graphics, const CRectangle& clip) override;
    void setScale(gfx::Graphics* graphics, float scale) override;
    void setImageInterpolation(gfx::Graphics* graphics, ImageInterpolation mode) override;
    gfx::Pen* createPen(uint32_t argb, float width) override;
    void setPenWidth(gfx::Pen* pen, float width) override;
    void setPenColor(gfx::Pen* pen, uint32_t argb) override;
    void deletePen(gfx::Pen* pen) override;
    gfx::Brush* createSolidBrush(uint32_t argb) override;
    void setBrushColor(gfx::Brush* brush, uint32_t argb) override;
    void deleteBrush(gfx::Brush* brush) override;
    void drawLine(gfx::Graphics* graphics, gfx::Pen* pen, int32_t x1, int32_t y1, int32_t x2,
                  int32_t y2) override;
    void fillRectangle(gfx::Graphics* graphics, gfx::Brush* brush, float x, float y, float w,
                       float h) override;
    void drawRectangle(gfx::Graphics* graphics, gfx::Pen* pen, float x, float y, float w,
                       float h) override;
    gfx::Font* createFont(const char* name, int32_t pixelSize, FontStyle style) override;
    void deleteFont(gfx::Font* font) override;
    bool measureString(gfx::Graphics* graphics, gfx::Font* font, const char* utf8,
                       float& width) override;
    float fontLineHeight(gfx::Graphics* graphics, gfx::Font* font) override;
    void setTextAntialias(gfx::Graphics* graphics, bool antialias) override;
    void drawString(gfx::Graphics* graphics, gfx::Font* font, gfx::Brush* brush, const char* utf8,
                    float x, float y) override;
    gfx::Image* loadImage(const CResourceDescription& resource) override;
    gfx::Image* createImage(int32_t width, int32_t height) override;
    bool imageSize(gfx::Image* image, int32_t& width, int32_t& height) override;
    void deleteImage(gfx::Image* image) override;
    void drawImage(gfx::Graphics* graphics, gfx::Image* image, int32_t dstX, int32_t dstY, int32_t w,
                   int32_t h, int32_t srcX, int32_t srcY, int32_t srcW, int32_t srcH,
                   uint8_t alpha) override;

private:
    CairoBackend() = default;
    int32_t running = 0;
    uintptr_t nextToken = 1;
};

}  // namespace x11
}  // namespace toolkit
