#include "toolkit/StandInFramePlatform.h"

#include "toolkit/ButtonState.h"
#include "toolkit/CDrawContext.h"
#include "toolkit/CFrame.h"
#include "toolkit/ViewGuard.h"

namespace toolkit {

// A null parent makes no window and counts nothing, so window() stays null, as after a failed
// create.
void StandInFramePlatform::createWindow(PlatformWindow parent) {
    if (!parent) return;
    parentHandle = parent;
    windowHandle = this;
    ++windowsCreated;
}

// A second destroy, or one after destroyBySystem, returns here and does not count.
void StandInFramePlatform::destroyWindow() {
    if (!windowHandle) return;
    windowHandle = nullptr;
    ++windowsDestroyed;
}

bool StandInFramePlatform::hostWindowPosition(int32_t& x, int32_t& y) {
    x = hostX;
    y = hostY;
    return true;
}

bool StandInFramePlatform::hostWindowRect(CRectangle& rect) {
    rect = hostRect;
    return true;
}

bool StandInFramePlatform::mouseLocation(CPosition& where) {
    where = pointer;
    return true;
}

// Every call marks the cursor as saved; the eight listed types are kept as they are and any other
// type shows kCursorDefault.
void StandInFramePlatform::setCursor(CursorType type) {
    cursorSaved = true;
    switch (type) {
        case kCursorWait:
        case kCursorSizeHorizontal:
        case kCursorSizeVertical:
        case kCursorSizeAll:
        case kCursorSizeNeSw:
        case kCursorSizeNwSe:
        case kCursorNotAllowed:
        case kCursorHand:
            cursor = type;
            break;
        default:
            cursor = kCursorDefault;
            break;
    }
}

// Always returns to kCursorDefault, whatever was saved, and counts the call.
void StandInFramePlatform::restoreCursor() {
    cursor = kCursorDefault;
    ++cursorRestores;
}

// Every request is recorded; the answer is whatever the test put in chainEndsEarly.
bool StandInFramePlatform::resizeWindowChain(int32_t width, int32_t height) {
    chainResizes.emplace_back(width, height);
    return chainEndsEarly;
}

bool StandInFramePlatform::registerDropTarget() {
    dropRegistered = true;
    ++dropRegistrations;
    return true;
}

// Only a registered target counts, so revoking twice counts one revocation.
void StandInFramePlatform::revokeDropTarget() {
    if (dropRegistered) ++dropRevocations;
    dropRegistered = false;
}

// The context gets the test's surface (null means the window's own) and this object's address as
// window, or null when no window exists.
CDrawContext* StandInFramePlatform::makeDrawContext() {
    return new CDrawContext(boundFrame, surface, windowHandle);
}

// Each event below keeps the frame (and so this layer) alive until it has
// been delivered, and touches no member after the frame may have gone.
MouseResult StandInFramePlatform::pressButton(CPosition where, int32_t buttons, bool doubleClick) {
    // The frame is read into a local before the guard, so the guard and the call use the same
    // frame.
    CFrame* frame = boundFrame;
    if (!frame) return kMouseNotHandled;
    ViewGuard keep(frame);
    pointer = where;
    // Example: buttons 1 with doubleClick true reaches the frame as 1 | kButtonDoubleClick.
    if (doubleClick) buttons |= kButtonDoubleClick;
    const MouseResult result = frame->mouseDown(where, buttons);
    // A frame closed during the press has no window left to capture for.
    if (result == kMouseHandled && windowHandle) captured = true;
    return result;
}

MouseResult StandInFramePlatform::releaseButton(CPosition where, int32_t buttons) {
    CFrame* frame = boundFrame;
    if (!frame) return kMouseNotHandled;
    ViewGuard keep(frame);
    pointer = where;
    const MouseResult result = frame->mouseUp(where, buttons);
    // Cleared whatever mouseUp answered.
    captured = false;
    return result;
}

MouseResult StandInFramePlatform::movePointer(CPosition where, int32_t buttons) {
    CFrame* frame = boundFrame;
    if (!frame) return kMouseNotHandled;
    ViewGuard keep(frame);
    pointer = where;
    return frame->mouseMoved(where, buttons);
}

bool StandInFramePlatform::turnWheel(CPosition where, int32_t delta, int32_t modifiers) {
    CFrame* frame = boundFrame;
    if (!frame) return false;
    ViewGuard keep(frame);
    // Integer division: 240 gives 2 notches, 60 gives 0 and -180 gives -1.
    const int32_t notches = delta / 120;
    // Button bits are dropped; only shift, control and alt reach the frame.
    const int32_t buttons = modifiers & (kModifierShift | kModifierControl | kModifierAlt);
    return frame->wheel(where, static_cast<float>(notches), buttons);
}

MouseResult StandInFramePlatform::leaveWindow() {
    CFrame* frame = boundFrame;
    if (!frame) return kMouseNotHandled;
    ViewGuard keep(frame);
    // Uses the last stored pointer and the test's buttonState, not a new position.
    return frame->mouseExited(pointer, buttonState);
}

void StandInFramePlatform::loseCapture() {
    CFrame* frame = boundFrame;
    if (!frame) return;
    ViewGuard keep(frame);
    captured = false;
    // The flag is cleared before the frame ends its gesture.
    frame->endMouseGesture(pointer);
}

void StandInFramePlatform::paint(const CRectangle& update) {
    CFrame* frame = boundFrame;
    if (!frame) return;
    ViewGuard keep(frame);
    // A context is made for each paint and released once drawing ends.
    CDrawContext* context = makeDrawContext();
    frame->drawInRect(context, update);
    context->release();
}

void StandInFramePlatform::destroyBySystem() {
    // The frame hears of the close first; the handles are cleared afterwards without counting a
    // destroy, so a later destroyWindow returns early.
    if (boundFrame) boundFrame->setOpen(false);
    parentHandle = nullptr;
    windowHandle = nullptr;
}

}  // namespace toolkit
