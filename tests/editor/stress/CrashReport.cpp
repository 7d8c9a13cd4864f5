#include "tests/editor/stress/CrashReport.h"

#include <windows.h>

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <thread>

namespace editor_stress {
namespace crash_report {

namespace {

constexpr int kJournalSize = 16;
constexpr int kEntrySize = 120;

// Written by the UI thread only; read by the filter (same thread, or the
// thread that faulted) and the watchdog after the UI thread stopped moving.
char journal[kJournalSize][kEntrySize];
std::atomic<uint32_t> actionCount{0};
std::atomic<uint64_t> currentSeed{0};
std::atomic<uint32_t> progress{0};
int32_t hangLimitSeconds = 60;
bool verbose = false;

void describeAddress(void* address, char* out, size_t size) {
    HMODULE module = nullptr;
    char name[MAX_PATH] = "?";
    if (GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS |
                               GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                           static_cast<LPCSTR>(address), &module) &&
        module) {
        char path[MAX_PATH] = {0};
        GetModuleFileNameA(module, path, MAX_PATH);
        const char* base = path;
        for (const char* p = path; *p; ++p)
            if (*p == '\\' || *p == '/') base = p + 1;
        std::snprintf(name, sizeof name, "%s", base);
        std::snprintf(out, size, "%s+0x%lx", name,
                      static_cast<unsigned long>(static_cast<char*>(address) -
                                                 reinterpret_cast<char*>(module)));
        return;
    }
    std::snprintf(out, size, "%p", address);
}

LONG WINAPI onUnhandled(EXCEPTION_POINTERS* info) {
    char where[MAX_PATH + 32] = "?";
    unsigned long code = 0;
    if (info && info->ExceptionRecord) {
        code = info->ExceptionRecord->ExceptionCode;
        describeAddress(info->ExceptionRecord->ExceptionAddress, where, sizeof where);
    }
    std::printf("seed %llu crash code=0x%08lx at %s after action %u\n",
                static_cast<unsigned long long>(currentSeed.load()), code, where,
                actionCount.load());
    printJournal();
    std::fflush(stdout);
    TerminateProcess(GetCurrentProcess(), 3);
    return EXCEPTION_EXECUTE_HANDLER;
}

void watch() {
    uint32_t last = progress.load();
    int32_t still = 0;
    for (;;) {
        Sleep(1000);
        const uint32_t now = progress.load();
        if (now != last) {
            last = now;
            still = 0;
            continue;
        }
        if (++still < hangLimitSeconds) continue;
        std::printf("seed %llu hang: no progress for %d s after action %u\n",
                    static_cast<unsigned long long>(currentSeed.load()), hangLimitSeconds,
                    actionCount.load());
        printJournal();
        std::fflush(stdout);
        TerminateProcess(GetCurrentProcess(), 4);
    }
}

}  // namespace

void install(int32_t hangSeconds) {
    hangLimitSeconds = hangSeconds > 0 ? hangSeconds : 60;
    SetUnhandledExceptionFilter(onUnhandled);
    // No error boxes: a dying process must end, not wait for a click.
    SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX);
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
    char* entry = journal[n % kJournalSize];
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
    const uint32_t first = n >= kJournalSize ? n - kJournalSize + 1 : 1;
    for (uint32_t i = first; i <= n; ++i) std::printf("  last %s\n", journal[i % kJournalSize]);
}

}  // namespace crash_report
}  // namespace editor_stress
