// What the stress run tells when the process dies: a journal of the last
// actions (written before each action runs), a fault handler that prints the
// seed, what went wrong and that journal, and a watchdog thread that does
// the same when the UI thread makes no progress for a while (a hang). Both
// end the process at once, with exit code 3 (crash) or 4 (hang); the driver
// then goes on with the next seed.
//
// The journal and the watchdog are the same everywhere (CrashReport.cpp);
// catching the fault is the system's (CrashReportWin32.cpp: an unhandled-
// exception filter; CrashReportPosix.cpp: signal handlers, and the
// sanitizers' report when they end the process).
#pragma once

#include <cstdint>

namespace editor_stress {

namespace crash_report {

// Installs the fault handler and starts the watchdog (hang after
// `hangSeconds` without a new action).
void install(int32_t hangSeconds);
// The seed now running; actions are numbered from 1 within it.
void beginSeed(uint64_t seed);
// Records the next action (printf-style) before it runs.
void action(const char* format, ...);
// Every action is also printed as it is recorded (for replaying a seed).
void setVerbose(bool on);
// Marks progress inside a long action without a new journal entry.
void alive();
// Prints the journal's entries (oldest first), indented.
void printJournal();

// For the system's fault handler: the seed running and the number of its
// last action.
uint64_t seedRunning();
uint32_t lastAction();
// The system's part: installs the fault handler; ends the process at once
// with `code`, without running destructors or exit handlers.
void installFaultHandler();
[[noreturn]] void endProcess(int code);

}  // namespace crash_report

}  // namespace editor_stress
