/*
 * Keeps child views in a doubly linked list of Nodes, retaining each child while it is listed, and
 * acts for them as one view. Drawing walks the list first to last, so later children paint on top,
 * while hit tests, mouse, wheel, drag and key routing walk it last to first so the topmost child
 * answers first. Points and rectangles arrive in the parent's coordinates and are shifted by
 * viewRect's top-left into the container's own before reaching children. mouseDownView and
 * dragTargetView remember the child that took a press or a drag, and are cleared whenever that
 * child leaves. attachTo sets the frame before attaching children, which read it through this
 * container; the optional offscreen surface is made lazily at attach or draw time.
 */
#include "toolkit/CViewContainer.h"

#include <cstring>

#include "toolkit/CBitmap.h"
#include "toolkit/CControl.h"
#include "toolkit/CDrawContext.h"
#include "toolkit/CFrame.h"
#include "toolkit/COffscreenContext.h"
#include "toolkit/Messages.h"
#include "toolkit/ViewGuard.h"

namespace toolkit {

namespace {

// Moves a point from the parent's coordinates into this container's: (30, 40) with origin (10, 10)
// gives (20, 30).
CPosition minus(CPosition p, const CPosition& origin) {
    return p.offset(-origin.x, -origin.y);
}

// Null-safe; every static_cast to CViewContainer in this file is guarded by it.
bool isContainer(const CView* view) { return view && view->isKindOf("CViewContainer"); }

}  // namespace

CViewContainer::CViewContainer(const CRectangle& size) : CView(size) {
    frame = nullptr;
    setDirty(true);
}

// Children are cloned, not shared, so the copy owns its own subtree; the offscreen surface is not
// copied and is made again on first draw or attach.
CViewContainer::CViewContainer(const CViewContainer& other)
    : CView(other),
      backgroundColour(other.backgroundColour),
      backgroundOffsetPoint(other.backgroundOffsetPoint),
      offscreenDrawing(other.offscreenDrawing) {
    setDirty(true);
    for (Node* n = other.firstChild; n; n = n->next) addChild(n->view->clone());
}

// Releases every child (dropping a creator's reference where another holder remains), then the
// surface.
CViewContainer::~CViewContainer() {
    CViewContainer::removeAllChildren(true);
    releaseOffscreen();
}

// Linear search; a null view always yields null.
CViewContainer::Node* CViewContainer::findNode(CView* view) const {
    if (!view) return nullptr;
    for (Node* n = firstChild; n; n = n->next)
        if (n->view == view) return n;
    return nullptr;
}

// Frees only the node, never the view; routing pointers naming the view are cleared so no later
// mouse or drag event reaches a removed child.
void CViewContainer::unlinkNode(Node* node) {
    if (node->previous)
        node->previous->next = node->next;
    else
        firstChild = node->next;
    if (node->next)
        node->next->previous = node->previous;
    else
        lastChild = node->previous;
    if (mouseDownView == node->view) mouseDownView = nullptr;
    if (dragTargetView == node->view) dragTargetView = nullptr;
    delete node;
}

// Any old surface is released first, so a resize or scale change never leaves two; the new one has
// viewRect's width and height.
void CViewContainer::createOffscreen() {
    releaseOffscreen();
    offscreen = new COffscreenContext(frame, viewRect.width(), viewRect.height(), kColorBlack);
}

void CViewContainer::releaseOffscreen() {
    if (offscreen) offscreen->release();
    offscreen = nullptr;
}

// rect must be in the parent's coordinates; with neither parent nor frame the request is dropped.
void CViewContainer::invalidateUpward(const CRectangle& rect) {
    if (parent)
        parent->invalidateRect(rect);
    else if (frame)
        frame->invalidateRect(rect);
}

// The walk starts at view itself, so a container counts as its own ancestor.
bool CViewContainer::isAncestorOf(const CView* view) const {
    for (const CView* v = view; v; v = v->getParent())
        if (v == this) return true;
    return false;
}

// ---- children ------------------------------------------------------------

bool CViewContainer::addChildBefore(CView* view, CView* before) {
    // Null views, views attached elsewhere and views already listed here are refused without side
    // effects.
    if (!view || view->isAttached() || findNode(view)) return false;
    Node* node = new Node{view, nullptr, nullptr};
    if (!firstChild) {
        firstChild = lastChild = node;
    } else {
        Node* at = findNode(before);
        // An unknown or null `before` makes this an append, the same as addChild.
        if (!at) at = lastChild;
        node->next = at;
        node->previous = at->previous;
        if (at->previous)
            at->previous->next = node;
        else
            firstChild = node;
        at->previous = node;
    }
    // One reference per listed child, given back in removeChild or removeAllChildren.
    view->retain();
    // An unattached container attaches its children later, in its own attachTo loop.
    if (attached) {
        view->attachTo(this);
        view->invalidate();
    }
    return true;
}

bool CViewContainer::addChildWithMouseArea(CView* view, const CRectangle& area, bool enabled) {
    // On failure the mouse settings are left untouched and nothing is retained.
    if (!addChild(view)) return false;
    view->setMouseEnabled(enabled);
    view->setMouseArea(area);
    return true;
}

// Appends, so the new child is drawn last (on top) and hit-tested first.
bool CViewContainer::addChild(CView* view) {
    if (!view || view->isAttached() || findNode(view)) return false;
    Node* node = new Node{view, nullptr, lastChild};
    if (lastChild)
        lastChild->next = node;
    else
        firstChild = node;
    lastChild = node;
    view->retain();
    if (attached) {
        view->attachTo(this);
        view->invalidate();
    }
    return true;
}

bool CViewContainer::removeChild(CView* view, bool forget) {
    Node* node = findNode(view);
    if (!node) return false;
    // Invalidated while still listed, so the area it covered is repainted through this container.
    view->invalidate();
    if (frame) frame->viewRemoved(view);
    if (attached) view->detachFrom(this);
    unlinkNode(node);
    // Drop the creator's reference only if someone still holds one besides
    // this container: a count never goes below zero, even for a creator
    // that already released its own.
    if (forget && view->referenceCount() > 1) view->release();
    view->release();
    return true;
}

bool CViewContainer::removeAllChildren(bool forget) {
    // Always removes the head, so the loop ends exactly when the list is empty; unlike removeChild
    // it invalidates nothing.
    while (firstChild) {
        CView* view = firstChild->view;
        if (frame) frame->viewRemoved(view);
        if (attached) view->detachFrom(this);
        unlinkNode(firstChild);
        if (forget && view->referenceCount() > 1) view->release();
        view->release();
    }
    mouseDownView = nullptr;
    dragTargetView = nullptr;
    return true;
}

bool CViewContainer::hasChild(CView* view) const { return findNode(view) != nullptr; }

int32_t CViewContainer::childCount() const {
    int32_t n = 0;
    // A full walk each call; no count is cached.
    for (Node* node = firstChild; node; node = node->next) ++n;
    return n;
}

CView* CViewContainer::childAt(int32_t index) const {
    if (index < 0) return nullptr;
    // Index 2 of three children returns the third; a negative or too large index returns null.
    for (Node* node = firstChild; node; node = node->next)
        if (index-- == 0) return node->view;
    return nullptr;
}

// Matches against each child's mouse area, not its view rect. With deep set, the nested
// container's answer is returned as is, even when that is null.
CView* CViewContainer::findViewAt(CPosition where, bool deep) {
    if (!frame || !visible) return nullptr;
    const CPosition local = minus(where, viewRect.topLeft());
    for (Node* n = lastChild; n; n = n->previous) {
        CView* child = n->view;
        if (!child->isVisible() || !child->getMouseArea().pointInside(local)) continue;
        if (deep && isContainer(child))
            return static_cast<CViewContainer*>(child)->findViewAt(local, true);
        return child;
    }
    return nullptr;
}

CViewContainer* CViewContainer::findContainerAt(CPosition where, bool deep) {
    if (!frame) return nullptr;
    const CPosition local = minus(where, viewRect.topLeft());
    for (Node* n = lastChild; n; n = n->previous) {
        CView* child = n->view;
        if (!child->isVisible() || !child->getMouseArea().pointInside(local)) continue;
        if (deep && isContainer(child))
            return static_cast<CViewContainer*>(child)->findContainerAt(local, true);
        // The topmost child under the point ends the search; if it is not a container (or deep is
        // off) this container is the answer.
        break;
    }
    return this;
}

// ---- background -----------------------------------------------------------

void CViewContainer::setBackgroundColor(const CRgba& colour) {
    backgroundColour = colour;
    setDirty(true);
}

CRgba CViewContainer::backgroundColor() const { return backgroundColour; }

void CViewContainer::setBackgroundOffset(const CPosition& offset) { backgroundOffsetPoint = offset; }

CPosition& CViewContainer::backgroundOffset() { return backgroundOffsetPoint; }

// The bitmap is drawn at (0, 0) in its own size from backgroundOffsetPoint, clipped to rect within
// the current clip, which is restored afterwards; the colour path fills and frames the container's
// whole local area.
void CViewContainer::paintBackground(CDrawContext* context, const CRectangle& rect) {
    if (!context) return;
    if (backgroundBitmap) {
        const CRectangle saved = context->clipRect();
        context->setClipRect(intersection(rect, saved));
        const CRectangle dest(0, 0, backgroundBitmap->width(), backgroundBitmap->height());
        if (transparent)
            backgroundBitmap->drawTransparent(context, dest, backgroundOffsetPoint);
        else
            backgroundBitmap->draw(context, dest, backgroundOffsetPoint);
        context->setClipRect(saved);
        return;
    }
    // An opaque colour behind a transparent container would hide what the
    // container is meant to show through; a translucent one is still wanted.
    if (transparent && backgroundColour.alpha == 255) return;
    // Without a graphics object there is nothing to paint on.
    if (!context->graphics()) return;
    context->setFillColor(backgroundColour);
    context->setFrameColor(backgroundColour);
    const CRectangle all(0, 0, viewRect.width(), viewRect.height());
    context->fillRect(all);
    context->frameRect(all);
}

void CViewContainer::setOffscreenDrawing(bool state) {
    offscreenDrawing = state;
    // Turning it on defers creation to the next draw or attach; turning it off frees the surface
    // at once.
    if (!state) releaseOffscreen();
}

// ---- focus, dirty, clipping --------------------------------------------------

bool CViewContainer::moveFocus(CView* current, bool reverse) {
    // With no current view the first focusable child in walk order wins; otherwise children up to
    // and including current are skipped.
    bool passed = current == nullptr;
    for (Node* n = reverse ? lastChild : firstChild; n; n = reverse ? n->previous : n->next) {
        CView* child = n->view;
        if (!passed) {
            if (child == current) passed = true;
            continue;
        }
        if (child->acceptsFocus()) {
            if (frame) frame->setFocusView(child);
            child->focusGained();
            return true;
        }
        // Nested containers are searched from their own start, with no current view.
        if (isContainer(child) && static_cast<CViewContainer*>(child)->moveFocus(nullptr, reverse))
            return true;
    }
    return false;
}

bool CViewContainer::repaintDirtyChildren() {
    if (!visible) return true;
    // A dirty container repaints its whole rect in one invalidation and does not visit its
    // children.
    if (CView::isDirty()) {
        invalidateUpward(viewRect);
        return true;
    }
    for (Node* n = firstChild; n; n = n->next) {
        CView* child = n->view;
        if (!child->isDirty() || !child->isVisible()) continue;
        if (isContainer(child))
            static_cast<CViewContainer*>(child)->repaintDirtyChildren();
        else
            child->invalidate();
    }
    return true;
}

// rect is local; it is moved to parent coordinates, cut to viewRect, cut by each ancestor up to
// the frame, then moved back. Example: viewRect (10, 10, 110, 60), rect (-5, 0, 50, 20) gives (5,
// 10, 60, 30), cut to (10, 10, 60, 30), returned as (0, 0, 50, 20).
void CViewContainer::clipToVisible(CRectangle& out, CRectangle rect) {
    const CPosition origin = viewRect.topLeft();
    out = rect.offset(origin.x, origin.y).intersect(viewRect);
    // The frame is the root view, so recursion stops there.
    if (static_cast<CView*>(frame) != this) {
        if (isContainer(parent))
            static_cast<CViewContainer*>(parent)->clipToVisible(out, out);
        else if (frame)
            frame->clipToVisible(out, out);
    }
    out.offset(-origin.x, -origin.y);
}

bool CViewContainer::childNeedsUpdate(CView* child, const CRectangle& rect) {
    return child && child->overlapsRect(rect) && child->isVisible();
}

// Visibility is not checked here, only mouse enablement and each child's own hit test.
bool CViewContainer::hitTestChildren(CPosition where, int32_t buttons) {
    const CPosition local = minus(where, viewRect.topLeft());
    for (Node* n = lastChild; n; n = n->previous)
        if (n->view->isMouseEnabled() && n->view->hitTest(local, buttons)) return true;
    return false;
}

// ---- view overrides ------------------------------------------------------------

int32_t CViewContainer::notify(CBaseObject*, const char* message) {
    // Returns 1 for this message and 0 for any other, which lets callers ask whether a view is a
    // container.
    return message == kMsgCheckIfViewContainer ? 1 : 0;
}

void CViewContainer::draw(CDrawContext* context) { drawInRect(context, viewRect); }

// update is in parent coordinates. Example with viewRect (100, 50, 300, 150) and update (120, 60,
// 200, 100): local is (20, 10, 100, 50), and in the offscreen path the surface from (20, 10) is
// copied into (120, 60, 200, 100) of the caller's context.
void CViewContainer::drawInRect(CDrawContext* context, const CRectangle& update) {
    if (!context) return;
    // A surface made before the frame's scale changed would be drawn
    // magnified: make it again at the frame's scale.
    const float frameScale = frame ? frame->scale() : 1.0f;
    if (offscreenDrawing && (!offscreen || offscreen->scale() != frameScale)) createOffscreen();
    const bool viaOffscreen = offscreenDrawing && offscreen;
    const CPosition origin = viewRect.topLeft();

    CDrawContext* target = context;
    // Restored at the end so the caller's context leaves unchanged.
    const CPosition savedScreenOffset = context->screenOffset;
    const CPosition savedDrawOffset = context->drawOffset;
    if (viaOffscreen) {
        target = offscreen;
    } else {
        // In the direct path, children draw in local coordinates through the shifted offsets.
        context->screenOffset.offset(origin.x, origin.y);
        context->drawOffset.offset(origin.x, origin.y);
    }

    const CRectangle inParent = intersection(update, viewRect);
    CRectangle local = inParent;
    local.offset(-origin.x, -origin.y);

    const CRectangle savedClip = context->clipRect();
    CRectangle working = savedClip;
    // Drawing into the offscreen surface happens in this container's own
    // space, so the caller's clip moves by the origin with it. (Moving it to
    // (0, 0) instead would paint the wrong part of the surface whenever the
    // clip does not start at the container's top-left corner.)
    if (viaOffscreen) working.offset(-origin.x, -origin.y);

    const CRectangle clip = intersection(local, working);
    target->setClipRect(clip);
    // Background first so every child paints over it.
    paintBackground(target, local);

    for (Node* n = firstChild; n; n = n->next) {
        CView* child = n->view;
        if (!childNeedsUpdate(child, local)) continue;
        const CRectangle part = intersection(child->getViewRect(), clip);
        // A child whose rect misses the clip is skipped; each drawn child is clipped to its own
        // rect within the clip.
        if (part.width() == 0 || part.height() == 0) continue;
        target->setClipRect(part);
        // The child receives the whole local update rect; its clip limits what it touches.
        child->drawInRect(target, local);
    }
    target->setClipRect(savedClip);

    if (viaOffscreen) {
        if (offscreen->bitmap())
            offscreen->bitmap()->draw(context, inParent, CPosition(local.left, local.top));
    } else {
        context->screenOffset = savedScreenOffset;
        context->drawOffset = savedDrawOffset;
    }
    setDirty(false);
}

// A dirty child counts only if its rect overlaps the container's own (0, 0, width, height) area.
bool CViewContainer::isDirty() const {
    if (CView::isDirty()) return true;
    const CRectangle own(0, 0, viewRect.width(), viewRect.height());
    for (Node* n = firstChild; n; n = n->next) {
        if (!n->view->isDirty()) continue;
        if (!intersection(n->view->getViewRect(), own).isEmpty()) return true;
    }
    return false;
}

void CViewContainer::invalidateRect(CRectangle rect) {
    if (!visible) return;
    // rect arrives in local coordinates, is moved to the parent's and cut to viewRect; an empty
    // result invalidates nothing.
    rect.offset(viewRect.left, viewRect.top).intersect(viewRect);
    if (rect.isEmpty()) return;
    invalidateUpward(rect);
}

void CViewContainer::invalidate() {
    if (visible) invalidateUpward(viewRect);
}

MouseResult CViewContainer::mouseDown(CPosition where, int32_t buttons) {
    const CPosition local = minus(where, viewRect.topLeft());
    // Only the topmost visible, mouse-enabled child that is hit gets the press, and its result is
    // returned even when unhandled: lower children get no try.
    for (Node* n = lastChild; n; n = n->previous) {
        CView* child = n->view;
        if (!child->isVisible() || !child->isMouseEnabled() || !child->hitTest(local, buttons))
            continue;
        // Keeps the child alive through calls that may remove it from this container.
        ViewGuard guard(child);
        if (child->isKindOf("CControl")) {
            auto* control = static_cast<CControl*>(child);
            CControlListener* listener = control->getListener();
            // When buttons has a bit of this mask set and the listener returns non-zero, the
            // child's own mouseDown is skipped.
            if (listener && (buttons & 0xF8) && listener->modifierClicked(control, buttons) != 0)
                return kMouseHandled;
        }
        const MouseResult result = child->mouseDown(local, buttons);
        // A child that left the container during its own mouse-down is not
        // tracked.
        if (result == kMouseHandled && hasChild(child)) mouseDownView = child;
        return result;
    }
    return kMouseNotHandled;
}

MouseResult CViewContainer::mouseUp(CPosition where, int32_t buttons) {
    // The release goes to the view that took the press, wherever the pointer now is, and tracking
    // ends.
    if (!mouseDownView) return kMouseNotHandled;
    CView* view = mouseDownView;
    ViewGuard guard(view);
    view->mouseUp(minus(where, viewRect.topLeft()), buttons);
    mouseDownView = nullptr;
    return kMouseHandled;
}

MouseResult CViewContainer::mouseMoved(CPosition where, int32_t buttons) {
    // Only while a press is tracked; once the tracked view stops handling moves, tracking ends.
    if (!mouseDownView) return kMouseNotHandled;
    CView* view = mouseDownView;
    ViewGuard guard(view);
    if (view->mouseMoved(minus(where, viewRect.topLeft()), buttons) == kMouseHandled)
        return kMouseHandled;
    mouseDownView = nullptr;
    return kMouseNotHandled;
}

bool CViewContainer::wheelOnAxis(CPosition where, WheelAxis axis, float distance, int32_t buttons) {
    // Shallow lookup: the direct child under the pointer gets the wheel, and a container child
    // routes it further.
    CView* child = findViewAt(where, false);
    if (!child) return false;
    ViewGuard guard(child);
    return child->wheelOnAxis(minus(where, viewRect.topLeft()), axis, distance, buttons);
}

bool CViewContainer::wheel(CPosition where, float distance, int32_t buttons) {
    return wheelOnAxis(where, kWheelVertical, distance, buttons);
}

// ---- drag routing ----------------------------------------------------------------

void CViewContainer::leaveDragTarget(CDragContainer* drag, CPosition local) {
    // dragTargetView is left as is; every caller overwrites it next.
    if (!dragTargetView) return;
    CView* old = dragTargetView;
    ViewGuard guard(old);
    old->dragLeave(drag, local);
}

void CViewContainer::enterDragTarget(CView* view, CDragContainer* drag, CPosition local) {
    // Stored even when null, so a later move that finds a view counts as a change of target.
    dragTargetView = view;
    if (!view) return;
    ViewGuard guard(view);
    view->dragEnter(drag, local);
}

void CViewContainer::dragEnter(CDragContainer* drag, CPosition where) {
    if (!frame) return;
    const CPosition local = minus(where, viewRect.topLeft());
    leaveDragTarget(drag, local);
    enterDragTarget(findViewAt(where, false), drag, local);
}

void CViewContainer::dragMove(CDragContainer* drag, CPosition where) {
    if (!frame) return;
    const CPosition local = minus(where, viewRect.topLeft());
    CView* view = findViewAt(where, false);
    // A change of view under the pointer sends leave then enter; the same view gets the move.
    if (view != dragTargetView) {
        leaveDragTarget(drag, local);
        enterDragTarget(view, drag, local);
    } else if (dragTargetView) {
        ViewGuard guard(view);
        view->dragMove(drag, local);
    }
}

void CViewContainer::dragLeave(CDragContainer* drag, CPosition where) {
    if (!frame) return;
    CView* target = dragTargetView;
    dragTargetView = nullptr;
    if (target) {
        ViewGuard guard(target);
        target->dragLeave(drag, minus(where, viewRect.topLeft()));
    }
}

bool CViewContainer::drop(CDragContainer* drag, CPosition where) {
    if (!frame) return false;
    const CPosition local = minus(where, viewRect.topLeft());
    CView* view = findViewAt(where, false);
    // A view that was not the target yet gets the drop without a dragEnter.
    if (view != dragTargetView) {
        leaveDragTarget(drag, local);
        dragTargetView = view;
    }
    CView* target = dragTargetView;
    if (!target) return false;
    ViewGuard guard(target);
    const bool result = target->drop(drag, local);
    // The target always gets dragLeave after the drop, and tracking ends.
    target->dragLeave(drag, local);
    dragTargetView = nullptr;
    return result;
}

// ---- keys, geometry, focus ------------------------------------------------------------

int32_t CViewContainer::keyDown(VstKeyCode& key) {
    // Topmost first; -1 means unhandled, and any other value stops the walk and is returned.
    for (Node* n = lastChild; n; n = n->previous) {
        ViewGuard guard(n->view);
        const int32_t result = n->view->keyDown(key);
        if (result != -1) return result;
    }
    return -1;
}

int32_t CViewContainer::keyUp(VstKeyCode& key) {
    for (Node* n = lastChild; n; n = n->previous) {
        ViewGuard guard(n->view);
        const int32_t result = n->view->keyUp(key);
        if (result != -1) return result;
    }
    return -1;
}

void CViewContainer::setViewRect(const CRectangle& rect, bool markDirty) {
    // An equal rect changes nothing and tells no child.
    if (rect == viewRect) return;
    const CRectangle old = viewRect;
    viewRect = rect;
    if (markDirty) setDirty(true);
    const int32_t dw = rect.width() - old.width();
    const int32_t dh = rect.height() - old.height();
    if (dw != 0 || dh != 0) {
        const int32_t n = childCount();
        const bool spreadColumns = (autosize & kSpreadColumns) != 0;
        const bool spreadRows = (autosize & kSpreadRows) != 0;
        int32_t i = 0;
        for (Node* node = firstChild; node; node = node->next, ++i) {
            CView* child = node->view;
            CRectangle v = child->getViewRect();
            CRectangle m = child->getMouseArea();
            const int32_t flags = child->autosizeFlags();
            if (spreadColumns) {
                // Example: dw 30 over three children gives share 10; child 0 widens by 10, child 1
                // moves 10 and widens, child 2 moves 20 and widens. Integer division drops the
                // remainder: dw 31 still gives 10. n is never 0 here, since the loop needs a
                // child.
                const int32_t share = dw / n;
                if (i > 0) {
                    v.offset(share * i, 0);
                    m.offset(share * i, 0);
                }
                v.right += share;
                m.right += share;
            } else if (dw != 0 && (flags & kFollowRight)) {
                v.right += dw;
                m.right += dw;
                // Following right without following left moves the child; following both stretches
                // it.
                if (!(flags & kFollowLeft)) {
                    v.left += dw;
                    m.left += dw;
                }
            }
            if (spreadRows) {
                const int32_t share = dh / n;
                if (i > 0) {
                    v.offset(0, share * i);
                    m.offset(0, share * i);
                }
                v.bottom += share;
                m.bottom += share;
            } else if (dh != 0 && (flags & kFollowBottom)) {
                v.bottom += dh;
                m.bottom += dh;
                if (!(flags & kFollowTop)) {
                    v.top += dh;
                    m.top += dh;
                }
            }
            // Only moved or resized children get a new rect and mouse area.
            if (v != child->getViewRect()) {
                child->setViewRect(v, true);
                child->setMouseArea(m);
            }
        }
    }
    parentResized();
    // Remade at the new size only when a surface already exists.
    if (offscreen && offscreenDrawing) createOffscreen();
}

void CViewContainer::parentResized() {
    for (Node* n = firstChild; n; n = n->next) n->view->parentResized();
}

// Subtracts this origin, then each container ancestor's: origins (10, 10) inside (100, 50) turn
// frame point (150, 80) into (30, 20).
void CViewContainer::convertFromFrame(CPosition& point) {
    point.offset(-viewRect.left, -viewRect.top);
    if (isContainer(parent)) parent->convertFromFrame(point);
}

void CViewContainer::convertToFrame(CPosition& point) {
    point.offset(viewRect.left, viewRect.top);
    if (isContainer(parent)) parent->convertToFrame(point);
}

void CViewContainer::focusLost() {
    for (Node* n = firstChild; n; n = n->next) n->view->focusLost();
}

void CViewContainer::focusGained() {
    for (Node* n = firstChild; n; n = n->next) n->view->focusGained();
}

bool CViewContainer::attachTo(CView* newParent) {
    // Refused before anything changes: an attached container keeps its frame.
    if (!newParent || attached) return false;
    // Set before children attach, since child containers take their frame from this container.
    frame = newParent->getFrame();
    if (offscreenDrawing && !offscreen) createOffscreen();
    for (Node* n = firstChild; n; n = n->next) n->view->attachTo(this);
    parent = newParent;
    attached = true;
    return true;
}

bool CViewContainer::detachFrom(CView* oldParent) {
    (void)oldParent;
    // Clears frame, surface and routing even when not attached, then returns false in that case.
    releaseOffscreen();
    frame = nullptr;
    for (Node* n = firstChild; n; n = n->next) n->view->detachFrom(this);
    // Routing state names children of a tree this container is leaving.
    mouseDownView = nullptr;
    dragTargetView = nullptr;
    if (!attached) return false;
    parent = nullptr;
    attached = false;
    return true;
}

bool CViewContainer::isKindOf(const char* className) const {
    // A null name goes straight to CView's answer.
    if (className && std::strcmp(className, "CViewContainer") == 0) return true;
    return CView::isKindOf(className);
}

// A deep copy, with freshly cloned children.
CView* CViewContainer::clone() const { return new CViewContainer(*this); }

}  // namespace toolkit
