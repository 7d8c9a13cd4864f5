// The LV2 plug-ins as a host drives them, measured against the same effect
// driven as a VST 2 host does: the ports map to the parameters, a control
// change is applied once at the start of the run that sees it, the
// lifecycle calls are resume and suspend, and bad input (unconnected ports,
// NaN controls, zero-length runs, bad rates) neither crashes nor poisons.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

#include "lv2/Lv2Plugin.h"
#include "lv2/Lv2Turtle.h"
#include "tests/lv2/Lv2HostFixture.h"

using namespace lv2_test;
using namespace lv2_adapter;
using effect_test::testSignal;

namespace {

constexpr size_t kBlock = 256;
constexpr size_t kFrames = 48 * kBlock;

float changed(float defaultValue) { return defaultValue < 0.5f ? 0.75f : 0.25f; }

double peak(const Stereo& s) {
    double p = 0.0;
    for (size_t i = 0; i < s.size(); ++i)
        p = std::max({p, std::fabs(static_cast<double>(s.left[i])),
                      std::fabs(static_cast<double>(s.right[i]))});
    return p;
}

TEST(Lv2Descriptors, OnePerEditionThenNull) {
    ASSERT_NE(lv2_descriptor(0), nullptr);
    ASSERT_NE(lv2_descriptor(1), nullptr);
    EXPECT_STREQ(lv2_descriptor(0)->URI, "https://korvid.com/tovra/vesk");
    EXPECT_STREQ(lv2_descriptor(1)->URI, "https://korvid.com/tovra/brin");
    EXPECT_EQ(lv2_descriptor(2), nullptr);
    EXPECT_EQ(lv2_descriptor(0xFFFFFFFFu), nullptr);

    // A host that hands back a copy of the descriptor still gets its edition.
    const LV2_Feature* const noFeatures[] = {nullptr};
    LV2_Descriptor copy = *lv2_descriptor(1);
    LV2_Handle h = copy.instantiate(&copy, 44100.0, "/nowhere/", noFeatures);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(&static_cast<Lv2Plugin*>(h)->lv2Edition(), &kLv2Editions[1]);
    copy.cleanup(h);
}

// Port i is parameter i: a value set on the port from the start and another
// one between two runs give the bits of setParameter at the same moments.
// (The port keeps its value for every other run; were it applied again, a
// Decay would clear its tank each time and the bits would differ.)
TEST(Lv2Plugin, EachControlPortDrivesItsParameter) {
    for (std::uint32_t e = 0; e < kNumLv2Editions; ++e) {
        const Lv2Edition& edition = kLv2Editions[e];
        Stereo defaults;
        {
            Lv2Host host(e, 44100.0);
            Stereo in = testSignal(kFrames), out = testSignal(kFrames);
            for (size_t s = 0; s < kFrames; s += kBlock) host.runBlock(in, out, s, kBlock);
            defaults = out;
        }
        for (std::uint32_t p = 0; p < edition.numParameters; ++p) {
            SCOPED_TRACE(std::string(edition.name) + " port " + std::to_string(p));
            const float first = changed(edition.parameters[p].defaultValue);
            const float second = 0.6f;
            const size_t changeAt = 24 * kBlock;

            Lv2Host host(e, 44100.0);
            ASSERT_NE(host.instance, nullptr);
            Stereo in = testSignal(kFrames), out = testSignal(kFrames);
            host.controls[p] = first;
            for (size_t s = 0; s < kFrames; s += kBlock) {
                if (s == changeAt) host.controls[p] = second;
                host.runBlock(in, out, s, kBlock);
            }

            effect_test::EffectPtr fx = vstEffect(e);
            Stereo vin = testSignal(kFrames), vout = testSignal(kFrames);
            fx->setParameter(static_cast<VstInt32>(p), first);
            for (size_t s = 0; s < kFrames; s += kBlock) {
                if (s == changeAt) fx->setParameter(static_cast<VstInt32>(p), second);
                vstBlock(*fx, vin, vout, s, kBlock);
            }
            EXPECT_EQ(firstDifference(out.left, vout.left), -1);
            EXPECT_EQ(firstDifference(out.right, vout.right), -1);
            // The parameter did change the sound.
            EXPECT_FALSE(out == defaults);
        }
    }
}

// Unconnected audio ports, every combination, over one long run (longer
// than the stand-in buffers): missing inputs read as silence, the outputs
// that are connected get what the VST 2 path gives for that input.
TEST(Lv2Plugin, UnconnectedAudioPortsAreSilenceAndScratch) {
    constexpr size_t kLong = 5000;
    for (std::uint32_t e = 0; e < kNumLv2Editions; ++e) {
        for (unsigned missing = 1; missing < 16; ++missing) {
            SCOPED_TRACE(std::string(kLv2Editions[e].name) + " missing ports mask " +
                         std::to_string(missing));
            const bool noInL = missing & 1, noInR = missing & 2;
            const bool noOutL = missing & 4, noOutR = missing & 8;
            Lv2Host host(e, 44100.0);
            Stereo in = testSignal(kLong), out = effect_test::silence(kLong);
            host.connect(host.audioPort(kInLeft), noInL ? nullptr : in.left.data());
            host.connect(host.audioPort(kInRight), noInR ? nullptr : in.right.data());
            host.connect(host.audioPort(kOutLeft), noOutL ? nullptr : out.left.data());
            host.connect(host.audioPort(kOutRight), noOutR ? nullptr : out.right.data());
            host.run(kLong);

            Stereo vin = testSignal(kLong), vout = effect_test::silence(kLong);
            if (noInL) vin.left.assign(kLong, 0.0f);
            if (noInR) vin.right.assign(kLong, 0.0f);
            effect_test::EffectPtr fx = vstEffect(e);
            vstBlock(*fx, vin, vout, 0, kLong);
            const std::vector<float> untouched(kLong, 0.0f);
            EXPECT_EQ(firstDifference(out.left, noOutL ? untouched : vout.left), -1);
            EXPECT_EQ(firstDifference(out.right, noOutR ? untouched : vout.right), -1);
        }
    }
}

// Hosts may give an input and an output one buffer (LV2 allows it unless a
// plug-in says otherwise), in any pairing: the result is that of separate
// buffers.
TEST(Lv2Plugin, SharedInputAndOutputBuffers) {
    enum Buffer { A, B };
    const struct {
        const char* label;
        Buffer inL, inR, outL, outR;
    } layouts[] = {
        {"in place", A, B, A, B},
        {"crossed", A, B, B, A},
    };
    for (std::uint32_t e = 0; e < kNumLv2Editions; ++e) {
        Lv2Host separate(e, 44100.0);
        Stereo in = testSignal(kFrames), expected = effect_test::silence(kFrames);
        for (size_t s = 0; s < kFrames; s += kBlock) separate.runBlock(in, expected, s, kBlock);
        for (const auto& layout : layouts) {
            SCOPED_TRACE(std::string(kLv2Editions[e].name) + ", " + layout.label);
            Lv2Host host(e, 44100.0);
            Stereo out = effect_test::silence(kFrames);
            for (size_t s = 0; s < kFrames; s += kBlock) {
                // A holds the left input, B the right one, until the run.
                float buffers[2][kBlock];
                std::copy_n(in.left.begin() + s, kBlock, buffers[A]);
                std::copy_n(in.right.begin() + s, kBlock, buffers[B]);
                host.connect(host.audioPort(kInLeft), buffers[layout.inL]);
                host.connect(host.audioPort(kInRight), buffers[layout.inR]);
                host.connect(host.audioPort(kOutLeft), buffers[layout.outL]);
                host.connect(host.audioPort(kOutRight), buffers[layout.outR]);
                host.run(kBlock);
                std::copy_n(buffers[layout.outL], kBlock, out.left.begin() + s);
                std::copy_n(buffers[layout.outR], kBlock, out.right.begin() + s);
            }
            EXPECT_EQ(firstDifference(out.left, expected.left), -1);
            EXPECT_EQ(firstDifference(out.right, expected.right), -1);
        }
    }
}

// What a control port holds at each run, and when the VST 2 path is given a
// value for the same result.
TEST(Lv2Plugin, BadControlValuesNeitherCrashNorPoison) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    constexpr int kRuns = 8;
    struct PortState {
        bool connected;
        float value;
    };
    struct Case {
        const char* label;
        PortState port[kRuns];
        // The value the VST 2 path is given before each block; NaN: none.
        float vst[kRuns];
    };
    // The parameter's own default, in both columns.
    const float kDefault = -7.0f;
    const PortState d{true, kDefault}, c8{true, 0.8f}, cNan{true, nan}, off{false, 0.9f};
    const Case cases[] = {
        {"NaN is ignored, a later value applies",
         {d, d, cNan, cNan, c8, c8, c8, c8},
         {nan, nan, nan, nan, 0.8f, nan, nan, nan}},
        {"NaN after a value keeps that value",
         {c8, c8, cNan, cNan, cNan, c8, c8, c8},
         {0.8f, nan, nan, nan, nan, nan, nan, nan}},
        {"an unconnected port keeps the value in force",
         {c8, off, off, off, c8, c8, d, d},
         {0.8f, nan, nan, nan, nan, nan, kDefault, nan}},
        {"infinity is passed on as a VST 2 host would",
         {d, {true, inf}, {true, inf}, d, d, d, d, d},
         {nan, inf, nan, kDefault, nan, nan, nan, nan}},
    };
    for (std::uint32_t e = 0; e < kNumLv2Editions; ++e) {
        const Lv2Edition& edition = kLv2Editions[e];
        for (std::uint32_t p = 0; p < edition.numParameters; ++p) {
            for (const Case& c : cases) {
                SCOPED_TRACE(std::string(edition.name) + " port " + std::to_string(p) + ": " +
                             c.label);
                const size_t frames = kRuns * kBlock;
                Lv2Host host(e, 44100.0);
                Stereo in = testSignal(frames), out = effect_test::silence(frames);
                float value = 0.0f;
                for (int r = 0; r < kRuns; ++r) {
                    value = c.port[r].value == kDefault ? edition.parameters[p].defaultValue
                                                        : c.port[r].value;
                    host.connect(p, c.port[r].connected ? &value : nullptr);
                    host.runBlock(in, out, r * kBlock, kBlock);
                }

                effect_test::EffectPtr fx = vstEffect(e);
                Stereo vin = testSignal(frames), vout = effect_test::silence(frames);
                for (int r = 0; r < kRuns; ++r) {
                    const float v = c.vst[r];
                    if (v == v)
                        fx->setParameter(static_cast<VstInt32>(p),
                                         v == kDefault ? edition.parameters[p].defaultValue : v);
                    vstBlock(*fx, vin, vout, r * kBlock, kBlock);
                }
                EXPECT_EQ(firstDifference(out.left, vout.left), -1);
                EXPECT_EQ(firstDifference(out.right, vout.right), -1);
                EXPECT_TRUE(effect_test::allFinite(out));
            }
        }
    }
}

// A run of 0 frames touches no buffer but applies the controls it sees, and
// connect_port may come at any time, even with indices beyond the ports.
TEST(Lv2Plugin, ZeroLengthRunsAndStrayConnections) {
    for (std::uint32_t e = 0; e < kNumLv2Editions; ++e) {
        SCOPED_TRACE(kLv2Editions[e].name);
        const std::uint32_t decay = e == 0 ? 2 : 1;
        Lv2Host host(e, 44100.0);
        host.run(0);  // nothing connected to audio yet
        float stray = 0.25f;
        host.connect(numPorts(host.edition), &stray);
        host.connect(0xFFFFFFFFu, &stray);

        Stereo in = testSignal(4 * kBlock), out = effect_test::silence(4 * kBlock);
        host.runBlock(in, out, 0, kBlock);
        host.controls[decay] = 0.8f;
        const float marker = 123.0f;
        out.left[kBlock] = out.right[kBlock] = marker;
        host.runBlock(in, out, kBlock, 0);
        EXPECT_EQ(out.left[kBlock], marker);
        EXPECT_EQ(out.right[kBlock], marker);
        host.runBlock(in, out, kBlock, 3 * kBlock);

        effect_test::EffectPtr fx = vstEffect(e);
        Stereo vin = testSignal(4 * kBlock), vout = effect_test::silence(4 * kBlock);
        vstBlock(*fx, vin, vout, 0, kBlock);
        fx->setParameter(static_cast<VstInt32>(decay), 0.8f);
        vstBlock(*fx, vin, vout, kBlock, 3 * kBlock);
        EXPECT_EQ(firstDifference(out.left, vout.left), -1);
        EXPECT_EQ(firstDifference(out.right, vout.right), -1);
    }
}

// deactivate and activate are suspend and resume: the tails are gone and
// the values stay in force.
TEST(Lv2Plugin, DeactivateClearsTheTailsAndKeepsTheValues) {
    for (std::uint32_t e = 0; e < kNumLv2Editions; ++e) {
        SCOPED_TRACE(kLv2Editions[e].name);
        const std::uint32_t decay = e == 0 ? 2 : 1;
        Lv2Host host(e, 44100.0);
        host.controls[decay] = 0.9f;
        Stereo in = testSignal(kFrames), out = effect_test::silence(kFrames);
        for (size_t s = 0; s < kFrames; s += kBlock) host.runBlock(in, out, s, kBlock);
        host.descriptor->deactivate(host.instance);
        host.descriptor->activate(host.instance);
        Stereo quiet = effect_test::silence(kFrames), tail = testSignal(kFrames);
        for (size_t s = 0; s < kFrames; s += kBlock) host.runBlock(quiet, tail, s, kBlock);
        // What is left is the filters' anti-denormal offset (1e-25 a step),
        // where the tail without deactivate is still plainly audible.
        EXPECT_LT(peak(tail), 1e-20);
        {
            Lv2Host kept(e, 44100.0);
            kept.controls[decay] = 0.9f;
            Stereo keptOut = effect_test::silence(kFrames), keptTail = keptOut;
            for (size_t s = 0; s < kFrames; s += kBlock) kept.runBlock(in, keptOut, s, kBlock);
            for (size_t s = 0; s < kFrames; s += kBlock) kept.runBlock(quiet, keptTail, s, kBlock);
            EXPECT_GT(peak(keptTail), 1e-3);
        }
        Stereo again = effect_test::silence(kFrames);
        for (size_t s = 0; s < kFrames; s += kBlock) host.runBlock(in, again, s, kBlock);

        effect_test::EffectPtr fx = vstEffect(e);
        fx->setParameter(static_cast<VstInt32>(decay), 0.9f);
        Stereo vin = testSignal(kFrames), vout = effect_test::silence(kFrames);
        for (size_t s = 0; s < kFrames; s += kBlock) vstBlock(*fx, vin, vout, s, kBlock);
        fx->suspend();
        fx->resume();
        Stereo vquiet = effect_test::silence(kFrames);
        for (size_t s = 0; s < kFrames; s += kBlock) vstBlock(*fx, vquiet, vout, s, kBlock);
        for (size_t s = 0; s < kFrames; s += kBlock) vstBlock(*fx, vin, vout, s, kBlock);
        EXPECT_EQ(firstDifference(again.left, vout.left), -1);
        EXPECT_EQ(firstDifference(again.right, vout.right), -1);
    }
}

// The rate comes from instantiate; rates the units cannot run at are
// refused.
TEST(Lv2Plugin, SampleRateFromInstantiate) {
    for (std::uint32_t e = 0; e < kNumLv2Editions; ++e) {
        SCOPED_TRACE(kLv2Editions[e].name);
        for (double rate : {22050.0, 48000.0, 96000.0}) {
            SCOPED_TRACE(rate);
            Lv2Host host(e, rate);
            ASSERT_NE(host.instance, nullptr);
            Stereo in = testSignal(kFrames), out = effect_test::silence(kFrames);
            for (size_t s = 0; s < kFrames; s += kBlock) host.runBlock(in, out, s, kBlock);
            effect_test::EffectPtr fx = vstEffect(e, static_cast<float>(rate));
            Stereo vin = testSignal(kFrames), vout = effect_test::silence(kFrames);
            for (size_t s = 0; s < kFrames; s += kBlock) vstBlock(*fx, vin, vout, s, kBlock);
            EXPECT_TRUE(out == vout);
        }
        const LV2_Feature* const noFeatures[] = {nullptr};
        const LV2_Descriptor* d = lv2_descriptor(e);
        for (double rate : {0.0, 0.5, -44100.0, std::nan(""), HUGE_VAL, 1e300, 2e8}) {
            SCOPED_TRACE(rate);
            EXPECT_EQ(d->instantiate(d, rate, "/nowhere/", noFeatures), nullptr);
        }
    }
}

// The data files write numbers that read back as the same float.
TEST(Lv2Turtle, NumbersReadBackAsTheSameFloat) {
    const struct {
        float value;
        const char* text;
    } cases[] = {{0.0f, "0.0"}, {1.0f, "1.0"}, {0.5f, "0.5"}, {0.1f, "0.100000001"},
                 {1e-5f, "9.99999975e-06"}, {-2.0f, "-2.0"}};
    for (const auto& c : cases) {
        EXPECT_EQ(turtleNumber(c.value), c.text);
        EXPECT_EQ(std::strtof(turtleNumber(c.value).c_str(), nullptr), c.value);
    }
    EXPECT_EQ(turtleString("Dry/wet \"mix\" \\"), "\"Dry/wet \\\"mix\\\" \\\\\"");
}

}  // namespace
