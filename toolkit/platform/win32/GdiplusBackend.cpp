/*
 * Implements the toolkit's graphics backend over the GDI+ flat API. Graphics, pen, brush and font
 * handles are the native GDI+ objects cast to the toolkit's opaque types, while an image is a
 * small heap record holding a GpBitmap. GDI+ must be started through startup before any object is
 * made, and shutdown ends it after dropping the cached sans-serif family that createFont falls
 * back to. Graphics objects come from a window device context or from an image and share the
 * baseline set in configure. setImageInterpolation writes the mode that drawImage later reads back
 * to decide on smooth filtering; draws with partial opacity go through a temporary bitmap and a
 * colour matrix from drawAttributes.
 */
#include "toolkit/platform/win32/GdiplusBackend.h"

#include <windows.h>
#include <objidl.h>
#include <gdiplus.h>

#include <cstdlib>

#include "toolkit/LibraryModule.h"
#include "toolkit/platform/win32/ResourceStream.h"
#include "toolkit/platform/win32/Utf8ToWide.h"

namespace toolkit {

namespace gp = Gdiplus::DllExports;
using Gdiplus::GpBitmap;
using Gdiplus::GpBrush;
using Gdiplus::GpFont;
using Gdiplus::GpFontFamily;
using Gdiplus::GpGraphics;
using Gdiplus::GpImage;
using Gdiplus::GpImageAttributes;
using Gdiplus::GpPen;
using Gdiplus::GpSolidFill;
using Gdiplus::Ok;
using Gdiplus::RectF;

namespace {

// These casts are sound only for handles made in this file from the matching native pointer. A
// brush must come from createSolidBrush, because it is read back as a GpSolidFill.
GpGraphics* native(gfx::Graphics* g) { return reinterpret_cast<GpGraphics*>(g); }
GpPen* native(gfx::Pen* p) { return reinterpret_cast<GpPen*>(p); }
GpSolidFill* native(gfx::Brush* b) { return reinterpret_cast<GpSolidFill*>(b); }
GpFont* native(gfx::Font* f) { return reinterpret_cast<GpFont*>(f); }

// Settings every graphics object of the toolkit gets.
void configure(GpGraphics* g) {
    // This is only the baseline: createDeviceGraphics adds its own pixel offset and smoothing, and
    // setImageInterpolation may later replace both this mode and the pixel offset.
    gp::GdipSetInterpolationMode(g, Gdiplus::InterpolationModeLowQuality);
    gp::GdipSetPageUnit(g, Gdiplus::UnitPixel);
}

}  // namespace

GdiplusBackend& GdiplusBackend::instance() {
    // Never destroyed: the static fonts may give back handles while the
    // library unloads.
    static GdiplusBackend* backend = new GdiplusBackend();
    return *backend;
}

// The token is what shutdown later needs. running and startups change whatever status
// GdiplusStartup returns, and startups counts every call, so tests can see repeated starts.
uintptr_t GdiplusBackend::startup() {
    Gdiplus::GdiplusStartupInput input;  // version 1, no debug callback, nothing suppressed
    input.GdiplusVersion = 1;
    input.DebugEventCallback = nullptr;
    input.SuppressBackgroundThread = FALSE;
    input.SuppressExternalCodecs = FALSE;
    ULONG_PTR token = 0;
    Gdiplus::GdiplusStartup(&token, &input, nullptr);
    running = true;
    ++startups;
    return token;
}

// The family is deleted before GdiplusShutdown so that no GDI+ object outlives the library.
// Resetting the pointer makes genericFamily fetch a fresh family after the next startup.
void GdiplusBackend::shutdown(uintptr_t token) {
    if (sansSerif) gp::GdipDeleteFontFamily(static_cast<GpFontFamily*>(sansSerif));
    sansSerif = nullptr;
    Gdiplus::GdiplusShutdown(token);
    running = false;
}

PlatformDeviceContext GdiplusBackend::windowDeviceContext(PlatformWindow window) {
    // A null window gives a null context, which createDeviceGraphics turns into a null graphics.
    // releaseWindowDeviceContext must get the same window the context came from.
    return window ? GetDC(static_cast<HWND>(window)) : nullptr;
}

void GdiplusBackend::releaseWindowDeviceContext(PlatformWindow window, PlatformDeviceContext dc) {
    if (dc) ReleaseDC(static_cast<HWND>(window), static_cast<HDC>(dc));
}

CPosition GdiplusBackend::windowScreenOrigin(PlatformWindow window) {
    RECT r{};
    // With no window, or when the rectangle query fails, the origin falls back to (0, 0).
    if (!window || !GetWindowRect(static_cast<HWND>(window), &r)) return CPosition(0, 0);
    return CPosition(r.left, r.top);
}

gfx::Graphics* GdiplusBackend::createDeviceGraphics(PlatformDeviceContext dc) {
    if (!dc) return nullptr;
    GpGraphics* g = nullptr;
    if (gp::GdipCreateFromHDC(static_cast<HDC>(dc), &g) != Ok) return nullptr;
    configure(g);
    // Only device graphics turn off pixel offset and smoothing; image graphics keep whatever GDI+
    // gives a new graphics object beyond the baseline from configure.
    gp::GdipSetPixelOffsetMode(g, Gdiplus::PixelOffsetModeNone);
    gp::GdipSetSmoothingMode(g, Gdiplus::SmoothingModeNone);
    return reinterpret_cast<gfx::Graphics*>(g);
}

gfx::Graphics* GdiplusBackend::createImageGraphics(gfx::Image* image) {
    if (!image || !image->bitmap) return nullptr;
    GpGraphics* g = nullptr;
    // An image record whose bitmap is null (undecodable data) yields a null graphics here.
    if (gp::GdipGetImageGraphicsContext(image->bitmap, &g) != Ok) return nullptr;
    configure(g);
    return reinterpret_cast<gfx::Graphics*>(g);
}

void GdiplusBackend::deleteGraphics(gfx::Graphics* g) {
    if (g) gp::GdipDeleteGraphics(native(g));
}

void GdiplusBackend::setClip(gfx::Graphics* g, const CRectangle& clip) {
    // CombineModeReplace discards the previous clip instead of intersecting with it, so each call
    // sets the whole clip afresh.
    if (g) gp::GdipSetClipRectI(native(g), clip.left, clip.top, clip.width(), clip.height(),
                                 Gdiplus::CombineModeReplace);
}

void GdiplusBackend::setScale(gfx::Graphics* g, float scale) {
    if (!g) return;
    // Resetting first keeps scales from accumulating: setScale(2) followed by setScale(3) leaves a
    // factor of 3, not 6. A scale of 1 leaves the identity.
    gp::GdipResetWorldTransform(native(g));
    if (scale != 1.0f) gp::GdipScaleWorldTransform(native(g), scale, scale, Gdiplus::MatrixOrderPrepend);
}

void GdiplusBackend::setImageInterpolation(gfx::Graphics* g, ImageInterpolation mode) {
    if (!g) return;
    // Every mode other than Smooth counts as not smooth. drawImage recognises smooth filtering
    // only by reading back HighQualityBicubic, so the two functions must keep the same mode.
    const bool smooth = mode == ImageInterpolation::Smooth;
    gp::GdipSetInterpolationMode(native(g), smooth ? Gdiplus::InterpolationModeHighQualityBicubic
                                                   : Gdiplus::InterpolationModeLowQuality);
    gp::GdipSetPixelOffsetMode(native(g), smooth ? Gdiplus::PixelOffsetModeHalf
                                                 : Gdiplus::PixelOffsetModeNone);
}

gfx::Pen* GdiplusBackend::createPen(uint32_t argb, float width) {
    GpPen* pen = nullptr;
    // The width is in world units, so it follows setScale: a width of 1 at scale 2 covers 2 device
    // pixels.
    if (gp::GdipCreatePen1(argb, width, Gdiplus::UnitWorld, &pen) != Ok) return nullptr;
    gp::GdipSetPenDashStyle(pen, Gdiplus::DashStyleSolid);
    return reinterpret_cast<gfx::Pen*>(pen);
}

void GdiplusBackend::setPenWidth(gfx::Pen* p, float width) {
    if (p) gp::GdipSetPenWidth(native(p), width);
}

void GdiplusBackend::setPenColor(gfx::Pen* p, uint32_t argb) {
    if (p) gp::GdipSetPenColor(native(p), argb);
}

void GdiplusBackend::deletePen(gfx::Pen* p) {
    if (p) gp::GdipDeletePen(native(p));
}

gfx::Brush* GdiplusBackend::createSolidBrush(uint32_t argb) {
    GpSolidFill* brush = nullptr;
    if (gp::GdipCreateSolidFill(argb, &brush) != Ok) return nullptr;
    return reinterpret_cast<gfx::Brush*>(brush);
}

void GdiplusBackend::setBrushColor(gfx::Brush* b, uint32_t argb) {
    if (b) gp::GdipSetSolidFillColor(native(b), argb);
}

void GdiplusBackend::deleteBrush(gfx::Brush* b) {
    if (b) gp::GdipDeleteBrush(native(b));
}

void GdiplusBackend::drawLine(gfx::Graphics* g, gfx::Pen* p, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    if (g && p) gp::GdipDrawLineI(native(g), native(p), x1, y1, x2, y2);
}

void GdiplusBackend::fillRectangle(gfx::Graphics* g, gfx::Brush* b, float x, float y, float w, float h) {
    if (g && b) gp::GdipFillRectangle(native(g), native(b), x, y, w, h);
}

void GdiplusBackend::drawRectangle(gfx::Graphics* g, gfx::Pen* p, float x, float y, float w, float h) {
    if (g && p) gp::GdipDrawRectangle(native(g), native(p), x, y, w, h);
}

void* GdiplusBackend::genericFamily() {
    if (!sansSerif) {
        GpFontFamily* family = nullptr;
        // If the query fails, sansSerif stays null and the query is tried again on the next call.
        if (gp::GdipGetGenericFontFamilySansSerif(&family) == Ok) sansSerif = family;
    }
    return sansSerif;
}

gfx::Font* GdiplusBackend::createFont(const char* name, int32_t pixelSize, FontStyle style) {
    GpFontFamily* named = nullptr;
    if (name) {
        // Font names are plain ASCII; the C library's conversion suffices.
        wchar_t wide[201] = {};
        // The buffer has one element more than the 200 converted at most. A name cut at 200
        // characters is left unterminated by mbstowcs, and the zeroed last element still ends it.
        // A failed conversion leaves named null, so the generic family is used.
        if (std::mbstowcs(wide, name, 200) != static_cast<size_t>(-1))
            gp::GdipCreateFontFamilyFromName(wide, nullptr, &named);
    }
    GpFontFamily* generic = static_cast<GpFontFamily*>(genericFamily());
    GpFontFamily* family = named ? named : generic;
    GpFont* font = nullptr;
    // pixelSize becomes the em size in pixel units. style is cast straight to INT, so FontStyle
    // values are taken as GDI+ style bits.
    if (family &&
        gp::GdipCreateFont(family, static_cast<Gdiplus::REAL>(pixelSize), static_cast<INT>(style),
                           Gdiplus::UnitPixel, &font) != Ok)
        font = nullptr;
    // A named family that exists but cannot make this font gets one retry with the generic family.
    // When family already is the generic one, no second attempt is made.
    if (!font && family != generic && generic &&
        gp::GdipCreateFont(generic, static_cast<Gdiplus::REAL>(pixelSize), static_cast<INT>(style),
                           Gdiplus::UnitPixel, &font) != Ok)
        font = nullptr;
    // Only the named family is deleted here; the generic one stays cached until shutdown.
    if (named) gp::GdipDeleteFontFamily(named);
    return reinterpret_cast<gfx::Font*>(font);
}

void GdiplusBackend::deleteFont(gfx::Font* f) {
    if (f) gp::GdipDeleteFont(native(f));
}

bool GdiplusBackend::measureString(gfx::Graphics* g, gfx::Font* f, const char* utf8, float& width) {
    if (!g || !f || !utf8) return false;
    Utf8ToWide text(utf8);
    RectF layout(0.0f, 0.0f, 0.0f, 0.0f);
    RectF bounds(0.0f, 0.0f, 0.0f, 0.0f);
    // A length of -1 means the text ends at its terminating zero, and the zero-size layout
    // rectangle means no wrapping. Only the width of the bounding box is reported, and width is
    // left untouched on failure.
    if (gp::GdipMeasureString(native(g), text.text(), -1, native(f), &layout, nullptr, &bounds, nullptr,
                              nullptr) != Ok)
        return false;
    width = bounds.Width;
    return true;
}

float GdiplusBackend::fontLineHeight(gfx::Graphics* g, gfx::Font* f) {
    if (!g || !f) return 0.0f;
    Gdiplus::REAL dpi = 0.0f;
    Gdiplus::REAL height = 0.0f;
    // Both statuses are ignored, so on failure the zeroed height, 0, is returned.
    gp::GdipGetDpiY(native(g), &dpi);
    gp::GdipGetFontHeightGivenDPI(native(f), dpi, &height);
    return height;
}

void GdiplusBackend::setTextAntialias(gfx::Graphics* g, bool antialias) {
    if (g)
        gp::GdipSetTextRenderingHint(native(g), antialias ? Gdiplus::TextRenderingHintClearTypeGridFit
                                                          : Gdiplus::TextRenderingHintSystemDefault);
}

void GdiplusBackend::drawString(gfx::Graphics* g, gfx::Font* f, gfx::Brush* b, const char* utf8, float x,
                                float y) {
    if (!g || !f || !b || !utf8) return;
    Utf8ToWide text(utf8);
    // (x, y) is the top-left corner of the layout box, not a baseline.
    RectF layout(x, y, 0.0f, 0.0f);
    gp::GdipDrawString(native(g), text.text(), -1, native(f), &layout, nullptr, native(b));
}

gfx::Image* GdiplusBackend::loadImage(const CResourceDescription& resource) {
    HMODULE module = static_cast<HMODULE>(libraryModule());
    // Numbers become integer resource IDs. A named resource whose name is null cannot be looked
    // up, so it gives no image.
    const char* id = resource.isNumber() ? MAKEINTRESOURCEA(resource.resourceNumber()) : resource.name;
    if (!resource.isNumber() && !id) return nullptr;

    gfx::Image* image = nullptr;
    HRSRC found = FindResourceA(module, id, "DATA");
    HGLOBAL loaded = found ? LoadResource(module, found) : nullptr;
    const void* bytes = loaded ? LockResource(loaded) : nullptr;
    if (bytes) {
        // The stream reads the locked resource bytes in place, over the size SizeofResource
        // reports.
        ResourceStream* stream = new ResourceStream(bytes, SizeofResource(module, found));
        GpBitmap* bitmap = nullptr;
        if (gp::GdipCreateBitmapFromStreamICM(stream, &bitmap) != Ok) bitmap = nullptr;
        // The decoder took its own reference for as long as it needs one.
        stream->Release();
        // Once a DATA resource is found, the fallback below is skipped even when decoding failed,
        // because image is already set with a null bitmap.
        image = new gfx::Image{bitmap};
    }
    // The fallback runs only when no DATA resource was found or locked. Numbers go through
    // MAKEINTRESOURCEW, and names are converted to UTF-16.
    if (!image) {
        GpBitmap* bitmap = nullptr;
        if (resource.isNumber()) {
            gp::GdipCreateBitmapFromResource(module, MAKEINTRESOURCEW(resource.resourceNumber()), &bitmap);
        } else {
            Utf8ToWide name(resource.name);
            gp::GdipCreateBitmapFromResource(module, name.text(), &bitmap);
        }
        if (bitmap) image = new gfx::Image{bitmap};
    }
    return image;
}

gfx::Image* GdiplusBackend::createImage(int32_t width, int32_t height) {
    GpBitmap* bitmap = nullptr;
    // A stride of 0 with null scan0 lets GDI+ allocate the pixels itself. The 32bpp ARGB format
    // gives the image an alpha channel.
    if (gp::GdipCreateBitmapFromScan0(width, height, 0, PixelFormat32bppARGB, nullptr, &bitmap) != Ok ||
        !bitmap)
        return nullptr;
    return new gfx::Image{bitmap};
}

bool GdiplusBackend::imageSize(gfx::Image* image, int32_t& width, int32_t& height) {
    // The outputs are zeroed first, so a null or undecodable image reports 0 x 0.
    width = height = 0;
    if (!image || !image->bitmap) return false;
    UINT w = 0;
    UINT h = 0;
    if (gp::GdipGetImageWidth(image->bitmap, &w) != Ok || gp::GdipGetImageHeight(image->bitmap, &h) != Ok)
        return false;
    width = static_cast<int32_t>(w);
    height = static_cast<int32_t>(h);
    return true;
}

void GdiplusBackend::deleteImage(gfx::Image* image) {
    if (!image) return;
    // The record is deleted even when it holds no bitmap.
    if (image->bitmap) gp::GdipDisposeImage(image->bitmap);
    delete image;
}

namespace {

// Attributes for one image draw: an opacity below 255 as a colour matrix,
// and for smooth filtering a wrap mode that keeps the filter inside the
// source rectangle. Null when neither is needed.
GpImageAttributes* drawAttributes(bool smooth, uint8_t alpha) {
    // A plain draw (not smooth, fully opaque) needs no attributes object.
    if (!smooth && alpha == 255) return nullptr;
    GpImageAttributes* attributes = nullptr;
    if (gp::GdipCreateImageAttributes(&attributes) != Ok) return nullptr;
    if (smooth) gp::GdipSetImageAttributesWrapMode(attributes, Gdiplus::WrapModeTileFlipXY, 0, FALSE);
    if (alpha < 255) {
        Gdiplus::ColorMatrix matrix = {};
        // This starts from the 5x5 identity and scales only alpha. With alpha 128 the factor is
        // 128/255 ≈ 0.502, so a pixel of alpha 200 is drawn at about 100.
        for (int i = 0; i < 5; ++i) matrix.m[i][i] = 1.0f;
        matrix.m[3][3] = static_cast<float>(alpha) * (1.0f / 255.0f);
        gp::GdipSetImageAttributesColorMatrix(attributes, Gdiplus::ColorAdjustTypeBitmap, TRUE, &matrix,
                                              nullptr, Gdiplus::ColorMatrixFlagsDefault);
    }
    return attributes;
}

}  // namespace

void GdiplusBackend::drawImage(gfx::Graphics* g, gfx::Image* image, int32_t dstX, int32_t dstY, int32_t w,
                               int32_t h, int32_t srcX, int32_t srcY, int32_t srcW, int32_t srcH,
                               uint8_t alpha) {
    if (!g || !image || !image->bitmap) return;
    Gdiplus::InterpolationMode mode = Gdiplus::InterpolationModeLowQuality;
    gp::GdipGetInterpolationMode(native(g), &mode);
    // Smooth filtering is inferred from the mode set by setImageInterpolation on this graphics.
    const bool smooth = mode == Gdiplus::InterpolationModeHighQualityBicubic;
    // A fully opaque draw goes straight to the target and needs attributes only for smooth
    // filtering.
    if (alpha == 255) {
        GpImageAttributes* attributes = drawAttributes(smooth, alpha);
        gp::GdipDrawImageRectRectI(native(g), image->bitmap, dstX, dstY, w, h, srcX, srcY, srcW, srcH,
                                   Gdiplus::UnitPixel, attributes, nullptr, nullptr);
        if (attributes) gp::GdipDisposeImageAttributes(attributes);
        return;
    }
    // The part is copied to a surface of its own first, so the colour matrix
    // scales exactly the pixels that are drawn.
    GpBitmap* part = nullptr;
    // The part is srcW x srcH pixels. If it cannot be created, nothing is drawn.
    if (gp::GdipCreateBitmapFromScan0(srcW, srcH, 0, PixelFormat32bppARGB, nullptr, &part) != Ok || !part)
        return;
    GpGraphics* partGraphics = nullptr;
    if (gp::GdipGetImageGraphicsContext(part, &partGraphics) == Ok) {
        // The part is copied 1:1 without attributes, so no filtering happens here. Scaling to w x
        // h, the wrap mode and the opacity all apply in the second draw.
        gp::GdipDrawImageRectRectI(partGraphics, image->bitmap, 0, 0, srcW, srcH, srcX, srcY, srcW, srcH,
                                   Gdiplus::UnitPixel, nullptr, nullptr, nullptr);
        gp::GdipDeleteGraphics(partGraphics);
        // With alpha below 255, drawAttributes returns null only if creating the attributes fails,
        // and then nothing is drawn.
        if (GpImageAttributes* attributes = drawAttributes(smooth, alpha)) {
            gp::GdipDrawImageRectRectI(native(g), part, dstX, dstY, w, h, 0, 0, srcW, srcH,
                                       Gdiplus::UnitPixel, attributes, nullptr, nullptr);
            gp::GdipDisposeImageAttributes(attributes);
        }
    }
    // Every path that created the part disposes of it here.
    gp::GdipDisposeImage(part);
}

}  // namespace toolkit
