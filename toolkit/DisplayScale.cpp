#include "toolkit/DisplayScale.h"

#include <cmath>

namespace toolkit {

namespace {

// Scales arrive as floats (1.1f is not 1.1): products within this distance
// of a whole pixel count as that pixel, so rounding outwards never adds a
// pixel for a product that is whole in exact arithmetic.
constexpr double kSlack = 1e-3;

int32_t down(double v) { return static_cast<int32_t>(std::floor(v + kSlack)); }
int32_t up(double v) { return static_cast<int32_t>(std::ceil(v - kSlack)); }

}  // namespace

bool isUsableScale(float scale) {
    // Written so that NaN fails both comparisons.
    return scale >= kMinScale && scale <= kMaxScale;
}

int32_t deviceLength(int32_t length, float scale) {
    return up(static_cast<double>(length) * scale);
}

CRectangle deviceRectOutward(const CRectangle& r, float scale) {
    if (scale == 1.0f) return r;
    const double s = scale;
    return CRectangle(down(r.left * s), down(r.top * s), up(r.right * s), up(r.bottom * s));
}

CRectangle logicalRectOutward(const CRectangle& r, float scale) {
    if (scale == 1.0f) return r;
    const double s = scale;
    return CRectangle(down(r.left / s), down(r.top / s), up(r.right / s), up(r.bottom / s));
}

CPosition logicalPoint(const CPosition& p, float scale) {
    if (scale == 1.0f) return p;
    const double s = scale;
    return CPosition(static_cast<int32_t>(std::floor((p.x + 0.5) / s)),
                     static_cast<int32_t>(std::floor((p.y + 0.5) / s)));
}

}  // namespace toolkit
