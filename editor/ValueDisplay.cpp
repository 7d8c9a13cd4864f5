/*
 * Builds the value display under a knob: valueDisplayRect derives its box from the knob's left
 * edge, and makeValueDisplay creates a display in that box and sets its font and colours.
 */
#include "editor/ValueDisplay.h"

#include "editor/EditorLayout.h"
#include "toolkit/CFontDesc.h"
#include "toolkit/CParamDisplay.h"
#include "toolkit/CRgba.h"

using namespace toolkit;

inline namespace EDITION_NAMESPACE {

using namespace editor_layout;

CRectangle valueDisplayRect(int32_t knobLeft) {
    // For example, a knob at left 9 gets the box 11 to 51 across and 99 to 109 down.
    return CRectangle(knobLeft + kDisplayInset, kDisplayTop, knobLeft + kDisplayInset + kDisplayWidth,
                      kDisplayBottom);
}

CParamDisplay* makeValueDisplay(int32_t knobLeft) {
    auto* display = new CParamDisplay(valueDisplayRect(knobLeft));
    display->setFont(kFontSize11);
    display->setFontColor(kColorWhite);
    display->setBackColor(kColorBlack);
    display->setFrameColor(kColorWhite);
    display->setTransparent(true);
    return display;
}

}  // inline namespace EDITION_NAMESPACE
