// The Linux fault handler of the stress run: handlers for the signals of a
// fault print the seed and the journal, then hand the signal to whoever
// handled it before (the sanitizer runtime, which prints its own report
// with a stack, or the default action). Errors the sanitizers find without
// a signal (a use after free, undefined behaviour) end the process through
// their death callback, which prints the same.
#include "tests/editor/stress/CrashReport.h"

#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

#if TOVRA_SANITIZE
#include <sanitizer/common_interface_defs.h>
#endif

namespace editor_stress {
namespace crash_report {

namespace {

const int kFaultSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
struct sigaction previous[sizeof kFaultSignals / sizeof kFaultSignals[0]];

void report(const char* what) {
    std::printf("seed %llu crash %s after action %u\n",
                static_cast<unsigned long long>(seedRunning()), what, lastAction());
    printJournal();
    std::fflush(stdout);
}

void onSignal(int signal, siginfo_t* info, void*) {
    static volatile sig_atomic_t reported = 0;
    if (!reported) {
        reported = 1;
        report(strsignal(signal));
    }
    // The previous handler takes over: for a fault, the instruction runs
    // again when this returns and faults into it (with its real address);
    // a signal that was sent (an abort, a kill) is raised anew.
    for (size_t i = 0; i < sizeof kFaultSignals / sizeof kFaultSignals[0]; ++i)
        if (kFaultSignals[i] == signal) sigaction(signal, &previous[i], nullptr);
    if (signal == SIGABRT || !info || info->si_code <= 0) raise(signal);
}

#if TOVRA_SANITIZE
void onSanitizerDeath() { report("sanitizer report (above)"); }
#endif

}  // namespace

void installFaultHandler() {
    struct sigaction action;
    std::memset(&action, 0, sizeof action);
    action.sa_sigaction = onSignal;
    sigemptyset(&action.sa_mask);
    // On the sanitizer runtime's alternate stack where it set one up, so a
    // stack overflow is reported too.
    action.sa_flags = SA_ONSTACK | SA_SIGINFO;
    for (size_t i = 0; i < sizeof kFaultSignals / sizeof kFaultSignals[0]; ++i)
        sigaction(kFaultSignals[i], &action, &previous[i]);
#if TOVRA_SANITIZE
    __sanitizer_set_death_callback(onSanitizerDeath);
#endif
}

void endProcess(int code) { _exit(code); }

}  // namespace crash_report
}  // namespace editor_stress
