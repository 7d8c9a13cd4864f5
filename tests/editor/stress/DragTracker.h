// Plays the system's drag tracker against the editor's window: takes the
// drop target registered for a window (the OLE property
// "OleDropTargetInterface", where both Windows and wine keep it), holds its
// own reference to it as the tracker does for the length of a drag, and
// calls DragEnter, DragOver, DragLeave and Drop on it whether or not the
// editor is still open. The data offered is a file list or text.
#pragma once

#include <windows.h>
#include <ole2.h>

#include <cstdint>

namespace editor_stress {

class StressRandom;

class DragTracker {
public:
    DragTracker() = default;
    DragTracker(const DragTracker&) = delete;
    DragTracker& operator=(const DragTracker&) = delete;
    ~DragTracker() { letGo(); }

    // Starts a drag over `window`: takes its target (if it has one) and calls
    // DragEnter. A drag still held is given up first, without DragLeave (a
    // tracker that lost its source). Answers whether a target was found.
    bool enter(HWND window, StressRandom& random);
    void over(StressRandom& random);
    // DragLeave, then the tracker lets go.
    void leave();
    // Drop, then the tracker lets go.
    void drop(StressRandom& random);
    // Lets go without a call.
    void letGo();
    bool holding() const { return target != nullptr; }
    // The effect the target answered last.
    DWORD lastEffect() const { return effect; }

private:
    IDropTarget* target = nullptr;
    IDataObject* data = nullptr;
    DWORD effect = 0;
};

}  // namespace editor_stress
