// FramePlatform: the services a frame asks of the native window layer.
//
// Each frame owns one FramePlatform, made by createFramePlatform() when the
// frame is constructed (or handed to the frame's injecting constructor).
// createFramePlatform answers the window layer of the program's installed
// platform services (toolkit/PlatformServices.h): the Windows build's in
// toolkit/platform/win32/ (a child window with its window procedure, OLE
// and the drop target), the Linux plug-ins' in toolkit/platform/x11/ (an X11
// child window drawn with Cairo), and in the native tests the
// StandInFramePlatform, which has no real window and which tests drive with
// scripted input.
//
// The window procedure side (paint, button, move, wheel, leave messages, the
// capture that follows a mouse-down answered with 1, the loss of that capture
// that calls the frame's endMouseGesture, the destroy message that calls the
// frame's setOpen(false)) belongs to the implementation; the frame only calls
// the operations below. Window handles are opaque pointers.
//
// Pixels. Everything this layer exchanges with the frame is in window
// (device) pixels: the positions it hands to the frame's event operations,
// the update rectangle of a paint, the rectangles the frame asks it to
// invalidate, the sizes it is asked to make the window. The frame converts
// to and from the logical pixels of its views (CFrame.h, DisplayScale.h);
// the drawing contexts the layer makes for the frame take the frame's scale
// themselves (CDrawContext).
//
// Every implementation holds the frame (ViewGuard) for the length of each
// event it delivers: the editor may be closed from inside the event (see
// CFrame's Lifetime), and the frame and this layer, which the frame owns,
// must outlive the delivery. After such a close the layer touches nothing
// of the frame and asks nothing of the gone window (no capture).
#pragma once

#include <cstdint>

#include "toolkit/CPosition.h"
#include "toolkit/CRectangle.h"
#include "toolkit/CursorType.h"
#include "toolkit/PlatformHandles.h"

namespace toolkit {

class CDrawContext;
class CFrame;

class FramePlatform {
public:
    virtual ~FramePlatform() = default;

    // Called by the frame's constructor before any other operation.
    virtual void bind(CFrame& frame) { boundFrame = &frame; }
    CFrame* getBoundFrame() const { return boundFrame; }

    // Thread-wide initialisation of the drag-and-drop service; balanced.
    virtual void initialiseDragService() = 0;
    virtual void uninitialiseDragService() = 0;

    // Creates the frame's child window inside parentWindow at (0, 0) with the
    // frame's windowRect() size; the frame then registers it as a drop target.
    // A failure leaves window() null.
    virtual void createWindow(PlatformWindow parentWindow) = 0;
    // Destroys the window (if it still exists) and what belongs to it.
    virtual void destroyWindow() = 0;
    // The frame's own window, null without one.
    virtual PlatformWindow window() const = 0;
    // The host's window; null once the window system destroyed ours.
    virtual PlatformWindow parentWindow() const = 0;

    // Asks for a repaint of rect (frame coordinates), background erase on.
    virtual void invalidateRect(const CRectangle& rect) = 0;
    // Asks for a single notification when the pointer leaves the window.
    virtual void requestMouseLeave() = 0;
    // Milliseconds since the system started.
    virtual uint32_t ticks() = 0;
    // Top-left of the host's outer window in its parent's client space.
    virtual bool hostWindowPosition(int32_t& x, int32_t& y) = 0;
    virtual bool hostWindowRect(CRectangle& rect) = 0;
    // The pointer in frame coordinates.
    virtual bool mouseLocation(CPosition& where) = 0;
    // Physical buttons and modifier keys as a button-state set.
    virtual int32_t mouseButtons() = 0;
    // The first call remembers the cursor showing then; kCursorDefault, 7
    // and unknown types show that remembered cursor again.
    virtual void setCursor(CursorType type) = 0;
    // Shows the remembered cursor (or keeps the current one if none).
    virtual void restoreCursor() = 0;
    // Resizes the window chain around the frame to (width, height). true
    // means the chain could not follow and the frame must keep its size.
    virtual bool resizeWindowChain(int32_t width, int32_t height) = 0;
    // Resizes the frame's own window only (its position stays); the frame's
    // scale changed. The host's windows are the host's to resize.
    virtual void resizeWindow(int32_t width, int32_t height) = 0;
    // The scale the window system wants for this window (its DPI / 96 on
    // Windows; 1 for a host the system scales as a whole), 0 when it has no
    // opinion (no window, a system without such a setting). A layer that learns
    // of a change while the window exists calls the frame's
    // systemScaleChanged.
    virtual float systemScale() = 0;
    // Drops the whole-frame back buffer, if one is used.
    virtual void releaseBackBuffer() = 0;
    // Registers (or revokes) the window as a drop target for this frame.
    virtual bool registerDropTarget() = 0;
    virtual void revokeDropTarget() = 0;
    // A new drawing context for the frame's window, reference count 1.
    virtual CDrawContext* makeDrawContext() = 0;

    // The frame's idle pass: dispatchEvents() first, then the frame turns its
    // dirty views into invalid rectangles, then updateWindow(). A window
    // system whose own message loop delivers the input and the paint
    // requests (Windows) needs neither; one whose events the plug-in must
    // fetch itself (X11 on the plug-in's own connection) delivers what is
    // queued for the window in dispatchEvents and paints what is invalid in
    // updateWindow, as the system's pending paint would.
    virtual void dispatchEvents() {}
    virtual void updateWindow() {}

protected:
    CFrame* boundFrame = nullptr;
};

// The installed window layer's (toolkit/PlatformServices.h); the frame owns
// the result.
FramePlatform* createFramePlatform();

// Whether the installed window layer can make a window at all in this
// process (X11: a display answers); false when none is installed.
bool windowSystemAvailable();

}  // namespace toolkit
