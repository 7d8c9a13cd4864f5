// A picture loaded from the library's embedded resources (or an empty
// 32-bit ARGB surface) that draws rectangular parts of itself 1:1 into a
// drawing context, optionally with a global opacity.
//
// A film strip is drawn one frame at a time: the destination rectangle is
// the control's, the source offset the frame's top-left in the strip.
//
// Densities. Sizes, destination rectangles and source offsets are logical
// pixels. The main image has `density()` image pixels per logical pixel
// (1 for a loaded resource); addRepresentation registers further images of
// the same picture drawn at other densities (artwork at 2x), decoded when a
// draw first needs one. A draw into a context of scale s uses the image of
// the smallest density not below s, else the densest one (1x at 100 %, 2x
// from 101 % to 200 %, 2x magnified above), reads the source rectangle at
// that density, and filters smoothly exactly when the image is not drawn
// 1:1 (s differs from its density); at 100 % the main image is copied as
// before. An image that fails to load is never picked.
//
// Every bitmap holds the graphics library running (GDIPlusGlobals) from
// construction to destruction. A missing resource leaves a 0 x 0 bitmap that
// draws nothing; undecodable data leaves an image that reports no size
// (also 0 x 0, drawing has no effect).
#pragma once

#include <cstdint>
#include <vector>

#include "toolkit/CBaseObject.h"
#include "toolkit/CPosition.h"
#include "toolkit/CRectangle.h"
#include "toolkit/CResourceDescription.h"
#include "toolkit/GraphicsBackend.h"

namespace toolkit {

class CDrawContext;

class CBitmap : public CBaseObject {
public:
    // Loads the resource (result not reported: check width/height).
    explicit CBitmap(const CResourceDescription& resource);
    // An empty surface of width x height pixels, all transparent black.
    CBitmap(int32_t width, int32_t height);
    // An empty surface for width x height logical pixels at `density` image
    // pixels each (ceil(width * density) x ceil(height * density) pixels).
    CBitmap(int32_t width, int32_t height, float density);
    CBitmap(const CBitmap&) = delete;
    CBitmap& operator=(const CBitmap&) = delete;
    ~CBitmap() override;

    // Draws the part of the image at sourceOffset, of the size of dest, into
    // dest (caller's coordinates of the context). draw and drawTransparent
    // are the same: images carry their own alpha.
    virtual void draw(CDrawContext* context, const CRectangle& dest,
                      const CPosition& sourceOffset = CPosition(0, 0));
    virtual void drawTransparent(CDrawContext* context, const CRectangle& dest,
                                 const CPosition& sourceOffset = CPosition(0, 0));
    // As draw, with the image's alpha multiplied by alpha / 255.
    virtual void drawAlphaBlend(CDrawContext* context, const CRectangle& dest,
                                const CPosition& sourceOffset, uint8_t alpha);
    // Deletes the image; 0 x 0 until loaded again.
    virtual void dispose();
    // false when the resource is neither embedded data nor a native bitmap.
    virtual bool loadFromResource(const CResourceDescription& resource);
    // Not supported: disposes and answers false.
    virtual bool loadUnsupported(const void* source);

    // Another image of this picture at `density` image pixels per logical
    // pixel (finite, 1 to 4, not the density of an image already known).
    bool addRepresentation(const CResourceDescription& resource, float density);
    // Image pixels per logical pixel of the main image.
    float density() const { return main_density; }
    // The density of the image a draw at `scale` uses (decoding it if need
    // be); 0 when there is no image at all.
    float densityFor(float scale);

    int32_t width() const { return image_width; }
    int32_t height() const { return image_height; }
    const CResourceDescription& resourceDescription() const { return resource; }
    // The backend image; null when none is held.
    gfx::Image* platformBitmap() const { return image; }

private:
    struct Representation {
        CResourceDescription resource = CResourceDescription::empty();
        float density = 0.0f;
        gfx::Image* image = nullptr;
        bool failed = false;  // tried and not loadable
    };
    // The image for a draw at `scale` and its density; null when none.
    gfx::Image* pick(float scale, float& density);
    // Decodes a representation on first use.
    static void load(Representation& r);

    CResourceDescription resource;
    int32_t image_width = 0;
    int32_t image_height = 0;
    gfx::Image* image = nullptr;
    float main_density = 1.0f;
    std::vector<Representation> representations;  // by ascending density
};

}  // namespace toolkit
