// The actions of the stress run: one table per window system with a weight
// per kind. The host calls that reach the editor are the same everywhere
// (StressActions.cpp): effEditIdle/Open/Close/GetRect/KeyDown/KeyUp,
// effSetEditKnobMode, the scale message with usable and unusable scales,
// setParameter with odd indices and values,
// suspend/resume, sample-rate and block-size changes, the host destroying
// its window, and arming the host to re-enter from the editor's next
// request. The window system's own (WindowActionsWin32.cpp: window messages
// and the drag tracker's calls on the window's drop target;
// WindowActionsX11.cpp: X events sent to the editor's window) make up the
// rest of its table.
//
// Every action writes its journal entry (CrashReport.h) with the values it
// drew before it runs, and the host handles what is waiting for it
// afterwards, so a crash or hang names what led to it and a seed replays
// the same run.
#pragma once

#include <cstddef>
#include <cstdint>

namespace editor_stress {

class StressHost;
class StressRandom;

struct StressState {
    StressHost& host;
    StressRandom& random;
    uint32_t heldButtons = 0;  // the window system's bits of the buttons the run pressed last
};

struct ActionKind {
    int32_t weight;
    void (*run)(StressState&);
};

// Runs one action drawn from the window system's table.
void runRandomAction(StressState& state);

// The host calls, for the tables.
void editIdle(StressState& s);
void editOpen(StressState& s);
void editClose(StressState& s);
void editGetRect(StressState& s);
void editKey(StressState& s);
void knobMode(StressState& s);
void scaleMessage(StressState& s);
void setParameter(StressState& s);
void suspendResume(StressState& s);
void sampleRate(StressState& s);
void blockSize(StressState& s);
void hostDestroysWindow(StressState& s);
void armReentry(StressState& s);

// The window system's part (WindowActions*.cpp).
const ActionKind* windowActionTable(size_t& count);
// After every action: the host handles what is waiting for it.
void afterAction(StressState& state);
// At the end of a seed, before the editor is closed: whatever the window
// system's actions still hold is let go.
void endWindowActions(StressState& state);

}  // namespace editor_stress
