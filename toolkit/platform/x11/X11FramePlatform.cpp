// The Linux window layer of a CFrame: what each event does and which host
// quirks are handled is listed in X11FramePlatform.h.
#include "toolkit/platform/x11/X11FramePlatform.h"

#include <X11/Xresource.h>
#include <X11/cursorfont.h>
#include <cairo/cairo-xlib.h>

#include <cstdlib>
#include <ctime>

#include "toolkit/ButtonState.h"
#include "toolkit/CDrawContext.h"
#include "toolkit/CFrame.h"
#include "toolkit/ViewGuard.h"
#include "toolkit/WheelAxis.h"
#include "toolkit/platform/x11/XErrorTrap.h"

namespace toolkit {

namespace x11 {

namespace {

// Window ids are 29-bit values; a pointer beyond 32 bits names none.
constexpr uintptr_t kLargestWindowId = 0xFFFFFFFFu;

int32_t modifierBits(unsigned int state) {
    int32_t bits = 0;
    if (state & ShiftMask) bits |= kModifierShift;
    if (state & ControlMask) bits |= kModifierControl;
    if (state & Mod1Mask) bits |= kModifierAlt;
    return bits;
}

int32_t heldButtons(unsigned int state) {
    int32_t bits = 0;
    if (state & Button1Mask) bits |= kButtonLeft;
    if (state & Button2Mask) bits |= kButtonMiddle;
    if (state & Button3Mask) bits |= kButtonRight;
    return bits;
}

// The toolkit's bit of a pointer button; 0 for the wheel and unknown buttons.
int32_t buttonBit(unsigned int button) {
    switch (button) {
        case Button1: return kButtonLeft;
        case Button2: return kButtonMiddle;
        case Button3: return kButtonRight;
        case 8: return kButtonExtra1;
        case 9: return kButtonExtra2;
        default: return 0;
    }
}

bool isWheel(unsigned int button) { return button >= 4 && button <= 7; }

unsigned int fontCursorShape(CursorType type) {
    switch (type) {
        case kCursorWait: return XC_watch;
        case kCursorSizeHorizontal: return XC_sb_h_double_arrow;
        case kCursorSizeVertical: return XC_sb_v_double_arrow;
        case kCursorSizeAll: return XC_fleur;
        case kCursorSizeNeSw: return XC_bottom_left_corner;
        case kCursorSizeNwSe: return XC_bottom_right_corner;
        case kCursorNotAllowed: return XC_X_cursor;
        case kCursorHand: return XC_hand2;
        default: return 0;  // the host's cursor
    }
}

CRectangle unite(const CRectangle& a, const CRectangle& b) {
    return CRectangle(a.left < b.left ? a.left : b.left, a.top < b.top ? a.top : b.top,
                      a.right > b.right ? a.right : b.right, a.bottom > b.bottom ? a.bottom : b.bottom);
}

}  // namespace

X11FramePlatform::~X11FramePlatform() {
    // The frame destroys its window before deleting its layer; this covers a
    // layer that was never bound to one, or a close deferred by a delivery.
    delivering = 0;
    closeConnection();
}

PlatformWindow X11FramePlatform::window() const {
    return record.window ? const_cast<X11Window*>(&record) : nullptr;
}

// ---- the window --------------------------------------------------------------

void X11FramePlatform::createWindow(PlatformWindow parentWindow) {
    if (record.display || !boundFrame) return;
    const uintptr_t parentId = reinterpret_cast<uintptr_t>(parentWindow);
    if (parentId == 0 || parentId > kLargestWindowId) return;
    Display* display = XOpenDisplay(nullptr);
    if (!display) return;

    const CRectangle size = boundFrame->windowRect();
    const int32_t width = size.width() > 0 ? size.width() : 1;
    const int32_t height = size.height() > 0 ? size.height() : 1;
    Window created = 0;
    XWindowAttributes attributes{};
    bool ok = false;
    {
        XErrorTrap trap(display);
        // An id that names no window fails here, before anything is made.
        if (XGetWindowAttributes(display, static_cast<Window>(parentId), &attributes) &&
            !trap.sync()) {
            XSetWindowAttributes settings{};
            settings.background_pixmap = None;  // the frame paints every pixel
            settings.event_mask = ExposureMask | ButtonPressMask | ButtonReleaseMask |
                                  PointerMotionMask | EnterWindowMask | LeaveWindowMask |
                                  StructureNotifyMask;
            created = XCreateWindow(display, static_cast<Window>(parentId), 0, 0,
                                    static_cast<unsigned>(width), static_cast<unsigned>(height), 0,
                                    CopyFromParent, InputOutput, CopyFromParent,
                                    CWBackPixmap | CWEventMask, &settings);
            XMapWindow(display, created);
            // The parent may have gone between the two requests.
            ok = !trap.sync() && XGetWindowAttributes(display, created, &attributes) &&
                 !trap.sync();
        }
        if (!ok) {
            trap.closingDisplay();
            XCloseDisplay(display);
            return;
        }
    }
    record.display = display;
    record.window = created;
    record.width = width;
    record.height = height;
    record.surface = cairo_xlib_surface_create(display, created, attributes.visual, width, height);
    parent = parentWindow;
}

void X11FramePlatform::destroyWindow() {
    if (!record.display) return;
    if (delivering > 0) {
        // Closed from inside one of our own deliveries: the window goes now,
        // the connection that delivery still reads from when it is done.
        XErrorTrap trap(record.display);
        releaseBackBuffer();
        if (record.surface) cairo_surface_destroy(record.surface);
        record.surface = nullptr;
        if (record.window) XDestroyWindow(record.display, record.window);
        record.window = 0;
        XFlush(record.display);
        closeWhenDelivered = true;
        return;
    }
    closeConnection();
}

void X11FramePlatform::closeConnection() {
    Display* display = record.display;
    if (!display) return;
    XErrorTrap trap(display);
    releaseBackBuffer();
    if (record.surface) {
        // Cairo sends its last requests for the window before it goes.
        cairo_surface_finish(record.surface);
        cairo_surface_destroy(record.surface);
    }
    record.surface = nullptr;
    for (Cursor& cursor : cursors)
        if (cursor) {
            XFreeCursor(display, cursor);
            cursor = 0;
        }
    // A window the host took down with its own fails here harmlessly.
    if (record.window) XDestroyWindow(display, record.window);
    record.window = 0;
    record.display = nullptr;
    closeWhenDelivered = false;
    trap.closingDisplay();
    XCloseDisplay(display);
}

void X11FramePlatform::windowGone() {
    // The server destroyed our window (with the host's): nothing may be
    // asked of that id again; the connection stays until the frame goes.
    releaseBackBuffer();
    if (record.surface) cairo_surface_destroy(record.surface);
    record.surface = nullptr;
    record.window = 0;
    parent = nullptr;
    damaged = false;
    if (boundFrame) boundFrame->setOpen(false);
}

// ---- services ----------------------------------------------------------------

void X11FramePlatform::invalidateRect(const CRectangle& rect) {
    if (!record.window) return;
    CRectangle r = intersection(rect, CRectangle(0, 0, record.width, record.height));
    if (r.isEmpty()) return;
    damage = damaged ? unite(damage, r) : r;
    damaged = true;
}

uint32_t X11FramePlatform::ticks() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<uint32_t>(static_cast<uint64_t>(now.tv_sec) * 1000u +
                                 static_cast<uint64_t>(now.tv_nsec) / 1000000u);
}

bool X11FramePlatform::hostWindowPosition(int32_t& x, int32_t& y) {
    if (!record.display || !parent) return false;
    XErrorTrap trap(record.display);
    // Climb from the host's window to its top-level window (the child of the
    // root) and report where that sits on the screen.
    Window current = hostWindow();
    Window root = 0;
    for (int depth = 0; depth < 64; ++depth) {
        Window up = 0;
        Window* children = nullptr;
        unsigned int count = 0;
        if (!XQueryTree(record.display, current, &root, &up, &children, &count)) return false;
        if (children) XFree(children);
        if (up == root || up == 0) break;
        current = up;
    }
    int sx = 0, sy = 0;
    Window child = 0;
    if (!XTranslateCoordinates(record.display, current, root, 0, 0, &sx, &sy, &child) ||
        trap.sync())
        return false;
    x = sx;
    y = sy;
    return true;
}

bool X11FramePlatform::hostWindowRect(CRectangle& rect) {
    if (!record.display || !parent) return false;
    XErrorTrap trap(record.display);
    XWindowAttributes host{};
    if (!XGetWindowAttributes(record.display, hostWindow(), &host) || trap.sync()) return false;
    // Position within the host window's own parent, and its size.
    rect = CRectangle(host.x, host.y, host.x + host.width, host.y + host.height);
    return true;
}

bool X11FramePlatform::mouseLocation(CPosition& where) {
    if (!record.display || !record.window) return false;
    XErrorTrap trap(record.display);
    Window root = 0, child = 0;
    int rootX = 0, rootY = 0, x = 0, y = 0;
    unsigned int mask = 0;
    if (!XQueryPointer(record.display, record.window, &root, &child, &rootX, &rootY, &x, &y, &mask))
        return false;
    where = CPosition(x, y);
    return true;
}

int32_t X11FramePlatform::mouseButtons() {
    if (!record.display || !record.window) return 0;
    XErrorTrap trap(record.display);
    Window root = 0, child = 0;
    int rootX = 0, rootY = 0, x = 0, y = 0;
    unsigned int mask = 0;
    // The server reports buttons after its own mapping: a left-handed
    // pointer's physical left button is already button 3 here.
    if (!XQueryPointer(record.display, record.window, &root, &child, &rootX, &rootY, &x, &y, &mask))
        return 0;
    return heldButtons(mask) | modifierBits(mask);
}

void X11FramePlatform::setCursor(CursorType type) {
    if (!record.display || !record.window) return;
    XErrorTrap trap(record.display);
    const unsigned int shape = fontCursorShape(type);
    if (!shape || type < 0 || type >= 10) {
        XUndefineCursor(record.display, record.window);
    } else {
        if (!cursors[type]) cursors[type] = XCreateFontCursor(record.display, shape);
        XDefineCursor(record.display, record.window, cursors[type]);
    }
    XFlush(record.display);
}

void X11FramePlatform::restoreCursor() {
    if (!record.display || !record.window) return;
    XErrorTrap trap(record.display);
    XUndefineCursor(record.display, record.window);
    XFlush(record.display);
}

bool X11FramePlatform::resizeWindowChain(int32_t width, int32_t height) {
    // Only our own window: the host's windows are the host's to resize (it
    // hears of the new size through audioMasterSizeWindow).
    resizeWindow(width, height);
    return false;
}

void X11FramePlatform::resizeWindow(int32_t width, int32_t height) {
    if (!record.display || !record.window || width <= 0 || height <= 0) return;
    XErrorTrap trap(record.display);
    XResizeWindow(record.display, record.window, static_cast<unsigned>(width),
                  static_cast<unsigned>(height));
    record.width = width;
    record.height = height;
    if (record.surface) cairo_xlib_surface_set_size(record.surface, width, height);
    // The buffer is made at the window's size when next needed.
    releaseBackBuffer();
    // Damage of the old size may lie outside the new window.
    if (damaged) {
        damage = intersection(damage, CRectangle(0, 0, width, height));
        damaged = !damage.isEmpty();
    }
    trap.sync();
}

float X11FramePlatform::systemScale() {
    if (!record.display || !record.window) return 0.0f;
    return resourceScale(XResourceManagerString(record.display));
}

float X11FramePlatform::resourceScale(const char* resources) {
    if (!resources) return 1.0f;
    XrmInitialize();
    XrmDatabase database = XrmGetStringDatabase(resources);
    if (!database) return 1.0f;
    float scale = 1.0f;
    char* type = nullptr;
    XrmValue value{};
    if (XrmGetResource(database, "Xft.dpi", "Xft.Dpi", &type, &value) && value.addr) {
        // The value is text; anything that is not a positive number is no
        // opinion.
        char* end = nullptr;
        const double dpi = std::strtod(value.addr, &end);
        if (end != value.addr && dpi > 0.0 && dpi < 1e6) {
            scale = static_cast<float>(dpi / 96.0);
            if (scale < 1.0f) scale = 1.0f;
            if (scale > 4.0f) scale = 4.0f;
        }
    }
    XrmDestroyDatabase(database);
    return scale;
}

void X11FramePlatform::releaseBackBuffer() {
    if (!backBuffer) return;
    cairo_surface_destroy(backBuffer);
    backBuffer = nullptr;
}

CDrawContext* X11FramePlatform::makeDrawContext() {
    return new CDrawContext(boundFrame, nullptr, window());
}

// ---- events --------------------------------------------------------------------

void X11FramePlatform::dispatchEvents() {
    // Inside the delivery of an event only painting happens (updateWindow).
    if (!record.display || delivering > 0 || !boundFrame) return;
    ViewGuard keep(boundFrame);
    ++delivering;
    {
        XErrorTrap trap(record.display);
        // A round trip: every event the server made before it (input the
        // host synthesised, exposure of our window) is queued now.
        XSync(record.display, False);
        while (record.display && !closeWhenDelivered && XPending(record.display)) {
            XEvent event;
            XNextEvent(record.display, &event);
            handle(event);
        }
        if (record.display && !closeWhenDelivered) trap.sync();
    }
    --delivering;
    if (closeWhenDelivered) closeConnection();
}

int32_t X11FramePlatform::doubleClickBit(const XButtonEvent& press) {
    const bool isDouble = lastPressButton == press.button &&
                          static_cast<uint32_t>(press.time - lastPressTime) <= kDoubleClickTime &&
                          std::abs(press.x - lastPressX) <= kDoubleClickDistance &&
                          std::abs(press.y - lastPressY) <= kDoubleClickDistance;
    // After a double-click the next press starts over.
    lastPressButton = isDouble ? 0 : press.button;
    lastPressTime = press.time;
    lastPressX = press.x;
    lastPressY = press.y;
    return isDouble ? kButtonDoubleClick : 0;
}

void X11FramePlatform::handle(const XEvent& event) {
    CFrame* frame = boundFrame;
    if (!frame || event.xany.window != record.window || !record.window) return;
    switch (event.type) {
        case Expose: {
            const XExposeEvent& e = event.xexpose;
            invalidateRect(CRectangle(e.x, e.y, e.x + e.width, e.y + e.height));
            break;
        }
        case ButtonPress: {
            const XButtonEvent& e = event.xbutton;
            const CPosition where(e.x, e.y);
            const int32_t modifiers = modifierBits(e.state);
            if (isWheel(e.button)) {
                if (e.button <= 5)
                    frame->wheel(where, e.button == 4 ? 1.0f : -1.0f, modifiers);
                else
                    frame->wheelOnAxis(where, kWheelHorizontal, e.button == 7 ? 1.0f : -1.0f,
                                       modifiers);
                break;
            }
            const int32_t bit = buttonBit(e.button);
            if (!bit) break;
            frame->mouseDown(where, bit | heldButtons(e.state) | modifiers | doubleClickBit(e));
            break;
        }
        case ButtonRelease: {
            const XButtonEvent& e = event.xbutton;
            const int32_t bit = buttonBit(e.button);
            if (!bit) break;
            frame->mouseUp(CPosition(e.x, e.y), (heldButtons(e.state) & ~bit) | modifierBits(e.state));
            break;
        }
        case MotionNotify: {
            const XMotionEvent& e = event.xmotion;
            frame->mouseMoved(CPosition(e.x, e.y), heldButtons(e.state) | modifierBits(e.state));
            break;
        }
        case LeaveNotify: {
            const XCrossingEvent& e = event.xcrossing;
            const CPosition where(e.x, e.y);
            if (e.mode == NotifyGrab) frame->endMouseGesture(where);
            if (leaveWanted && record.window) {
                leaveWanted = false;
                frame->mouseExited(where, heldButtons(e.state) | modifierBits(e.state));
            }
            break;
        }
        case DestroyNotify:
            if (event.xdestroywindow.window == record.window) windowGone();
            break;
        default:
            break;
    }
}

void X11FramePlatform::updateWindow() {
    if (!damaged || !record.window || !record.surface || !boundFrame) return;
    damaged = false;
    const CRectangle update = damage;
    XErrorTrap trap(record.display);
    if (!backBuffer) {
        // A client-side image: pictures and text are composed by pixman in
        // this process, and the X server only ever receives finished pixels.
        // A server pixmap made Cairo keep copies of the pictures and glyphs
        // per connection, and with a new connection for every editor
        // (filtered pictures at 125 % and 150 %, above all) those copies
        // piled up.
        backBuffer = cairo_image_surface_create(CAIRO_FORMAT_RGB24, record.width, record.height);
        if (cairo_surface_status(backBuffer) != CAIRO_STATUS_SUCCESS) {
            cairo_surface_destroy(backBuffer);
            backBuffer = nullptr;
            return;
        }
    }
    auto* context = new CDrawContext(boundFrame, backBuffer, window());
    boundFrame->drawInRect(context, update);
    context->release();
    // The frame may have been closed by a view while it drew.
    if (!record.window || !record.surface || !backBuffer) return;
    cairo_surface_flush(backBuffer);
    cairo_t* cr = cairo_create(record.surface);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_surface(cr, backBuffer, 0, 0);
    cairo_rectangle(cr, update.left, update.top, update.width(), update.height());
    cairo_fill(cr);
    cairo_destroy(cr);
    cairo_surface_flush(record.surface);
    // What a host reads from the window after this call is the new picture.
    trap.sync();
}

}  // namespace x11
}  // namespace toolkit
