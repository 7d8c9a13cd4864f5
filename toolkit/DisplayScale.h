// DisplayScale: how a frame maps the logical pixels every view works in onto
// the device pixels of its window.
//
// A frame has one scale factor s (device pixels per logical pixel, 1 to 4).
// Views, their rectangles and the drawing calls they make stay in logical
// pixels at every scale; only the window system sees device pixels:
//   drawing        the drawing context sets s as the graphics transform, so
//                  a logical rectangle lands on (x * s, y * s, w * s, h * s)
//   window size    ceil(logical size * s): the window covers every logical
//                  pixel, also at scales such as 1.25 where 642 * s is not
//                  whole
//   invalidation   a logical rectangle becomes the smallest device rectangle
//                  that covers it (rounded outwards), so no partly covered
//                  device pixel is left unpainted
//   paint update   a device rectangle becomes the smallest logical rectangle
//                  that covers it (rounded outwards)
//   pointer        a device pixel goes to the logical pixel its centre lies
//                  in: floor((x + 0.5) / s); a drag of 10 logical pixels is
//                  20 device pixels at 2.0 and changes a value as much as 10
//                  device pixels at 1.0
// At s = 1 every mapping is the identity.
//
// Examples (rows replayed by tests/toolkit/DisplayScaleTest.cpp):
//   scale  logical rect          device rect (outwards)   back to logical
//   1.0    (9, 54, 49, 94)       (9, 54, 49, 94)           (9, 54, 49, 94)
//   2.0    (9, 54, 49, 94)       (18, 108, 98, 188)        (9, 54, 49, 94)
//   1.5    (9, 54, 49, 94)       (13, 81, 74, 141)         (8, 54, 50, 94)
//   1.25   (0, 0, 642, 120)      (0, 0, 803, 150)          (0, 0, 643, 120)
//   scale  device point  logical point
//   2.0    (21, 40)      (10, 20)
//   1.5    (14, -1)      (9, -1)
//   1.25   (802, 149)    (642, 119)
//
// Scales come from outside (hosts, the window system) as floats; isUsableScale
// is the one test every entry point applies before taking one.
#pragma once

#include <cstdint>

#include "toolkit/CPosition.h"
#include "toolkit/CRectangle.h"

namespace toolkit {

inline constexpr float kMinScale = 1.0f;
inline constexpr float kMaxScale = 4.0f;

// True for a finite scale from kMinScale to kMaxScale (NaN, infinities, 0,
// negative scales and anything above 4 are not).
bool isUsableScale(float scale);

// ceil(length * scale): a window length covering `length` logical pixels.
int32_t deviceLength(int32_t length, float scale);
// The smallest device rectangle covering the logical one.
CRectangle deviceRectOutward(const CRectangle& logical, float scale);
// The smallest logical rectangle covering the device one.
CRectangle logicalRectOutward(const CRectangle& device, float scale);
// The logical pixel that holds the centre of a device pixel.
CPosition logicalPoint(const CPosition& device, float scale);

}  // namespace toolkit
