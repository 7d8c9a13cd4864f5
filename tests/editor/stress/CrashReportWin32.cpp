// The Windows fault handler of the stress run: an unhandled-exception filter
// that names the exception and the module it happened in.
#include "tests/editor/stress/CrashReport.h"

#include <windows.h>

#include <cstdio>

namespace editor_stress {
namespace crash_report {

namespace {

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
                static_cast<unsigned long long>(seedRunning()), code, where, lastAction());
    printJournal();
    std::fflush(stdout);
    endProcess(3);
}

}  // namespace

void installFaultHandler() {
    SetUnhandledExceptionFilter(onUnhandled);
    // No error boxes: a dying process must end, not wait for a click.
    SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX);
}

void endProcess(int code) {
    TerminateProcess(GetCurrentProcess(), static_cast<UINT>(code));
    for (;;) Sleep(1000);
}

}  // namespace crash_report
}  // namespace editor_stress
