// The value display under each knob: a transparent CParamDisplay that
// shows the parameter's raw value with two decimals ("0.50"), centred, in
// white 11-pixel Arial, drawing neither fill nor outline.
//
// Its box is the knob's column from knob left + 2 to knob left + 42 and from
// kDisplayTop to kDisplayBottom (EditorLayout.h): tall enough for the font's
// whole line box, so the text is never clipped, at any scale.
#pragma once

#include <cstdint>

#include "effect/Edition.h"
#include "toolkit/CRectangle.h"

namespace toolkit {
class CParamDisplay;
}

inline namespace EDITION_NAMESPACE {

// The display's box for the knob whose left edge is knobLeft (logical pixels).
toolkit::CRectangle valueDisplayRect(int32_t knobLeft);
// A new display (reference count 1) set up as the editor shows it.
toolkit::CParamDisplay* makeValueDisplay(int32_t knobLeft);

}  // inline namespace EDITION_NAMESPACE
