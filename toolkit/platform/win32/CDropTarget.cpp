// The OLE drop target of a frame's window and the process's current drag
// payload. See CDropTarget.h.
#include "toolkit/platform/win32/CDropTarget.h"

#include "toolkit/CFrame.h"
#include "toolkit/ViewGuard.h"
#include "toolkit/platform/win32/DropEffect.h"
#include "toolkit/platform/win32/WinDragContainer.h"

namespace toolkit {

namespace {

// The drag in progress and the target that started it.
CDragContainer* current = nullptr;
// Only the target named here routes, ends or releases the current payload; any other target's
// DragOver, DragLeave and Drop return without touching it.
CDropTarget* currentOwner = nullptr;

void clearCurrent() {
    // The globals are cleared before the release, so anything the release sets off already sees no
    // drag in progress.
    CDragContainer* payload = current;
    current = nullptr;
    currentOwner = nullptr;
    if (payload) payload->release();
}

CPosition pointer(CFrame* frame) {
    CPosition where;
    frame->mouseLocation(where);
    return where;
}

// A target whose frame went away during the call accepts nothing.
void answerEffect(DWORD* effect, bool hasFrame) {
    // A null effect pointer is skipped, and the frame is checked again because the routed call may
    // have cleared it through forgetFrame.
    if (effect) *effect = hasFrame ? win32::chooseDropEffect(*effect) : DROPEFFECT_NONE;
}

}  // namespace

CDropTarget::CDropTarget(CFrame* owner) : frame(owner) {}

CDropTarget::~CDropTarget() {
    // Only the owning target drops the process's payload, so another target's drag survives this
    // one's destruction.
    if (currentOwner == this) clearCurrent();
}

CDragContainer* CDropTarget::currentDrag() { return current; }

HRESULT STDMETHODCALLTYPE CDropTarget::QueryInterface(REFIID iid, void** object) {
    if (!object) return E_POINTER;
    if (IsEqualIID(iid, IID_IDropTarget) || IsEqualIID(iid, IID_IUnknown)) {
        *object = static_cast<IDropTarget*>(this);
        AddRef();
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

// The count starts at 0, so the first AddRef yields 1.
ULONG STDMETHODCALLTYPE CDropTarget::AddRef() { return static_cast<ULONG>(++refCount); }

ULONG STDMETHODCALLTYPE CDropTarget::Release() {
    // The decremented value is kept in a local so the member is not read after delete this; a
    // count that went negative answers 0.
    const LONG count = --refCount;
    if (count == 0) delete this;
    return count > 0 ? static_cast<ULONG>(count) : 0;
}

HRESULT STDMETHODCALLTYPE CDropTarget::DragEnter(IDataObject* data, DWORD, POINTL, DWORD* effect) {
    if (!data || !frame) {
        if (effect) *effect = DROPEFFECT_NONE;
        return S_OK;
    }
    CFrame* target = frame;
    ViewGuard keep(target);
    // A DragEnter without DragLeave replaces the stale payload.
    clearCurrent();
    // The payload belongs to these globals until clearCurrent releases it.
    current = new WinDragContainer(data);
    currentOwner = this;
    CDragContainer* payload = current;
    payload->retain();  // the frame's views may end the drag from inside
    target->dragEnter(payload, pointer(target));
    payload->release();
    answerEffect(effect, frame != nullptr);
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CDropTarget::DragOver(DWORD, POINTL, DWORD* effect) {
    if (!frame) {
        if (effect) *effect = DROPEFFECT_NONE;
        return S_OK;
    }
    // Without a payload of its own, the effect is left as OLE passed it in.
    if (!current || currentOwner != this) return S_OK;
    CFrame* target = frame;
    ViewGuard keep(target);
    CDragContainer* payload = current;
    payload->retain();
    target->dragMove(payload, pointer(target));
    payload->release();
    answerEffect(effect, frame != nullptr);
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CDropTarget::DragLeave() {
    if (!frame || !current || currentOwner != this) return S_OK;
    CFrame* target = frame;
    ViewGuard keep(target);
    CDragContainer* payload = current;
    payload->retain();
    target->dragLeave(payload, pointer(target));
    payload->release();
    // Ownership is checked again because the frame's dragLeave may already have ended the drag.
    if (currentOwner == this) endDrag();
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CDropTarget::Drop(IDataObject*, DWORD, POINTL, DWORD* effect) {
    if (!frame) {
        if (effect) *effect = DROPEFFECT_NONE;
        return S_OK;
    }
    // Drop never writes effect when a frame exists, so the source's value stands.
    if (!current || currentOwner != this) return S_OK;
    CFrame* target = frame;
    ViewGuard keep(target);
    CDragContainer* payload = current;
    payload->retain();
    target->drop(payload, pointer(target));
    payload->release();
    if (currentOwner == this) endDrag();
    return S_OK;
}

void CDropTarget::forgetFrame() {
    CFrame* gone = frame;
    frame = nullptr;
    // A target that does not own the current drag only loses its frame; the other target's payload
    // stays.
    if (currentOwner != this) return;
    // The views are told the drag left them while they still exist.
    CDragContainer* payload = current;
    // On a repeat call the frame is already null, so no dragLeave is sent to anything.
    if (gone && payload) {
        payload->retain();
        gone->dragLeave(payload, pointer(gone));
        payload->release();
    }
    if (currentOwner == this) endDrag();
}

void CDropTarget::endDrag() { clearCurrent(); }

}  // namespace toolkit
