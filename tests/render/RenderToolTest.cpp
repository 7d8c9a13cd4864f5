// tovra-render: its command line, its parameter names, and the program
// itself run on real files: every WAV format in and out, the test signal,
// and the errors that must stop it without leaving a partial file behind.
#include <dirent.h>
#include <sndfile.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "tools/render/EffectHost.h"
#include "tools/render/RenderOptions.h"

namespace {

using render::RenderOptions;

// Words are passed by value, so the caller's list is untouched; the program name is put in front
// so that the count and array look like the argc and argv a real run hands to the parser.
bool parse(std::vector<const char*> words, RenderOptions& options, std::string& error) {
    words.insert(words.begin(), "tovra-render");
    return render::parseRenderOptions(static_cast<int>(words.size()), words.data(), options,
                                      error);
}

// Options are given both as separate words ("--block 64") and joined with '=' ("--rate=48000"). In
// "--set=3=1" only the first '=' belongs to the option, so the setting's key is "3" and its value
// is 1.
TEST(RenderOptions, AcceptsTheDocumentedForms) {
    RenderOptions o;
    std::string error;
    ASSERT_TRUE(parse({"--edition", "brin", "--set", "Decay=0.25", "--set=3=1", "--rate=48000",
                       "--block", "64", "--tail", "0.5", "--format", "pcm16", "in.wav", "out.wav"},
                      o, error))
        << error;
    EXPECT_EQ(o.edition, "brin");
    ASSERT_EQ(o.settings.size(), 2u);
    EXPECT_EQ(o.settings[0].key, "Decay");
    EXPECT_EQ(o.settings[0].value, 0.25f);
    EXPECT_EQ(o.settings[1].key, "3");
    EXPECT_EQ(o.rate, 48000);
    EXPECT_EQ(o.block, 64);
    EXPECT_EQ(o.tailSeconds, 0.5);
    EXPECT_EQ(o.format, render::SampleFormat::Pcm16);
    EXPECT_EQ(o.input, "in.wav");
    EXPECT_EQ(o.output, "out.wav");

    // A single file word is taken as the output, which leaves the input empty; the other checks
    // pin the defaults for edition, tail length and block size.
    RenderOptions defaults;
    ASSERT_TRUE(parse({"out.wav"}, defaults, error));
    EXPECT_EQ(defaults.edition, "vesk");
    EXPECT_TRUE(defaults.input.empty());
    EXPECT_EQ(defaults.tailSeconds, 3.0);
    EXPECT_EQ(defaults.block, 512);
}

// Each list below must be refused. The trailing comments name the mistake, and entries without one
// are values out of range or unknown words for that option.
TEST(RenderOptions, RejectsMistakesWithAMessage) {
    const std::vector<std::vector<const char*>> mistakes = {
        {},                                     // no output
        {"a.wav", "b.wav", "c.wav"},            // too many files
        {"--edition", "other", "o.wav"},        // unknown edition
        {"--set", "Decay=abc", "o.wav"},        // not a number
        {"--set", "Decay=", "o.wav"},           // no number
        {"--set", "Decay=nan", "o.wav"},        // not a finite number
        {"--set", "Decay=0.5x", "o.wav"},       // trailing characters
        {"--set", "=0.5", "o.wav"},             // no name
        {"--set", "Decay", "o.wav"},            // no value
        {"--rate", "0", "o.wav"},               // out of range
        {"--rate", "44100.5", "o.wav"},         // not whole
        {"--block", "0", "o.wav"},              //
        {"--tail", "-1", "o.wav"},              //
        {"--format", "pcm8", "o.wav"},          //
        {"--bogus", "o.wav"},                   // unknown option
        {"o.wav", "--rate"},                    // missing value
    };
    // For every mistake the parse must fail, set a message and keep it to one line; the tool's
    // error check later counts exactly one newline on stderr.
    for (const auto& words : mistakes) {
        RenderOptions o;
        std::string error;
        std::string line;
        // Rebuilds the words as one line so a failing expectation shows which command caused it.
        for (const char* w : words) line += std::string(w) + " ";
        EXPECT_FALSE(parse(words, o, error)) << line;
        EXPECT_FALSE(error.empty()) << line;
        EXPECT_EQ(error.find('\n'), std::string::npos) << line;
    }
}

// Name matching ignores case, spaces and underscores ("First Lv", "firstlv" and "first_lv" all
// give 0). A ".N" suffix picks among repeated names (on vesk "Decay.1" is 2 and "Decay.2" is 7),
// so a bare repeated name ("Decay") is refused. A unique name takes ".1" as well ("Mix.1" is 13),
// and plain numbers are accepted only within the table (13 on vesk, 5 on brin).
TEST(RenderParameters, NamesAsHostsShowThemWithUnitSuffixes) {
    std::string error;
    auto vesk = render::EffectHost::create("vesk", error);
    auto brin = render::EffectHost::create("brin", error);
    ASSERT_TRUE(vesk && brin);
    const struct {
        const render::EffectHost& host;
        const char* key;
        int index;
    } cases[] = {
        {*vesk, "First Lv", 0}, {*vesk, "firstlv", 0},  {*vesk, "first_lv", 0},
        {*vesk, "Decay.1", 2},  {*vesk, "Decay.2", 7},  {*vesk, "HIGHPASS.2", 9},
        {*vesk, "Pan 2", 11},   {*vesk, "13", 13},      {*vesk, "Mix", 13},
        {*vesk, "Mix.1", 13},   {*brin, "Decay", 1},    {*brin, "Level", 4},
        {*brin, "5", 5},        {*vesk, "Decay", -1},   {*vesk, "Decay.3", -1},
        {*vesk, "Decay.0", -1}, {*vesk, "14", -1},      {*brin, "6", -1},
        {*brin, "Pan 1", -1},   {*vesk, "Nothing", -1}, {*vesk, "", -1},
    };
    for (const auto& c : cases) {
        std::string message;
        EXPECT_EQ(c.host.resolveParameter(c.key, message), c.index) << c.key;
        // The message is empty exactly when the name resolved, so every refusal explains itself.
        EXPECT_EQ(message.empty(), c.index >= 0) << c.key << ": " << message;
    }
    // parameterKey gives back the form the resolver accepts: suffixed for a repeated name, plain
    // for a unique one.
    EXPECT_EQ(vesk->parameterKey(2), "Decay.1");
    EXPECT_EQ(vesk->parameterKey(13), "Mix");
    EXPECT_EQ(brin->parameterKey(1), "Decay");
    EXPECT_EQ(vesk->parameterDescription(7), "Reverb 2 decay");
    EXPECT_EQ(brin->parameterDescription(5), "Dry/wet mix");
    // An index past brin's last parameter has an empty description rather than an error.
    EXPECT_EQ(brin->parameterDescription(6), "");
}

// ------------------------------------------------------- the program itself

struct ToolResult {
    // The exit code of the tool, or -1 when it did not exit normally (for instance killed by a
    // signal).
    int status;
    // Everything the tool wrote to stderr.
    std::string errors;
    // Everything the tool wrote to stdout.
    std::string output;
};

// Every test gets its own fresh folder under /tmp, and the folder and everything in it are removed
// afterwards.
class RenderTool : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp overwrites the X's in place, so after the call the array holds the created
        // folder's name.
        char pattern[] = "/tmp/tovra-render-test-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
    }
    // The path is single-quoted for the shell, and mkdtemp's name holds no quote of its own.
    void TearDown() override { std::system(("rm -rf '" + dir + "'").c_str()); }

    std::string path(const std::string& name) const { return dir + "/" + name; }

    // Runs the tool through the shell with --quiet always added, and sends stderr and stdout to
    // files in the test folder. The arguments are pasted in as they are, so callers must quote
    // their own paths.
    ToolResult run(const std::string& arguments) const {
        const std::string errFile = path("stderr.txt");
        const std::string outFile = path("stdout.txt");
        const std::string cmd = std::string("'") + TOVRA_RENDER_TOOL + "' --quiet " + arguments +
                                " 2>'" + errFile + "' >'" + outFile + "'";
        const int rc = std::system(cmd.c_str());
        auto slurp = [](const std::string& name) {
            std::ifstream in(name);
            std::string text((std::istreambuf_iterator<char>(in)),
                             std::istreambuf_iterator<char>());
            // Each capture file is deleted once read, so it never shows up in the folder listings
            // the error tests compare.
            std::remove(name.c_str());
            return text;
        };
        std::string errors = slurp(errFile);
        // WEXITSTATUS is only meaningful after a normal exit, which is why any other ending is
        // reported as -1.
        return {WIFEXITED(rc) ? WEXITSTATUS(rc) : -1, errors, slurp(outFile)};
    }

    // The names in the folder, leftovers of an interrupted write included.
    std::vector<std::string> files() const {
        // The listing drops "." and "..", so only real files count.
        std::vector<std::string> names;
        DIR* d = opendir(dir.c_str());
        while (dirent* e = readdir(d)) {
            std::string n = e->d_name;
            if (n != "." && n != "..") names.push_back(n);
        }
        closedir(d);
        // readdir gives no fixed order, so sorting lets two listings be compared with ==.
        std::sort(names.begin(), names.end());
        return names;
    }

    std::string dir;
};

// Holds what readWav found. The format is libsndfile's combined container and subtype value, and
// the fields stay 0 when the file could not be opened.
struct Wav {
    int rate = 0, channels = 0, format = 0;
    std::vector<int> ints;      // PCM samples, left-justified 32-bit
    std::vector<float> floats;  // float samples
    // Counts whichever vector readWav filled, divided by the channel count.
    long long frames() const {
        return static_cast<long long>((ints.empty() ? floats.size() : ints.size()) /
                                      static_cast<size_t>(channels));
    }
};

// Float files are read as floats and every other subtype as ints. libsndfile scales ints to the
// full 32-bit range, which matches the left-justified values pcmRamp produces.
Wav readWav(const std::string& p) {
    Wav w;
    SF_INFO info{};
    SNDFILE* f = sf_open(p.c_str(), SFM_READ, &info);
    if (!f) return w;
    w.rate = info.samplerate;
    w.channels = info.channels;
    w.format = info.format;
    // The interleaved sample count: for example, 6000 stereo frames give 12000 samples.
    const size_t n = static_cast<size_t>(info.frames * info.channels);
    if ((info.format & SF_FORMAT_SUBMASK) == SF_FORMAT_FLOAT) {
        w.floats.resize(n);
        sf_readf_float(f, w.floats.data(), info.frames);
    } else {
        w.ints.resize(n);
        sf_readf_int(f, w.ints.data(), info.frames);
    }
    sf_close(f);
    return w;
}

// Float samples win whenever they are given; otherwise the ints are written. The frame count is
// samples divided by channels, and the default rate of 48000 is the one the round trip expects
// back.
void writeWav(const std::string& p, int format, int channels, const std::vector<int>& ints,
              const std::vector<float>& floats, int rate = 48000) {
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = channels;
    info.format = format;
    SNDFILE* f = sf_open(p.c_str(), SFM_WRITE, &info);
    ASSERT_NE(f, nullptr) << sf_strerror(nullptr);
    if (!floats.empty())
        sf_writef_float(f, floats.data(), static_cast<sf_count_t>(floats.size()) / channels);
    else
        sf_writef_int(f, ints.data(), static_cast<sf_count_t>(ints.size()) / channels);
    sf_close(f);
}

// Every PCM step of the depth, full scale included, at varied positions.
std::vector<int> pcmRamp(int bits, size_t count) {
    std::vector<int> v(count);
    // The largest positive step for the depth, for example 32767 at 16 bits.
    const long long top = (1LL << (bits - 1)) - 1;
    for (size_t i = 0; i < count; ++i) {
        // The product taken modulo 2*top+2 (65536 at 16 bits) gives a value from 0 to 2*top+1.
        // Subtracting top+1 maps it onto -32768..32767.
        long long q = static_cast<long long>((i * 2654435761u) % (2 * top + 2)) - top - 1;
        // Positions 0 and 1 are forced to the two extremes, so full scale in both directions is
        // always present.
        if (i == 0) q = top;
        if (i == 1) q = -top - 1;
        // Shifting through uint32_t left-justifies the step without shifting a negative signed
        // value. For example, 16-bit -1 becomes 0xFFFF0000, and 8 bits shift by 24.
        v[i] = static_cast<int>(static_cast<uint32_t>(q) << (32 - bits));
    }
    return v;
}

// With Mix at 0 the effect gives the dry input exactly, so a file comes out
// as it went in: same format, rate and samples (mono on both channels).
TEST_F(RenderTool, EveryFormatRoundTripsThroughTheDryPath) {
    // Covers both channel counts, with PCM at two depths and float.
    const struct {
        const char* label;
        int format;
        int channels;
        int bits;  // 0: float
    } cases[] = {
        {"16-bit", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 2, 16},
        {"24-bit", SF_FORMAT_WAV | SF_FORMAT_PCM_24, 2, 24},
        {"float", SF_FORMAT_WAV | SF_FORMAT_FLOAT, 2, 0},
        {"mono 16-bit", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 16},
        {"mono float", SF_FORMAT_WAV | SF_FORMAT_FLOAT, 1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // 6000 frames whatever the channel count.
        const size_t samples = 6000 * static_cast<size_t>(c.channels);
        std::vector<int> ints;
        std::vector<float> floats;
        if (c.bits) {
            ints = pcmRamp(c.bits, samples);
        } else {
            for (size_t i = 0; i < samples; ++i)
                floats.push_back(static_cast<float>(static_cast<int>(i % 401) - 200) / 150.0f);
        }
        writeWav(path("in.wav"), c.format, c.channels, ints, floats);
        // Mix=0 gives the dry signal, and --tail 0 keeps the length equal to the input.
        const ToolResult r = run("--set Mix=0 --tail 0 '" + path("in.wav") + "' '" + path("out.wav") + "'");
        ASSERT_EQ(r.status, 0) << r.errors;
        const Wav out = readWav(path("out.wav"));
        EXPECT_EQ(out.rate, 48000);
        // The output is stereo even for a mono input.
        EXPECT_EQ(out.channels, 2);
        EXPECT_EQ(out.format, c.format);
        ASSERT_EQ(out.frames(), 6000);
        for (size_t i = 0; i < 6000; ++i) {
            for (int ch = 0; ch < 2; ++ch) {
                // A stereo source is compared channel for channel, while a mono source's single
                // sample is expected on both output channels.
                const size_t from = i * static_cast<size_t>(c.channels) +
                                    static_cast<size_t>(c.channels == 2 ? ch : 0);
                if (c.bits) {
                    ASSERT_EQ(out.ints[2 * i + static_cast<size_t>(ch)], ints[from]) << i;
                } else {
                    ASSERT_EQ(out.floats[2 * i + static_cast<size_t>(ch)], floats[from]) << i;
                }
            }
        }
        // The reverb itself, with its tail appended.
        const ToolResult wet = run("--tail 0.5 '" + path("in.wav") + "' '" + path("wet.wav") + "'");
        ASSERT_EQ(wet.status, 0) << wet.errors;
        EXPECT_EQ(readWav(path("wet.wav")).frames(), 6000 + 24000);
    }
}

// The tool reports the output's peak, and says so when an integer format
// had to limit samples beyond full scale (a float output keeps them).
TEST_F(RenderTool, ReportsThePeakAndWarnsWhenPcmClips) {
    // Each input is a float file, so levels above full scale reach the tool intact.
    const struct {
        const char* label;
        float level;       // every fourth input sample; the rest are 0
        const char* format;
        const char* peak;  // in the report
        bool clipWarning;
    } cases[] = {
        {"half scale, 16-bit", 0.5f, "pcm16", "peak -6.0 dBFS", false},
        {"twice full scale, 24-bit", 2.0f, "pcm24", "peak +6.0 dBFS", true},
        {"twice full scale, float", 2.0f, "float", "peak +6.0 dBFS", false},
        {"silence", 0.0f, "pcm16", "peak -inf dBFS", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // 400 stereo frames make 800 samples. Setting every fourth one hits the left channel of
        // every other frame, giving the 200 samples the clip warning counts.
        std::vector<float> floats(2 * 400, 0.0f);
        for (size_t i = 0; i < floats.size(); i += 4) floats[i] = c.level;
        writeWav(path("in.wav"), SF_FORMAT_WAV | SF_FORMAT_FLOAT, 2, {}, floats);
        const ToolResult r = run(std::string("--set Mix=0 --tail 0 --format ") + c.format + " '" +
                                 path("in.wav") + "' '" + path("out.wav") + "'");
        ASSERT_EQ(r.status, 0) << r.errors;
        // 20*log10(0.5) is about -6.02 and 20*log10(2) about +6.02, printed with one decimal;
        // silence has no finite level.
        EXPECT_NE(r.output.find(c.peak), std::string::npos) << r.output;
        if (c.clipWarning) {
            EXPECT_NE(r.errors.find("clipped: 200 samples"), std::string::npos) << r.errors;
            EXPECT_NE(r.errors.find("--format float"), std::string::npos) << r.errors;
        } else {
            // With --quiet and nothing clipped, stderr must be entirely empty.
            EXPECT_EQ(r.errors, "");
        }
    }
}

TEST_F(RenderTool, TestSignalAndFormatChoice) {
    // With only an output named, the tool renders its test signal: 44100 Hz, 24-bit PCM, and 4 s
    // plus the default 3 s tail.
    ToolResult r = run("'" + path("signal.wav") + "'");
    ASSERT_EQ(r.status, 0) << r.errors;
    Wav w = readWav(path("signal.wav"));
    EXPECT_EQ(w.rate, 44100);
    EXPECT_EQ(w.format, SF_FORMAT_WAV | SF_FORMAT_PCM_24);
    EXPECT_EQ(w.frames(), 7 * 44100);  // 4 s of signal, 3 s of tail

    // The brin edition with a 1 s tail at 32000 Hz gives 5 * 32000 frames.
    r = run("--edition brin --rate 32000 --tail 1 --format float '" + path("brin.wav") + "'");
    ASSERT_EQ(r.status, 0) << r.errors;
    w = readWav(path("brin.wav"));
    EXPECT_EQ(w.rate, 32000);
    EXPECT_EQ(w.format, SF_FORMAT_WAV | SF_FORMAT_FLOAT);
    EXPECT_EQ(w.frames(), 5 * 32000);

    // The same command renders the same bytes.
    ASSERT_EQ(run("--tail 0 '" + path("a.f32") + "'").status, 0);
    ASSERT_EQ(run("--tail 0 '" + path("b.f32") + "'").status, 0);
    // cmp -s exits with 0 only when the two files are byte for byte the same.
    EXPECT_EQ(std::system(("cmp -s '" + path("a.f32") + "' '" + path("b.f32") + "'").c_str()), 0);
    struct stat st;
    ASSERT_EQ(stat(path("a.f32").c_str(), &st), 0);
    // With no tail, 4 s at 44100 Hz times 8 bytes per frame (two channels of four bytes each), and
    // no header.
    EXPECT_EQ(st.st_size, 4 * 44100 * 8);
}

// Each error: a non-zero exit, one line that says what went wrong, and no
// output file (an existing one stays as it was), nor a temporary one.
TEST_F(RenderTool, ErrorsStopWithoutTouchingTheOutput) {
    // 2000 stereo samples are 1000 frames; the count is checked again at the end to show the input
    // survived every case.
    writeWav(path("in.wav"), SF_FORMAT_WAV | SF_FORMAT_PCM_16, 2, pcmRamp(16, 2000), {});
    // Unsigned 8-bit PCM, which the tool must refuse.
    writeWav(path("eight.wav"), SF_FORMAT_WAV | SF_FORMAT_PCM_U8, 1, pcmRamp(8, 1000), {});
    writeWav(path("three.wav"), SF_FORMAT_WAV | SF_FORMAT_PCM_16, 3, pcmRamp(16, 3000), {});
    writeWav(path("sound.aiff"), SF_FORMAT_AIFF | SF_FORMAT_PCM_16, 2, pcmRamp(16, 2000), {});
    { std::ofstream(path("text.wav")) << "not a sound file\n"; }
    { std::ofstream(path("odd.f32")) << "12345"; }
    // A link pointing to the input, for the case where the output reaches the input under a
    // different name.
    symlink(path("in.wav").c_str(), path("link.wav").c_str());
    { std::ofstream(path("keep.wav")) << "previous result"; }

    // Each case gives the tool's arguments and a piece of text its error line must contain.
    const struct {
        const char* label;
        std::string arguments;
        const char* says;
    } cases[] = {
        {"missing input", "'" + path("none.wav") + "' '" + path("keep.wav") + "'", "cannot read"},
        {"folder as input", "'" + dir + "' '" + path("keep.wav") + "'", "folder"},
        {"not a sound file", "'" + path("text.wav") + "' '" + path("keep.wav") + "'",
         "unsupported format"},
        {"8-bit WAV", "'" + path("eight.wav") + "' '" + path("keep.wav") + "'",
         "unsupported format"},
        {"three channels", "'" + path("three.wav") + "' '" + path("keep.wav") + "'",
         "channels"},
        {"AIFF", "'" + path("sound.aiff") + "' '" + path("keep.wav") + "'", "unsupported format"},
        {"raw of broken frames", "'" + path("odd.f32") + "' '" + path("keep.wav") + "'",
         "whole stereo frames"},
        {"unknown parameter", "--set Size=1 '" + path("in.wav") + "' '" + path("keep.wav") + "'",
         "unknown parameter"},
        {"ambiguous name", "--set Decay=1 '" + path("in.wav") + "' '" + path("keep.wav") + "'",
         "Decay.2"},
        {"index beyond the table",
         "--edition brin --set 6=1 '" + path("in.wav") + "' '" + path("keep.wav") + "'",
         "unknown parameter"},
        {"value not a number",
         "--set Mix=half '" + path("in.wav") + "' '" + path("keep.wav") + "'", "not a number"},
        {"output is the input", "'" + path("in.wav") + "' '" + path("in.wav") + "'",
         "is the INPUT"},
        {"output is the input by another path",
         "'" + path("in.wav") + "' '" + dir + "/./../" + dir.substr(dir.rfind('/') + 1) +
             "/in.wav'",
         "is the INPUT"},
        {"output is a link to the input", "'" + path("in.wav") + "' '" + path("link.wav") + "'",
         "is the INPUT"},
        {"output in a missing folder",
         "'" + path("in.wav") + "' '" + path("no/such/out.wav") + "'", "cannot write"},
    };
    // Taken after every setup file exists, so any file the tool adds or removes shows up as a
    // difference.
    const std::vector<std::string> before = files();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const ToolResult r = run(c.arguments);
        EXPECT_NE(r.status, 0);
        EXPECT_NE(r.errors.find("tovra-render: error: "), std::string::npos) << r.errors;
        EXPECT_NE(r.errors.find(c.says), std::string::npos) << r.errors;
        // Exactly one newline: the error is a single line.
        EXPECT_EQ(std::count(r.errors.begin(), r.errors.end(), '\n'), 1) << r.errors;
        // The folder must be unchanged, with no new output and no leftover temporary file.
        EXPECT_EQ(files(), before);
        std::ifstream keep(path("keep.wav"));
        std::string content;
        std::getline(keep, content);
        // The existing output must keep its old content after every failure.
        EXPECT_EQ(content, "previous result");
    }
    const Wav in = readWav(path("in.wav"));
    // The 1000 frames written at the start are still there.
    EXPECT_EQ(in.frames(), 1000);
}

// Interrupted half way, the tool leaves the old output as it was and no
// temporary file.
TEST_F(RenderTool, AnInterruptedRenderLeavesNoPartialFile) {
    { std::ofstream(path("out.wav")) << "previous result"; }
    // The snapshot includes the old output, so a temporary file shows as an extra name.
    const std::vector<std::string> before = files();
    const std::string out = path("out.wav");
    // The child runs the tool directly, without the shell, so the signal reaches the tool itself.
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // A 3000 s tail keeps the test-signal render going long enough to be interrupted part way
        // through.
        execl(TOVRA_RENDER_TOOL, TOVRA_RENDER_TOOL, "--quiet", "--tail", "3000", out.c_str(),
              static_cast<char*>(nullptr));
        // _exit leaves the child without running the test framework's exit handlers, which it
        // inherited from the parent.
        _exit(127);
    }
    // Wait until it is writing (its temporary file exists), then stop it.
    for (int i = 0; i < 500 && files().size() == before.size(); ++i) usleep(10000);
    // Polls for up to about 5 s (500 tries of 10 ms) for the extra file that shows writing has
    // begun.
    EXPECT_GT(files().size(), before.size()) << "the tool never started writing";
    kill(child, SIGINT);
    int status = 0;
    waitpid(child, &status, 0);
    // Any ending except a clean exit with 0 is accepted, whether the tool was killed by the signal
    // or exited with a failure code.
    EXPECT_FALSE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    // The listing must match the one taken before the run, so the temporary file has been removed
    // and nothing has replaced the old output.
    EXPECT_EQ(files(), before);
    std::ifstream keep(out);
    std::string content;
    std::getline(keep, content);
    EXPECT_EQ(content, "previous result");
}

}  // namespace
