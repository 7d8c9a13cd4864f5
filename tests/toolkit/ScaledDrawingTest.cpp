// Drawing at a scale on the rasterising backend: bitmaps pick the image of
// the best density and read their source at it, filter only what is not
// drawn 1:1 and never take colour from outside their source rectangle; a
// frame at a scale divides pointer positions, rounds invalid and update
// rectangles outwards and resizes its window.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "tests/toolkit/RasterFixture.h"
#include "tests/toolkit/ViewProbe.h"
#include "toolkit/CBitmap.h"
#include "toolkit/CDrawContext.h"
#include "toolkit/CFrame.h"
#include "toolkit/StandInFramePlatform.h"

namespace toolkit {
namespace {

// Colour of the whole base image. The 2x and 3x images each have a colour of their own, so a
// device pixel tells which image was drawn.
constexpr uint32_t kOneX = 0xFF101010;
constexpr int32_t kMain = 500;
constexpr int32_t kTwice = 501;
constexpr int32_t kThrice = 502;
// Never registered with the backend, so an image of this id cannot load.
constexpr int32_t kMissing = 503;

class ScaledDrawing : public RasterFixture {
protected:
    void SetUp() override {
        RasterFixture::SetUp();
        // The images are 10, 20 and 30 pixels wide: the same 10 × 10 logical picture at the
        // densities 1, 2 and 3 that the tests give them.
        backend().addImageResource(kMain, RasterSurface(10, 10, kOneX));
        backend().addImageResource(kTwice, RasterSurface(20, 20, 0xFF202020));
        backend().addImageResource(kThrice, RasterSurface(30, 30, 0xFF303030));
    }
};

TEST_F(ScaledDrawing, ABitmapUsesTheLeastDenseImageThatIsDenseEnough) {
    struct Row {
        const char* label;
        std::vector<std::pair<CResourceDescription, float>> extra;
        float scale;
        float density;
    };
    const Row rows[] = {
        {"100 %", {{kTwice, 2.0f}}, 1.0f, 1.0f},
        {"125 %", {{kTwice, 2.0f}}, 1.25f, 2.0f},
        {"200 %", {{kTwice, 2.0f}}, 2.0f, 2.0f},
        {"300 % magnifies the densest", {{kTwice, 2.0f}}, 3.0f, 2.0f},
        {"three images", {{kThrice, 3.0f}, {kTwice, 2.0f}}, 2.5f, 3.0f},
        {"a missing 2x falls back", {{kMissing, 2.0f}}, 2.0f, 1.0f},
        {"past a missing one", {{kMissing, 2.0f}, {kThrice, 3.0f}}, 1.5f, 3.0f},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.label);
        auto* bitmap = new CBitmap(CResourceDescription(kMain));
        // Adding succeeds even for the missing resource; the failure only shows when a density is
        // chosen.
        for (const auto& e : r.extra) EXPECT_TRUE(bitmap->addRepresentation(e.first, e.second));
        EXPECT_EQ(bitmap->densityFor(r.scale), r.density);
        EXPECT_EQ(bitmap->width(), 10) << "sizes stay logical";
        bitmap->release();
    }
}

// A density is refused if it repeats one already held, 1 included, or if it is zero, negative,
// 4.5, infinite or NaN.
TEST_F(ScaledDrawing, RepresentationsNeedAUsableNewDensity) {
    auto* bitmap = new CBitmap(CResourceDescription(kMain));
    for (float d : {1.0f, 0.0f, -2.0f, 4.5f, std::numeric_limits<float>::infinity(), std::nanf("")})
        EXPECT_FALSE(bitmap->addRepresentation(kTwice, d)) << d;
    EXPECT_TRUE(bitmap->addRepresentation(kTwice, 2.0f));
    EXPECT_FALSE(bitmap->addRepresentation(kThrice, 2.0f)) << "a second image of the same density";
    bitmap->release();
}

// At scale 1 the base image goes out in a single DrawImage: destination origin and size (3, 4, 5,
// 5), then source offset (1, 2), and source size 5 × 5 last.
TEST_F(ScaledDrawing, AtOneHundredPercentNothingButTheOldOneToOneCopyHappens) {
    auto* bitmap = new CBitmap(CResourceDescription(kMain));
    bitmap->addRepresentation(kTwice, 2.0f);
    auto* context = new CDrawContext(nullptr, &surface, nullptr);
    backend().clearCalls();
    bitmap->draw(context, CRectangle(3, 4, 8, 9), CPosition(1, 2));
    EXPECT_EQ(ops(), std::vector<RasterBackend::Op>{RasterBackend::Op::DrawImage});
    EXPECT_EQ(backend().calls()[0].args, (std::vector<double>{3, 4, 5, 5, 1, 2, 255, 5, 5}));
    EXPECT_EQ(backend().countOf(RasterBackend::Op::LoadImage), 0u) << "the 2x image is never decoded";
    context->release();
    bitmap->release();
}

// At all three scales the 2x image is chosen, so the source offset (1, 2) and size 5 × 5 double to
// (2, 4) and 10 × 10. Only at 2.0 do those pixels land one to one on the device, so only there is
// interpolation left alone; the others make two SetImageInterpolation calls.
TEST_F(ScaledDrawing, TheSourceIsReadAtTheImagesDensityAndFilteredOnlyWhenResampled) {
    struct Row {
        float scale;
        bool smooth;
    };
    for (const Row& r : {Row{2.0f, false}, Row{1.5f, true}, Row{3.0f, true}}) {
        SCOPED_TRACE(r.scale);
        auto* bitmap = new CBitmap(CResourceDescription(kMain));
        bitmap->addRepresentation(kTwice, 2.0f);
        RasterSurface device(40, 40);
        auto* context = new CDrawContext(nullptr, &device, nullptr);
        context->setScale(r.scale);
        backend().clearCalls();
        bitmap->draw(context, CRectangle(3, 4, 8, 9), CPosition(1, 2));
        const auto draws = backend().callsOf(RasterBackend::Op::DrawImage);
        ASSERT_EQ(draws.size(), 1u);
        // Logical destination, source in 2x pixels.
        EXPECT_EQ(draws[0].args, (std::vector<double>{3, 4, 5, 5, 2, 4, 255, 10, 10}));
        EXPECT_EQ(backend().countOf(RasterBackend::Op::SetImageInterpolation), r.smooth ? 2u : 0u);
        EXPECT_EQ(device.pixel(static_cast<int32_t>(5 * r.scale), static_cast<int32_t>(6 * r.scale)),
                  0xFF202020u);
        context->release();
        bitmap->release();
    }
}

TEST_F(ScaledDrawing, SmoothFilteringStaysInsideTheSourceRectangle) {
    // A strip of three 4-pixel frames in different colours; frame 1 drawn
    // at 1.5 must show only its own colour, to its last pixel.
    RasterSurface strip(4, 12);
    const uint32_t colours[3] = {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu};
    for (int32_t y = 0; y < 12; ++y)
        for (int32_t x = 0; x < 4; ++x) strip.setPixel(x, y, colours[y / 4]);
    backend().addImageResource(600, strip);
    auto* bitmap = new CBitmap(CResourceDescription(600));
    RasterSurface device(20, 20);
    auto* context = new CDrawContext(nullptr, &device, nullptr);
    context->setScale(1.5f);
    // Offset (0, 4) selects rows 4 to 7, which is frame 1. The destination (2, 2)-(6, 6) is device
    // (3, 3)-(9, 9) at 1.5, 36 pixels. Since only a 1x image exists it is resampled, so a filter
    // reading past row 4 or row 7 would tint the edge pixels.
    bitmap->draw(context, CRectangle(2, 2, 6, 6), CPosition(0, 4));
    EXPECT_EQ(device.count(colours[1], CRectangle(3, 3, 9, 9)), 36);
    context->release();
    bitmap->release();
}

TEST_F(ScaledDrawing, OnlyThePartOfTheSourceOnThePictureIsDrawn) {
    // A knob handed an unbounded value asks for a source offset far off its
    // strip; nothing off the picture may reach a backend, at any scale.
    constexpr int32_t kMaxInt = std::numeric_limits<int32_t>::max();
    constexpr int32_t kMinInt = std::numeric_limits<int32_t>::min();
    struct Row {
        const char* label;
        CPosition offset;
        CRectangle drawn;  // logical; empty when nothing is
    };
    // The 10 × 10 base picture clips the 8 × 8 destination (2, 2)-(10, 10). Offset (0, 4) leaves
    // only source rows 4 to 9, so drawing stops at y 8. Offset (0, -4) puts four rows above the
    // picture, so drawing starts at y 6.
    const Row rows[] = {
        {"wholly on it", CPosition(0, 0), CRectangle(2, 2, 10, 10)},
        {"far below", CPosition(0, kMaxInt), CRectangle()},
        {"far above", CPosition(0, kMinInt), CRectangle()},
        {"far right", CPosition(kMaxInt, 0), CRectangle()},
        {"half below", CPosition(0, 4), CRectangle(2, 2, 10, 8)},
        {"half above", CPosition(0, -4), CRectangle(2, 6, 10, 10)},
        {"half left", CPosition(-5, 0), CRectangle(7, 2, 10, 10)},
    };
    for (float scale : {1.0f, 1.5f, 2.0f}) {
        for (const Row& r : rows) {
            SCOPED_TRACE(std::string(r.label) + " at " + std::to_string(scale));
            auto* bitmap = new CBitmap(CResourceDescription(kMain));
            bitmap->addRepresentation(kTwice, 2.0f);
            RasterSurface device(40, 40);
            auto* context = new CDrawContext(nullptr, &device, nullptr);
            context->setScale(scale);
            bitmap->draw(context, CRectangle(2, 2, 10, 10), r.offset);
            // At 1.5 and 2.0 the 2x image is the least dense one that is dense enough.
            const uint32_t colour = scale == 1.0f ? kOneX : 0xFF202020u;
            // Expected device edges round to nearest: at 1.5, (2, 2, 10, 8) becomes (3, 3, 15,
            // 12).
            const auto device_ = [scale](int32_t v) { return static_cast<int32_t>(std::lround(v * scale)); };
            const CRectangle d(device_(r.drawn.left), device_(r.drawn.top), device_(r.drawn.right),
                               device_(r.drawn.bottom));
            EXPECT_EQ(device.count(colour, d), d.width() * d.height());
            EXPECT_EQ(device.count(0), 40 * 40 - d.width() * d.height()) << "nothing outside it";
            context->release();
            bitmap->release();
        }
    }
}

// A frame at a scale on the stand-in window layer.
class ScaledFrame : public RasterFixture {
protected:
    void SetUp() override {
        RasterFixture::SetUp();
        // The member initialisers have already made platform, and the frame takes it as its window
        // layer instead of asking the installed services for one.
        frame = new CFrame(CRectangle(0, 0, 100, 50), &parent, nullptr, platform);
        probe = new ProbeView("v", CRectangle(9, 10, 49, 30), log);
        probe->downResult = kMouseHandled;
        frame->addChild(probe);
        // The frame keeps its own reference, so probe stays usable until frame->close() in
        // TearDown.
        probe->release();
    }
    void TearDown() override {
        frame->close();
        RasterFixture::TearDown();
    }

    int parent = 0;
    StandInFramePlatform* platform = new StandInFramePlatform();
    CFrame* frame = nullptr;
    ProbeView* probe = nullptr;
    EventLog log;
};

// The frame refuses 0.5 as outside the usable range and 1.0 as the current scale. At 1.5 the 100 ×
// 50 window becomes 150 × 75, with one resize and one full invalidation, while the view rect stays
// logical.
TEST_F(ScaledFrame, ScaleChangesResizeTheWindowAndRepaintItAll) {
    EXPECT_EQ(platform->windowWidth, 100);
    EXPECT_FALSE(frame->setScale(0.5f));
    EXPECT_FALSE(frame->setScale(1.0f)) << "unchanged";
    platform->invalidated.clear();
    EXPECT_TRUE(frame->setScale(1.5f));
    EXPECT_EQ(frame->windowRect(), CRectangle(0, 0, 150, 75));
    EXPECT_EQ(platform->windowResizes, (std::vector<std::pair<int32_t, int32_t>>{{150, 75}}));
    EXPECT_EQ(platform->invalidated, std::vector<CRectangle>{CRectangle(0, 0, 150, 75)});
    EXPECT_EQ(frame->getViewRect(), CRectangle(0, 0, 100, 50));
}

// At 1.5 the probe (9, 10)-(49, 30) invalidates 13.5 → 13, 15, 73.5 → 74, 45. Painting that
// rectangle divides outwards to (8, 10)-(50, 30), which SetClip receives as origin and size (8,
// 10, 42, 20).
TEST_F(ScaledFrame, InvalidAndUpdateRectanglesRoundOutwards) {
    frame->setScale(1.5f);
    platform->invalidated.clear();
    probe->invalidate();
    EXPECT_EQ(platform->invalidated, std::vector<CRectangle>{CRectangle(13, 15, 74, 45)});

    // The window's update rectangle reaches the views as the logical one
    // that covers it, and the clip is set in logical pixels.
    RasterSurface device(150, 75);
    platform->surface = &device;
    backend().clearCalls();
    platform->paint(CRectangle(13, 15, 74, 45));
    const auto clips = backend().callsOf(RasterBackend::Op::SetClip);
    ASSERT_FALSE(clips.empty());
    EXPECT_EQ(clips[0].args, (std::vector<double>{8, 10, 42, 20}));
    EXPECT_EQ(backend().callsOf(RasterBackend::Op::SetScale).at(0).args, std::vector<double>{1.5});
}

TEST_F(ScaledFrame, PointerPositionsAreDividedBeforeRouting) {
    frame->setScale(2.0f);
    // Device points map through their pixel centres divided by 2: (21, 41) gives (10.75, 20.75) →
    // (10, 20), and (40, 30) gives (20.25, 15.25) → (20, 15).
    platform->pressButton(CPosition(21, 41), kButtonLeft);
    platform->movePointer(CPosition(40, 30), kButtonLeft);
    platform->releaseButton(CPosition(40, 30), kButtonLeft);
    platform->movePointer(CPosition(19, 21));  // logical (9, 10): the probe's corner
    platform->movePointer(CPosition(17, 21));  // logical (8, 10): outside it
    // Views get frame (logical) coordinates, as their parent's space.
    EXPECT_EQ(log.joined(), "v:down(10,20) v:moved(20,15) v:up(20,15) v:entered(9,10) v:exited(8,10)");
}

}  // namespace
}  // namespace toolkit
