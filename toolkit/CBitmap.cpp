/*
 * Keeps a main image plus optional images of the same picture at other densities, and draws
 * clipped parts of them through the graphics backend. drawAlphaBlend first cuts the request down
 * to the part that lies on the picture. It then asks pick for an image by the context's scale,
 * converts the source rectangle to that image's density, and turns smooth filtering on for that
 * one call when the image is not drawn 1:1. Representations are decoded by load on first use and
 * marked failed so a bad one is not retried. Every constructor acquires the graphics library and
 * the destructor releases it after dispose.
 */
#include "toolkit/CBitmap.h"

#include <algorithm>
#include <cmath>

#include "toolkit/CDrawContext.h"
#include "toolkit/DisplayScale.h"
#include "toolkit/GDIPlusGlobals.h"

namespace toolkit {

CBitmap::CBitmap(const CResourceDescription& description) : resource(description) {
    acquireGraphicsLibrary();
    loadFromResource(description);
}

CBitmap::CBitmap(int32_t width, int32_t height)
    : resource(CResourceDescription::empty()), image_width(width), image_height(height) {
    acquireGraphicsLibrary();
    image = graphicsBackend().createImage(width, height);
    // A surface the library could not make is an empty bitmap, not one that
    // claims a size it cannot draw.
    if (!image) image_width = image_height = 0;
}

CBitmap::CBitmap(int32_t width, int32_t height, float density)
    : resource(CResourceDescription::empty()), image_width(width), image_height(height) {
    acquireGraphicsLibrary();
    // An unusable density is ignored and main_density stays 1, so the surface is then width x
    // height pixels.
    if (isUsableScale(density)) main_density = density;
    // Pixel size rounds up: 10 logical pixels at density 1.5 make a 15-pixel side, and 7 at 1.5
    // make 11.
    image = graphicsBackend().createImage(deviceLength(width, main_density),
                                          deviceLength(height, main_density));
    if (!image) image_width = image_height = 0;
}

CBitmap::~CBitmap() {
    dispose();
    releaseGraphicsLibrary();
}

void CBitmap::draw(CDrawContext* context, const CRectangle& dest, const CPosition& sourceOffset) {
    drawAlphaBlend(context, dest, sourceOffset, 255);
}

void CBitmap::drawTransparent(CDrawContext* context, const CRectangle& dest,
                              const CPosition& sourceOffset) {
    drawAlphaBlend(context, dest, sourceOffset, 255);
}

void CBitmap::drawAlphaBlend(CDrawContext* context, const CRectangle& dest,
                             const CPosition& sourceOffset, uint8_t alpha) {
    if (!context || !context->graphics()) return;
    // Only the part of the request that lies on the picture is drawn: a
    // source offset far outside it (a knob handed an unbounded value) must
    // neither reach a backend nor overflow the scaling below.
    const int64_t left = std::max<int64_t>(sourceOffset.x, 0);
    const int64_t top = std::max<int64_t>(sourceOffset.y, 0);
    const int64_t right = std::min<int64_t>(static_cast<int64_t>(sourceOffset.x) + dest.right - dest.left,
                                            image_width);
    const int64_t bottom = std::min<int64_t>(static_cast<int64_t>(sourceOffset.y) + dest.bottom - dest.top,
                                             image_height);
    if (right <= left || bottom <= top) return;
    const int32_t w = static_cast<int32_t>(right - left);
    const int32_t h = static_cast<int32_t>(bottom - top);
    // The destination moves by whatever was cut off the source's left or top: 10 in the example
    // above.
    const int32_t dstLeft = static_cast<int32_t>(dest.left + (left - sourceOffset.x));
    const int32_t dstTop = static_cast<int32_t>(dest.top + (top - sourceOffset.y));
    const float scale = context->scale();
    float density = 0.0f;
    gfx::Image* chosen = pick(scale, density);
    if (!chosen) return;
    // Source coordinates are logical; this converts them to image pixels at the chosen density.
    // For example, 30 at 2 gives 60, and 15 at 1.5 gives 22.5, which rounds to 23.
    auto atDensity = [density](int32_t v) {
        return density == 1.0f ? v : static_cast<int32_t>(std::lround(static_cast<double>(v) * density));
    };
    GraphicsBackend& backend = graphicsBackend();
    gfx::Graphics* graphics = context->graphics();
    // A 2x image in a context at scale 1.5 differs in density, so it is filtered smoothly; a 2x
    // image at scale 2 is copied exactly.
    const bool resampled = scale != density;
    if (resampled) backend.setImageInterpolation(graphics, ImageInterpolation::Smooth);
    // Only the destination takes the context's draw offset, because the source stays in image
    // coordinates.
    const CPosition& offset = context->drawOffset;
    backend.drawImage(graphics, chosen, dstLeft + offset.x, dstTop + offset.y, w, h,
                      atDensity(static_cast<int32_t>(left)), atDensity(static_cast<int32_t>(top)),
                      atDensity(w), atDensity(h), alpha);
    // Exact filtering is restored so later drawing on the same graphics is not smoothed.
    if (resampled) backend.setImageInterpolation(graphics, ImageInterpolation::Exact);
}

void CBitmap::load(Representation& r) {
    // A representation is tried once: the failed flag stops repeated decoding of a missing or bad
    // resource.
    if (r.image || r.failed) return;
    GraphicsBackend& backend = graphicsBackend();
    r.image = backend.loadImage(r.resource);
    int32_t w = 0, h = 0;
    // Data that does not decode is no better than none.
    if (r.image && !backend.imageSize(r.image, w, h)) {
        backend.deleteImage(r.image);
        r.image = nullptr;
    }
    r.failed = r.image == nullptr;
}

// Walks the main image and the representations as one ascending list. With main 1, representations
// 2 and 3, and scale 1.5, the main image (1 < 1.5) is passed over, 2 is decoded and chosen. At
// scale 5 all are seen and 3 wins. A null image is skipped, so density stays 0 only when none
// exists.
gfx::Image* CBitmap::pick(float scale, float& density) {
    gfx::Image* best = nullptr;
    float bestDensity = 0.0f;
    bool mainSeen = false;
    size_t next = 0;
    // The images by ascending density, the main one in its place; the first
    // dense enough for the scale wins, else the densest.
    for (;;) {
        gfx::Image* candidate = nullptr;
        float d = 0.0f;
        // The main image is slotted in before the first representation denser than it;
        // addRepresentation keeps equal densities out, so no tie arises.
        if (!mainSeen && (next == representations.size() || main_density < representations[next].density)) {
            mainSeen = true;
            candidate = image;
            d = main_density;
        } else if (next < representations.size()) {
            Representation& r = representations[next++];
            load(r);
            candidate = r.image;
            d = r.density;
        } else {
            break;
        }
        if (!candidate) continue;
        best = candidate;
        bestDensity = d;
        if (d >= scale) break;
    }
    density = bestDensity;
    return best;
}

float CBitmap::densityFor(float scale) {
    float density = 0.0f;
    pick(scale, density);
    return density;
}

bool CBitmap::addRepresentation(const CResourceDescription& description, float density) {
    // Densities outside the usable range and densities already known are rejected. The scan stops
    // at the first denser entry, where insertion keeps the list ascending.
    if (!isUsableScale(density) || density == main_density) return false;
    auto at = representations.begin();
    for (; at != representations.end() && at->density <= density; ++at)
        if (at->density == density) return false;
    Representation r;
    r.resource = description;
    r.density = density;
    representations.insert(at, r);
    return true;
}

void CBitmap::dispose() {
    graphicsBackend().deleteImage(image);
    image = nullptr;
    // Representations keep their resources, and failed is reset, so a later draw may decode them
    // again.
    for (Representation& r : representations) {
        graphicsBackend().deleteImage(r.image);
        r.image = nullptr;
        r.failed = false;
    }
    image_width = 0;
    image_height = 0;
}

bool CBitmap::loadFromResource(const CResourceDescription& description) {
    dispose();
    image = graphicsBackend().loadImage(description);
    if (!image) return false;
    int32_t w = 0;
    int32_t h = 0;
    // An image whose size cannot be read, or is negative, is kept but reported as 0 x 0, so it
    // draws nothing; the load still answers true.
    if (!graphicsBackend().imageSize(image, w, h) || w < 0 || h < 0) w = h = 0;
    image_width = w;
    image_height = h;
    return true;
}

bool CBitmap::loadUnsupported(const void*) {
    // Disposing first leaves the bitmap 0 x 0, as after any failed load.
    dispose();
    return false;
}

}  // namespace toolkit
