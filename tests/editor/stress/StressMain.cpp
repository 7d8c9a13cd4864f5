// editor_stress: the editor's stress run, on the Windows DLLs under wine and
// on the Linux libraries in an X server. See editor_stress_test.py for how
// CI runs it.
//
//   editor_stress PLUGIN --seeds FIRST-LAST [--actions N] [--reference FILE.png]
//                 [--hang-seconds S] [--verbose]
//
// Loads the plug-in library once and, for every seed in turn: creates an effect
// (its audio thread running processReplacing throughout), opens the editor
// in a host window and runs N random actions drawn from the seed
// (StressActions.h); then lets go of what the window actions hold (the drag
// tracker), closes the editor and checks what a host would notice
// (HostWindow.h):
//   - every begin-edit got its end-edit, and no end-edit came without one;
//   - nothing is left behind: on Windows no window of the plug-in's class
//     and no window class; on X11 no window in the X tree but the host's,
//     and no more open descriptors (X connections) than after the
//     reference;
//   - a freshly opened editor with every parameter at 0.5 shows exactly the
//     pixels of the reference capture, taken at the start from a fresh
//     effect (every knob at the strip's middle frame, every display "0.50").
// It prints one line per seed:
//   seed N start
//   seed N ok actions=A reentries=R requests=Q blocks=B memory=BYTES [fds=N]
//   seed N FAIL <what> memory=BYTES
// A crash or hang prints "seed N crash ..." / "seed N hang ..." with the
// last actions and ends the process (CrashReport.h); the driver restarts it
// at the next seed. The exit code is 0 when every seed passed, 1 when one
// failed, 2 for a usage or setup error.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "host/Opcodes.h"
#include "tests/editor/stress/AudioThread.h"
#include "tests/editor/stress/CrashReport.h"
#include "tests/editor/stress/EditorCapture.h"
#include "tests/editor/stress/HostWindow.h"
#include "tests/editor/stress/StressActions.h"
#include "tests/editor/stress/StressHost.h"
#include "tests/editor/stress/StressRandom.h"
#include "tools/vsthost/PngWriter.h"

using namespace editor_stress;

namespace {

int usage() {
    std::fprintf(stderr,
                 "usage: editor_stress PLUGIN --seeds FIRST-LAST [--actions N] [--reference FILE.png]"
                 " [--hang-seconds S] [--verbose]\n");
    return 2;
}

// A fresh editor of the running effect with every parameter at 0.5, as the
// window shows it after its first paint; the editor is closed again.
Capture freshEditor(StressHost& host) {
    AEffect* fx = host.effect();
    for (int32_t i = 0; i < fx->numParams; ++i) fx->setParameter(fx, i, 0.5f);
    HostWindow& window = host.window();
    host.openEditor();
    window.pump();
    host.dispatch(effEditIdle);
    window.pump();
    Capture capture = window.captureEditor();
    host.closeEditor();
    window.pump();
    return capture;
}

std::string descriptors(HostWindow& window) {
    const int32_t open = window.descriptors();
    return open < 0 ? std::string() : " fds=" + std::to_string(open);
}

std::string leftBehind(StressHost& host) { return host.window().leftBehind(host.module()); }

}  // namespace

int main(int argc, char** argv) {
    const char* plugin = nullptr;
    const char* referencePath = nullptr;
    long long first = -1, last = -1;
    int32_t actions = 200;
    int32_t hangSeconds = 60;
    for (int i = 1; i < argc; ++i) {
        const bool value = i + 1 < argc;
        if (std::strcmp(argv[i], "--seeds") == 0 && value) {
            if (std::sscanf(argv[++i], "%lld-%lld", &first, &last) != 2) return usage();
        } else if (std::strcmp(argv[i], "--actions") == 0 && value) {
            actions = std::atoi(argv[++i]);
        } else if (std::strcmp(argv[i], "--reference") == 0 && value) {
            referencePath = argv[++i];
        } else if (std::strcmp(argv[i], "--hang-seconds") == 0 && value) {
            hangSeconds = std::atoi(argv[++i]);
        } else if (std::strcmp(argv[i], "--verbose") == 0) {
            crash_report::setVerbose(true);
        } else if (!plugin && argv[i][0] != '-') {
            plugin = argv[i];
        } else {
            return usage();
        }
    }
    if (!plugin || first < 0 || last < first || actions < 0) return usage();
    std::setvbuf(stdout, nullptr, _IOLBF, 4096);
    crash_report::install(hangSeconds);

    std::string error;
    std::unique_ptr<HostWindow> window = HostWindow::create(error);
    if (!window) {
        std::printf("error: %s\n", error.c_str());
        return 2;
    }
    AudioThread audio;
    StressHost host(audio, *window);
    if (!host.load(plugin)) {
        std::printf("error: cannot load %s\n", plugin);
        return 2;
    }
    std::printf("stress: %s seeds %lld-%lld, %d actions per seed\n", plugin, first, last, actions);

    // The reference: what a fresh editor of a fresh effect shows.
    crash_report::beginSeed(0);
    crash_report::action("reference capture");
    if (!host.createEffect()) {
        std::printf("error: no effect\n");
        return 2;
    }
    const Capture reference = freshEditor(host);
    host.destroyEffect();
    host.destroyHostWindow();
    window->pump();
    window->markClean();
    if (reference.pixels.empty()) {
        std::printf("error: empty reference capture\n");
        return 2;
    }
    if (referencePath)
        vsthost::writePngRgb(referencePath, reference.width, reference.height, reference.rgb());
    std::printf("reference: %d x %d%s\n", reference.width, reference.height,
                leftBehind(host).empty() ? "" : " (windows left behind!)");

    int failed = 0;
    for (long long seed = first; seed <= last; ++seed) {
        std::printf("seed %lld start\n", seed);
        std::fflush(stdout);
        crash_report::beginSeed(static_cast<uint64_t>(seed));
        StressRandom random(static_cast<uint64_t>(seed));
        StressState state{host, random};

        crash_report::action("create the effect, open the editor");
        host.createEffect();
        host.clearLedger();
        const int32_t reentriesBefore = host.reentries();
        host.openEditor();
        window->pump();
        for (int32_t i = 0; i < actions; ++i) runRandomAction(state);

        crash_report::action("end: the window actions let go, effEditClose");
        host.disarm();
        endWindowActions(state);
        host.closeEditor();
        window->pump();
        std::string fault;
        const std::string ledger = host.ledgerFault();
        if (!ledger.empty()) fault += ledger + "; ";
        fault += leftBehind(host);
        const int32_t reentries = host.reentries() - reentriesBefore;
        const int32_t requests = host.requestCount();

        crash_report::action("end: fresh editor check");
        // The reference was taken at 100 %: a seed may have left the editor
        // at another scale, so the host puts its scale back first.
        host.dispatch(effVendorSpecific, kVendorScaleIndex, kVendorScaleValue, nullptr, 1.0f);
        const Capture fresh = freshEditor(host);
        int32_t x = 0, y = 0;
        const int32_t differing = fresh.differences(reference, x, y);
        if (differing != 0) {
            char text[120];
            std::snprintf(text, sizeof text, "fresh editor differs from the reference in %d pixels (first at %d, %d); ",
                          differing, x, y);
            fault += text;
        }
        fault += leftBehind(host);
        const uint64_t blocks = audio.blocks();  // this seed's effect only: the count restarts

        crash_report::action("end: destroy the effect");
        host.destroyEffect();
        host.destroyHostWindow();
        window->pump();

        if (fault.empty()) {
            std::printf("seed %lld ok actions=%d reentries=%d requests=%d blocks=%llu memory=%llu%s\n",
                        seed, actions, reentries, requests, static_cast<unsigned long long>(blocks),
                        static_cast<unsigned long long>(window->memory()), descriptors(*window).c_str());
        } else {
            ++failed;
            std::printf("seed %lld FAIL %s memory=%llu\n", seed, fault.c_str(),
                        static_cast<unsigned long long>(window->memory()));
        }
    }
    std::printf("done seeds=%lld failed=%d\n", last - first + 1, failed);
    return failed ? 1 : 0;
}
