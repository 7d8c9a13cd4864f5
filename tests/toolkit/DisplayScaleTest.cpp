// The logical/device mappings of DisplayScale.h: the header's example rows,
// and which scales are usable.
#include "toolkit/DisplayScale.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace toolkit {
namespace {

TEST(DisplayScale, RectanglesRoundOutwardsBothWays) {
    struct Row {
        float scale;
        CRectangle logical;
        CRectangle device;
        CRectangle backToLogical;
    };
    const Row rows[] = {
        {1.0f, {9, 54, 49, 94}, {9, 54, 49, 94}, {9, 54, 49, 94}},
        {2.0f, {9, 54, 49, 94}, {18, 108, 98, 188}, {9, 54, 49, 94}},
        {1.5f, {9, 54, 49, 94}, {13, 81, 74, 141}, {8, 54, 50, 94}},
        {1.25f, {0, 0, 642, 120}, {0, 0, 803, 150}, {0, 0, 643, 120}},
        // A float scale that is not exactly 1.1: whole products stay whole.
        {1.1f, {0, 0, 10, 100}, {0, 0, 11, 110}, {0, 0, 10, 100}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.scale);
        EXPECT_EQ(deviceRectOutward(r.logical, r.scale), r.device);
        EXPECT_EQ(logicalRectOutward(r.device, r.scale), r.backToLogical);
        EXPECT_EQ(deviceLength(r.logical.right, r.scale), r.device.right);
    }
}

// A device pixel maps to the floor of its centre divided by the scale. At 1.25, 802.5 / 1.25 =
// 642, where 802 / 1.25 would floor to 641. At 1.5, -0.5 / 1.5 floors to -1 rather than truncating
// to 0.
TEST(DisplayScale, APointerPixelGoesWhereItsCentreIs) {
    struct Row {
        float scale;
        CPosition device;
        CPosition logical;
    };
    const Row rows[] = {
        {1.0f, {-4, 7}, {-4, 7}},
        {2.0f, {21, 40}, {10, 20}},
        {1.5f, {14, -1}, {9, -1}},
        {1.25f, {802, 149}, {642, 119}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.scale);
        EXPECT_EQ(logicalPoint(r.device, r.scale), r.logical);
    }
}

// NaN and both infinities fail, as do values just outside 1 to 4.
TEST(DisplayScale, OnlyFiniteScalesFromOneToFourAreUsable) {
    const float inf = std::numeric_limits<float>::infinity();
    const struct {
        float scale;
        bool usable;
    } rows[] = {{1.0f, true},   {1.25f, true}, {4.0f, true},  {0.999f, false}, {0.0f, false},
                {-1.0f, false}, {4.001f, false}, {inf, false}, {-inf, false},
                {std::nanf(""), false}};
    for (const auto& r : rows) EXPECT_EQ(isUsableScale(r.scale), r.usable) << r.scale;
}

}  // namespace
}  // namespace toolkit
