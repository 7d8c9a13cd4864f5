/*
 * Implements the root container of a view tree. It converts the window layer's device pixels to
 * logical frame coordinates and routes mouse, wheel, drag and key events to the modal, focus,
 * hover or mouse-down view. It paints through a context set to the frame's scale. The frame keeps
 * the modal, focus and hover pointers, forgets them as views leave the tree, and matches each
 * begin-edit with an end-edit. Teardown runs once, shared by close() and the destructor, and the
 * window layer it owns is deleted last. The process-wide focusChangeRunning flag makes any focus
 * change asked for while another is running do nothing.
 */
#include "toolkit/CFrame.h"

#include <cstring>
#include <iterator>

#include "toolkit/CDrawContext.h"
#include "toolkit/DisplayScale.h"
#include "toolkit/EditorInterface.h"
#include "toolkit/FramePlatform.h"
#include "toolkit/GDIPlusGlobals.h"
#include "toolkit/Messages.h"
#include "toolkit/MouseObserver.h"
#include "toolkit/ViewGuard.h"

namespace toolkit {

namespace {

// One guard for every frame of the process: a focus change started while
// another is running (from a focusLost or notify handler) is ignored.
bool focusChangeRunning = false;

// Relies on isKindOf; a null view gives false, which is what stops the ancestor walk in moveFocus
// at the top of the tree.
bool isContainer(const CView* view) { return view && view->isKindOf("CViewContainer"); }

// True when view is `ancestor` or lies below it.
bool isWithin(const CView* view, const CView* ancestor) {
    // A null view gives false at once, so clearing targets in viewRemoved leaves an unset pointer
    // alone.
    for (const CView* v = view; v; v = v->getParent())
        if (v == ancestor) return true;
    return false;
}

// where is taken by value, so the caller's frame coordinate stays untouched while a copy is
// converted into the view's own space.
CPosition fromFrame(CView* view, CPosition where) {
    view->convertFromFrame(where);
    return where;
}

}  // namespace

CFrame::CFrame(const CRectangle& size, PlatformWindow parentWindow, EditorInterface* editor)
    : CViewContainer(size), editorInterface(editor) {
    construct(parentWindow, nullptr);
}

CFrame::CFrame(const CRectangle& size, PlatformWindow parentWindow, EditorInterface* editor,
               FramePlatform* windowLayer)
    : CViewContainer(size), editorInterface(editor) {
    construct(parentWindow, windowLayer);
}

void CFrame::construct(PlatformWindow parentWindow, FramePlatform* windowLayer) {
    // Either layer, given or made here, is owned by the frame and deleted in the destructor after
    // tearDown has used it.
    platform = windowLayer ? windowLayer : createFramePlatform();
    platform->bind(*this);
    // Pointing frame at itself and setting attached before any child exists is what lets views
    // added later attach at once.
    frame = this;
    attached = true;
    platform->initialiseDragService();
    tracking = false;
    acquireGraphicsLibrary();
    // Without a parent window no native window is made and no drop target is registered;
    // setDropActive would refuse anyway, having no window.
    if (parentWindow) {
        platform->createWindow(parentWindow);
        if (platform->window()) setDropActive(true);
    }
}

CFrame::~CFrame() {
    // Returns at once when close() already ran, so a closed frame is not taken down twice; the
    // graphics library acquired in construct is released only after the views are gone.
    tearDown();
    releaseGraphicsLibrary();
    delete platform;
    platform = nullptr;
}

void CFrame::close() {
    if (closed) return;
    // Nothing of the old frame reaches the editor after this: the end-edits
    // it still owes are sent from here, once the frame is down, so a host
    // that reacts to them (closing or reopening the editor) finds no half
    // of it left.
    EditorInterface* owner = editorInterface;
    // Detached before tearDown, so views that end a gesture while they are being removed reach no
    // editor through beginEdit or endEdit.
    editorInterface = nullptr;
    std::vector<int32_t> owed;
    // The swap also empties pendingEdits, so openEdits() reports none from here on.
    owed.swap(pendingEdits);
    tearDown();
    // Owed edits go out newest first: pending {3, 7} gives endEdit(7), then endEdit(3).
    if (owner)
        for (auto i = owed.rbegin(); i != owed.rend(); ++i) owner->endEdit(*i);
    // Gives up the creator's reference last; the object may be destroyed by this call, so nothing
    // may follow it.
    release();
}

void CFrame::tearDown() {
    if (closed) return;
    // Set first, so anything reached again while children are removed finds the frame already
    // down.
    closed = true;
    open = false;
    // The modal view goes before the other children, with forget false.
    if (modalView) removeChild(modalView, false);
    platform->restoreCursor();
    if (dropActive && platform->window()) {
        platform->revokeDropTarget();
        dropActive = false;
    }
    // The pointers are cleared by hand because CViewContainer::removeAllChildren is called
    // directly, bypassing this class's override that clears the same three.
    frame = nullptr;
    modalView = nullptr;
    focusView = nullptr;
    mouseOverView = nullptr;
    CViewContainer::removeAllChildren(true);
    // The window is destroyed last, after the drag service and back buffer that depend on it.
    platform->uninitialiseDragService();
    platform->releaseBackBuffer();
    platform->destroyWindow();
}

bool CFrame::setScale(float scale) {
    // A repeated scale returns false with no work; a closed frame records the new scale but
    // touches no window.
    if (!isUsableScale(scale) || scale == frameScale) return false;
    frameScale = scale;
    if (closed) return true;
    // The old buffer holds pixels of the old scale.
    platform->releaseBackBuffer();
    if (open && platform->window()) {
        const CRectangle size = windowRect();
        platform->resizeWindow(size.width(), size.height());
        invalidate();
    }
    return true;
}

CRectangle CFrame::windowRect() const {
    return CRectangle(0, 0, deviceLength(viewRect.width(), frameScale),
                      deviceLength(viewRect.height(), frameScale));
}

float CFrame::systemScale() {
    // 0 means no answer, so callers can tell a missing window from a real scale.
    if (closed || !platform->window()) return 0.0f;
    return platform->systemScale();
}

void CFrame::systemScaleChanged(float scale) {
    // Unusable scales are dropped silently; the frame's own scale never changes here, only the
    // editor may call setScale.
    if (editorInterface && isUsableScale(scale)) editorInterface->systemScaleChanged(scale);
}

CPosition CFrame::toFrame(CPosition windowPoint) const { return logicalPoint(windowPoint, frameScale); }

bool CFrame::isOpen() const { return open; }

void CFrame::idle() {
    // Input delivered here may make the host close the editor; the frame
    // (and its window layer) stay until the pass is done.
    ViewGuard keep(this);
    platform->dispatchEvents();
    if (open) repaintDirtyChildren();
    platform->updateWindow();
}

void CFrame::runEditorIdle() {
    if (editorInterface) editorInterface->runIdleTasks();
}

uint32_t CFrame::ticks() { return platform->ticks(); }

int32_t CFrame::knobMode() { return editorInterface ? editorInterface->getKnobMode() : 0; }

bool CFrame::moveHostWindow(int32_t, int32_t) { return false; }

bool CFrame::hostWindowPosition(int32_t& x, int32_t& y) {
    if (!open) return false;
    return platform->hostWindowPosition(x, y);
}

bool CFrame::setFrameSize(int32_t width, int32_t height) {
    if (!open) return false;
    // width and height are logical; the top-left corner is kept and only the size changes.
    if (width == viewRect.width() && height == viewRect.height()) return false;
    const CRectangle newRect(viewRect.left, viewRect.top, viewRect.left + width,
                             viewRect.top + height);
    platform->releaseBackBuffer();
    // When the window layer reports true the frame returns without touching viewRect; only on
    // false does it set its own rectangle here.
    if (platform->resizeWindowChain(deviceLength(width, frameScale), deviceLength(height, frameScale)))
        return true;
    CViewContainer::setViewRect(newRect, true);
    return true;
}

bool CFrame::hostWindowRect(CRectangle& rect) {
    if (!open) return false;
    return platform->hostWindowRect(rect);
}

bool CFrame::setModalView(CView* view) {
    // A null view always passes this test and simply removes the current modal view.
    if (view && (modalView || view->isAttached())) return false;
    if (modalView) removeChild(modalView, false);
    modalView = view;
    if (!view) return true;
    if (addChild(view)) return true;
    // When addChild refuses the view the frame is left with no modal view, since the old one was
    // already removed.
    modalView = nullptr;
    return false;
}

CView* CFrame::getModalView() const { return modalView; }

void CFrame::beginEdit(int32_t index) {
    // Without an editor nothing is recorded, so no end-edit can be owed to an absent editor.
    if (!editorInterface) return;
    // Recorded before the call: a host that closes the editor from inside
    // it is still owed the end.
    pendingEdits.push_back(index);
    editorInterface->beginEdit(index);
}

void CFrame::endEdit(int32_t index) {
    if (!editorInterface) return;
    // The search starts at the newest entry: pending {5, 2, 5} with endEdit(5) becomes {5, 2}; an
    // index with no entry is still passed on.
    for (auto i = pendingEdits.rbegin(); i != pendingEdits.rend(); ++i)
        if (*i == index) {
            // std::next(i).base() is the forward iterator of the element i refers to.
            pendingEdits.erase(std::next(i).base());
            break;
        }
    editorInterface->endEdit(index);
}

bool CFrame::mouseLocation(CPosition& where) { return platform->mouseLocation(where); }

int32_t CFrame::mouseButtons() { return platform->mouseButtons(); }

void CFrame::setCursor(CursorType type) { platform->setCursor(type); }

void CFrame::setFocusView(CView* view) {
    // The flag is global, so a setFocusView issued from a focusLost or notify handler of any frame
    // is silently dropped.
    if (view == focusView || focusChangeRunning) return;
    focusChangeRunning = true;
    CView* old = focusView;
    ViewGuard keepNew(view);
    ViewGuard keepOld(old);
    // Stored before any notification, so handlers asking getFocusView already see the new view;
    // both views are kept alive by the guards meanwhile.
    focusView = view;
    if (view && view->acceptsFocus()) {
        view->setDirty(true);
        for (CView* p = view->getParent(); p && p != this; p = p->getParent())
            p->notify(view, kMsgNewFocusView);
    }
    if (old) {
        if (old->acceptsFocus()) {
            old->setDirty(true);
            for (CView* p = old->getParent(); p && p != this; p = p->getParent())
                p->notify(old, kMsgOldFocusView);
        }
        // focusLost goes to the old view whether or not it accepts focus, after the new view has
        // been announced.
        old->focusLost();
    }
    focusChangeRunning = false;
}

CView* CFrame::getFocusView() const { return focusView; }

void CFrame::viewRemoved(CView* view) {
    if (!view) return;
    // Each pointer is cleared when it is the removed view or any view below it.
    if (isWithin(mouseOverView, view)) mouseOverView = nullptr;
    if (isWithin(focusView, view)) focusView = nullptr;
    if (isWithin(modalView, view)) modalView = nullptr;
}

bool CFrame::setDropActive(bool state) {
    // Turning off an inactive target succeeds without a window; turning on an active one revokes
    // and registers again.
    if (!dropActive && !state) return true;
    if (!platform->window()) return false;
    if (dropActive) platform->revokeDropTarget();
    if (state) platform->registerDropTarget();
    dropActive = state;
    return true;
}

bool CFrame::isDropActive() const { return dropActive; }

void CFrame::setOpen(bool state) { open = state; }

bool CFrame::markDirtyIn(const CRectangle& r) {
    for (Node* n = firstChild; n; n = n->next) {
        const CRectangle& v = n->view->getViewRect();
        // Edges are inclusive, so a rectangle that only touches a child's border (r.right ==
        // v.left) still marks it; grandchildren are not examined.
        if (r.right >= v.left && r.left <= v.right && r.bottom >= v.top && r.top <= v.bottom)
            n->view->setDirty(true);
    }
    return false;
}

MouseObserver* CFrame::getMouseObserver() const { return mouseObserver; }

void CFrame::setMouseObserver(MouseObserver* observer) { mouseObserver = observer; }

// ---- drawing and invalidation ------------------------------------------------

void CFrame::draw(CDrawContext* context) { drawInRect(context, windowRect()); }

void CFrame::drawInRect(CDrawContext* context, const CRectangle& windowUpdate) {
    CDrawContext* c = context;
    if (c)
        c->retain();
    else
        c = makeDrawContext();
    if (!c) return;
    // Whoever made the context, it draws this frame's logical pixels.
    c->setScale(frameScale);
    // Rounded outwards, so a window update (0, 0, 3, 3) at scale 2 becomes (0, 0, 2, 2) and no
    // device pixel is missed.
    const CRectangle update = logicalRectOutward(windowUpdate, frameScale);
    const CRectangle saved = c->clipRect();
    c->setClipRect(intersection(update, saved));
    // An empty update draws nothing, but the caller's clip is still restored before release.
    if (update.width() > 0 && update.height() > 0) CViewContainer::drawInRect(c, update);
    c->setClipRect(saved);
    c->release();
}

void CFrame::invalidateRect(CRectangle rect) {
    // A hidden frame invalidates nothing.
    if (visible) platform->invalidateRect(deviceRectOutward(rect, frameScale));
}

void CFrame::invalidate() {
    if (visible) platform->invalidateRect(deviceRectOutward(viewRect, frameScale));
    // The frame's dirty flag is cleared even when it is hidden.
    setDirty(false);
}

CDrawContext* CFrame::makeDrawContext() { return platform->makeDrawContext(); }

PlatformWindow CFrame::getParentWindow() const { return platform->parentWindow(); }

PlatformWindow CFrame::getWindow() const { return platform->window(); }

// ---- mouse -------------------------------------------------------------------

void CFrame::endMouseGesture(CPosition where) { endGestureAt(toFrame(where)); }

void CFrame::endGestureAt(CPosition where) {
    // The container's mouseUp is sent with no buttons, and only while a mouse-down view exists.
    if (mouseDownView) CViewContainer::mouseUp(where, 0);
}

MouseResult CFrame::mouseUp(CPosition where, int32_t buttons) {
    return CViewContainer::mouseUp(toFrame(where), buttons);
}

MouseResult CFrame::mouseDown(CPosition windowPoint, int32_t buttons) {
    const CPosition where = toFrame(windowPoint);
    // A gesture that never got its button-up is finished first; mouseDownView is then cleared
    // whatever that mouseUp left.
    endGestureAt(where);
    mouseDownView = nullptr;
    if (focusView) setFocusView(nullptr);
    if (CView* hover = mouseOverView) {
        ViewGuard guard(hover);
        hover->mouseExited(where, buttons);
        if (mouseObserver) mouseObserver->onMouseExited(hover, this);
        mouseOverView = nullptr;
    }
    if (mouseObserver) mouseObserver->onMouseDown(this, where);
    if (CView* modal = modalView) {
        ViewGuard guard(modal);
        // Handled only if the modal view is hit, answers kMouseHandled and is still the modal view
        // afterwards, since it may have removed itself.
        if (modal->hitTest(where, buttons) && modal->mouseDown(where, buttons) == kMouseHandled &&
            modalView == modal) {
            mouseDownView = modal;
            return kMouseHandled;
        }
        return kMouseNotHandled;
    }
    return CViewContainer::mouseDown(where, buttons);
}

MouseResult CFrame::mouseMoved(CPosition windowPoint, int32_t buttons) {
    const CPosition where = toFrame(windowPoint);
    // Leave notification is requested once per entry into the window; mouseExited re-arms it.
    if (!tracking) {
        platform->requestMouseLeave();
        tracking = true;
    }
    if (mouseObserver) mouseObserver->onMouseMoved(this, where);
    if (CView* modal = modalView) {
        ViewGuard guard(modal);
        return modal->mouseMoved(where, buttons);
    }
    const MouseResult routed = CViewContainer::mouseMoved(where, buttons);
    // Any answer from the container routing ends the move here, so hover changes are not looked at
    // during a drag.
    if (routed != kMouseNotHandled) return routed;

    CView* view = findViewAt(where, true);
    if (view != mouseOverView) {
        if (CView* old = mouseOverView) {
            ViewGuard guard(old);
            old->mouseExited(fromFrame(old, where), buttons);
            if (mouseObserver) mouseObserver->onMouseExited(old, this);
        }
        mouseOverView = nullptr;
        if (view) {
            ViewGuard guard(view);
            // Recorded before the call: a view that removes itself while
            // being entered is forgotten again through viewRemoved.
            mouseOverView = view;
            view->mouseEntered(fromFrame(view, where), buttons);
            if (mouseObserver) mouseObserver->onMouseEntered(view, this);
        }
        // A hover change answers kMouseHandled and sends no mouseMoved for that position.
        return kMouseHandled;
    }
    if (view) {
        ViewGuard guard(view);
        // Buttons are passed only while a mouse-down view exists, otherwise 0.
        return view->mouseMoved(fromFrame(view, where), mouseDownView ? buttons : 0);
    }
    return kMouseNotHandled;
}

MouseResult CFrame::mouseExited(CPosition windowPoint, int32_t buttons) {
    const CPosition where = toFrame(windowPoint);
    if (CView* hover = mouseOverView) {
        ViewGuard guard(hover);
        hover->mouseExited(fromFrame(hover, where), buttons);
        if (mouseObserver) mouseObserver->onMouseExited(hover, this);
    }
    mouseOverView = nullptr;
    // Cleared so the next mouseMoved asks the layer for leave notification again.
    tracking = false;
    return kMouseHandled;
}

bool CFrame::wheelOnAxis(CPosition windowPoint, WheelAxis axis, float distance, int32_t buttons) {
    const CPosition where = toFrame(windowPoint);
    // No wheel during a drag; the modal view takes it when set, even if the pointer is elsewhere.
    if (mouseDownView) return false;
    CView* target = modalView ? modalView : findViewAt(where, false);
    if (!target) return false;
    ViewGuard guard(target);
    return target->wheelOnAxis(where, axis, distance, buttons);
}

void CFrame::dragEnter(CDragContainer* drag, CPosition where) {
    CViewContainer::dragEnter(drag, toFrame(where));
}

void CFrame::dragMove(CDragContainer* drag, CPosition where) {
    CViewContainer::dragMove(drag, toFrame(where));
}

void CFrame::dragLeave(CDragContainer* drag, CPosition where) {
    CViewContainer::dragLeave(drag, toFrame(where));
}

bool CFrame::drop(CDragContainer* drag, CPosition where) {
    return CViewContainer::drop(drag, toFrame(where));
}

// ---- keys and focus ------------------------------------------------------------

int32_t CFrame::keyDown(VstKeyCode& key) {
    if (CView* focus = focusView) {
        ViewGuard guard(focus);
        const int32_t result = focus->keyDown(key);
        // -1 means not taken; Tab handling is reached only when neither the focus nor the modal
        // view took the key.
        if (result != -1) return result;
    }
    if (CView* modal = modalView) {
        ViewGuard guard(modal);
        const int32_t result = modal->keyDown(key);
        if (result != -1) return result;
    }
    if (key.virt == kVirtualKeyTab)
        return moveFocus(focusView, (key.modifier & kKeyModifierShift) != 0) ? 1 : -1;
    return -1;
}

int32_t CFrame::keyUp(VstKeyCode& key) {
    if (CView* focus = focusView) {
        ViewGuard guard(focus);
        const int32_t result = focus->keyUp(key);
        if (result != -1) return result;
    }
    if (CView* modal = modalView) {
        ViewGuard guard(modal);
        const int32_t result = modal->keyUp(key);
        if (result != -1) return result;
    }
    return -1;
}

bool CFrame::moveFocus(CView* old, bool reverse) {
    if (modalView) {
        // A modal container moves focus inside itself; a modal view that is not a container simply
        // takes the focus unless it already had it.
        if (isContainer(modalView))
            return static_cast<CViewContainer*>(modalView)->moveFocus(old, reverse);
        if (old == modalView) return false;
        setFocusView(modalView);
        return true;
    }
    if (!old) {
        // With no starting view and no focus the container search starts from its beginning.
        if (!focusView) return CViewContainer::moveFocus(nullptr, reverse);
        old = focusView;
    }
    if (hasChild(old)) {
        if (CViewContainer::moveFocus(old, reverse)) return true;
        // Passing the last child clears the focus and reports false.
        setFocusView(nullptr);
        return false;
    }
    // Nested: let each enclosing container look past the branch the focus is
    // in; the frame, reached last, looks past its own child and clears the
    // focus when the end of the tree has been passed.
    CView* came = old;
    // Each ancestor is asked with the branch it was reached through (came), so it searches past
    // that branch; the walk stops at the first non-container.
    for (CView* a = old->getParent(); isContainer(a); came = a, a = a->getParent())
        if (static_cast<CViewContainer*>(a)->moveFocus(came, reverse)) return true;
    return CViewContainer::moveFocus(old, reverse);
}

// ---- children ------------------------------------------------------------------

bool CFrame::removeChild(CView* view, bool forget) {
    // Cleared before the container removes the view.
    if (view && view == modalView) modalView = nullptr;
    return CViewContainer::removeChild(view, forget);
}

bool CFrame::removeAllChildren(bool forget) {
    modalView = nullptr;
    focusView = nullptr;
    mouseOverView = nullptr;
    return CViewContainer::removeAllChildren(forget);
}

EditorInterface* CFrame::editor() { return editorInterface; }

bool CFrame::isKindOf(const char* className) const {
    // A null name falls through to the container's answer.
    if (className && std::strcmp(className, "CFrame") == 0) return true;
    return CViewContainer::isKindOf(className);
}

CView* CFrame::clone() const { return nullptr; }

}  // namespace toolkit
