// The Cairo backend's drawing rules on image surfaces (no display needed),
// its fonts through fontconfig and the embedded artwork.
#include "toolkit/platform/x11/CairoBackend.h"

#include <gtest/gtest.h>

#include <vector>

namespace toolkit {
namespace {

using x11::CairoBackend;

// Both colours are packed as 0xAARRGGBB with full alpha, which is how pixel() reads a 32-bit
// surface word; being opaque, they read back unchanged even though Cairo stores premultiplied
// values.
constexpr uint32_t kRed = 0xFFFF0000u;
constexpr uint32_t kBlue = 0xFF0000FFu;

// An image surface with a graphics object on it, cleared to opaque black.
struct Canvas {
    // The members are declared in the order backend, image, graphics, so each initializer can use
    // the ones before it. Clearing to opaque black gives every untouched pixel the value
    // 0xFF000000, which the tests compare against.
    explicit Canvas(int32_t w = 20, int32_t h = 20)
        : backend(CairoBackend::instance()), image(backend.createImage(w, h)),
          graphics(backend.createImageGraphics(image)) {
        gfx::Brush* black = backend.createSolidBrush(0xFF000000u);
        backend.fillRectangle(graphics, black, 0, 0, static_cast<float>(w), static_cast<float>(h));
        backend.deleteBrush(black);
    }
    // Tears down in reverse order of creation: the graphics object drawing on the image goes
    // before the image itself.
    ~Canvas() {
        backend.deleteGraphics(graphics);
        backend.deleteImage(image);
    }
    // The flush makes pending drawing reach the surface's memory before it is read. Rows are found
    // through the stride, which may be wider than four bytes per pixel. There is no bounds check,
    // so x and y must lie on the surface.
    uint32_t pixel(int32_t x, int32_t y) {
        cairo_surface_flush(image->surface);
        const unsigned char* row = cairo_image_surface_get_data(image->surface) +
                                   y * cairo_image_surface_get_stride(image->surface);
        return reinterpret_cast<const uint32_t*>(row)[x];
    }
    // The pixels equal to argb, as (x, y) pairs in row order.
    std::vector<std::pair<int32_t, int32_t>> pixelsOf(uint32_t argb) {
        // The scan runs row by row, left to right, so front() is the first hit in the topmost row
        // and back() the last hit in the bottom row; the tests use this to check the corners of a
        // region.
        std::vector<std::pair<int32_t, int32_t>> found;
        for (int32_t y = 0; y < cairo_image_surface_get_height(image->surface); ++y)
            for (int32_t x = 0; x < cairo_image_surface_get_width(image->surface); ++x)
                if (pixel(x, y) == argb) found.emplace_back(x, y);
        return found;
    }

    CairoBackend& backend;
    gfx::Image* image;
    gfx::Graphics* graphics;
};

// fillRectangle takes x, y, width, height: (2, 3, 4, 5) covers columns 2..5 and rows 3..7, so 4 x
// 5 = 20 pixels from (2, 3) to (5, 7).
TEST(CairoBackend, FillCoversExactlyItsPixels) {
    Canvas c;
    gfx::Brush* red = c.backend.createSolidBrush(kRed);
    c.backend.fillRectangle(c.graphics, red, 2, 3, 4, 5);
    const auto found = c.pixelsOf(kRed);
    ASSERT_EQ(found.size(), 20u);
    EXPECT_EQ(found.front(), std::make_pair(2, 3));
    EXPECT_EQ(found.back(), std::make_pair(5, 7));
    c.backend.deleteBrush(red);
}

// For an outline, a..d are the corner pixels; for a line, they are its two end points. Counts: the
// 10 x 10 outline has 4 * 10 - 4 = 36 pixels, the line from x 2 to 8 has 7 and the one from y 1 to
// 6 has 6, so both ends are drawn.
TEST(CairoBackend, OutlinesAndLinesIncludeBothEnds) {
    struct Case {
        const char* what;
        bool rectangle;
        int32_t a, b, c, d;
        size_t pixels;
        std::pair<int32_t, int32_t> first, last;
    };
    const Case cases[] = {
        // frameRect of (0, 0, 10, 10): the outline through (0, 0) and (9, 9).
        {"outline", true, 0, 0, 9, 9, 36, {0, 0}, {9, 9}},
        {"horizontal line", false, 2, 4, 8, 4, 7, {2, 4}, {8, 4}},
        {"vertical line", false, 5, 1, 5, 6, 6, {5, 1}, {5, 6}},
    };
    for (const Case& k : cases) {
        // A fresh canvas per case keeps pixels from earlier cases out of the count.
        Canvas c;
        gfx::Pen* pen = c.backend.createPen(kBlue, 1.0f);
        if (k.rectangle)
            c.backend.drawRectangle(c.graphics, pen, static_cast<float>(k.a), static_cast<float>(k.b),
                                    static_cast<float>(k.c), static_cast<float>(k.d));
        else
            c.backend.drawLine(c.graphics, pen, k.a, k.b, k.c, k.d);
        const auto found = c.pixelsOf(kBlue);
        ASSERT_EQ(found.size(), k.pixels) << k.what;
        EXPECT_EQ(found.front(), k.first) << k.what;
        EXPECT_EQ(found.back(), k.last) << k.what;
        c.backend.deletePen(pen);
    }
}

TEST(CairoBackend, ClipReplacesAndCutsDrawing) {
    Canvas c;
    gfx::Brush* red = c.backend.createSolidBrush(kRed);
    c.backend.setClip(c.graphics, CRectangle(0, 0, 2, 2));
    // CRectangle gives edges with the right and bottom ones excluded: (4, 4, 6, 7) admits columns
    // 4..5 and rows 4..6, 2 x 3 = 6 pixels. The first clip at (0, 0) would have cut everything if
    // the two were intersected.
    c.backend.setClip(c.graphics, CRectangle(4, 4, 6, 7));  // replaces, not intersects
    c.backend.fillRectangle(c.graphics, red, 0, 0, 20, 20);
    const auto found = c.pixelsOf(kRed);
    ASSERT_EQ(found.size(), 6u);
    EXPECT_EQ(found.front(), std::make_pair(4, 4));
    EXPECT_EQ(found.back(), std::make_pair(5, 6));
    c.backend.deleteBrush(red);
}

// drawImage takes the destination x, y, w, h, then the source x, y, w, h, then a global alpha from
// 0 to 255. Only the source's first pixel is filled; the second keeps the new image's transparent
// content.
TEST(CairoBackend, ImagesDrawWithTheirAlphaTimesTheGlobalOne) {
    Canvas target(4, 1);
    // A source of two pixels: opaque red, then fully transparent.
    gfx::Image* source = target.backend.createImage(2, 1);
    gfx::Graphics* g = target.backend.createImageGraphics(source);
    gfx::Brush* red = target.backend.createSolidBrush(kRed);
    target.backend.fillRectangle(g, red, 0, 0, 1, 1);
    target.backend.deleteGraphics(g);
    target.backend.drawImage(target.graphics, source, 0, 0, 2, 1, 0, 0, 2, 1, 255);
    target.backend.drawImage(target.graphics, source, 2, 0, 1, 1, 0, 0, 1, 1, 128);
    EXPECT_EQ(target.pixel(0, 0), kRed);
    EXPECT_EQ(target.pixel(1, 0), 0xFF000000u);  // transparent source leaves black
    const uint32_t half = target.pixel(2, 0);
    // Red drawn at alpha 128 over black gives a red channel near 128; the tolerance of 2 allows
    // for rounding.
    EXPECT_NEAR(static_cast<int>((half >> 16) & 0xFF), 128, 2);
    EXPECT_EQ(target.pixel(3, 0), 0xFF000000u);  // outside the destination
    target.backend.deleteBrush(red);
    target.backend.deleteImage(source);
}

// An image of w x h whose pixel (x, y) is opaque with red = x * 40 + 10 and
// green = y * 40 + 10, so every pixel tells where it came from.
gfx::Image* positionImage(CairoBackend& backend, int32_t w, int32_t h) {
    // One brush is made per pixel. The channel values stay within 8 bits only while x and y are at
    // most 6 (6 * 40 + 10 = 250), so w and h must not exceed 7.
    gfx::Image* image = backend.createImage(w, h);
    gfx::Graphics* g = backend.createImageGraphics(image);
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) {
            gfx::Brush* brush = backend.createSolidBrush(0xFF000000u | uint32_t(x * 40 + 10) << 16 |
                                                         uint32_t(y * 40 + 10) << 8);
            backend.fillRectangle(g, brush, static_cast<float>(x), static_cast<float>(y), 1, 1);
            backend.deleteBrush(brush);
        }
    backend.deleteGraphics(g);
    return image;
}

TEST(CairoBackend, ScaleMapsLogicalPixelsAndLeavesTheClipOnTheSurface) {
    Canvas c;
    gfx::Brush* red = c.backend.createSolidBrush(kRed);
    // This clip is set before the scale, so it stays in surface pixels even after the scale
    // changes.
    c.backend.setClip(c.graphics, CRectangle(0, 0, 5, 20));  // surface pixels 0..4
    c.backend.setScale(c.graphics, 2.0f);
    // At scale 2, logical (1, 1, 2, 2) becomes surface columns and rows 2..5. The clip keeps
    // columns 2..4, so 3 x 4 = 12 pixels remain, ending at (4, 5).
    c.backend.fillRectangle(c.graphics, red, 1, 1, 2, 2);  // surface 2..5, cut at 4
    const auto found = c.pixelsOf(kRed);
    ASSERT_EQ(found.size(), 12u);
    EXPECT_EQ(found.front(), std::make_pair(2, 2));
    EXPECT_EQ(found.back(), std::make_pair(4, 5));
    c.backend.deleteBrush(red);
}

// The 4 x 2 source goes into the logical rectangle (1, 0, 2, 1), which is surface (2..5, 0..1):
// one source pixel per surface pixel. Both modes must therefore reproduce it exactly, leaving
// columns 1 and 6 black. The second mode draws over the same pixels.
TEST(CairoBackend, ImageOfTwiceTheDensityFillsALogicalRectangleOneToOne) {
    Canvas c(8, 4);
    gfx::Image* source = positionImage(c.backend, 4, 2);
    c.backend.setScale(c.graphics, 2.0f);
    for (ImageInterpolation mode : {ImageInterpolation::Exact, ImageInterpolation::Smooth}) {
        c.backend.setImageInterpolation(c.graphics, mode);
        c.backend.drawImage(c.graphics, source, 1, 0, 2, 1, 0, 0, 4, 2, 255);
        for (int32_t y = 0; y < 2; ++y)
            for (int32_t x = 0; x < 4; ++x)
                EXPECT_EQ(c.pixel(2 + x, y), 0xFF000000u | uint32_t(x * 40 + 10) << 16 |
                                                 uint32_t(y * 40 + 10) << 8)
                    << x << "," << y << " mode " << static_cast<int>(mode);
        EXPECT_EQ(c.pixel(1, 0), 0xFF000000u);
        EXPECT_EQ(c.pixel(6, 0), 0xFF000000u);
    }
    c.backend.deleteImage(source);
}

TEST(CairoBackend, ExactInterpolationRepeatsPixelsAtAScale) {
    Canvas c(8, 8);
    gfx::Image* source = positionImage(c.backend, 2, 2);
    // No interpolation mode is set here, so the graphics object's initial mode is the one tested.
    c.backend.setScale(c.graphics, 2.0f);
    c.backend.drawImage(c.graphics, source, 0, 0, 2, 2, 0, 0, 2, 2, 255);
    // Each source pixel fills a 2 x 2 block at scale 2, so surface (x, y) holds source (x / 2, y /
    // 2).
    for (int32_t y = 0; y < 4; ++y)
        for (int32_t x = 0; x < 4; ++x)
            EXPECT_EQ(c.pixel(x, y), 0xFF000000u | uint32_t(x / 2 * 40 + 10) << 16 |
                                         uint32_t(y / 2 * 40 + 10) << 8)
                << x << "," << y;
    c.backend.deleteImage(source);
}

TEST(CairoBackend, SmoothInterpolationStaysInsideTheSourceRectangle) {
    // A strip of two 4 x 4 frames, red over blue, drawn at 150 %: the red
    // frame's filtered edges take nothing from the blue one.
    Canvas c(12, 12);
    gfx::Image* strip = c.backend.createImage(4, 8);
    gfx::Graphics* g = c.backend.createImageGraphics(strip);
    gfx::Brush* red = c.backend.createSolidBrush(kRed);
    gfx::Brush* blue = c.backend.createSolidBrush(kBlue);
    c.backend.fillRectangle(g, red, 0, 0, 4, 4);
    c.backend.fillRectangle(g, blue, 0, 4, 4, 4);
    c.backend.deleteGraphics(g);
    c.backend.setScale(c.graphics, 1.5f);
    c.backend.setImageInterpolation(c.graphics, ImageInterpolation::Smooth);
    // The logical rectangle (2, 2, 4, 4) at 1.5 maps to surface 3..8 on both axes, 6 x 6 = 36
    // pixels. Every one of them must stay pure red, so filtering may not sample the blue rows
    // starting at strip row 4.
    c.backend.drawImage(c.graphics, strip, 2, 2, 4, 4, 0, 0, 4, 4, 255);
    const auto found = c.pixelsOf(kRed);
    ASSERT_EQ(found.size(), 36u);  // surface 3..8 square, every pixel pure red
    EXPECT_EQ(found.front(), std::make_pair(3, 3));
    EXPECT_EQ(found.back(), std::make_pair(8, 8));
    c.backend.deleteBrush(red);
    c.backend.deleteBrush(blue);
    c.backend.deleteImage(strip);
}

TEST(CairoBackend, ASourceRectangleOffTheImageDrawsOnlyWhatLiesOnIt) {
    // Cairo would read outside the image for such a rectangle; the part on
    // the image lands where it maps to, the rest is not drawn.
    struct Row {
        const char* label;
        int32_t srcX, srcY;
        std::vector<std::pair<int32_t, int32_t>> drawn;  // canvas pixels of the image's (0,0) .. (1,1)
    };
    // The destination is always (2, 2, 2, 2). "one row down" reads source rows 1..2; only row 1
    // exists, and it lands on canvas row 2. "one column left" reads columns -1..0; column 0 lands
    // on canvas column 3. The far offsets leave no part of the rectangle on the image.
    const Row rows[] = {
        {"far below", 0, 2147483600, {}},
        {"far left", -2147483600, 0, {}},
        {"one row down", 0, 1, {{2, 2}, {3, 2}}},
        {"one column left", -1, 0, {{3, 2}, {3, 3}}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.label);
        Canvas c(8, 8);
        gfx::Image* source = positionImage(c.backend, 2, 2);
        c.backend.drawImage(c.graphics, source, 2, 2, 2, 2, r.srcX, r.srcY, 2, 2, 255);
        size_t drawn = 0;
        for (int32_t y = 0; y < 8; ++y)
            for (int32_t x = 0; x < 8; ++x)
                if (c.pixel(x, y) != 0xFF000000u) ++drawn;
        EXPECT_EQ(drawn, r.drawn.size());
        for (const auto& p : r.drawn) {
            // Maps a canvas pixel back to its source pixel: subtract the destination origin, then
            // add the source origin. For example, (3, 2) with srcX = -1 gives source (0, 0).
            const int32_t sx = p.first - 2 + r.srcX, sy = p.second - 2 + r.srcY;
            EXPECT_EQ(c.pixel(p.first, p.second),
                      0xFF000000u | uint32_t(sx * 40 + 10) << 16 | uint32_t(sy * 40 + 10) << 8);
        }
        c.backend.deleteImage(source);
    }
}

TEST(CairoBackend, ArialComesThroughFontconfigAsLiberationSans) {
    CairoBackend& backend = CairoBackend::instance();
    // The substitute family comes from the machine's fontconfig setup, so this expectation depends
    // on the fonts installed.
    gfx::Font* arial = backend.createFont("Arial", 11, FontStyle::Regular);
    ASSERT_NE(arial, nullptr);
    EXPECT_STREQ(arial->family, "Liberation Sans");
    // A family nobody has still gives a font (fontconfig's default).
    gfx::Font* missing = backend.createFont("No Such Family Anywhere", 11, FontStyle::Regular);
    ASSERT_NE(missing, nullptr);

    Canvas c(60, 20);
    float width = 0.0f;
    // The width and line-height bounds are loose ranges for size 11, not exact metrics.
    ASSERT_TRUE(backend.measureString(c.graphics, arial, "0.50", width));
    EXPECT_GT(width, 10.0f);
    EXPECT_LT(width, 30.0f);
    const float line = backend.fontLineHeight(c.graphics, arial);
    EXPECT_GT(line, 11.0f);
    EXPECT_LT(line, 15.0f);
    // Text is drawn below the given top edge, in the brush colour.
    gfx::Brush* white = backend.createSolidBrush(0xFFFFFFFFu);
    backend.drawString(c.graphics, arial, white, "0.50", 2.0f, 4.0f);
    const auto found = c.pixelsOf(0xFFFFFFFFu);
    ASSERT_FALSE(found.empty());
    // Because pixelsOf scans rows in order, front() is the topmost white pixel and back() the
    // lowest. This checks that the glyphs lie between the given top edge and one line height below
    // it.
    EXPECT_GE(found.front().second, 4);
    EXPECT_LE(found.back().second, 4 + static_cast<int32_t>(line));
    backend.deleteBrush(white);
    backend.deleteFont(arial);
    backend.deleteFont(missing);
}

TEST(CairoBackend, EmbeddedArtworkDecodes) {
    struct Case {
        CResourceDescription resource;
        bool exists;
        int32_t width, height;
    };
    const Case cases[] = {
        {CResourceDescription(127), true, 642, 120},  // the Vesk background
        {CResourceDescription(128), true, 40, 3880},  // the knob strip
        {CResourceDescription(129), true, 12, 44},    // the switch
        {CResourceDescription(4711), false, 0, 0},
        {CResourceDescription("knob"), false, 0, 0},  // names are not embedded
    };
    CairoBackend& backend = CairoBackend::instance();
    for (const Case& k : cases) {
        // Only numbered resources can be found; a missing one yields null rather than an empty
        // image.
        gfx::Image* image = backend.loadImage(k.resource);
        ASSERT_EQ(image != nullptr, k.exists) << k.resource.number;
        // Absent resources have no size to check.
        if (!image) continue;
        int32_t w = 0, h = 0;
        EXPECT_TRUE(backend.imageSize(image, w, h));
        EXPECT_EQ(w, k.width);
        EXPECT_EQ(h, k.height);
        backend.deleteImage(image);
    }
}

}  // namespace
}  // namespace toolkit
