// The actions of the stress run, one table with a weight per kind: window
// messages to the editor's window as the system or a careless user would
// send them (buttons, moves and wheel with coordinates up to +-32767, leave,
// focus, capture, paint, size, keys; posted or sent), the host calls that
// reach the editor (effEditIdle/Open/Close/GetRect/KeyDown/KeyUp,
// effSetEditKnobMode, setParameter with odd indices and values,
// suspend/resume, sample-rate and block-size changes), the host destroying
// its window, arming the host to re-enter from the editor's next request,
// and the drag tracker's calls on the window's drop target.
//
// Every action writes its journal entry (CrashReport.h) with the values it
// drew before it runs, and pumps the thread's messages afterwards, so a
// crash or hang names what led to it and a seed replays the same run.
#pragma once

#include <windows.h>

#include <cstdint>

namespace editor_stress {

class DragTracker;
class StressHost;
class StressRandom;

struct StressState {
    StressHost& host;
    DragTracker& tracker;
    StressRandom& random;
    WPARAM heldButtons = 0;  // MK_* bits of the buttons the run pressed last
};

// Runs one action drawn from the table.
void runRandomAction(StressState& state);

// Dispatches what is waiting for this thread (at most a bounded number of
// messages, so a window that keeps posting cannot hang the run).
void pumpMessages();

}  // namespace editor_stress
