// X11FramePlatform: the Linux window layer of a CFrame (FramePlatform.h), an
// X11 child window inside the host's window, drawn with Cairo.
//
// Hosts (Ardour, REAPER, Bitwig, Carla and others) pass the id of an X11
// window of theirs as the pointer of effEditOpen and call effEditIdle from
// the same thread, regularly. The layer opens a Display connection of its
// own for every frame with a window (so it never reads or disturbs the
// host's event queue) and closes it with the window; every X call happens
// on the thread that opens, idles and closes the editor. The events of that
// connection are fetched by the frame's idle pass (CFrame::idle):
//
//   dispatchEvents  XSync (so every event the server generated before it is
//                   in the queue), then each queued event of the window:
//     Expose          the area joins the damage, painted by updateWindow.
//     ButtonPress     buttons 1 / 2 / 3 / 8 / 9: frame mouseDown(where,
//                     buttons): left / middle / right / extra 1 / extra 2
//                     plus the buttons already held and Shift, Control, Alt
//                     (Mod1) from the event's state. A press of the same
//                     button within 400 ms (event times) and 4 pixels of the
//                     previous one adds kButtonDoubleClick (X reports no
//                     double-clicks; the next press is a single one again).
//                     The server holds the pointer for the window from a
//                     press to the last release (an implicit grab), which is
//                     the capture.
//                     Buttons 4 / 5: frame wheel(where, +1 / -1, modifiers);
//                     6 / 7: horizontal, -1 / +1. Their releases are ignored.
//     ButtonRelease   frame mouseUp(where, buttons still held + modifiers).
//     MotionNotify    frame mouseMoved(where, held buttons + modifiers); every
//                     move is delivered (a knob automates each one).
//     LeaveNotify     when the frame asked for it (requestMouseLeave): frame
//                     mouseExited(where, buttons). A leave caused by another
//                     client grabbing the pointer (mode NotifyGrab) also
//                     ends a drag: the release will go elsewhere, so the
//                     frame gets endMouseGesture first, as on capture loss.
//     DestroyNotify   of our window (the host destroyed its own window
//                     first): the frame is marked not open and forgets the
//                     host's window; the id is never used again.
//   updateWindow    paints the damage (expose areas and invalid rectangles)
//                   into a back buffer (a client-side image), copies it to the
//                   window in one step and waits for the server, so what
//                   the host reads from the window afterwards is the new
//                   picture.
//
// The frame is held (ViewGuard) for the length of every delivery; a host
// that closes the editor from inside a callback made during an event
// (begin-edit, automate, end-edit, idle) closes the window at once, while
// the connection stays until the delivery has unwound. Input is never
// delivered re-entrantly: a pass that runs inside the delivery of an event
// (a switch's click runs the editor's idle tasks) only paints.
//
// Bad input and host quirks handled:
//  - No window id (null), an id that names no window, an unreachable
//    display (DISPLAY unset, or the connection refused): no window is made
//    and the frame behaves as one without a window; the editor then refuses
//    to open. X errors never reach Xlib's default handler, which would end
//    the host's process (XErrorTrap).
//  - The host destroys its window before effEditClose: our window goes with
//    it; its DestroyNotify (or the failed destroy request when the editor is
//    closed before any idle saw it) is absorbed.
//  - A window may be created in a parent of a different depth or visual
//    (some hosts use 32-bit windows): ours copies the parent's.
//  - The server does not clear exposed areas of the window (no background):
//    the frame paints every pixel of its damage, so there is no flicker.
//  - Cursors are X font cursors defined on our window; the default shows
//    the host's cursor again (none defined).
//  - The host's window chain is not resized: a host learns a new editor size
//    through its own protocol; only our window follows setFrameSize and a
//    change of the frame's scale (resizeWindow).
//  - Scale: the window is made at the frame's windowRect() and every
//    position and rectangle exchanged with the frame is in window pixels
//    (the frame converts). The system's scale is the desktop's Xft.dpi
//    resource / 96 (1 when the server has none); X has no event for a
//    change of it, so systemScaleChanged is never called from here.
// Left out on Linux: drag and drop (registerDropTarget answers false).
#pragma once

#include <X11/Xlib.h>
#include <cairo/cairo.h>

#include <cstdint>

#include "toolkit/FramePlatform.h"
#include "toolkit/platform/x11/X11Window.h"

namespace toolkit {
namespace x11 {

class X11FramePlatform : public FramePlatform {
public:
    X11FramePlatform() = default;
    ~X11FramePlatform() override;

    // Drag and drop is not offered on Linux.
    void initialiseDragService() override {}
    void uninitialiseDragService() override {}

    void createWindow(PlatformWindow parentWindow) override;
    void destroyWindow() override;
    PlatformWindow window() const override;
    PlatformWindow parentWindow() const override { return parent; }

    void invalidateRect(const CRectangle& rect) override;
    void requestMouseLeave() override { leaveWanted = true; }
    uint32_t ticks() override;
    bool hostWindowPosition(int32_t& x, int32_t& y) override;
    bool hostWindowRect(CRectangle& rect) override;
    bool mouseLocation(CPosition& where) override;
    int32_t mouseButtons() override;
    void setCursor(CursorType type) override;
    void restoreCursor() override;
    bool resizeWindowChain(int32_t width, int32_t height) override;
    void resizeWindow(int32_t width, int32_t height) override;
    float systemScale() override;
    void releaseBackBuffer() override;
    bool registerDropTarget() override { return false; }
    void revokeDropTarget() override {}
    CDrawContext* makeDrawContext() override;

    void dispatchEvents() override;
    void updateWindow() override;

    // The record behind window(); tests read the connection and ids from it.
    const X11Window& windowRecord() const { return record; }
    // The host's window id (0 when none or gone).
    Window hostWindow() const { return reinterpret_cast<uintptr_t>(parent); }

    // The scale a server's resource string (XResourceManagerString) asks
    // for: Xft.dpi / 96, clamped to 1 .. 4; 1 without a usable Xft.dpi.
    static float resourceScale(const char* resources);

    // Longest gap between two presses of a double-click, in milliseconds.
    static constexpr uint32_t kDoubleClickTime = 400;
    // Farthest the second press may be from the first, in pixels.
    static constexpr int32_t kDoubleClickDistance = 4;

private:
    void handle(const XEvent& event);
    void windowGone();
    // Frees the window's surfaces, cursors and the window, then the
    // connection (unless an event is being delivered: then at its end).
    void closeConnection();
    int32_t doubleClickBit(const XButtonEvent& press);

    X11Window record;
    PlatformWindow parent = nullptr;
    cairo_surface_t* backBuffer = nullptr;
    Cursor cursors[10] = {};
    bool leaveWanted = false;
    int32_t delivering = 0;
    bool closeWhenDelivered = false;
    bool damaged = false;
    CRectangle damage;
    // The last press, for double-clicks.
    uint32_t lastPressButton = 0;
    Time lastPressTime = 0;
    int32_t lastPressX = 0;
    int32_t lastPressY = 0;
};

}  // namespace x11
}  // namespace toolkit
