// What the stress run tells when the process dies: a journal of the last
// actions (written before each action runs), an unhandled-exception filter
// that prints the seed, the exception and that journal, and a watchdog
// thread that does the same when the UI thread makes no progress for a
// while (a hang). Both end the process at once, with exit code 3 (crash) or
// 4 (hang); the driver then goes on with the next seed.
#pragma once

#include <cstdint>

namespace editor_stress {

namespace crash_report {

// Installs the filter and starts the watchdog (hang after `hangSeconds`
// without a new action).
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

}  // namespace crash_report

}  // namespace editor_stress
