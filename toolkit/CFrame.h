// CFrame: the root of a view tree, a container bound to one native child
// window inside the host's window (through FramePlatform).
//
// The frame owns the modal view, the keyboard focus and the view under the
// mouse, and decides who receives mouse, wheel and key events. Its space is
// the window's client area. It is attached to itself from construction, so
// views added to it attach at once. It is not reference counted in practice:
// the editor creates it and deletes it directly.
//
// Scale. The frame keeps one scale factor (device pixels per logical pixel,
// 1 to 4; DisplayScale.h). Its viewRect and everything below it are logical
// pixels at every scale; its window is windowRect() device pixels. The frame
// is the one place that converts, so views never see device pixels and
// window layers never see logical ones:
//   from the window layer and the drop target (window pixels in)
//              mouseDown, mouseUp, mouseMoved, mouseExited, wheel,
//              endMouseGesture and the drag operations take window pixels
//              and divide by the scale before routing; drawInRect takes the
//              window's update rectangle, rounds it outwards to logical
//              pixels and draws through a context set to the frame's scale
//   to the window layer (window pixels out)
//              invalidateRect rounds the logical rectangle outwards to
//              device pixels; setFrameSize, the window's size at creation
//              and at setScale are windowRect()'s
//   mouseLocation answers window pixels (the window layer's answer).
// setScale while the window is open resizes the frame's own window (not the
// host's: asking the host is the editor's part) and repaints it all.
//
// Mouse routing (where in frame coordinates, after the conversion):
//   mouseDown  clears the focus and the hover view (mouseExited), then the
//              modal view alone (1 only if it is hit and answers 1; else 2),
//              else the container routing.
//   mouseMoved arms leave tracking once; modal view alone if set; else the
//              mouse-down view (a drag: no enter/exit while it lasts); else
//              hover: on a change, exit the old view and enter the new (1,
//              no mouseMoved); same view: mouseMoved with buttons only while
//              a mouse-down view exists; no view: 2.
//   mouseExited (pointer left the window) exits the hover view, re-arms
//              tracking, 1.
//   wheel      false during a drag; modal view, else the topmost child.
//   keyDown    focus view, then modal view; Tab (virtual key 2) moves the
//              focus, backwards with Shift (modifier 0x1).
// Views removed from the tree (directly or with an ancestor) stop being the
// modal, focus, hover or mouse-down target at once.
//
// A gesture always ends: a press while another view still holds the mouse
// (its button-up never came: the capture went elsewhere, or a second button
// went down) first gives that view its mouseUp. The window layer does the
// same when the system takes the capture away (endMouseGesture).
//
// Lifetime. The editor creates the frame and ends it with close(), not
// delete: close() takes down at once everything the host and the user can
// see or reach (the window, the drop target, the views) and then gives up
// the creator's reference. Whoever delivers an event into the frame (each
// window layer for its messages, the drop target for its callbacks, the
// editor base for host keys) holds a reference of its own for the length of
// the event (ViewGuard), so a host that closes the editor from inside one of
// the editor's own callbacks (begin-edit, automate, end-edit, idle) does not
// pull the frame from under the handler that made the call: the object goes
// when that handler has unwound. Views are held the same way by the routing
// code while they handle an event.
//
// Edit gestures are counted: every beginEdit the frame passes to its editor
// is matched by an endEdit. close() sends the end-edits still owed (latest
// first) and detaches the editor, so views finishing a gesture afterwards
// reach nobody.
#pragma once

#include <cstdint>
#include <vector>

#include "toolkit/CViewContainer.h"
#include "toolkit/CursorType.h"
#include "toolkit/PlatformHandles.h"

namespace toolkit {

class CDrawContext;
class EditorInterface;
class FramePlatform;
class MouseObserver;

class CFrame : public CViewContainer {
public:
    // parentWindow null: no native window (no painting, no input).
    CFrame(const CRectangle& size, PlatformWindow parentWindow, EditorInterface* editor);
    // The same with a given window layer (the frame owns it; null makes the
    // default one).
    CFrame(const CRectangle& size, PlatformWindow parentWindow, EditorInterface* editor,
           FramePlatform* platform);
    CFrame(const CFrame&) = delete;
    // Takes the frame down (as close() does) if close() did not.
    ~CFrame() override;

    // Ends the frame for its editor (see Lifetime above). Later calls do
    // nothing; the pointer must not be used by the caller afterwards.
    void close();
    // The mouse-down view, if any, gets mouseUp(where, no buttons) and is
    // forgotten; where in window pixels.
    void endMouseGesture(CPosition where);
    bool isClosed() const { return closed; }

    // Device pixels per logical pixel; 1 at construction.
    float scale() const { return frameScale; }
    // Takes a usable scale (isUsableScale); true when the scale changed. An
    // open frame's window is resized to the new windowRect() and repainted.
    bool setScale(float scale);
    // (0, 0, device width, device height): the window's size at the scale.
    CRectangle windowRect() const;
    // The scale the window system asks for the frame's window (its DPI), 0
    // when it has none or there is no window.
    float systemScale();
    // Called by the window layer when the system's scale for the window
    // changed (the window moved to a monitor of another DPI): tells the
    // editor, which decides.
    void systemScaleChanged(float scale);

    virtual bool isOpen() const;
    // Lets the window layer deliver what is queued for the window, turns
    // dirty views into invalid rectangles while open, and lets the layer
    // paint them (FramePlatform::dispatchEvents, updateWindow).
    virtual void idle();
    virtual void runEditorIdle();
    virtual uint32_t ticks();
    virtual int32_t knobMode();
    // Not supported: false.
    virtual bool moveHostWindow(int32_t x, int32_t y);
    virtual bool hostWindowPosition(int32_t& x, int32_t& y);
    // false when unchanged or not open.
    virtual bool setFrameSize(int32_t width, int32_t height);
    virtual bool hostWindowRect(CRectangle& rect);
    // Refused while another modal view exists or for an attached view.
    virtual bool setModalView(CView* view);
    virtual CView* getModalView() const;
    virtual void beginEdit(int32_t index);
    virtual void endEdit(int32_t index);
    virtual bool mouseLocation(CPosition& where);
    virtual int32_t mouseButtons();
    virtual void setCursor(CursorType type);
    virtual void setFocusView(CView* view);
    virtual CView* getFocusView() const;
    // Forgets the view (and anything below it) as focus, hover, modal and
    // mouse-down target, without notifications.
    virtual void viewRemoved(CView* view);
    virtual bool setDropActive(bool state);
    virtual bool isDropActive() const;
    virtual void setOpen(bool state);
    // Marks dirty every direct child whose viewRect overlaps rect; false.
    virtual bool markDirtyIn(const CRectangle& rect);
    virtual MouseObserver* getMouseObserver() const;
    virtual void setMouseObserver(MouseObserver* observer);

    void draw(CDrawContext* context) override;
    // A null context uses one from makeDrawContext().
    void drawInRect(CDrawContext* context, const CRectangle& update) override;
    void invalidateRect(CRectangle rect) override;
    void invalidate() override;
    MouseResult mouseDown(CPosition where, int32_t buttons) override;
    MouseResult mouseUp(CPosition where, int32_t buttons) override;
    MouseResult mouseMoved(CPosition where, int32_t buttons) override;
    MouseResult mouseExited(CPosition where, int32_t buttons) override;
    bool wheelOnAxis(CPosition where, WheelAxis axis, float distance, int32_t buttons) override;
    void dragEnter(CDragContainer* drag, CPosition where) override;
    void dragMove(CDragContainer* drag, CPosition where) override;
    void dragLeave(CDragContainer* drag, CPosition where) override;
    bool drop(CDragContainer* drag, CPosition where) override;
    int32_t keyDown(VstKeyCode& key) override;
    int32_t keyUp(VstKeyCode& key) override;
    bool moveFocus(CView* current, bool reverse = false) override;
    bool removeChild(CView* view, bool forget = true) override;
    bool removeAllChildren(bool forget = true) override;
    EditorInterface* editor() override;
    bool isKindOf(const char* className) const override;
    // A frame cannot be copied: null.
    CView* clone() const override;

    // A new drawing context for the window, count 1; the caller releases it.
    CDrawContext* makeDrawContext();

    FramePlatform* getPlatform() const { return platform; }
    PlatformWindow getParentWindow() const;
    PlatformWindow getWindow() const;
    CView* getMouseOverView() const { return mouseOverView; }
    // Parameter indices whose begin-edit has not been ended yet, oldest first.
    const std::vector<int32_t>& openEdits() const { return pendingEdits; }

protected:
    EditorInterface* editorInterface = nullptr;
    MouseObserver* mouseObserver = nullptr;
    CView* modalView = nullptr;
    CView* focusView = nullptr;
    CView* mouseOverView = nullptr;
    bool open = true;
    bool dropActive = false;
    bool tracking = false;
    bool closed = false;
    float frameScale = 1.0f;
    std::vector<int32_t> pendingEdits;
    FramePlatform* platform = nullptr;

private:
    void construct(PlatformWindow parentWindow, FramePlatform* platform);
    // Everything close() and the destructor take down; runs once.
    void tearDown();
    void clearHover(CPosition where, int32_t buttons, bool convert);
    // A window pixel as a frame coordinate.
    CPosition toFrame(CPosition windowPoint) const;
    // endMouseGesture with where in frame coordinates.
    void endGestureAt(CPosition where);
};

}  // namespace toolkit
