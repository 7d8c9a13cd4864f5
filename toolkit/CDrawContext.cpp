/*
 * Wraps a backend graphics object for drawing into a frame's window or into a given device
 * context. It owns a pen, a fill brush, a font brush and a retained font. Caller coordinates get
 * drawOffset added before they reach the surface, and the clip and pen position are kept in
 * surface coordinates. The setters compare with cached values and skip unchanged ones, except
 * setFontColor, which always reaches the backend. The destructor deletes what the constructor
 * made, then returns a window surface it borrowed.
 */
#include "toolkit/CDrawContext.h"

#include "toolkit/CFontDesc.h"
#include "toolkit/CFrame.h"
#include "toolkit/DisplayScale.h"

namespace toolkit {

namespace {

// Works on a copy, so the caller's rectangle is untouched.
CRectangle offsetBy(CRectangle r, const CPosition& by) { return r.offset(by.x, by.y); }

}  // namespace

CDrawContext::CDrawContext(CFrame* frame, PlatformDeviceContext dc, PlatformWindow window)
    : device_context(dc), platform_window(window), owner_frame(frame) {
    // The cached settings start at values no real setting has (see the
    // member initialisers), so the settings at the end all reach the backend.
    GraphicsBackend& backend = graphicsBackend();
    // Without a frame the clip record starts as a 1000 x 1000 square. Nothing reaches the backend
    // here, and clipSet stays false.
    clip = frame ? frame->getViewRect() : CRectangle(0, 0, 1000, 1000);

    PlatformDeviceContext surface = dc;
    // With no device context, the window's own is borrowed; window_dc records that it must be
    // given back.
    if (!surface && window) {
        window_dc = backend.windowDeviceContext(window);
        surface = window_dc;
    }
    if (surface) graphics_object = backend.createDeviceGraphics(surface);
    // The scale is applied before any clip is set, so setScale has no clip to restate yet.
    if (frame) setScale(frame->scale());

    pen = backend.createPen(toArgb(kColorBlack), 1.0f);
    fill_brush = backend.createSolidBrush(toArgb(kColorBlack));
    font_brush = backend.createSolidBrush(toArgb(kColorBlack));

    if (window) screenOffset = backend.windowScreenOrigin(window);

    setFrameColor(kColorWhite);
    line_style = 0;  // solid: the pen is made solid
    setLineWidth(1);
    setFillColor(kColorBlack);
    setFontColor(kColorWhite);
    // Size 0 and style -1 both mean the default font's own size and style, so it is retained
    // rather than copied.
    setFont(kDefaultFont, 0, -1);
    draw_mode = 0;  // copy: the device graphics draws without smoothing
}

CDrawContext::~CDrawContext() {
    GraphicsBackend& backend = graphicsBackend();
    if (current_font) current_font->release();
    current_font = nullptr;
    backend.deleteBrush(font_brush);
    backend.deleteBrush(fill_brush);
    backend.deletePen(pen);
    backend.deleteGraphics(graphics_object);
    // A surface borrowed from the window goes back once nothing draws on it.
    if (window_dc) backend.releaseWindowDeviceContext(platform_window, window_dc);
}

void CDrawContext::adoptGraphics(gfx::Graphics* graphics) {
    if (graphics_object == graphics) return;
    // The context owns its graphics object, so the old one is deleted on replacement and the new
    // one is deleted by the destructor.
    graphicsBackend().deleteGraphics(graphics_object);
    graphics_object = graphics;
    // A new graphics object carries no clip from this context, so the clip is marked unset. A
    // non-1 scale is applied, since scale 1 needs no call.
    clipSet = false;
    if (graphics_object && drawing_scale != 1.0f)
        graphicsBackend().setScale(graphics_object, drawing_scale);
}

void CDrawContext::setScale(float scale) {
    // The scale is stored even without a graphics object, so adoptGraphics can apply it later.
    if (!isUsableScale(scale) || scale == drawing_scale) return;
    drawing_scale = scale;
    if (!graphics_object) return;
    graphicsBackend().setScale(graphics_object, scale);
    // The backend fixed the old clip on the surface: express it anew.
    if (clipSet) graphicsBackend().setClip(graphics_object, clip);
}

void CDrawContext::setClipRect(const CRectangle& rect) {
    // The clip is stored in surface coordinates: with drawOffset 5,5, a rect 0,0..10,10 is kept as
    // 5,5..15,15.
    const CRectangle next = offsetBy(rect, drawOffset);
    if (next == clip) return;
    clip = next;
    // Without a graphics object the clip is only remembered, and clipSet stays false.
    if (graphics_object) {
        graphicsBackend().setClip(graphics_object, clip);
        clipSet = true;
    }
}

// Subtracts the offset again, so setClipRect followed by clipRect gives back the caller's
// rectangle.
CRectangle CDrawContext::clipRect() const { return offsetBy(clip, CPosition(-drawOffset.x, -drawOffset.y)); }

void CDrawContext::moveTo(const CPosition& point) {
    // moveTo and lineTo share pen_position in surface coordinates. lineTo advances it even when
    // nothing could be drawn.
    pen_position = CPosition(point.x + drawOffset.x, point.y + drawOffset.y);
}

void CDrawContext::lineTo(const CPosition& point) {
    const CPosition to(point.x + drawOffset.x, point.y + drawOffset.y);
    if (graphics_object && pen)
        graphicsBackend().drawLine(graphics_object, pen, pen_position.x, pen_position.y, to.x, to.y);
    pen_position = to;
}

void CDrawContext::setLineWidth(int32_t width) {
    if (width == line_width) return;
    line_width = width;
    if (pen) graphicsBackend().setPenWidth(pen, static_cast<float>(width));
}

void CDrawContext::setFrameColor(const CRgba& color) {
    if (color == frame_color) return;
    frame_color = color;
    if (pen) graphicsBackend().setPenColor(pen, toArgb(color));
}

void CDrawContext::setFillColor(const CRgba& color) {
    if (color == fill_color) return;
    fill_color = color;
    if (fill_brush) graphicsBackend().setBrushColor(fill_brush, toArgb(color));
}

void CDrawContext::setFontColor(const CRgba& color) {
    // There is no cache check here, so the color always reaches the brush.
    font_color = color;
    if (font_brush) graphicsBackend().setBrushColor(font_brush, toArgb(color));
}

namespace {

// The rectangle in surface coordinates with left <= right and top <= bottom.
CRectangle surfaceRect(const CRectangle& rect, const CPosition& offset) {
    // Normalises swapped corners: 10,0..0,5 becomes 0,0..10,5, so widths handed to the backend are
    // not negative.
    CRectangle r = offsetBy(rect, offset);
    if (r.left > r.right) {
        const int32_t t = r.left;
        r.left = r.right;
        r.right = t;
    }
    if (r.top > r.bottom) {
        const int32_t t = r.top;
        r.top = r.bottom;
        r.bottom = t;
    }
    return r;
}

}  // namespace

void CDrawContext::fillRect(const CRectangle& rect) {
    if (!graphics_object || !fill_brush) return;
    const CRectangle r = surfaceRect(rect, drawOffset);
    graphicsBackend().fillRectangle(graphics_object, fill_brush, static_cast<float>(r.left),
                                    static_cast<float>(r.top), static_cast<float>(r.width()),
                                    static_cast<float>(r.height()));
}

void CDrawContext::frameRect(const CRectangle& rect) {
    if (!graphics_object || !pen) return;
    const CRectangle r = surfaceRect(rect, drawOffset);
    // Edges are asked for at left and left + width - 1: rect 0..10 gives 0 and 9, inside the
    // rectangle's ten columns.
    graphicsBackend().drawRectangle(graphics_object, pen, static_cast<float>(r.left),
                                    static_cast<float>(r.top), static_cast<float>(r.width() - 1),
                                    static_cast<float>(r.height() - 1));
}

void CDrawContext::setFont(CFontDesc* font, int32_t size, int32_t style) {
    if (!font) return;
    // Retain first: the new font may be the one being released.
    const bool ownSize = size <= 0 || size == font->size();
    const bool ownStyle = style == -1 || style == font->style();
    CFontDesc* next;
    if (ownSize && ownStyle) {
        font->retain();
        next = font;
    } else {
        // A different size or style makes a new description from the font's name. Each part not
        // overridden comes from the font itself.
        next = new CFontDesc(font->name(), size > 0 ? size : font->size(),
                             style != -1 ? style : font->style());
    }
    // Releasing after retaining means setFont(current_font) cannot free the font it keeps.
    if (current_font) current_font->release();
    current_font = next;
}

int32_t CDrawContext::stringWidth(const char* utf8) {
    // Answers -1 when there is no font, text, graphics object or platform font, or when measuring
    // fails. Otherwise the width is truncated.
    if (!current_font || !utf8 || !graphics_object) return -1;
    gfx::Font* platformFont = current_font->platformFont();
    if (!platformFont) return -1;
    float width = 0.0f;
    if (!graphicsBackend().measureString(graphics_object, platformFont, utf8, width)) return -1;
    return static_cast<int32_t>(width);
}

void CDrawContext::drawString(const char* utf8, const CPosition& point, bool antialias) {
    if (!utf8 || !current_font || !graphics_object) return;
    gfx::Font* platformFont = current_font->platformFont();
    if (!platformFont || !font_brush) return;
    GraphicsBackend& backend = graphicsBackend();
    const int32_t x = point.x + drawOffset.x;
    const int32_t y = point.y + drawOffset.y;
    // The antialias setting is left on the graphics object for later drawing.
    backend.setTextAntialias(graphics_object, antialias);
    const float lineHeight = backend.fontLineHeight(graphics_object, platformFont);
    // point.y is the bottom line: the text's h rows end one row below it.
    backend.drawString(graphics_object, platformFont, font_brush, utf8, static_cast<float>(x),
                       static_cast<float>(y) + 1.0f - lineHeight);
}

void CDrawContext::drawStringInRect(const char* utf8, const CRectangle& rect, int32_t alignment,
                                    bool antialias) {
    if (!utf8) return;
    const int32_t fontSize = current_font ? current_font->size() : 0;
    // The text is centred vertically around the font size. Rect top 0, bottom 20, size 12 gives y
    // = 20 + 6 - 10 - 1 = 15.
    const int32_t y = rect.bottom + fontSize / 2 - (rect.bottom - rect.top) / 2 - 1;
    int32_t x = rect.left;
    if (alignment != kAlignLeft) {
        const int32_t w = stringWidth(utf8);
        if (alignment == kAlignRight) {
            x = rect.right - w;
        } else {
            // Horizontal centring: rect 0..100 with text width 40 gives 50 + 0 - 20 = 30.
            x = static_cast<int32_t>(static_cast<float>(rect.right - rect.left) * 0.5f +
                                     static_cast<float>(rect.left) - static_cast<float>(w) * 0.5f);
        }
    }
    // The caller's clip is narrowed to rect for this string and then restored as it was.
    const CRectangle saved = clipRect();
    setClipRect(intersection(rect, saved));
    drawString(utf8, CPosition(x, y), antialias);
    setClipRect(saved);
}

}  // namespace toolkit
