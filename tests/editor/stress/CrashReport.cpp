/*
 * Keeps a ring of the last 16 action descriptions and a progress counter that a detached watchdog
 * thread polls once a second. When the counter stays still for the hang limit, the watchdog prints
 * the seed, the last action number and the journal, then ends the process with code 4. install
 * runs first. beginSeed clears the journal and restarts the numbering, and each beginSeed, action
 * or alive call bumps progress.
 */
#include "tests/editor/stress/CrashReport.h"

#include <atomic>
#include <chrono>
#include <cstdarg>
#include <cstdio>
#include <thread>

namespace editor_stress {
namespace crash_report {

namespace {

constexpr int kJournalSize = 16;
constexpr int kEntrySize = 120;

// Written by the UI thread only; read by the fault handler (same thread, or
// the thread that faulted) and the watchdog after the UI thread stopped
// moving.
char journal[kJournalSize][kEntrySize];
std::atomic<uint32_t> actionCount{0};
std::atomic<uint64_t> currentSeed{0};
std::atomic<uint32_t> progress{0};
int32_t hangLimitSeconds = 60;
bool verbose = false;

void watch() {
    uint32_t last = progress.load();
    int32_t still = 0;
    for (;;) {
        std::this_thread::sleep_for(std::chrono::seconds(1));
        const uint32_t now = progress.load();
        if (now != last) {
            last = now;
            still = 0;
            continue;
        }
        // The count is of whole unchanged polls, so with the default of 60 the report comes about
        // 60 to 61 seconds after the last progress.
        if (++still < hangLimitSeconds) continue;
        std::printf("seed %llu hang: no progress for %d s after action %u\n",
                    static_cast<unsigned long long>(currentSeed.load()), hangLimitSeconds,
                    actionCount.load());
        printJournal();
        std::fflush(stdout);
        endProcess(4);
    }
}

}  // namespace

void install(int32_t hangSeconds) {
    // Zero or a negative limit falls back to 60 seconds.
    hangLimitSeconds = hangSeconds > 0 ? hangSeconds : 60;
    installFaultHandler();
    std::thread(watch).detach();
}

void beginSeed(uint64_t seed) {
    currentSeed = seed;
    actionCount = 0;
    for (auto& entry : journal) entry[0] = 0;
    ++progress;
}

void action(const char* format, ...) {
    const uint32_t n = ++actionCount;
    // Action n lives in slot n % 16, so action 17 overwrites the slot that held action 1.
    char* entry = journal[n % kJournalSize];
    // The return value is the length of the "#n " prefix, so the message is written right after
    // it; anything beyond 119 characters is cut.
    const int used = std::snprintf(entry, kEntrySize, "#%u ", n);
    va_list args;
    va_start(args, format);
    std::vsnprintf(entry + used, static_cast<size_t>(kEntrySize - used), format, args);
    va_end(args);
    if (verbose) std::printf("  action %s\n", entry);
    ++progress;
}

void setVerbose(bool on) { verbose = on; }

void alive() { ++progress; }

void printJournal() {
    const uint32_t n = actionCount.load();
    // With 20 actions, entries 5 to 20 print, oldest first; with none, first is 1 and the loop
    // prints nothing.
    const uint32_t first = n >= kJournalSize ? n - kJournalSize + 1 : 1;
    for (uint32_t i = first; i <= n; ++i) std::printf("  last %s\n", journal[i % kJournalSize]);
}

uint64_t seedRunning() { return currentSeed.load(); }
uint32_t lastAction() { return actionCount.load(); }

}  // namespace crash_report
}  // namespace editor_stress
