// tovra-render: runs a WAV file (or the built-in test signal) through the
// Tovra effect of either edition and writes the result, with a reverb tail.
// See RenderOptions.h for the command line, AudioFile.h for the files.
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "tools/render/AudioFile.h"
#include "tools/render/EffectHost.h"
#include "tools/render/RenderOptions.h"
#include "tools/render/TestSignal.h"

namespace {

// Exit status 2 marks a bad command line or parameter key, 1 a failure creating the effect or
// reading or writing audio, and 0 success.
constexpr int kUsageError = 2;
constexpr int kRenderError = 1;

// Returns the code unchanged so callers can write return fail(...).
int fail(int code, const std::string& message) {
    std::fprintf(stderr, "tovra-render: error: %s\n", message.c_str());
    return code;
}

void listParameters(const render::EffectHost& host) {
    std::printf("%s: %d parameters\n", host.effectName().c_str(), host.parameterCount());
    std::printf("  %-5s %-12s %-10s %-9s %-9s %s\n", "index", "--set name", "host name",
                "default", "display", "what it is");
    for (int i = 0; i < host.parameterCount(); ++i) {
        // The host name is printed in quotes so spaces in it stay visible. The value column is
        // read after effOpen with no settings applied, which is why it serves as the default.
        std::printf("  %-5d %-12s %-10s %-9g %-9s %s\n", i, host.parameterKey(i).c_str(),
                    ("\"" + host.parameterName(i) + "\"").c_str(), host.parameterValue(i),
                    host.parameterDisplay(i).c_str(), host.parameterDescription(i).c_str());
    }
}

// A one-line percentage on a terminal, for renders long enough to wait for.
class Progress {
public:
    // Disabled for an unknown or zero total, which also keeps update from dividing by zero.
    Progress(bool enabled, long long total) : enabled(enabled && total > 0), total(total) {}
    void update(long long done) {
        if (!enabled) return;
        // Redraws only when the whole percentage changes; on a total of 1,000,000 frames that is
        // once every 10,000 frames.
        const int percent = static_cast<int>(done * 100 / total);
        if (percent == shown) return;
        shown = percent;
        std::fprintf(stderr, "\rtovra-render: %3d%%", percent);
        std::fflush(stderr);
    }
    void finish() {
        // Blanks the line only if a percentage was drawn, leaving the cursor at its start for the
        // next message.
        if (enabled && shown >= 0) std::fprintf(stderr, "\r                  \r");
    }

private:
    bool enabled;
    long long total;
    int shown = -1;
};

// The largest magnitude among the samples it has seen; NaN counts as
// nothing (the PCM writer stores it as 0), infinity as infinity.
class PeakMeter {
public:
    void add(const float* samples, long long n) {
        for (long long i = 0; i < n; ++i) {
            const float a = std::fabs(samples[i]);
            // NaN compares false here, so it never raises the peak.
            if (a > peak) peak = a;
        }
    }
    // dBFS with one decimal: "-6.0", "+0.4"; "-inf" for silence.
    std::string dbfs() const {
        // Example: a peak of 0.5 gives 20 * log10(0.5) = -6.0, printed as "-6.0".
        if (peak == 0.0f) return "-inf";
        char text[32];
        std::snprintf(text, sizeof text, "%+.1f", 20.0 * std::log10(static_cast<double>(peak)));
        return text;
    }

private:
    float peak = 0.0f;
};

}  // namespace

int main(int argc, char** argv) {
    render::RenderOptions options;
    std::string error;
    if (!render::parseRenderOptions(argc, argv, options, error)) return fail(kUsageError, error);
    if (options.help) {
        std::fputs(render::renderUsage(), stdout);
        return 0;
    }

    // The effect is created before any input is opened, so --list works without an input file.
    std::unique_ptr<render::EffectHost> host = render::EffectHost::create(options.edition, error);
    if (!host) return fail(kRenderError, error);
    if (options.list) {
        listParameters(*host);
        return 0;
    }

    std::vector<int> indices;
    // Every key is resolved before any file is opened, so a bad --set ends the run without
    // producing output. indices stays parallel to options.settings for the loop after prepare.
    for (const render::ParameterSetting& s : options.settings) {
        const int index = host->resolveParameter(s.key, error);
        if (index < 0) return fail(kUsageError, error);
        indices.push_back(index);
    }

    // The input: a file or the test signal.
    std::unique_ptr<render::AudioInput> input;
    if (!options.input.empty()) {
        // The output is refused before anything is opened for writing when it names the input
        // file.
        if (render::sameFile(options.input, options.output))
            return fail(kUsageError, "OUTPUT '" + options.output +
                                         "' is the INPUT file; choose another name");
        input = render::openAudioInput(options.input, error);
        if (!input) return fail(kRenderError, error);
    } else {
        input = render::openTestSignal(options.rate > 0 ? options.rate : 44100);
    }

    // Rate precedence is --rate first, then the input's own rate, then 44100.
    int rate = options.rate > 0 ? options.rate : (input->rate > 0 ? input->rate : 44100);
    render::SampleFormat format = options.format;
    if (format == render::SampleFormat::Auto) format = input->format;

    std::unique_ptr<render::AudioOutput> output =
        render::openAudioOutput(options.output, rate, format, error);
    if (!output) return fail(kRenderError, error);

    // The order follows the host start-up sequence: rate and block size, then the requested
    // parameters, then effMainsChanged on, all before the first process call.
    host->prepare(static_cast<float>(rate), options.block);
    for (size_t i = 0; i < indices.size(); ++i)
        host->setParameter(indices[i], options.settings[i].value);
    host->resume();

    // Input and tail as one stream, cut into blocks of options.block frames
    // (the last may be shorter), as a host would deliver them.
    const long long tailFrames =
        static_cast<long long>(std::floor(options.tailSeconds * rate + 0.5));
    const size_t block = static_cast<size_t>(options.block);
    std::vector<float> inL(block), inR(block), outL(block), outR(block);
    float* ins[2] = {inL.data(), inR.data()};
    float* outs[2] = {outL.data(), outR.data()};

    // total is -1 when the input cannot tell its length; the progress line then stays off.
    const long long total = input->totalFrames >= 0 ? input->totalFrames + tailFrames : -1;
    // Progress is shown only on a terminal, without --quiet, for more than ten seconds of audio.
    Progress progress(!options.quiet && isatty(STDERR_FILENO) && total > 10LL * rate, total);

    PeakMeter peak;
    bool inputDone = false;
    long long tailLeft = tailFrames;
    long long written = 0;
    for (;;) {
        long long n = 0;
        if (!inputDone) {
            n = input->read(inL.data(), inR.data(), static_cast<long long>(block), error);
            if (n < 0) {
                progress.finish();
                return fail(kRenderError, "'" + options.input + "': " + error);
            }
            // A short read marks the end of input. The loop below fills the rest of the same block
            // with tail silence; with block 512 and 100 frames read, 412 tail frames follow at
            // once.
            if (n < static_cast<long long>(block)) inputDone = true;
        }
        while (n < static_cast<long long>(block) && tailLeft > 0) {
            inL[static_cast<size_t>(n)] = 0.0f;
            inR[static_cast<size_t>(n)] = 0.0f;
            ++n;
            --tailLeft;
        }
        // n is 0 only after the input has ended and the tail is used up.
        if (n == 0) break;
        host->process(ins, outs, static_cast<int>(n));
        peak.add(outL.data(), n);
        peak.add(outR.data(), n);
        if (!output->write(outL.data(), outR.data(), n, error)) {
            progress.finish();
            return fail(kRenderError, "'" + options.output + "': " + error);
        }
        written += n;
        if (total > 0) progress.update(written);
    }
    progress.finish();

    // commit finishes the file, and its failure still returns 1 after a complete render.
    if (!output->commit(error)) return fail(kRenderError, error);
    std::printf("tovra-render: wrote '%s', peak %s dBFS\n", options.output.c_str(),
                peak.dbfs().c_str());
    // The warning goes to stderr and does not change the exit status.
    if (output->clippedSamples > 0)
        std::fprintf(stderr,
                     "tovra-render: warning: the output clipped: %lld samples went beyond full "
                     "scale and were limited; use --format float to keep them, or lower the "
                     "level\n",
                     output->clippedSamples);
    return 0;
}
