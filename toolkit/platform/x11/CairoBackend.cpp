/*
 * Implements the X11 build's drawing backend on Cairo. A graphics object wraps a cairo_t on either
 * a window record's surface or an image surface. Pens, brushes and fonts are small records whose
 * colour, width and face are applied to the context only when a draw call uses them, so one record
 * serves many contexts. A window's device context is an extra reference on the window's surface,
 * flushed and given back by releaseWindowDeviceContext. Fonts are matched through fontconfig, and
 * images come from embedded PNG resources or new ARGB surfaces. Every call checks its handles for
 * null and does nothing, or answers null or false, when one is missing.
 */
#include "toolkit/platform/x11/CairoBackend.h"

#include <cairo/cairo-ft.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "toolkit/platform/x11/EmbeddedResources.h"
#include "toolkit/platform/x11/X11Window.h"
#include "toolkit/platform/x11/XErrorTrap.h"

namespace toolkit {

namespace x11 {

namespace {

// Colours are packed 0xAARRGGBB, and each byte is scaled from 0..255 to 0..1; for example,
// 0x80FF0000 gives red at alpha 128/255, about 0.5.
void setColor(cairo_t* cr, uint32_t argb) {
    cairo_set_source_rgba(cr, ((argb >> 16) & 0xFF) / 255.0, ((argb >> 8) & 0xFF) / 255.0,
                          (argb & 0xFF) / 255.0, ((argb >> 24) & 0xFF) / 255.0);
}

// Works for window and image surfaces alike. A context in an error state is freed and null
// returned, so callers never hold a broken context. The caller owns the result and gives it back
// through deleteGraphics.
gfx::Graphics* graphicsOn(cairo_surface_t* surface) {
    cairo_t* cr = cairo_create(surface);
    if (cairo_status(cr) != CAIRO_STATUS_SUCCESS) {
        cairo_destroy(cr);
        return nullptr;
    }
    // Shapes on pixel boundaries, no smoothing; text decides for itself.
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    // Square caps extend a line half its width past both ends, so drawLine covers its end pixels;
    // miter joins keep rectangle corners square.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_SQUARE);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);
    return new gfx::Graphics{cr};
}

// Reads an embedded PNG for Cairo's decoder.
struct PngReader {
    const unsigned char* data;
    size_t size;
    size_t position;
};

// Cairo's PNG stream callback must supply exactly length bytes or report an error. position never
// passes size, so the subtraction cannot wrap. A request past the end fails the whole decode
// instead of reading outside the resource.
cairo_status_t readPng(void* closure, unsigned char* out, unsigned int length) {
    auto* reader = static_cast<PngReader*>(closure);
    if (length > reader->size - reader->position) return CAIRO_STATUS_READ_ERROR;
    std::memcpy(out, reader->data + reader->position, length);
    reader->position += length;
    return CAIRO_STATUS_SUCCESS;
}

// Places the font on the context; the size is the em size in pixels.
bool selectFont(cairo_t* cr, gfx::Font* font) {
    cairo_set_font_face(cr, font->face);
    // Callers wrap this in cairo_save/cairo_restore, so the font choice does not outlast the call.
    cairo_set_font_size(cr, font->size);
    return cairo_status(cr) == CAIRO_STATUS_SUCCESS;
}

}  // namespace

CairoBackend& CairoBackend::instance() {
    // Never destroyed: objects in static storage (the static fonts) may give
    // back their handles while the process or library ends. Made on first
    // use without a guarded static: the guard code of the C++ library the
    // plug-in carries asks for a newer glibc than the plug-in needs, and
    // everything here runs on the editor's thread.
    static CairoBackend* backend;
    if (!backend) backend = new CairoBackend();
    return *backend;
}

// Counts startups and hands out a new token each time; shutdown ignores the token and only lowers
// the count, never below zero.
uintptr_t CairoBackend::startup() {
    ++running;
    return nextToken++;
}

void CairoBackend::shutdown(uintptr_t) {
    if (running > 0) --running;
}

PlatformDeviceContext CairoBackend::windowDeviceContext(PlatformWindow window) {
    auto* record = static_cast<X11Window*>(window);
    if (!record || !record->surface) return nullptr;
    // An extra reference on the window's surface, so the context stays usable while it is held;
    // null when the window record has no surface.
    return cairo_surface_reference(record->surface);
}

void CairoBackend::releaseWindowDeviceContext(PlatformWindow, PlatformDeviceContext dc) {
    if (!dc) return;
    auto* surface = static_cast<cairo_surface_t*>(dc);
    // Flushed before the reference goes, so drawing done through it reaches the window.
    cairo_surface_flush(surface);
    cairo_surface_destroy(surface);
}

CPosition CairoBackend::windowScreenOrigin(PlatformWindow window) {
    auto* record = static_cast<X11Window*>(window);
    if (!record || !record->display || !record->window) return CPosition(0, 0);
    XErrorTrap trap(record->display);
    int x = 0, y = 0;
    Window child = 0;
    // Translates the window's (0, 0) into root-window coordinates; a failed translation answers
    // (0, 0), as when there is no window.
    if (!XTranslateCoordinates(record->display, record->window,
                               DefaultRootWindow(record->display), 0, 0, &x, &y, &child))
        return CPosition(0, 0);
    return CPosition(x, y);
}

gfx::Graphics* CairoBackend::createDeviceGraphics(PlatformDeviceContext dc) {
    return dc ? graphicsOn(static_cast<cairo_surface_t*>(dc)) : nullptr;
}

gfx::Graphics* CairoBackend::createImageGraphics(gfx::Image* image) {
    return image && image->surface ? graphicsOn(image->surface) : nullptr;
}

void CairoBackend::deleteGraphics(gfx::Graphics* graphics) {
    if (!graphics) return;
    // Pending drawing is flushed to the target surface before the context that made it is
    // destroyed.
    cairo_surface_flush(cairo_get_target(graphics->cr));
    cairo_destroy(graphics->cr);
    delete graphics;
}

void CairoBackend::setClip(gfx::Graphics* graphics, const CRectangle& clip) {
    if (!graphics) return;
    cairo_reset_clip(graphics->cr);
    // A rectangle whose right edge is left of its left edge, or whose bottom is above its top,
    // becomes an empty clip, so nothing is drawn instead of a flipped area.
    const int32_t w = clip.width() > 0 ? clip.width() : 0;
    const int32_t h = clip.height() > 0 ? clip.height() : 0;
    cairo_rectangle(graphics->cr, clip.left, clip.top, w, h);
    cairo_clip(graphics->cr);
}

void CairoBackend::setScale(gfx::Graphics* graphics, float scale) {
    // Rejects zero, negative and NaN scales (NaN fails the > test). The scale replaces any earlier
    // transform: calling with 2 twice still gives 2.
    if (!graphics || !(scale > 0.0f)) return;
    cairo_identity_matrix(graphics->cr);
    cairo_scale(graphics->cr, scale, scale);
}

void CairoBackend::setImageInterpolation(gfx::Graphics* graphics, ImageInterpolation mode) {
    // Only recorded here; drawImage reads it to choose the filter.
    if (graphics) graphics->smooth = mode == ImageInterpolation::Smooth;
}

gfx::Pen* CairoBackend::createPen(uint32_t argb, float width) { return new gfx::Pen{argb, width}; }

void CairoBackend::setPenWidth(gfx::Pen* pen, float width) {
    if (pen) pen->width = width;
}

void CairoBackend::setPenColor(gfx::Pen* pen, uint32_t argb) {
    if (pen) pen->argb = argb;
}

void CairoBackend::deletePen(gfx::Pen* pen) { delete pen; }

gfx::Brush* CairoBackend::createSolidBrush(uint32_t argb) { return new gfx::Brush{argb}; }

void CairoBackend::setBrushColor(gfx::Brush* brush, uint32_t argb) {
    if (brush) brush->argb = argb;
}

void CairoBackend::deleteBrush(gfx::Brush* brush) { delete brush; }

void CairoBackend::drawLine(gfx::Graphics* graphics, gfx::Pen* pen, int32_t x1, int32_t y1,
                            int32_t x2, int32_t y2) {
    if (!graphics || !pen) return;
    cairo_t* cr = graphics->cr;
    setColor(cr, pen->argb);
    cairo_set_line_width(cr, pen->width);
    // Through the pixel centres; the square caps cover both end pixels.
    cairo_move_to(cr, x1 + 0.5, y1 + 0.5);
    cairo_line_to(cr, x2 + 0.5, y2 + 0.5);
    cairo_stroke(cr);
}

void CairoBackend::fillRectangle(gfx::Graphics* graphics, gfx::Brush* brush, float x, float y,
                                 float w, float h) {
    if (!graphics || !brush) return;
    setColor(graphics->cr, brush->argb);
    cairo_rectangle(graphics->cr, x, y, w, h);
    cairo_fill(graphics->cr);
}

void CairoBackend::drawRectangle(gfx::Graphics* graphics, gfx::Pen* pen, float x, float y, float w,
                                 float h) {
    if (!graphics || !pen) return;
    cairo_t* cr = graphics->cr;
    setColor(cr, pen->argb);
    cairo_set_line_width(cr, pen->width);
    // The half-pixel offset centres a one-pixel outline on pixel rows and columns; a 10 by 10
    // rectangle at (0, 0) strokes columns 0 and 10.
    cairo_rectangle(cr, x + 0.5, y + 0.5, w, h);
    cairo_stroke(cr);
}

gfx::Font* CairoBackend::createFont(const char* name, int32_t pixelSize, FontStyle style) {
    // A zero or negative size gives no font; a null or empty name leaves the family to
    // fontconfig's defaults.
    if (pixelSize <= 0) return nullptr;
    FcPattern* pattern = FcPatternCreate();
    if (!pattern) return nullptr;
    if (name && *name)
        FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(name));
    FcPatternAddDouble(pattern, FC_PIXEL_SIZE, pixelSize);
    // Bold and Italic are fontconfig properties; Underline is not, and is drawn by drawString.
    if (style == FontStyle::Bold) FcPatternAddInteger(pattern, FC_WEIGHT, FC_WEIGHT_BOLD);
    if (style == FontStyle::Italic) FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ITALIC);
    // Substitution fills in configured and default values before matching, so a missing family
    // yields the closest installed font rather than nothing.
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    if (!match) return nullptr;
    auto* font = new gfx::Font();
    font->size = pixelSize;
    font->underline = style == FontStyle::Underline;
    FcChar8* family = nullptr;
    if (FcPatternGetString(match, FC_FAMILY, 0, &family) == FcResultMatch && family)
        std::strncpy(font->family, reinterpret_cast<const char*>(family), sizeof font->family - 1);
    // Cairo copies what it needs from the pattern, so the match can be destroyed right after.
    font->face = cairo_ft_font_face_create_for_pattern(match);
    FcPatternDestroy(match);
    // A face in an error state is still an object and must be destroyed.
    if (cairo_font_face_status(font->face) != CAIRO_STATUS_SUCCESS) {
        cairo_font_face_destroy(font->face);
        delete font;
        return nullptr;
    }
    return font;
}

void CairoBackend::deleteFont(gfx::Font* font) {
    if (!font) return;
    cairo_font_face_destroy(font->face);
    delete font;
}

bool CairoBackend::measureString(gfx::Graphics* graphics, gfx::Font* font, const char* utf8,
                                 float& width) {
    if (!graphics || !font || !utf8) return false;
    cairo_t* cr = graphics->cr;
    cairo_save(cr);
    bool ok = selectFont(cr, font);
    cairo_text_extents_t extents{};
    if (ok) cairo_text_extents(cr, utf8, &extents);
    ok = ok && cairo_status(cr) == CAIRO_STATUS_SUCCESS;
    cairo_restore(cr);
    if (!ok) return false;
    // x_advance is where following text would start, trailing spaces included, not the width of
    // the ink.
    width = static_cast<float>(extents.x_advance);
    return true;
}

float CairoBackend::fontLineHeight(gfx::Graphics* graphics, gfx::Font* font) {
    if (!graphics || !font) return 0.0f;
    cairo_t* cr = graphics->cr;
    cairo_save(cr);
    cairo_font_extents_t extents{};
    if (selectFont(cr, font)) cairo_font_extents(cr, &extents);
    cairo_restore(cr);
    // Zero when the font could not be selected, since the extents stay zeroed; height is Cairo's
    // line spacing for the font.
    return static_cast<float>(extents.height);
}

void CairoBackend::setTextAntialias(gfx::Graphics* graphics, bool antialias) {
    if (!graphics) return;
    cairo_font_options_t* options = cairo_font_options_create();
    // Smoothed, hinted glyphs; otherwise whatever the surface prefers.
    cairo_font_options_set_antialias(options,
                                     antialias ? CAIRO_ANTIALIAS_GRAY : CAIRO_ANTIALIAS_DEFAULT);
    // Hinted metrics round glyph metrics to whole device pixels.
    if (antialias) cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_ON);
    cairo_set_font_options(graphics->cr, options);
    cairo_font_options_destroy(options);
}

void CairoBackend::drawString(gfx::Graphics* graphics, gfx::Font* font, gfx::Brush* brush,
                              const char* utf8, float x, float y) {
    if (!graphics || !font || !brush || !utf8) return;
    cairo_t* cr = graphics->cr;
    cairo_save(cr);
    if (selectFont(cr, font)) {
        cairo_font_extents_t extents{};
        cairo_font_extents(cr, &extents);
        setColor(cr, brush->argb);
        // y is the top of the line, and ascent moves it down to the baseline; for example, y 10
        // with ascent 12 draws on baseline 22.
        const double baseline = y + extents.ascent;
        cairo_move_to(cr, x, baseline);
        cairo_show_text(cr, utf8);
        if (font->underline) {
            double endX = x, endY = baseline;
            // After show_text the current point sits at the end of the advance, so the underline
            // spans exactly the drawn string.
            cairo_get_current_point(cr, &endX, &endY);
            cairo_new_path(cr);
            cairo_set_line_width(cr, 1.0);
            cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
            cairo_move_to(cr, x, baseline + 1.5);
            cairo_line_to(cr, endX, baseline + 1.5);
            cairo_stroke(cr);
        }
    }
    cairo_restore(cr);
}

gfx::Image* CairoBackend::loadImage(const CResourceDescription& resource) {
    // Only numbered resources are looked up; a named resource or an unknown number gives null.
    if (!resource.isNumber()) return nullptr;
    const EmbeddedResource* embedded = findEmbeddedResource(resource.resourceNumber());
    if (!embedded) return nullptr;
    PngReader reader{embedded->data, embedded->size, 0};
    cairo_surface_t* surface = cairo_image_surface_create_from_png_stream(&readPng, &reader);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        surface = nullptr;
    }
    // A PNG that fails to decode still gives an Image, with a null surface: imageSize answers
    // false, drawImage draws nothing, and deleteImage must still be called.
    return new gfx::Image{surface};
}

gfx::Image* CairoBackend::createImage(int32_t width, int32_t height) {
    if (width <= 0 || height <= 0) return nullptr;
    // Cairo starts new image surfaces fully transparent.
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        return nullptr;
    }
    return new gfx::Image{surface};
}

bool CairoBackend::imageSize(gfx::Image* image, int32_t& width, int32_t& height) {
    // Zeroed first, so a missing image or surface reads as 0 by 0.
    width = height = 0;
    if (!image || !image->surface) return false;
    width = cairo_image_surface_get_width(image->surface);
    height = cairo_image_surface_get_height(image->surface);
    return true;
}

void CairoBackend::deleteImage(gfx::Image* image) {
    if (!image) return;
    if (image->surface) cairo_surface_destroy(image->surface);
    delete image;
}

void CairoBackend::drawImage(gfx::Graphics* graphics, gfx::Image* image, int32_t dstX, int32_t dstY,
                             int32_t w, int32_t h, int32_t srcX, int32_t srcY, int32_t srcW,
                             int32_t srcH, uint8_t alpha) {
    if (!graphics || !image || !image->surface || w <= 0 || h <= 0 || srcW <= 0 || srcH <= 0)
        return;
    // A source rectangle reaching off the image would send pixman reading
    // outside it: only the part on the image is drawn, at the place in the
    // destination that part maps to.
    const int64_t imageW = cairo_image_surface_get_width(image->surface);
    const int64_t imageH = cairo_image_surface_get_height(image->surface);
    // Worked example: a 100 by 50 image, source (-10, 0, 40, 50) into (0, 0, 80, 100), scales by 2
    // both ways. The part on the image is (0, 0, 30, 50), and it lands at x0 = floor(10*2) = 20,
    // x1 = ceil(40*2) = 80, so it is drawn into (20, 0, 60, 100).
    const int64_t left = std::max<int64_t>(srcX, 0), top = std::max<int64_t>(srcY, 0);
    const int64_t right = std::min<int64_t>(int64_t{srcX} + srcW, imageW);
    const int64_t bottom = std::min<int64_t>(int64_t{srcY} + srcH, imageH);
    if (right <= left || bottom <= top) return;
    if (left != srcX || top != srcY || right - left != srcW || bottom - top != srcH) {
        const double sx = static_cast<double>(w) / srcW, sy = static_cast<double>(h) / srcH;
        // floor and ceil round outward, so the trimmed part still covers whole destination pixels.
        const double x0 = dstX + std::floor((left - srcX) * sx), y0 = dstY + std::floor((top - srcY) * sy);
        const double x1 = dstX + std::ceil((right - srcX) * sx), y1 = dstY + std::ceil((bottom - srcY) * sy);
        // Edges beyond this bound could overflow the int32 casts below, so such a part is not
        // drawn.
        constexpr double kLimit = 1 << 30;
        if (!(std::fabs(x0) < kLimit && std::fabs(y0) < kLimit && std::fabs(x1) < kLimit &&
              std::fabs(y1) < kLimit))
            return;
        dstX = static_cast<int32_t>(x0);
        dstY = static_cast<int32_t>(y0);
        w = static_cast<int32_t>(x1 - x0);
        h = static_cast<int32_t>(y1 - y0);
        srcX = static_cast<int32_t>(left);
        srcY = static_cast<int32_t>(top);
        srcW = static_cast<int32_t>(right - left);
        srcH = static_cast<int32_t>(bottom - top);
        if (w <= 0 || h <= 0) return;
    }
    cairo_t* cr = graphics->cr;
    // Pending drawing into an image that is itself drawn must land first.
    cairo_surface_flush(image->surface);
    // The source rectangle on its own: a filter reading past its edges finds
    // its own edge pixels (EXTEND_PAD), never a neighbouring strip frame.
    cairo_surface_t* source = cairo_surface_create_for_rectangle(image->surface, srcX, srcY, srcW, srcH);
    // The sub-surface shares the image's pixels; if it cannot be made, nothing is drawn.
    if (cairo_surface_status(source) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(source);
        return;
    }
    cairo_pattern_t* pattern = cairo_pattern_create_for_surface(source);
    // The pattern holds its own reference to the sub-surface, so this one can be released now.
    cairo_surface_destroy(source);
    // From the graphics' coordinates to the source's pixels: the source
    // rectangle fills (dstX, dstY, w, h), whatever the two sizes.
    cairo_matrix_t matrix;
    // The matrix maps a destination point to (x - dstX) * srcW / w in the source; 30 source pixels
    // drawn over 60 destination pixels step 0.5 source pixels per destination pixel.
    cairo_matrix_init_scale(&matrix, static_cast<double>(srcW) / w, static_cast<double>(srcH) / h);
    cairo_matrix_translate(&matrix, -dstX, -dstY);
    cairo_pattern_set_matrix(pattern, &matrix);
    cairo_pattern_set_extend(pattern, CAIRO_EXTEND_PAD);
    // Smooth interpolation from setImageInterpolation picks GOOD; otherwise each destination pixel
    // takes the nearest source pixel.
    cairo_pattern_set_filter(pattern, graphics->smooth ? CAIRO_FILTER_GOOD : CAIRO_FILTER_NEAREST);
    cairo_save(cr);
    // The clip keeps EXTEND_PAD from smearing edge pixels beyond the destination rectangle.
    cairo_rectangle(cr, dstX, dstY, w, h);
    cairo_clip(cr);
    cairo_set_source(cr, pattern);
    // Full alpha paints plainly; otherwise 0..255 maps to 0..1, so 128 paints at about half
    // strength.
    if (alpha == 255)
        cairo_paint(cr);
    else
        cairo_paint_with_alpha(cr, alpha / 255.0);
    cairo_restore(cr);
    cairo_pattern_destroy(pattern);
}

}  // namespace x11
}  // namespace toolkit
