/*
 * Drives a window's registered drop target through DragEnter, DragOver, Drop and DragLeave. It
 * takes a counted reference on enter and releases it in letGo after leave or drop. Each call draws
 * a fresh allowed effect, key state and point. The data object is one of two process-wide stubs, a
 * file list or text, each built on first use.
 */
#include "tests/editor/stress/DragTracker.h"

#include "tests/editor/stress/StressRandom.h"
#include "tests/toolkit/platform/win32/DataObjectStub.h"

namespace editor_stress {

namespace {

using toolkit::testing::DataObjectStub;

// Built once on the first call; every drag that picks files shares this one stub.
DataObjectStub& files() {
    static DataObjectStub stub;
    static bool made = false;
    if (!made) {
        made = true;
        stub.offerFiles = true;
        stub.files = {L"C:\\take one.wav", L"C:\\notes.lnk", L"C:\\dir.d\\two.wav"};
    }
    return stub;
}

DataObjectStub& text() {
    static DataObjectStub stub;
    static bool made = false;
    if (!made) {
        made = true;
        stub.offerText = true;
        stub.text = L"Tovra \u00e4\u00f6\u00fc";
    }
    return stub;
}

// Picks one of the five key states with an index drawn by random.below(5).
DWORD keyState(StressRandom& random) {
    static const DWORD states[] = {0, MK_LBUTTON, MK_RBUTTON, MK_LBUTTON | MK_SHIFT,
                                   MK_LBUTTON | MK_CONTROL};
    return states[random.below(5)];
}

DWORD allowed(StressRandom& random) {
    static const DWORD effects[] = {DROPEFFECT_COPY, DROPEFFECT_MOVE, DROPEFFECT_LINK,
                                    DROPEFFECT_COPY | DROPEFFECT_MOVE | DROPEFFECT_LINK,
                                    DROPEFFECT_NONE};
    return effects[random.below(5)];
}

// Both coordinates span the whole 16-bit signed range, so points far outside any window are
// offered too.
POINTL point(StressRandom& random) {
    return POINTL{random.between(-32768, 32767), random.between(-32768, 32767)};
}

}  // namespace

bool DragTracker::enter(HWND window, StressRandom& random) {
    // Drops any earlier hold without DragLeave, so enter can follow a drag whose source was lost.
    letGo();
    if (!window) return false;
    auto* registered = static_cast<IDropTarget*>(GetPropW(window, L"OleDropTargetInterface"));
    if (!registered) return false;
    target = registered;
    target->AddRef();
    data = random.oneIn(2) ? static_cast<IDataObject*>(&files()) : &text();
    effect = allowed(random);
    target->DragEnter(data, keyState(random), point(random), &effect);
    return true;
}

void DragTracker::over(StressRandom& random) {
    if (!target) return;
    effect = allowed(random);
    target->DragOver(keyState(random), point(random), &effect);
}

void DragTracker::leave() {
    if (!target) return;
    target->DragLeave();
    letGo();
}

void DragTracker::drop(StressRandom& random) {
    if (!target) return;
    effect = allowed(random);
    target->Drop(data, keyState(random), point(random), &effect);
    letGo();
}

void DragTracker::letGo() {
    if (target) target->Release();
    target = nullptr;
    data = nullptr;
}

}  // namespace editor_stress
