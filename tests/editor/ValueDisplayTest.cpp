// The value display as the editor makes it, drawn at several scales: the
// digits it shows are exactly the same text drawn without any clip. Runs on
// both backends: natively on the rasterising stand-in, and in the Windows
// build under wine on GDI+ with Arial mapped to Liberation Sans (which has
// Arial's metrics), where the text is really rasterised, hinted and
// antialiased at 11 x scale pixels.
#include "editor/ValueDisplay.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "editor/EditorLayout.h"
#include "toolkit/CBitmap.h"
#include "toolkit/CDrawContext.h"
#include "toolkit/CFontDesc.h"
#include "toolkit/COffscreenContext.h"
#include "toolkit/CParamDisplay.h"
#include "toolkit/DisplayScale.h"
#include "toolkit/GDIPlusGlobals.h"

#ifdef _WIN32
#include <windows.h>
#include <objidl.h>
#include <gdiplus.h>
#include "toolkit/platform/win32/GdiplusBackend.h"
#else
#include "toolkit/platform/native/RasterBackend.h"
#endif

using namespace toolkit;

namespace {

constexpr int32_t kKnobLeft = 9;
constexpr int32_t kWidth = 60;    // logical pixels around the display
constexpr int32_t kHeight = 120;  // the editor's height

uint32_t pixelAt(CBitmap* bitmap, int32_t x, int32_t y) {
#ifdef _WIN32
    Gdiplus::ARGB argb = 0;
    Gdiplus::DllExports::GdipBitmapGetPixel(bitmap->platformBitmap()->bitmap, x, y, &argb);
    return argb;
#else
    return bitmap->platformBitmap()->pixel(x, y);
#endif
}

// Device pixels of a surface of kWidth x kHeight logical pixels at `scale`,
// after `paint` drew into it.
template <typename Paint>
std::vector<uint32_t> rendered(float scale, Paint paint, int32_t& width, int32_t& height) {
    width = deviceLength(kWidth, scale);
    height = deviceLength(kHeight, scale);
    // A surface of window pixels drawn at the scale, as the window layer's
    // back buffer is.
    auto* context = new COffscreenContext(nullptr, width, height);
    context->setScale(scale);
    paint(context);
    std::vector<uint32_t> pixels;
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x) pixels.push_back(pixelAt(context->bitmap(), x, y));
    context->release();
    return pixels;
}

class ValueDisplayTest : public ::testing::Test {
protected:
    void SetUp() override { acquireGraphicsLibrary(); }
    void TearDown() override {
        CFontDesc::dropStaticPlatformFonts();
        releaseGraphicsLibrary();
    }
};

TEST_F(ValueDisplayTest, DigitsEqualTheSameTextDrawnUnclipped) {
    const CRectangle box = valueDisplayRect(kKnobLeft);
    // The same centre line and bottom-relative placement, 80 pixels taller:
    // drawStringInRect puts the text at the same point and nothing cuts it.
    const CRectangle unclipped(box.left, box.top - 40, box.right, box.bottom + 40);
    struct Case {
        float scale;
        float value;
        const char* text;
    };
    const Case cases[] = {
        {1.0f, 0.0f, "0.00"},  {1.0f, 0.5f, "0.50"},   {1.0f, 1.0f, "1.00"},
        {1.25f, 0.0f, "0.00"}, {1.5f, 0.83f, "0.83"}, {1.75f, 0.5f, "0.50"},
        {2.0f, 0.0f, "0.00"},  {2.0f, 0.47f, "0.47"}, {3.0f, 1.0f, "1.00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "scale " << c.scale << " text " << c.text);
        CParamDisplay* display = makeValueDisplay(kKnobLeft);
        display->setValue(c.value);
        int32_t w = 0, h = 0;
        const std::vector<uint32_t> shown =
            rendered(c.scale, [&](CDrawContext* context) { display->draw(context); }, w, h);
        display->release();
        const std::vector<uint32_t> reference = rendered(
            c.scale,
            [&](CDrawContext* context) {
                context->setFont(kFontSize11);
                context->setFontColor(kColorWhite);
                context->drawStringInRect(c.text, unclipped, kAlignCenter, true);
            },
            w, h);

        // The reference has ink, all of it inside the box (the stand-in's
        // block glyphs fill the whole line box, which the box just holds);
        // at 100 % some of it lies above row 99, where the ten-pixel
        // box from 99 to 109 that the displays first had cut it. (Hinted at
        // 22 pixels the digits' top lands on row 198, so at 200 % that box
        // would just have missed it.)
        int32_t inkTop = h;
        for (int32_t y = 0; y < h && inkTop == h; ++y)
            for (int32_t x = 0; x < w; ++x)
                if (reference[static_cast<size_t>(y) * w + x] >> 24) {
                    inkTop = y;
                    break;
                }
        ASSERT_LT(inkTop, h) << "nothing drawn";
        EXPECT_GE(inkTop, deviceRectOutward(box, c.scale).top);
        if (c.scale == 1.0f) EXPECT_LT(inkTop, 99);

        int32_t differing = 0;
        for (size_t i = 0; i < shown.size(); ++i)
            if (shown[i] != reference[i]) ++differing;
        EXPECT_EQ(differing, 0) << "pixels of the display differ from the unclipped text";
    }
}

}  // namespace
