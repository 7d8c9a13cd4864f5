// vsthost stress DLL [--seeds N] [--first-seed S] [--actions N]
//                    [--thread-seconds T]
//
// Drives the plug-in as a hostile host would, only through its entry point
// and its AEffect record, and then demands that it recovers.
//
// Per seed, one effect gets --actions (default 2000) random actions in an
// order fixed by the seed: dispatcher calls with every opcode but effClose
// and effEditOpen (edge indices, values and opt, a null or a valid pointer),
// setParameter and getParameter with edge indices and values (NaN, inf, -1,
// 1e9...), sample rates of 0, -1, NaN, 1e7 and usual ones, suspend and
// resume, and processReplacing of 0 to 8192 frames, sometimes in place, with
// input that holds NaN, inf, 1e18 and denormals. Every processing call is
// checked against the host's buffer contract: nothing written outside the
// buffers, the input untouched where it is not also the output, every output
// sample written.
//
// With --thread-seconds T (> 0) each seed then runs an audio thread calling
// processReplacing for T seconds while this thread changes parameters
// (Decay most often), reads displays and calls effEditIdle.
//
// Recovery, demanded after each seed: every parameter back to its default,
// 44100 Hz, blocks of 512, suspend and resume, 2 s of silence and 1 s of
// noise. The output must be finite and match a fresh effect's after the
// same steps: from the first sound on bit for bit, in the silence after the
// first block within the anti-denormal residue (see compareRecovery). The
// first block may differ: the smoothed settings ramp there from wherever
// they stood.
//
// A failing seed prints "FAIL seed S: ..." and the run goes on; a crash
// prints the seed and its last actions before the process dies. Replay one
// with --first-seed S --seeds 1. At the end:
//   seeds: N  calls: C  frames: F  largest residue difference: D  failed: K
// Exit status 0 when no seed failed, 1 otherwise.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cinttypes>
#include <climits>
#include <cmath>
#include <csignal>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <thread>
#include <vector>

#include "host/Opcodes.h"
#include "tools/vsthost/Commands.h"

namespace vsthost {
namespace {

int usage() {
    std::fprintf(stderr,
                 "usage: vsthost stress DLL [--seeds N] [--first-seed S] [--actions N]"
                 " [--thread-seconds T]\n");
    return kExitUsage;
}

// splitmix64: the same numbers on every build.
class Random {
public:
    explicit Random(std::uint64_t seed) : state(seed) {}
    std::uint64_t next() {
        std::uint64_t z = (state += 0x9e3779b97f4a7c15ull);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
        return z ^ (z >> 31);
    }
    int below(int n) { return static_cast<int>(next() % static_cast<std::uint64_t>(n)); }
    bool oneIn(int n) { return below(n) == 0; }
    float unit() { return static_cast<float>(next() >> 40) / 16777216.0f; }  // 0..1
    template <class T, size_t N>
    T pick(const T (&values)[N]) {
        return values[below(static_cast<int>(N))];
    }

private:
    std::uint64_t state;
};

const float kInf = std::numeric_limits<float>::infinity();
const float kNaN = std::numeric_limits<float>::quiet_NaN();

// ---- What a crash leaves behind: the seed and the last actions. ----------

constexpr int kTrail = 12;
char trail[kTrail][96];
int trailNext = 0;
volatile std::uint64_t currentSeed = 0;

void note(const char* format, ...) __attribute__((format(printf, 1, 2)));
void note(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::vsnprintf(trail[trailNext], sizeof trail[0], format, args);
    va_end(args);
    trailNext = (trailNext + 1) % kTrail;
}

extern "C" void onCrash(int signal) {
    std::fprintf(stdout, "CRASH seed %" PRIu64 " (signal %d); last actions, oldest first:\n",
                 static_cast<std::uint64_t>(currentSeed), signal);
    for (int k = 0; k < kTrail; ++k) {
        const char* a = trail[(trailNext + k) % kTrail];
        if (a[0]) std::fprintf(stdout, "  %s\n", a);
    }
    std::fflush(stdout);
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

// ---- The host side. -------------------------------------------------------

VstIntPtr VSTCALLBACK hostCallback(AEffect*, VstInt32 opcode, VstInt32, VstIntPtr, void*, float) {
    switch (opcode) {
        case audioMasterVersion: return 2400;
        case audioMasterGetSampleRate: return 44100;
        case audioMasterGetBlockSize: return 512;
        default: return 0;
    }
}

using EntryPoint = AEffect*(VSTCALLBACK*)(audioMasterCallback);

VstIntPtr dispatch(AEffect* e, VstInt32 opcode, VstInt32 index = 0, VstIntPtr value = 0,
                   void* ptr = nullptr, float opt = 0.0f) {
    return e->dispatcher(e, opcode, index, value, ptr, opt);
}

// A stereo block with guard zones around every channel, so that writes
// outside the host's buffers show.
class GuardedBlock {
public:
    static constexpr int kMaxFrames = 8192;
    static constexpr int kGuard = 64;
    static constexpr std::uint32_t kGuardBits = 0x7f8c0debu;   // a NaN no arithmetic makes
    static constexpr std::uint32_t kUnwritten = 0x7fa5a5a5u;  // a signalling NaN

    GuardedBlock() {
        for (auto& c : channels) c.assign(kMaxFrames + 2 * kGuard, 0.0f);
    }
    float* at(int channel) { return channels[channel].data() + kGuard; }

    void fillGuards() {
        for (auto& c : channels)
            for (int i = 0; i < kGuard; ++i) {
                setBits(c[static_cast<size_t>(i)], kGuardBits);
                setBits(c[c.size() - 1 - static_cast<size_t>(i)], kGuardBits);
            }
    }
    // Every sample gets a mark that no processing produces; samples past the
    // block stand for memory the host did not hand over and must keep it.
    void fillUnwritten() {
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < kMaxFrames; ++i) setBits(at(c)[i], kUnwritten);
    }
    bool guardsIntact() const {
        for (const auto& c : channels)
            for (int i = 0; i < kGuard; ++i)
                if (bits(c[static_cast<size_t>(i)]) != kGuardBits ||
                    bits(c[c.size() - 1 - static_cast<size_t>(i)]) != kGuardBits)
                    return false;
        return true;
    }

    static std::uint32_t bits(float v) {
        std::uint32_t b;
        std::memcpy(&b, &v, sizeof b);
        return b;
    }
    static void setBits(float& v, std::uint32_t b) { std::memcpy(&v, &b, sizeof b); }

private:
    std::vector<float> channels[2];
};

struct Totals {
    long long calls = 0;
    long long frames = 0;
};

// One processReplacing call under the buffer contract. Answers an empty
// string or what broke it.
std::string processChecked(AEffect* e, Random& r, GuardedBlock& in, GuardedBlock& out, int frames,
                           Totals& totals) {
    const bool inPlace = r.oneIn(4);
    const bool sharedInput = !inPlace && r.oneIn(10);  // one channel fed to both inputs
    in.fillGuards();
    out.fillGuards();
    out.fillUnwritten();
    const float specials[] = {kNaN, kInf, -kInf, 1e18f, -1e18f, 1e-40f, -1e-42f, -0.0f, 3e38f};
    const bool wild = r.oneIn(3);
    for (int c = 0; c < 2; ++c) {
        float* x = in.at(c);
        for (int i = 0; i < frames; ++i) x[i] = r.unit() - 0.5f;
        if (wild)
            for (int k = r.below(4); k >= 0 && frames > 0; --k) x[r.below(frames)] = r.pick(specials);
    }
    float* ins[2] = {in.at(0), sharedInput ? in.at(0) : in.at(1)};
    float* outs[2] = {inPlace ? in.at(0) : out.at(0), inPlace ? in.at(1) : out.at(1)};
    std::vector<float> before[2];
    for (int c = 0; c < 2; ++c) before[c].assign(in.at(c), in.at(c) + GuardedBlock::kMaxFrames);

    note("processReplacing frames=%d%s%s", frames, inPlace ? " in-place" : "",
         sharedInput ? " shared-input" : "");
    e->processReplacing(e, ins, outs, frames);
    ++totals.calls;
    totals.frames += frames > 0 ? frames : 0;

    if (!in.guardsIntact() || !out.guardsIntact()) return "wrote outside the host's buffers";
    for (int c = 0; c < 2; ++c) {
        const float* now = in.at(c);
        const int from = inPlace ? (frames > 0 ? frames : 0) : 0;
        for (int i = from; i < GuardedBlock::kMaxFrames; ++i)
            if (GuardedBlock::bits(now[i]) != GuardedBlock::bits(before[c][static_cast<size_t>(i)]))
                return "changed input sample " + std::to_string(i) + " of channel " +
                       std::to_string(c);
        if (inPlace) continue;
        const float* o = out.at(c);
        for (int i = 0; i < GuardedBlock::kMaxFrames; ++i) {
            const bool unwritten = GuardedBlock::bits(o[i]) == GuardedBlock::kUnwritten;
            if (i < frames && unwritten)
                return "left output sample " + std::to_string(i) + " of channel " +
                       std::to_string(c) + " unwritten";
            if (i >= frames && !unwritten)
                return "wrote output sample " + std::to_string(i) + " beyond the block";
        }
    }
    return {};
}

// A random dispatcher call: every opcode but effClose and effEditOpen (the
// one ends the effect, the other needs a real window), edge arguments, and
// a null or a valid (zeroed) pointer wherever the call may take one.
void randomDispatch(AEffect* e, Random& r, Totals& totals) {
    static char scratch[4096];
    static char scratch2[4096];
    VstInt32 opcode;
    do {
        const VstInt32 unknown[] = {-1, 80, 100, 0x7fffffff};
        opcode = r.oneIn(20) ? r.pick(unknown) : r.below(80);
    } while (opcode == effClose || opcode == effEditOpen);
    const VstInt32 indices[] = {0, 1, -1, 5, 6, 13, 14, 255, 1000, INT_MIN, INT_MAX};
    const VstIntPtr values[] = {0, 1, -1, 2, 512, 8192, 100000, INT_MAX, INT_MIN};
    const float opts[] = {0.0f, 1.0f, -1.0f, 0.5f, kNaN, kInf, -kInf, 1e9f, 1e-40f, 44100.0f};
    const VstInt32 index = r.oneIn(3) ? r.below(20) : r.pick(indices);
    VstIntPtr value = r.pick(values);
    const float opt = r.pick(opts);
    std::memset(scratch, 0, sizeof scratch);
    std::memset(scratch2, 0, sizeof scratch2);
    void* ptr = r.oneIn(4) ? nullptr : scratch;
    // The two calls that take a pointer in value as well.
    if (opcode == effSetSpeakerArrangement || opcode == effGetSpeakerArrangement)
        value = r.oneIn(3) ? 0 : reinterpret_cast<VstIntPtr>(scratch2);
    // Chunks: value is the size of what ptr holds.
    if (opcode == effSetChunk) value = ptr ? static_cast<VstIntPtr>(r.below(4096)) : 0;
    note("dispatcher opcode=%d index=%d value=%" PRIdPTR " ptr=%s opt=%g", opcode, index, value,
         ptr ? "set" : "null", static_cast<double>(opt));
    dispatch(e, opcode, index, value, ptr, opt);
    ++totals.calls;
}

float randomParameterValue(Random& r) {
    const float values[] = {0.0f, 1.0f, -1.0f, 1e9f, -1e9f, kNaN, kInf, -kInf, 0.5f, 1e-40f, 2.0f};
    return r.oneIn(2) ? r.unit() : r.pick(values);
}

VstInt32 randomParameterIndex(Random& r, VstInt32 count) {
    const VstInt32 odd[] = {-1, INT_MIN, INT_MAX, count, count + 1, 1000};
    return r.oneIn(5) ? r.pick(odd) : r.below(count);
}

// Runs one seed's single-threaded actions. Answers an empty string or the
// first contract violation.
std::string runActions(AEffect* e, Random& r, int actions, GuardedBlock& in, GuardedBlock& out,
                       Totals& totals) {
    const float rates[] = {0.0f, -1.0f, kNaN, kInf, 1e7f, 1.0f, 8000.0f, 22050.0f, 44100.0f,
                           48000.0f, 96000.0f, 192000.0f};
    for (int a = 0; a < actions; ++a) {
        const int kind = r.below(100);
        if (kind < 30) {
            randomDispatch(e, r, totals);
        } else if (kind < 55) {
            const VstInt32 index = randomParameterIndex(r, e->numParams);
            const float v = randomParameterValue(r);
            note("setParameter %d %g", index, static_cast<double>(v));
            e->setParameter(e, index, v);
            ++totals.calls;
        } else if (kind < 60) {
            const VstInt32 index = randomParameterIndex(r, e->numParams);
            note("getParameter %d", index);
            e->getParameter(e, index);
            ++totals.calls;
        } else if (kind < 64) {
            const float rate = r.pick(rates);
            note("effSetSampleRate %g", static_cast<double>(rate));
            dispatch(e, effSetSampleRate, 0, 0, nullptr, rate);
            ++totals.calls;
        } else if (kind < 68) {
            const VstIntPtr state = r.below(2);
            note("effMainsChanged %d", static_cast<int>(state));
            dispatch(e, effMainsChanged, 0, state);
            ++totals.calls;
        } else {
            const int sizes[] = {0, 1, 2, 3, 16, 32, 333, 512, 2047, 2048, 2049, 4096, 8192};
            const int frames = r.oneIn(2) ? r.pick(sizes) : r.below(GuardedBlock::kMaxFrames + 1);
            const std::string broken = processChecked(e, r, in, out, frames, totals);
            if (!broken.empty()) return broken;
        }
    }
    return {};
}

// The audio thread against a thread that changes parameters, reads displays
// and calls effEditIdle, for the given time.
void runTwoThreads(AEffect* e, Random& r, double seconds, Totals& totals) {
    std::atomic<bool> stop{false};
    std::atomic<long long> audioFrames{0}, audioCalls{0};
    const std::uint64_t audioSeed = r.next();
    std::thread audio([&] {
        Random ar(audioSeed);
        std::vector<float> buffers[4];
        for (auto& b : buffers) b.assign(4096, 0.0f);
        float* ins[2] = {buffers[0].data(), buffers[1].data()};
        float* outs[2] = {buffers[2].data(), buffers[3].data()};
        while (!stop.load(std::memory_order_relaxed)) {
            const int frames = 1 + ar.below(4096);
            for (int i = 0; i < frames; ++i) {
                ins[0][i] = ar.unit() - 0.5f;
                ins[1][i] = ar.unit() - 0.5f;
            }
            e->processReplacing(e, ins, outs, frames);
            audioFrames += frames;
            ++audioCalls;
        }
    });
    note("two threads for %g s", seconds);
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    char text[256];
    while (std::chrono::steady_clock::now() < end) {
        const int kind = r.below(10);
        if (kind < 7) {
            // Decay (every Decay of the edition: names are read back) most often.
            VstInt32 index = r.below(e->numParams);
            if (r.oneIn(2)) {
                for (VstInt32 i = 0; i < e->numParams; ++i) {
                    std::memset(text, 0, sizeof text);
                    dispatch(e, effGetParamName, i, 0, text);
                    if (std::strncmp(text, "Decay", 5) == 0 && r.oneIn(2)) {
                        index = i;
                        break;
                    }
                }
            }
            e->setParameter(e, index, randomParameterValue(r));
        } else if (kind < 9) {
            std::memset(text, 0, sizeof text);
            dispatch(e, effGetParamDisplay, r.below(e->numParams), 0, text);
        } else {
            dispatch(e, effEditIdle);
        }
        ++totals.calls;
    }
    stop = true;
    audio.join();
    totals.frames += audioFrames.load();
    totals.calls += audioCalls.load();
}

constexpr int kRecoveryBlock = 512;
constexpr int kRecoverySilence = 2 * 44100;  // frames
constexpr int kRecoveryNoise = 44100;

// The recovery steps; answers the output of the 3 s it renders.
std::vector<float> recover(AEffect* e, const std::vector<float>& defaults, Totals& totals) {
    note("recovery");
    for (VstInt32 i = 0; i < static_cast<VstInt32>(defaults.size()); ++i)
        e->setParameter(e, i, defaults[static_cast<size_t>(i)]);
    dispatch(e, effSetSampleRate, 0, 0, nullptr, 44100.0f);
    dispatch(e, effSetBlockSize, 0, kRecoveryBlock);
    dispatch(e, effMainsChanged, 0, 0);
    dispatch(e, effMainsChanged, 0, 1);
    const int silence = kRecoverySilence, noise = kRecoveryNoise;
    std::vector<float> result;
    result.reserve(2 * static_cast<size_t>(silence + noise));
    Random signal(12345);
    std::vector<float> l(kRecoveryBlock), rr(kRecoveryBlock), ol(kRecoveryBlock), orr(kRecoveryBlock);
    for (int done = 0; done < silence + noise; done += kRecoveryBlock) {
        const int n = std::min(kRecoveryBlock, silence + noise - done);
        for (int i = 0; i < n; ++i) {
            const bool loud = done + i >= silence;
            l[static_cast<size_t>(i)] = loud ? signal.unit() - 0.5f : 0.0f;
            rr[static_cast<size_t>(i)] = loud ? signal.unit() - 0.5f : 0.0f;
        }
        float* ins[2] = {l.data(), rr.data()};
        float* outs[2] = {ol.data(), orr.data()};
        e->processReplacing(e, ins, outs, n);
        ++totals.calls;
        totals.frames += n;
        for (int i = 0; i < n; ++i) {
            result.push_back(ol[static_cast<size_t>(i)]);
            result.push_back(orr[static_cast<size_t>(i)]);
        }
    }
    return result;
}

// Below this a difference is the units' anti-denormal residue (about
// 1e-24 in silence, some 480 dB below full scale), not sound.
constexpr double kResidue = 1e-20;

// Empty when got is finite and matches want: bit for bit from the first
// sound on, and within the residue in the silence after the first block.
// (In silence the band-limit and damping filters shape nothing but their
// anti-denormal offset, and for the first block after the reset they still
// run at the cutoffs they had before it, as in any unit; the first sound
// rounds those residues away.) largestResidue grows to the largest such
// difference seen.
std::string compareRecovery(const std::vector<float>& got, const std::vector<float>& want,
                            double& largestResidue) {
    for (size_t i = 0; i < got.size(); ++i)
        if (!std::isfinite(got[i]))
            return "recovered output not finite at frame " + std::to_string(i / 2);
    for (size_t i = 2 * kRecoveryBlock; i < got.size(); ++i) {
        if (GuardedBlock::bits(got[i]) == GuardedBlock::bits(want[i])) continue;
        const double difference = std::fabs(static_cast<double>(got[i]) - want[i]);
        if (i < 2 * static_cast<size_t>(kRecoverySilence) && difference < kResidue) {
            largestResidue = std::max(largestResidue, difference);
            continue;
        }
        char text[160];
        std::snprintf(text, sizeof text,
                      "recovered output differs from a fresh effect's at frame %zu"
                      " (%.9g instead of %.9g)",
                      i / 2, static_cast<double>(got[i]), static_cast<double>(want[i]));
        return text;
    }
    return {};
}

}  // namespace

int runStressCommand(int argc, char** argv, const HostSettings&) {
    if (argc < 1) return usage();
    const std::string path = argv[0];
    long long seeds = 20;
    std::uint64_t firstSeed = 1;
    int actions = 2000;
    double threadSeconds = 0.0;
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        if (i + 1 >= argc) return usage();
        const char* v = argv[++i];
        char* end = nullptr;
        if (option == "--seeds") {
            seeds = std::strtoll(v, &end, 10);
        } else if (option == "--first-seed") {
            firstSeed = std::strtoull(v, &end, 10);
        } else if (option == "--actions") {
            actions = static_cast<int>(std::strtol(v, &end, 10));
        } else if (option == "--thread-seconds") {
            threadSeconds = std::strtod(v, &end);
        } else {
            return usage();
        }
        if (end == v || *end != '\0') return usage();
    }

    PluginLibrary library;
    std::string reason;
    if (!library.open(path, reason)) {
        std::printf("error: cannot load %s (%s)\n", path.c_str(), reason.c_str());
        return kExitFailed;
    }
    void* proc = library.symbol("VSTPluginMain");
    if (!proc) proc = library.symbol("main");
    if (!proc) {
        std::printf("error: %s exports neither VSTPluginMain nor main\n", path.c_str());
        return kExitFailed;
    }
    const EntryPoint entry = reinterpret_cast<EntryPoint>(proc);

    for (int s : {SIGSEGV, SIGILL, SIGFPE, SIGABRT}) std::signal(s, onCrash);

    // The defaults, and what a fresh effect gives after the recovery steps.
    Totals totals;
    std::vector<float> defaults, fresh;
    {
        AEffect* e = entry(hostCallback);
        if (!e) {
            std::printf("entry: null\n");
            return kExitNoEffect;
        }
        for (VstInt32 i = 0; i < e->numParams; ++i) defaults.push_back(e->getParameter(e, i));
        fresh = recover(e, defaults, totals);
        dispatch(e, effClose);
    }

    GuardedBlock in, out;
    long long failed = 0;
    double largestResidue = 0.0;
    for (long long k = 0; k < seeds; ++k) {
        const std::uint64_t seed = firstSeed + static_cast<std::uint64_t>(k);
        currentSeed = seed;
        std::memset(trail, 0, sizeof trail);
        Random r(seed * 0x100000001b3ull);
        AEffect* e = entry(hostCallback);
        if (!e) {
            std::printf("FAIL seed %" PRIu64 ": the entry point returned null\n", seed);
            ++failed;
            continue;
        }
        dispatch(e, effOpen);
        std::string broken = runActions(e, r, actions, in, out, totals);
        if (broken.empty() && threadSeconds > 0.0) runTwoThreads(e, r, threadSeconds, totals);
        if (broken.empty()) {
            const std::vector<float> got = recover(e, defaults, totals);
            broken = compareRecovery(got, fresh, largestResidue);
        }
        dispatch(e, effMainsChanged, 0, 0);
        dispatch(e, effClose);
        if (!broken.empty()) {
            std::printf("FAIL seed %" PRIu64 ": %s (replay: --first-seed %" PRIu64
                        " --seeds 1)\n",
                        seed, broken.c_str(), seed);
            ++failed;
        }
    }
    std::printf("seeds: %lld  calls: %lld  frames: %lld  largest residue difference: %.3g"
                "  failed: %lld\n",
                seeds, totals.calls, totals.frames, largestResidue, failed);
    return failed == 0 ? kExitOk : kExitFailed;
}

}  // namespace vsthost
