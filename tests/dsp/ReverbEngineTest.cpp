/*
 * Tests ReverbEngine's dimensions, smoothing, resets and edge cases, reaching into its lines,
 * filters and smoothed values through ReverbEngineProbe's member pointers. Most tests build a unit
 * with dsptest::makeEffectUnit or the bare unitAt and feed signals through dsptest::render in
 * blocks. They then compare internal state against worked numbers, or compare two units' outputs
 * bit for bit with firstDifference. Order matters here: setSampleRate followed by reset sizes the
 * lines. A Size setting is only recorded, and it takes effect at a reset or when the next block
 * starts, so each size check resets or renders a block first.
 */
#include "dsp/ReverbEngine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "dsp/OnePoleHighPass.h"
#include "effect/ParameterMapping.h"
#include "tests/dsp/DspTestSupport.h"
#include "tests/dsp/ReverbEngineProbe.h"

namespace {

using P = ReverbEngineProbe;
using dsptest::Stereo;

// A unit with only its sample rate set and then reset, with none of the effect's settings applied;
// DimensionsAtTheUsualRates treats its starting state as size 1.
std::unique_ptr<ReverbEngine> unitAt(float rate) {
    auto e = std::make_unique<ReverbEngine>();
    e->setSampleRate(rate);
    e->reset();
    return e;
}

// Checks a line's length and its tap offsets from index[1] on, so offsets[k] is tap k + 1;
// index[0] is not checked, and an empty offsets list checks the length alone.
template <class Line>
void expectLine(const Line& line, int length, std::vector<int> offsets, const char* name) {
    EXPECT_EQ(line.length, length) << name;
    for (std::size_t k = 0; k < offsets.size(); ++k)
        EXPECT_EQ(line.index[k + 1], offsets[k]) << name << " tap " << k + 1;
}

// Lengths, tap offsets, control interval and filter coefficients at the
// usual rates, with size 1.
TEST(ReverbEngine, DimensionsAtTheUsualRates) {
    // One rate's expected dimensions. Tap arrays list offsets from tap 1 up, and a trailing 0 is
    // an expected offset like any other; of the four tank all-passes only 2 and 4 have taps
    // checked.
    struct Case {
        float rate;
        int controlInterval;
        int diffusers[4];
        int early1, early1Taps[6], early2, early2Taps[6];
        int allpass[4], ap2Taps[2], ap4Taps[2];
        int delay[4], d1Taps[3], d2Taps[2], d3Taps[3], d4Taps[2];
        // The filters run at four times the rate, so this coefficient falls roughly in inverse
        // proportion to the rate: 0.035617 * 44100 / 48000 is about 0.032724.
        float coefficient1000;  // a cutoff of 1000 Hz, as set up at construction
    };
    // Worked numbers: the control interval is the rate divided by 1000 and truncated (44100 gives
    // 44). Tank delay 1 at size 1 is 0.15 s of samples (44100 * 0.15 = 6615, 96000 * 0.15 =
    // 14400), the same rule SizeChangesTheTankOnlyWhenTheNextBlockStarts checks at other sizes.
    const Case cases[] = {
        {44100.0f, 44, {211, 158, 560, 410},
         3924, {965, 1561, 1715, 1825, 3051, 0}, 3042, {485, 802, 833, 939, 1900, 0},
         {882, 2646, 1323, 3924}, {264, 1808}, {1367, 485},
         {6615, 5292, 6174, 4851}, {2954, 485, 5336}, {1587, 3924}, {392, 4365, 0}, {2954, 180},
         0.035617083f},
        {48000.0f, 48, {230, 172, 609, 446},
         4272, {1051, 1699, 1867, 1987, 3321, 0}, 3312, {528, 873, 907, 1022, 2068, 0},
         {960, 2880, 1440, 4272}, {288, 1968}, {1488, 528},
         {7200, 5760, 6720, 5280}, {3216, 528, 5808}, {1727, 4272}, {427, 4752, 0}, {3216, 196},
         0.032723464f},
        {96000.0f, 96, {460, 345, 1219, 892},
         8544, {2102, 3398, 3734, 3974, 6643, 0}, 6624, {1056, 1747, 1814, 2044, 4137, 0},
         {1920, 5760, 2880, 8544}, {576, 3936}, {2976, 1056},
         {14400, 11520, 13440, 10560}, {6432, 1056, 11616}, {3455, 8544}, {854, 9504, 0},
         {6432, 393}, 0.016362280f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rate);
        auto e = unitAt(c.rate);
        EXPECT_EQ(e->getControlInterval(), c.controlInterval);
        const Allpass* diffusers[] = {&(*e.*P::inputDiffuser1), &(*e.*P::inputDiffuser2),
                                      &(*e.*P::inputDiffuser3), &(*e.*P::inputDiffuser4)};
        // The input diffuser gains are fixed, the same at every rate.
        const float gains[] = {0.75f, 0.75f, 0.625f, 0.625f};
        for (int k = 0; k < 4; ++k) {
            EXPECT_EQ(diffusers[k]->length, c.diffusers[k]) << "diffuser " << k + 1;
            EXPECT_EQ(diffusers[k]->gain, gains[k]) << "diffuser " << k + 1;
        }
        expectLine(*e.*P::earlyLine1, c.early1, {c.early1Taps, c.early1Taps + 6}, "earlyLine1");
        expectLine(*e.*P::earlyLine2, c.early2, {c.early2Taps, c.early2Taps + 6}, "earlyLine2");
        expectLine(*e.*P::tankAllpass1, c.allpass[0], {}, "tankAllpass1");
        expectLine(*e.*P::tankAllpass2, c.allpass[1], {c.ap2Taps, c.ap2Taps + 2}, "tankAllpass2");
        expectLine(*e.*P::tankAllpass3, c.allpass[2], {}, "tankAllpass3");
        expectLine(*e.*P::tankAllpass4, c.allpass[3], {c.ap4Taps, c.ap4Taps + 2}, "tankAllpass4");
        expectLine(*e.*P::tankDelay1, c.delay[0], {c.d1Taps, c.d1Taps + 3}, "tankDelay1");
        expectLine(*e.*P::tankDelay2, c.delay[1], {c.d2Taps, c.d2Taps + 2}, "tankDelay2");
        expectLine(*e.*P::tankDelay3, c.delay[2], {c.d3Taps, c.d3Taps + 3}, "tankDelay3");
        expectLine(*e.*P::tankDelay4, c.delay[3], {c.d4Taps, c.d4Taps + 2}, "tankDelay4");
        // All four one-pole filters must sit at exactly four times the host rate; the coefficient
        // is compared within 1e-9 rather than bit for bit.
        for (auto f : {P::bandwidthFilter1, P::bandwidthFilter2, P::dampingFilter1,
                       P::dampingFilter2}) {
            EXPECT_EQ((*e.*f).oversampledRate, c.rate * 4.0f);
            EXPECT_NEAR((*e.*f).coefficient, c.coefficient1000, 1e-9);
        }
    }
}

TEST(ReverbEngine, SizeScalesTheTankAndLeavesTheRestAlone) {
    auto e = unitAt(44100.0f);
    e->setParameter(EngineParam::Size, 0.0f);  // size 0.05: 2205 Hz worth of tank
    e->reset();  // takes over the size still pending
    // Size maps a setting as value * 0.95 + 0.05, so a setting of 0 stores 0.05.
    EXPECT_EQ(*e.*P::size, 0.05f);
    // Worked: 44100 * 0.05 * 0.15 = 330.75, truncated to 330; tank all-pass 4 scales from its
    // full-size 3924 to 196 in the same way.
    EXPECT_EQ((*e.*P::tankDelay1).length, 330);
    EXPECT_EQ((*e.*P::tankAllpass4).length, 196);
    EXPECT_EQ((*e.*P::tankDelay3).index[2], 218);
    // The early lines and input diffusers keep their full-size lengths from the table; size scales
    // the tank alone.
    EXPECT_EQ((*e.*P::earlyLine1).length, 3924);
    EXPECT_EQ((*e.*P::inputDiffuser3).length, 560);
    // The effect's Decay 0.5 maps to size ((0.5 + 0.37) * 0.729) * 0.95 + 0.05.
    e->setParameter(EngineParam::Size, mapping::decaySize(0.5f));
    // A one-frame block with no reset: the pending size is applied when the block starts.
    dsptest::render(*e, Stereo(1), 1);
    // Worked: (0.87 * 0.729) * 0.95 + 0.05 = 0.6525, and 44100 * 0.6525 * 0.15 = 4316.4, truncated
    // to 4316.
    EXPECT_EQ((*e.*P::tankDelay1).length, 4316);
}

// A Size change may come from any thread while a block runs: it only
// records the size, and the processing side dimensions and clears the tank
// before its next block. The lines never change under a running block.
TEST(ReverbEngine, SizeChangesTheTankOnlyWhenTheNextBlockStarts) {
    // Decay 0.9 and 8000 frames of noise fill the tank first, so a premature clear would show up
    // in the buffer.
    auto e = dsptest::makeEffectUnit(44100.0f, 0.9f);
    dsptest::render(*e, dsptest::burst(8000, 8000), 512);
    // A snapshot taken before the two Size calls; if length, index[0] and buffer still match it,
    // the calls changed nothing in the line.
    const TappedDelay before = *e.*P::tankDelay1;
    e->setParameter(EngineParam::Size, 0.1f);
    e->setParameter(EngineParam::Size, 0.2f);  // the last one counts
    // A reference, so after the next render it shows the resized line.
    const TappedDelay& now = *e.*P::tankDelay1;
    EXPECT_EQ(now.length, before.length);
    EXPECT_EQ(now.index[0], before.index[0]);
    EXPECT_EQ(now.buffer, before.buffer);

    const Stereo out = dsptest::render(*e, Stereo(64), 64);
    // Worked: 0.2 * 0.95 + 0.05 = 0.24, computed in double and rounded to float so the comparison
    // can be exact; the length is then 44100 * 0.24 * 0.15 = 1587.6, truncated to 1587.
    const float size = static_cast<float>(static_cast<double>(0.2f) * 0.95 + 0.05);
    EXPECT_EQ(*e.*P::size, size);
    EXPECT_EQ(now.length, static_cast<int>(static_cast<double>(44100.0f * size) * 0.15));
    for (int i = 0; i < 64; ++i) EXPECT_EQ(out.left[i], 0.0f) << i;  // an empty tank
}

// Every smoothed value ends the block on its target exactly, whatever it
// started from: from 0 (construction), from a value one ulp away, and from
// wild values whose remaining steps are too small to move them.
TEST(ReverbEngine, ABlockMovesEverySmoothedValueExactlyToItsTarget) {
    const struct {
        const char* name;
        float preDelayFrom;  // a PreDelay setting to start from
        float mixFrom;
    } starts[] = {
        {"sane", 0.1f, 0.9f},
        {"huge pre-delay", 1e9f, 0.9f},
        {"largest float", std::numeric_limits<float>::max(), -1e9f},
    };
    // The first render settles the smoothed values on the starting settings. The second must carry
    // them to the new targets within one block of each length, down to a single frame.
    for (const auto& start : starts) {
        for (int frames : {1, 2, 37, 512, 4096}) {
            SCOPED_TRACE(::testing::Message() << start.name << ", " << frames << " frames");
            auto e = dsptest::makeEffectUnit(44100.0f);
            e->setParameter(EngineParam::PreDelay, start.preDelayFrom);
            e->setParameter(EngineParam::Mix, start.mixFrom);
            dsptest::render(*e, Stereo(frames), frames);
            e->setParameter(EngineParam::Mix, 0.25f);
            e->setParameter(EngineParam::BandwidthFreq, 0.5f);
            e->setParameter(EngineParam::DampingFreq, 0.25f);
            e->setParameter(EngineParam::Decay, 0.75f);
            e->setParameter(EngineParam::PreDelay, 0.5f);
            dsptest::render(*e, Stereo(frames), frames);
            EXPECT_EQ(*e.*P::mixNow, 0.25f);
            // Bandwidth cutoff = value * 18400 + 100 Hz, so 0.5 gives 9300 Hz.
            EXPECT_EQ(*e.*P::bandwidthHzNow, static_cast<float>(0.5f * 18400.0f + 100.0));
            // DampingFreq is inverted: a setting of 0.25 gives (1 - 0.25) * 18400 + 100 = 13900
            // Hz.
            EXPECT_EQ(*e.*P::dampingHzNow, static_cast<float>(0.75f * 18400.0f + 100.0));
            // Decay 0.75 maps to 0.75 * 0.7995 + 0.005 = 0.604625.
            EXPECT_EQ(*e.*P::decayNow, static_cast<float>(0.75f * 0.7995f + 0.005));
            EXPECT_EQ(*e.*P::preDelayNow, 44100.0f * 0.001f * 0.5f * 260.0f);  // 5733 samples
            // and stays there
            dsptest::render(*e, Stereo(frames), frames);
            EXPECT_EQ(*e.*P::preDelayNow, 44100.0f * 0.001f * 0.5f * 260.0f);
            EXPECT_EQ(*e.*P::mixNow, 0.25f);
        }
    }
}

// A reset clears all signal memory: the tank's feedback pair as well, or the
// last tank sample before the reset re-enters the cleared tank (a loud
// sample of 1e18 came back at 1e14).
TEST(ReverbEngine, ResetLeavesNoTraceOfTheSoundBefore) {
    for (float loud : {0.5f, 1e18f}) {
        SCOPED_TRACE(loud);
        auto used = dsptest::makeEffectUnit(44100.0f, 1.0f);
        Stereo sound = dsptest::burst(44100, 44100);
        // The burst spans -0.5..0.5, so scaling by loud * 2 makes its peaks reach about plus or
        // minus loud.
        for (int i = 0; i < sound.frames(); ++i) {
            sound.left[i] *= loud * 2.0f;
            sound.right[i] *= loud * 2.0f;
        }
        dsptest::render(*used, sound, 512);
        used->reset();
        EXPECT_EQ(*used.*P::feedback1, 0.0f);
        EXPECT_EQ(*used.*P::feedback2, 0.0f);
        // Two seconds of silence after the reset, at 44.1 kHz.
        const Stereo after = dsptest::render(*used, Stereo(88200), 512);
        float peak = 0.0f;
        for (int i = 0; i < after.frames(); ++i)
            peak = std::max({peak, std::fabs(after.left[i]), std::fabs(after.right[i])});
        // What a fresh unit gives on silence: the filters' anti-denormal
        // offsets leave a residue of about 1e-24, nothing of the sound.
        EXPECT_LT(peak, 1e-20f);
    }
}

TEST(ReverbEngine, FilterCoefficientsFollowTheSmoothedCutoffsOncePerControlInterval) {
    auto e = dsptest::makeEffectUnit(44100.0f);
    const Stereo in(44);
    dsptest::render(*e, in, 44);  // samples 0..43: no update yet
    // This is still the 1000 Hz coefficient set up at construction.
    EXPECT_NEAR((*e.*P::bandwidthFilter1).coefficient, 0.035617083f, 1e-9);
    const Stereo one(1);
    dsptest::render(*e, one, 1);  // sample 44: first update
    // An update copies the smoothed bandwidth value into the filter, not the target.
    EXPECT_EQ((*e.*P::bandwidthFilter1).frequency, *e.*P::bandwidthHzNow);
    // makeEffectUnit sets DampingFreq to 0, which maps through the inversion to (1 - 0) * 18400 +
    // 100 = 18500 Hz.
    EXPECT_EQ((*e.*P::dampingFilter2).frequency, 18500.0f);
    EXPECT_NEAR((*e.*P::dampingFilter2).coefficient, 0.64709342f, 1e-7);
    // The update resets the counter to 0 and the same sample adds 1, so the next update comes 44
    // samples later.
    EXPECT_EQ(*e.*P::controlCounter, 1);
}

TEST(ReverbEngine, DecayDiffusionFollowsTheFeedbackWithinItsLimits) {
    // Here diffusion = decayNow + 0.15, limited to 0.25..0.5, and decayNow = knob * 0.7995 + 0.005
    // after a one-frame block. Worked: knob 0.3 gives 0.24485 + 0.15 = 0.39485. Knob 0.1 gives
    // 0.23495, raised to 0.25. Knob 0.5 gives 0.55475, lowered to 0.5.
    const struct {
        float decay, diffusion;
    } cases[] = {{0.0f, 0.25f}, {0.1f, 0.25f}, {0.3f, 0.39485f}, {0.5f, 0.5f}, {1.0f, 0.5f}};
    for (const auto& c : cases) {
        auto e = dsptest::makeEffectUnit(44100.0f, c.decay);
        const Stereo in(1);
        dsptest::render(*e, in, 1);
        EXPECT_NEAR(*e.*P::decayDiffusion2, c.diffusion, 1e-6) << c.decay;
        EXPECT_EQ((*e.*P::tankAllpass2).gain, *e.*P::decayDiffusion2);
        EXPECT_EQ((*e.*P::tankAllpass4).gain, *e.*P::decayDiffusion2);
    }
    auto e = dsptest::makeEffectUnit(44100.0f, 1.0f);
    dsptest::render(*e, Stereo(1), 1);
    // Knob 1 gives 0.7995 + 0.005 = 0.8045.
    EXPECT_NEAR(*e.*P::decayNow, 0.8045f, 1e-7);
}

TEST(ReverbEngine, InPlaceAndSharedInputChannelGiveTheSameResultAsSeparateBuffers) {
    const Stereo in = dsptest::burst(6000, 3000);
    // The in-place unit can match only if no output it writes overwrites an input sample it has
    // not yet read; in the shared case both inputs also name output 0.
    for (bool sharedInput : {false, true}) {
        SCOPED_TRACE(sharedInput);
        auto a = dsptest::makeEffectUnit(44100.0f, 0.7f, 0.8f, 0.05f);
        auto b = dsptest::makeEffectUnit(44100.0f, 0.7f, 0.8f, 0.05f);
        Stereo separate(in.frames());
        Stereo inPlace = in;
        if (sharedInput) inPlace.right = inPlace.left;
        // 6000 frames in calls of 500, so every call is a full block.
        for (int pos = 0; pos < in.frames(); pos += 500) {
            const float* ins[2] = {in.left.data() + pos,
                                   (sharedInput ? in.left : in.right).data() + pos};
            float* outs[2] = {separate.left.data() + pos, separate.right.data() + pos};
            a->process(ins, outs, 500);
            float* io[2] = {inPlace.left.data() + pos, inPlace.right.data() + pos};
            if (sharedInput) {
                // Both inputs name the left channel, which is also output 0.
                const float* sameIns[2] = {io[0], io[0]};
                b->process(sameIns, io, 500);
            } else {
                b->process(io, io, 500);
            }
        }
        EXPECT_EQ(dsptest::firstDifference(separate.left, inPlace.left), -1);
        EXPECT_EQ(dsptest::firstDifference(separate.right, inPlace.right), -1);
    }
}

TEST(ReverbEngine, DensityOneMakesTheFirstTankAllpassesNegateAndKeepsTheirBuffersZero) {
    auto e = dsptest::makeEffectUnit(44100.0f);
    // Density 1 from makeEffectUnit becomes the gain of tank all-passes 1 and 3, as
    // processReference assigns density to them.
    dsptest::render(*e, dsptest::burst(20000, 20000), 256);
    for (auto ap : {P::tankAllpass1, P::tankAllpass3}) {
        const TappedAllpass& a = *e.*ap;
        int nonZero = 0;
        for (float v : a.buffer) nonZero += v != 0.0f;
        EXPECT_EQ(nonZero, 0);
    }
    // The tank holds sound, so the all-passes did see input.
    float energy = 0.0f;
    for (float v : (*e.*P::tankDelay1).buffer) energy += v * v;
    EXPECT_GT(energy, 0.0f);
}

TEST(ReverbEngine, EarlyMixZeroGivesEarlyReflectionsOnly) {
    // With earlyMix 0 the tank cannot be heard: units with very different
    // tanks give the same output. With earlyMix 1 they differ.
    const Stereo in = dsptest::burst(8000, 2000);
    for (float earlyMix : {0.0f, 1.0f}) {
        // makeEffectUnit derives Size from the decay knob, so 0.2 and 0.9 give different tank
        // lengths and feedback, while the early lines do not depend on size.
        auto a = dsptest::makeEffectUnit(44100.0f, 0.2f);
        auto b = dsptest::makeEffectUnit(44100.0f, 0.9f);
        a->setParameter(EngineParam::EarlyMix, earlyMix);
        b->setParameter(EngineParam::EarlyMix, earlyMix);
        const Stereo outA = dsptest::render(*a, in, 512);
        const Stereo outB = dsptest::render(*b, in, 512);
        const bool same = dsptest::firstDifference(outA.left, outB.left) == -1 &&
                          dsptest::firstDifference(outA.right, outB.right) == -1;
        // As in processReference, the wet signal is (1 - earlyMix) * early + earlyMix * late, so
        // at 0 the tank's part is multiplied by zero.
        EXPECT_EQ(same, earlyMix == 0.0f) << earlyMix;
    }
}

TEST(ReverbEngine, FirstBlockAfterConstructionFadesInFromTheDryInput) {
    auto e = dsptest::makeEffectUnit(44100.0f);
    Stereo in(512);
    for (int i = 0; i < 512; ++i) in.left[i] = in.right[i] = 0.5f;
    const Stereo out = dsptest::render(*e, in, 512);
    // First sample: mixNow is 1/512, so the output is almost the dry input.
    EXPECT_NEAR(out.left[0], 0.5f * (1.0f - 1.0f / 512.0f), 1e-3);
}

// Energy of frames [from, to) of both channels.
double energy(const Stereo& s, int from, int to) {
    // The squares are summed in double so that quiet tails still add up.
    double sum = 0.0;
    for (int i = from; i < to; ++i)
        sum += double(s.left[i]) * s.left[i] + double(s.right[i]) * s.right[i];
    return sum;
}

TEST(ReverbEngine, SizeDuringSoundSilencesTheTankAtOnceOtherSettingsKeepTheTail) {
    const struct {
        EngineParam param;
        float value;
        bool silences;
    } cases[] = {
        {EngineParam::Size, 0.5f, true},           {EngineParam::Decay, 0.3f, false},
        {EngineParam::BandwidthFreq, 0.3f, false}, {EngineParam::PreDelay, 0.4f, false},
        {EngineParam::Gain, 0.5f, false},          {EngineParam::DampingFreq, 0.5f, false},
        {EngineParam::Density, 0.9f, false},       {EngineParam::EarlyMix, 0.9f, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.param));
        auto e = dsptest::makeEffectUnit(44100.0f, 0.9f);
        // Sound, then 0.5 s of silence: the input side is empty, the tank rings.
        dsptest::render(*e, dsptest::burst(44100, 22050), 512);
        // Only Size clears the tank, at the start of the next block; every other setting leaves
        // the tank's contents in place, so its tail keeps sounding.
        e->setParameter(c.param, c.value);
        // The tank's outputs are its taps: after a clear they stay silent
        // until new input has travelled to the nearest of them.
        const Stereo after = dsptest::render(*e, Stereo(200), 200);
        const double tail = energy(after, 0, 200);
        // The bounds are far apart: 1e-30 allows only a near-zero residue, while 1e-4 asks for a
        // clearly present tail.
        if (c.silences)
            EXPECT_LT(tail, 1e-30);
        else
            EXPECT_GT(tail, 1e-4);
    }
}

TEST(ReverbEngine, SilenceAfterSoundSettlesOnATinyResidueWithoutDenormals) {
    auto e = dsptest::makeEffectUnit(44100.0f, 0.5f);
    dsptest::render(*e, dsptest::burst(4410, 4410), 512);
    OnePoleHighPass highPass;
    highPass.setSampleRate(44100.0f);
    highPass.setCutoff(0.3f);
    const Stereo silence(512);
    bool denormal = false;
    float largestLate = 0.0f;
    // 44100 * 20 / 512 = 1722 blocks, about 20 s; the last 86 blocks are 44032 frames, about one
    // second.
    const int blocks = 44100 * 20 / 512;
    for (int block = 0; block < blocks; ++block) {
        const Stereo out = dsptest::render(*e, silence, 512);
        for (int i = 0; i < 512; ++i) {
            for (float v : {out.left[i], out.right[i]}) {
                denormal |= std::fpclassify(v) == FP_SUBNORMAL;
                if (block >= blocks - 86) {  // the last second
                    largestLate = std::max(largestLate, std::fabs(v));
                    // Nonzero yet below 1e-20: the tail must settle on a tiny residue rather than
                    // reach exact zero.
                    EXPECT_NE(v, 0.0f);
                }
            }
            // The left output also feeds a one-pole high-pass, whose state must stay zero or
            // normal while it takes in the residue.
            highPass.step(out.left[i]);
            const float s = highPass.getState();
            denormal |= s != 0.0f && !std::isnormal(s);
        }
    }
    EXPECT_FALSE(denormal);
    EXPECT_LT(largestLate, 1e-20f);
}

TEST(ReverbEngine, ZeroOrNegativeFrameCountsChangeNothing) {
    const Stereo in = dsptest::burst(3000, 1000);
    auto a = dsptest::makeEffectUnit(44100.0f);
    auto b = dsptest::makeEffectUnit(44100.0f);
    dsptest::render(*a, in, 300);
    dsptest::render(*b, in, 300);
    // Sentinels of 9 show that a call with no frames writes nothing.
    float sentinel[2][4] = {{9, 9, 9, 9}, {9, 9, 9, 9}};
    const float* ins[2] = {in.left.data(), in.right.data()};
    float* outs[2] = {sentinel[0], sentinel[1]};
    a->process(ins, outs, 0);
    a->process(ins, outs, -5);
    a->process(ins, outs, std::numeric_limits<int>::min());
    for (auto& ch : sentinel)
        for (float v : ch) EXPECT_EQ(v, 9.0f);
    // Units a and b have identical histories except for the empty calls, so matching output shows
    // those calls advanced no state.
    const Stereo outA = dsptest::render(*a, in, 300);
    const Stereo outB = dsptest::render(*b, in, 300);
    EXPECT_EQ(dsptest::firstDifference(outA.left, outB.left), -1);
}

TEST(ReverbEngine, NonFiniteSettingsAreIgnored) {
    const Stereo in = dsptest::burst(3000, 1000);
    auto a = dsptest::makeEffectUnit(44100.0f);
    auto b = dsptest::makeEffectUnit(44100.0f);
    const float inf = std::numeric_limits<float>::infinity();
    for (int p = 0; p < kEngineParamCount; ++p)
        for (float bad : {std::nanf(""), inf, -inf}) a->setParameter(EngineParam(p), bad);
    a->setParameter(EngineParam(42), 0.3f);  // not a setting
    const Stereo outA = dsptest::render(*a, in, 256);
    const Stereo outB = dsptest::render(*b, in, 256);
    EXPECT_EQ(dsptest::firstDifference(outA.left, outB.left), -1);
    EXPECT_EQ(dsptest::firstDifference(outA.right, outB.right), -1);
}

// Every index of every line stays below its length and inside its buffer.
void expectIndicesInside(const ReverbEngine& e) {
    // A line's length may not exceed kLineCapacity, and a zero-length line must keep every index
    // at 0.
    auto check = [](const auto& line, const char* name) {
        EXPECT_LE(line.length, kLineCapacity) << name;
        for (int idx : line.index) {
            EXPECT_GE(idx, 0) << name;
            EXPECT_LT(idx, line.length > 0 ? line.length : 1) << name;
        }
    };
    check(e.*P::earlyLine1, "earlyLine1");
    check(e.*P::earlyLine2, "earlyLine2");
    check(e.*P::tankAllpass1, "tankAllpass1");
    check(e.*P::tankAllpass2, "tankAllpass2");
    check(e.*P::tankAllpass3, "tankAllpass3");
    check(e.*P::tankAllpass4, "tankAllpass4");
    check(e.*P::tankDelay1, "tankDelay1");
    check(e.*P::tankDelay2, "tankDelay2");
    check(e.*P::tankDelay3, "tankDelay3");
    check(e.*P::tankDelay4, "tankDelay4");
    // The pre-delay line is checked by its write position only.
    EXPECT_LT((e.*P::preDelayLine).writeIndex, kLineCapacity);
}

TEST(ReverbEngine, BadSampleRatesNeverBreakTheUnit) {
    const float inf = std::numeric_limits<float>::infinity();
    // From the table: non-positive rates, NaN, minus infinity and 0.5 Hz fall back to 44100, while
    // 1 Hz and rates up to 1e7 are kept; 1e9, infinity and the largest float are capped at 1e8.
    const struct {
        float rate;
        float expected;  // the rate the unit runs at afterwards
    } cases[] = {
        {0.0f, 44100.0f},      {-48000.0f, 44100.0f}, {std::nanf(""), 44100.0f},
        {-inf, 44100.0f},      {0.5f, 44100.0f},      {1.0f, 1.0f},
        {8000.0f, 8000.0f},    {22050.0f, 22050.0f},  {32000.0f, 32000.0f},
        {700000.0f, 700000.0f}, {2e6f, 2e6f},         {1e7f, 1e7f},
        {1e9f, 1e8f},          {inf, 1e8f},           {std::numeric_limits<float>::max(), 1e8f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rate);
        // Decay, low-pass and pre-delay are all at 1 before the rate changes.
        auto e = dsptest::makeEffectUnit(44100.0f, 1.0f, 1.0f, 1.0f);
        e->setSampleRate(c.rate);
        e->reset();
        // The largest tank at the new rate, so expectIndicesInside afterwards checks the lines at
        // their biggest.
        e->setParameter(EngineParam::Size, 1.0f);  // the largest tank
        EXPECT_EQ(e->getSampleRate(), c.expected);
        const Stereo out = dsptest::render(*e, dsptest::burst(30000, 10000), 1024);
        bool finite = true;
        float peak = 0.0f;
        for (int i = 0; i < out.frames(); ++i) {
            finite &= std::isfinite(out.left[i]) && std::isfinite(out.right[i]);
            peak = std::max({peak, std::fabs(out.left[i]), std::fabs(out.right[i])});
        }
        EXPECT_TRUE(finite);
        // No blow-up: the output must be finite, with peaks under 10 for noise within plus or
        // minus 0.5.
        EXPECT_LT(peak, 10.0f);
        expectIndicesInside(*e);
    }
}

}  // namespace
