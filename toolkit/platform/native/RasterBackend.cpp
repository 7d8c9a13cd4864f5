/*
 * Implements the test drawing backend. Most operations first append a Call (operation, object,
 * numbers, text) to `recorded`, which callsOf and countOf filter, and then, where a surface is
 * given, rasterise into RasterSurface pixels. A graphics object carries its target surface, a
 * scale, an optional clip already in surface pixels and an interpolation mode; every coordinate
 * goes through toDevice, which multiplies by the scale and rounds. All pixel writes end in plot,
 * which drops pixels outside the surface or the clip and blends source-over. Creating a handle
 * raises `live` and deleting lowers it, so the count shows how many handles remain.
 */
#include "toolkit/platform/native/RasterBackend.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <utility>

namespace toolkit {

namespace {

// Rounds half up: 2.5 gives 3, 1.4 gives 1 and -2.5 gives -2.
int32_t toPixel(float v) { return static_cast<int32_t>(std::floor(v + 0.5f)); }

// A pen never draws thinner than one pixel: a width of 0.3 rounds to 0 and becomes 1.
int32_t penPixels(float width) { return std::max(1, toPixel(width)); }

// Surface pixel of a coordinate of a graphics with scale s.
int32_t toDevice(const gfx::Graphics* g, float v) { return toPixel(v * g->scale); }
// Example: at scale 1.5 the coordinate 3 becomes 4.5 and rounds to surface pixel 5.
int32_t toDevice(const gfx::Graphics* g, int32_t v) { return toDevice(g, static_cast<float>(v)); }

// Counts bytes that are not UTF-8 continuation bytes (10xxxxxx), so "aé" (three bytes) gives 2.
size_t codePoints(const char* utf8) {
    size_t n = 0;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(utf8); *p; ++p)
        if ((*p & 0xC0u) != 0x80u) ++n;
    return n;
}

using PixelSet = std::set<std::pair<int32_t, int32_t>>;

// The pixels of a line of n-pixel width from (x1, y1) to (x2, y2), ends
// included, with flat ends: the width spreads across the line's major axis.
void linePixels(PixelSet& out, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t n) {
    // The width spreads from lo to hi around the centre: n = 3 gives -1..1, n = 4 gives -2..1, so
    // even widths lean to the negative side.
    const int32_t lo = -(n / 2);
    const int32_t hi = lo + n - 1;
    const int32_t dx = std::abs(x2 - x1);
    const int32_t dy = -std::abs(y2 - y1);
    // A mostly horizontal line gets its extra pixels stacked vertically, a mostly vertical one
    // horizontally, which makes the flat ends.
    const bool mostlyHorizontal = dx >= -dy;
    const int32_t sx = x1 < x2 ? 1 : -1;
    const int32_t sy = y1 < y2 ? 1 : -1;
    // Bresenham stepping with dy kept negative. Example (0,0) to (3,1): dx 3, dy -1, err 2; the
    // steps give (0,0), (1,0), (2,1), (3,1).
    int32_t err = dx + dy;
    int32_t x = x1;
    int32_t y = y1;
    for (;;) {
        for (int32_t o = lo; o <= hi; ++o) out.insert(mostlyHorizontal ? std::make_pair(x, y + o) : std::make_pair(x + o, y));
        if (x == x2 && y == y2) break;
        const int32_t e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y += sy;
        }
    }
}

}  // namespace

// Right and bottom are exclusive and the rectangle is first clamped to the surface, so parts
// outside it count nothing.
int32_t RasterSurface::count(uint32_t argb, const CRectangle& r) const {
    int32_t n = 0;
    for (int32_t y = std::max(0, r.top); y < std::min(height, r.bottom); ++y)
        for (int32_t x = std::max(0, r.left); x < std::min(width, r.right); ++x)
            if (pixel(x, y) == argb) ++n;
    return n;
}

RasterBackend::RasterBackend() { reset(); }

RasterBackend& RasterBackend::instance() {
    // Never destroyed: objects in static storage (the static fonts) may
    // still give back their handles while the process ends.
    static RasterBackend* backend = new RasterBackend();
    return *backend;
}

// Leaves the live count, the running flag and the token counter as they are.
void RasterBackend::reset() {
    recorded.clear();
    numberedResources.clear();
    namedResources.clear();
    windows.clear();
    families = {"Arial", "Symbol"};
    genericFamily = true;
    startups = 0;
    shutdowns = 0;
}

std::vector<RasterBackend::Call> RasterBackend::callsOf(Op op) const {
    std::vector<Call> out;
    for (const Call& c : recorded)
        if (c.op == op) out.push_back(c);
    return out;
}

size_t RasterBackend::countOf(Op op) const {
    return static_cast<size_t>(
        std::count_if(recorded.begin(), recorded.end(), [op](const Call& c) { return c.op == op; }));
}

void RasterBackend::record(Op op, const void* object, std::vector<double> args, std::string text) {
    recorded.push_back(Call{op, object, std::move(args), std::move(text)});
}

void RasterBackend::attachWindow(PlatformWindow window, RasterSurface* surface, CPosition origin) {
    windows[window] = Window{surface, origin};
}

void RasterBackend::detachWindow(PlatformWindow window) { windows.erase(window); }

void RasterBackend::addImageResource(uint32_t number, const RasterSurface& pixels) {
    // Only the low 16 bits key the entry: 0x10005 is stored under 5.
    numberedResources[number & 0xFFFFu] = Resource{pixels, false};
}

void RasterBackend::addImageResource(const std::string& name, const RasterSurface& pixels) {
    namedResources[name] = Resource{pixels, false};
}

void RasterBackend::addUndecodableResource(uint32_t number) {
    numberedResources[number & 0xFFFFu] = Resource{RasterSurface(), true};
}

void RasterBackend::addFontFamily(const std::string& name) { families.push_back(name); }

// Source-over with straight (unpremultiplied) alpha, rounded to nearest. Example: 0x80000000 over
// opaque white gives destWeight 32385, outA255 65025, alpha 255 and channels (255 * 32385 + 32512)
// / 65025 = 127, so 0xFF7F7F7F.
uint32_t RasterBackend::blend(uint32_t d, uint32_t s) {
    const uint32_t sa = s >> 24;
    if (sa == 255) return s;
    if (sa == 0) return d;
    const uint32_t da = d >> 24;
    const uint32_t destWeight = da * (255 - sa);         // scaled by 255
    // Only reached for source alpha 1..254, so this is never zero and the divisions below are
    // defined.
    const uint32_t outA255 = sa * 255 + destWeight;     // out alpha x 255
    const uint32_t outA = (outA255 + 127) / 255;
    uint32_t out = outA << 24;
    for (int shift = 0; shift <= 16; shift += 8) {
        const uint32_t sc = (s >> shift) & 0xFFu;
        const uint32_t dc = (d >> shift) & 0xFFu;
        const uint32_t c = (sc * sa * 255 + dc * destWeight + outA255 / 2) / outA255;
        out |= std::min<uint32_t>(c, 255) << shift;
    }
    return out;
}

void RasterBackend::plot(gfx::Graphics* g, int32_t x, int32_t y, uint32_t argb) {
    RasterSurface* s = g->target;
    if (!s || !s->contains(x, y)) return;
    // The clip is in surface pixels with right and bottom exclusive, as setClip stores it.
    if (g->hasClip && (x < g->clip.left || x >= g->clip.right || y < g->clip.top || y >= g->clip.bottom))
        return;
    uint32_t& p = s->pixels[static_cast<size_t>(y) * s->width + x];
    p = blend(p, argb);
}

// Half-open: x0..x1-1 by y0..y1-1, so equal bounds fill nothing.
void RasterBackend::fillPixels(gfx::Graphics* g, int32_t x0, int32_t y0, int32_t x1, int32_t y1,
                               uint32_t argb) {
    for (int32_t y = y0; y < y1; ++y)
        for (int32_t x = x0; x < x1; ++x) plot(g, x, y, argb);
}

uintptr_t RasterBackend::startup() {
    running = true;
    ++startups;
    // Each startup answers a fresh token, recorded so a test can match it to the shutdown that
    // takes it back.
    const uintptr_t token = nextToken++;
    record(Op::Startup, nullptr, {static_cast<double>(token)});
    return token;
}

void RasterBackend::shutdown(uintptr_t token) {
    running = false;
    ++shutdowns;
    record(Op::Shutdown, nullptr, {static_cast<double>(token)});
}

PlatformDeviceContext RasterBackend::windowDeviceContext(PlatformWindow window) {
    auto it = windows.find(window);
    // Only windows given a surface with attachWindow get a device context; any other window gets
    // null, and the request is recorded in both cases.
    RasterSurface* surface = it == windows.end() ? nullptr : it->second.surface;
    record(Op::WindowDeviceContext, window, {});
    return surface;
}

void RasterBackend::releaseWindowDeviceContext(PlatformWindow window, PlatformDeviceContext dc) {
    // Only recorded: the surface belongs to whoever attached it.
    record(Op::ReleaseWindowDeviceContext, window, {}, {});
    (void)dc;
}

CPosition RasterBackend::windowScreenOrigin(PlatformWindow window) {
    auto it = windows.find(window);
    return it == windows.end() ? CPosition(0, 0) : it->second.origin;
}

gfx::Graphics* RasterBackend::createDeviceGraphics(PlatformDeviceContext dc) {
    // A null device context makes nothing and records nothing.
    if (!dc) return nullptr;
    auto* g = new gfx::Graphics();
    g->target = static_cast<RasterSurface*>(dc);
    g->deviceSurface = true;
    ++live;
    record(Op::CreateDeviceGraphics, g, {});
    return g;
}

gfx::Graphics* RasterBackend::createImageGraphics(gfx::Image* image) {
    if (!image) return nullptr;
    auto* g = new gfx::Graphics();
    g->target = image;
    ++live;
    record(Op::CreateImageGraphics, g, {});
    return g;
}

void RasterBackend::deleteGraphics(gfx::Graphics* g) {
    if (!g) return;
    record(Op::DeleteGraphics, g, {});
    --live;
    delete g;
}

void RasterBackend::setClip(gfx::Graphics* g, const CRectangle& clip) {
    if (!g) return;
    // The call is recorded in the caller's logical terms; the stored clip is converted now with
    // the current scale, so a later setScale leaves it in place. Example at scale 2: left 1, top
    // 1, right 5, bottom 5 becomes 2, 2, 10, 10.
    record(Op::SetClip, g, {double(clip.left), double(clip.top), double(clip.width()), double(clip.height())});
    g->hasClip = true;
    g->clip = CRectangle(toDevice(g, clip.left), toDevice(g, clip.top), toDevice(g, clip.right),
                         toDevice(g, clip.bottom));
}

void RasterBackend::setScale(gfx::Graphics* g, float scale) {
    if (!g) return;
    record(Op::SetScale, g, {double(scale)});
    // Only later conversions use the new scale; a clip set before keeps its surface pixels.
    g->scale = scale;
}

void RasterBackend::setImageInterpolation(gfx::Graphics* g, ImageInterpolation mode) {
    if (!g) return;
    record(Op::SetImageInterpolation, g, {double(static_cast<int32_t>(mode))});
    g->interpolation = mode;
}

gfx::Pen* RasterBackend::createPen(uint32_t argb, float width) {
    auto* p = new gfx::Pen{argb, width};
    ++live;
    record(Op::CreatePen, p, {double(argb), double(width)});
    return p;
}

void RasterBackend::setPenWidth(gfx::Pen* p, float width) {
    if (!p) return;
    record(Op::SetPenWidth, p, {double(width)});
    p->width = width;
}

void RasterBackend::setPenColor(gfx::Pen* p, uint32_t argb) {
    if (!p) return;
    record(Op::SetPenColor, p, {double(argb)});
    p->argb = argb;
}

void RasterBackend::deletePen(gfx::Pen* p) {
    if (!p) return;
    record(Op::DeletePen, p, {});
    --live;
    delete p;
}

gfx::Brush* RasterBackend::createSolidBrush(uint32_t argb) {
    auto* b = new gfx::Brush{argb};
    ++live;
    record(Op::CreateSolidBrush, b, {double(argb)});
    return b;
}

void RasterBackend::setBrushColor(gfx::Brush* b, uint32_t argb) {
    if (!b) return;
    record(Op::SetBrushColor, b, {double(argb)});
    b->argb = argb;
}

void RasterBackend::deleteBrush(gfx::Brush* b) {
    if (!b) return;
    record(Op::DeleteBrush, b, {});
    --live;
    delete b;
}

void RasterBackend::drawLine(gfx::Graphics* g, gfx::Pen* p, int32_t x1, int32_t y1, int32_t x2,
                             int32_t y2) {
    if (!g || !p) return;
    record(Op::DrawLine, g, {double(x1), double(y1), double(x2), double(y2)});
    PixelSet pixels;
    // The pen width scales with the graphics: width 1 at scale 1.5 becomes 1.5 and rounds to 2
    // pixels.
    linePixels(pixels, toDevice(g, x1), toDevice(g, y1), toDevice(g, x2), toDevice(g, y2),
               penPixels(p->width * g->scale));
    // Collecting into a set plots each pixel once, so a translucent pen is not blended twice where
    // the stepping revisits a pixel.
    for (const auto& xy : pixels) plot(g, xy.first, xy.second, p->argb);
}

void RasterBackend::fillRectangle(gfx::Graphics* g, gfx::Brush* b, float x, float y, float w, float h) {
    if (!g || !b) return;
    record(Op::FillRectangle, g, {x, y, w, h});
    // An empty or negative size is recorded but fills nothing. Example at scale 1: x 0.5, w 1
    // converts to columns 1..2 exclusive, one column.
    if (w <= 0.0f || h <= 0.0f) return;
    fillPixels(g, toDevice(g, x), toDevice(g, y), toDevice(g, x + w), toDevice(g, y + h), b->argb);
}

void RasterBackend::drawRectangle(gfx::Graphics* g, gfx::Pen* p, float x, float y, float w, float h) {
    if (!g || !p) return;
    record(Op::DrawRectangle, g, {x, y, w, h});
    // A zero width or height still strokes a line; only a negative one draws nothing.
    if (w < 0.0f || h < 0.0f) return;
    const int32_t l = toDevice(g, x), t = toDevice(g, y), r = toDevice(g, x + w), b = toDevice(g, y + h);
    const int32_t n = penPixels(p->width * g->scale);
    const int32_t lo = -(n / 2);
    const int32_t hi = lo + n - 1;
    PixelSet pixels;
    // The horizontal edges reach over the corners so that wide pens join.
    linePixels(pixels, l + lo, t, r + hi, t, n);
    linePixels(pixels, l + lo, b, r + hi, b, n);
    linePixels(pixels, l, t, l, b, n);
    linePixels(pixels, r, t, r, b, n);
    for (const auto& xy : pixels) plot(g, xy.first, xy.second, p->argb);
}

gfx::Font* RasterBackend::createFont(const char* name, int32_t pixelSize, FontStyle style) {
    // A null name is handled as an empty request.
    const std::string requested = name ? name : "";
    std::string family;
    if (std::find(families.begin(), families.end(), requested) != families.end())
        family = requested;
    else if (genericFamily)
        family = "Sans Serif";
    gfx::Font* f = nullptr;
    // A font is made only when some family matched and the size is positive; the null result is
    // recorded too, with the requested name.
    if (!family.empty() && pixelSize > 0) {
        f = new gfx::Font{family, pixelSize, style};
        ++live;
    }
    record(Op::CreateFont, f, {double(pixelSize), double(static_cast<int32_t>(style))}, requested);
    return f;
}

void RasterBackend::deleteFont(gfx::Font* f) {
    if (!f) return;
    record(Op::DeleteFont, f, {});
    --live;
    delete f;
}

bool RasterBackend::measureString(gfx::Graphics* g, gfx::Font* f, const char* utf8, float& width) {
    if (!g || !f || !utf8) return false;
    // The width is the code-point count times the size's glyph advance; the graphics' scale does
    // not enter it.
    width = static_cast<float>(codePoints(utf8)) * glyphAdvance(f->size);
    record(Op::MeasureString, g, {width}, utf8);
    return true;
}

float RasterBackend::fontLineHeight(gfx::Graphics* g, gfx::Font* f) {
    if (!g || !f) return 0.0f;
    const float h = lineHeight(f->size);
    record(Op::FontLineHeight, g, {h});
    return h;
}

void RasterBackend::setTextAntialias(gfx::Graphics* g, bool antialias) {
    if (!g) return;
    record(Op::SetTextAntialias, g, {antialias ? 1.0 : 0.0});
    g->textAntialias = antialias;
}

void RasterBackend::drawString(gfx::Graphics* g, gfx::Font* f, gfx::Brush* b, const char* utf8, float x,
                               float y) {
    if (!g || !f || !b || !utf8) return;
    record(Op::DrawString, g, {x, y}, utf8);
    const float advance = glyphAdvance(f->size);
    const int32_t top = toDevice(g, y);
    const int32_t bottom = toDevice(g, y + lineHeight(f->size));
    size_t index = 0;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(utf8); *p; ++p) {
        // Each code point is drawn as one box of the glyph advance and lineHeight tall; the minus
        // one in `right` leaves a one-pixel gap before the next box.
        if ((*p & 0xC0u) == 0x80u) continue;  // continuation byte of the same code point
        // Spaces advance the index but draw nothing: in "a b" boxes go to indices 0 and 2.
        if (*p != ' ') {
            const int32_t left = toDevice(g, x + static_cast<float>(index) * advance);
            const int32_t right = toDevice(g, x + static_cast<float>(index + 1) * advance) - 1;
            fillPixels(g, left, top, right, bottom, b->argb);
        }
        ++index;
    }
}

gfx::Image* RasterBackend::loadImage(const CResourceDescription& resource) {
    const Resource* found = nullptr;
    std::string label;
    // A numbered resource is looked up by number, otherwise by name; with neither there is no
    // label and the result is null.
    if (resource.isNumber()) {
        auto it = numberedResources.find(resource.resourceNumber());
        if (it != numberedResources.end()) found = &it->second;
        label = std::to_string(resource.resourceNumber());
    } else if (resource.name) {
        auto it = namedResources.find(resource.name);
        if (it != namedResources.end()) found = &it->second;
        label = resource.name;
    }
    gfx::Image* image = nullptr;
    if (found) {
        image = new gfx::Image();
        // The image gets its own copy of the resource's pixels, so drawing into it leaves the
        // resource unchanged.
        static_cast<RasterSurface&>(*image) = found->pixels;
        image->undecodable = found->undecodable;
        ++live;
    }
    record(Op::LoadImage, image, {}, label);
    return image;
}

gfx::Image* RasterBackend::createImage(int32_t width, int32_t height) {
    gfx::Image* image = nullptr;
    // A zero or negative size gives null; the new pixels are all 0, transparent black.
    if (width > 0 && height > 0) {
        image = new gfx::Image(width, height, 0u);
        ++live;
    }
    record(Op::CreateImage, image, {double(width), double(height)});
    return image;
}

bool RasterBackend::imageSize(gfx::Image* image, int32_t& width, int32_t& height) {
    // The outputs are zeroed first, so a failed query leaves 0 x 0.
    width = height = 0;
    if (!image || image->undecodable) return false;
    width = image->width;
    height = image->height;
    return true;
}

void RasterBackend::deleteImage(gfx::Image* image) {
    if (!image) return;
    record(Op::DeleteImage, image, {});
    --live;
    delete image;
}

void RasterBackend::drawImage(gfx::Graphics* g, gfx::Image* image, int32_t dstX, int32_t dstY, int32_t w,
                              int32_t h, int32_t srcX, int32_t srcY, int32_t srcW, int32_t srcH,
                              uint8_t alpha) {
    if (!g || !image) return;
    // The recorded order puts alpha before the source size: dstX, dstY, w, h, srcX, srcY, alpha,
    // srcW, srcH.
    record(Op::DrawImage, image,
           {double(dstX), double(dstY), double(w), double(h), double(srcX), double(srcY), double(alpha),
            double(srcW), double(srcH)});
    // An undecodable image or any empty size is recorded but draws nothing.
    if (image->undecodable || w <= 0 || h <= 0 || srcW <= 0 || srcH <= 0) return;
    const float s = g->scale;
    const int32_t left = toDevice(g, dstX), right = toDevice(g, dstX + w);
    const int32_t top = toDevice(g, dstY), bottom = toDevice(g, dstY + h);
    // Source position (in source pixels, continuous) of a surface pixel centre.
    const double perX = double(srcW) / (double(w) * s), perY = double(srcH) / (double(h) * s);
    auto sourceX = [&](int32_t px) { return srcX + (px + 0.5 - double(dstX) * s) * perX; };
    auto sourceY = [&](int32_t py) { return srcY + (py + 0.5 - double(dstY) * s) * perY; };
    auto clampTo = [](int32_t v, int32_t lo, int32_t hi) { return v < lo ? lo : (v > hi ? hi : v); };
    for (int32_t py = top; py < bottom; ++py) {
        for (int32_t px = left; px < right; ++px) {
            uint32_t p;
            if (g->interpolation == ImageInterpolation::Exact) {
                // Exact takes the source pixel under the centre, clamped into the source
                // rectangle; a clamped position outside the image itself is skipped.
                const int32_t sx = clampTo(static_cast<int32_t>(std::floor(sourceX(px))), srcX, srcX + srcW - 1);
                const int32_t sy = clampTo(static_cast<int32_t>(std::floor(sourceY(py))), srcY, srcY + srcH - 1);
                if (!image->contains(sx, sy)) continue;
                p = image->pixel(sx, sy);
            } else {
                // Smooth blends the four nearest source pixels by their distances; each index is
                // clamped into the source rectangle, so no sample comes from outside it.
                const double fx = sourceX(px) - 0.5, fy = sourceY(py) - 0.5;
                const int32_t x0 = static_cast<int32_t>(std::floor(fx)), y0 = static_cast<int32_t>(std::floor(fy));
                const double tx = fx - x0, ty = fy - y0;
                double acc[4] = {0, 0, 0, 0};  // premultiplied b, g, r and alpha
                for (int32_t k = 0; k < 4; ++k) {
                    const int32_t sx = clampTo(x0 + (k & 1), srcX, srcX + srcW - 1);
                    const int32_t sy = clampTo(y0 + (k >> 1), srcY, srcY + srcH - 1);
                    const uint32_t q = image->pixel(sx, sy);
                    const double weight = ((k & 1) ? tx : 1.0 - tx) * ((k >> 1) ? ty : 1.0 - ty);
                    const double a = double(q >> 24);
                    // Colours are weighted by their alpha before summing, so a fully transparent
                    // neighbour adds no colour.
                    for (int c = 0; c < 3; ++c) acc[c] += weight * a * double((q >> (8 * c)) & 0xFFu);
                    acc[3] += weight * a;
                }
                const uint32_t a = static_cast<uint32_t>(std::lround(acc[3]));
                p = a << 24;
                // Dividing the sums by the total alpha gives straight colour back; with no alpha
                // the colour stays 0.
                if (a > 0)
                    for (int c = 0; c < 3; ++c)
                        p |= std::min<uint32_t>(255, static_cast<uint32_t>(std::lround(acc[c] / acc[3])))
                             << (8 * c);
            }
            uint32_t a = p >> 24;
            // Example: image alpha 255 with alpha 128 gives (255 * 128 + 127) / 255 = 128.
            if (alpha < 255) a = (a * alpha + 127) / 255;
            plot(g, px, py, (a << 24) | (p & 0x00FFFFFFu));
        }
    }
}

}  // namespace toolkit
