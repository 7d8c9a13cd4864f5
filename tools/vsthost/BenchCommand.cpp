// vsthost bench DLL [--repeats N] [--frames N]
//
// The speed of a plug-in library as a host sees it: processReplacing with
// the host's own buffers, at 44.1 kHz, on white noise at the defaults, next
// to the floor no reverb unit can beat, measured in the same process (so in
// the same build: the 32-bit Windows vsthost.exe measures the 32-bit DLL
// against a 32-bit floor). The floor is one StateVariableFilter stepping
// sample after sample, the unit's longest chain of dependent operations.
//
// Cases, each the median of N runs (default 5) of F frames (default 262144),
// the runs of all cases taking turns so a busy machine slows them alike:
//   floor       ns per sample of the filter alone
//   sound       ns per stereo frame in blocks of 512
//   tail        the same on silence after 2 s of loud noise (the tails
//               dying away toward the denormal range)
//   block32     white noise in blocks of 32
// Output: one "name: ns (ratio to the floor)" line per case, and the ratio
// of block32 to sound.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "dsp/StateVariableFilter.h"
#include "host/Opcodes.h"
#include "tools/vsthost/Commands.h"

namespace vsthost {

namespace {

constexpr float kRate = 44100.0f;

int usage() {
    std::fprintf(stderr, "usage: vsthost bench DLL [--repeats N] [--frames N]\n");
    return kExitUsage;
}

void fillNoise(std::vector<float>& samples, uint32_t seed, float level) {
    for (float& s : samples) {
        seed = seed * 1664525u + 1013904223u;
        s = level * static_cast<float>(static_cast<int32_t>(seed) >> 8) / 16777216.0f;
    }
}

double secondsOf(const std::chrono::steady_clock::time_point& start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// One effect of the library, fed blocks of a fixed size.
class Runner {
public:
    Runner(PluginHost& host, AEffect* effect, int32_t block, bool tail)
        : host(host), effect(effect), block(block) {
        host.setSampleRate(kRate);
        host.setBlockSize(block);
        host.dispatch(effMainsChanged, 0, 1);
        noiseL.resize(static_cast<size_t>(kLoop));
        noiseR.resize(static_cast<size_t>(kLoop));
        fillNoise(noiseL, 7, 1.0f);
        fillNoise(noiseR, 11, 1.0f);
        outL.resize(static_cast<size_t>(block));
        outR.resize(static_cast<size_t>(block));
        if (tail) {
            run(static_cast<int64_t>(2 * kRate));
            std::fill(noiseL.begin(), noiseL.end(), 0.0f);
            std::fill(noiseR.begin(), noiseR.end(), 0.0f);
            run(static_cast<int64_t>(4 * kRate));
        }
    }
    ~Runner() {
        host.dispatch(effMainsChanged, 0, 0);
    }

    // Nanoseconds per frame over `frames` frames.
    double measure(int64_t frames) {
        const auto start = std::chrono::steady_clock::now();
        run(frames);
        return secondsOf(start) * 1e9 / static_cast<double>(frames);
    }

private:
    static constexpr int32_t kLoop = 1 << 16;

    void run(int64_t frames) {
        float* outputs[2] = {outL.data(), outR.data()};
        for (int64_t done = 0; done < frames; done += block) {
            float* inputs[2] = {noiseL.data() + at, noiseR.data() + at};
            effect->processReplacing(effect, inputs, outputs, block);
            at = (at + block) % kLoop;
        }
    }

    PluginHost& host;
    AEffect* effect;
    int32_t block;
    int32_t at = 0;
    std::vector<float> noiseL, noiseR, outL, outR;
};

volatile float sink = 0.0f;

// Nanoseconds per sample of the filter alone.
double measureFloor(int64_t samples) {
    StateVariableFilter f;
    f.oversampledRate = kRate * 4.0f;
    f.frequency = 18500.0f;
    f.updateCoefficient();
    std::vector<float> in(512), out(512);
    fillNoise(in, 3, 1.0f);
    const auto start = std::chrono::steady_clock::now();
    for (int64_t done = 0; done < samples; done += 512) {
        for (int i = 0; i < 512; ++i) out[static_cast<size_t>(i)] = f.step(in[static_cast<size_t>(i)]);
        sink = out[511];
    }
    return secondsOf(start) * 1e9 / static_cast<double>(samples);
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

}  // namespace

int runBenchCommand(int argc, char** argv, const HostSettings& hostSettings) {
    std::string dllPath;
    int repeats = 5;
    int64_t frames = 262144;
    for (int i = 0; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--repeats" && i + 1 < argc) {
            repeats = std::atoi(argv[++i]);
        } else if (arg == "--frames" && i + 1 < argc) {
            frames = std::atoll(argv[++i]);
        } else if (dllPath.empty() && arg.rfind("--", 0) != 0) {
            dllPath = arg;
        } else {
            return usage();
        }
    }
    if (dllPath.empty() || repeats < 1 || frames < 512) return usage();

    HostSettings settings = hostSettings;
    settings.logRequests = false;
    // One host (and effect) per case, all alive together, so the runs can
    // take turns.
    struct Case {
        const char* name;
        int32_t block;
        bool tail;
    };
    const Case cases[] = {{"sound", 512, false}, {"tail", 512, true}, {"block32", 32, false}};
    std::vector<PluginHost*> hosts;
    std::vector<Runner*> runners;
    int status = kExitOk;
    for (const Case& c : cases) {
        auto* host = new PluginHost(settings);
        hosts.push_back(host);
        if (!host->load(dllPath)) {
            status = kExitFailed;
            break;
        }
        AEffect* effect = host->create();
        if (!effect) {
            status = kExitNoEffect;
            break;
        }
        host->dispatch(effOpen);
        runners.push_back(new Runner(*host, effect, c.block, c.tail));
    }
    if (status == kExitOk) {
        std::vector<double> floor;
        std::vector<std::vector<double>> times(runners.size());
        for (int r = 0; r < repeats; ++r) {
            floor.push_back(measureFloor(frames));
            for (size_t k = 0; k < runners.size(); ++k) times[k].push_back(runners[k]->measure(frames));
        }
        const double floorNs = median(floor);
        std::printf("floor: %.2f ns per sample\n", floorNs);
        double soundNs = 0.0;
        for (size_t k = 0; k < runners.size(); ++k) {
            const double ns = median(times[k]);
            if (k == 0) soundNs = ns;
            std::printf("%s: %.2f ns per frame (%.2fx the floor)\n", cases[k].name, ns, ns / floorNs);
        }
        std::printf("block32 / sound: %.3f\n", median(times[2]) / soundNs);
    }
    for (Runner* r : runners) delete r;
    for (PluginHost* h : hosts) delete h;
    return status;
}

}  // namespace vsthost
