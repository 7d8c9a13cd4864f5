// The unit's block processing: process runs one unit through a block,
// processPair two units side by side. Both compute, bit for bit, the plain
// per-sample loop that the tests keep as their reference
// (tests/dsp/ReverbEngineReference.cpp); the lines' lengths, taps, weights
// and signs come from ReverbWiring.h in both.
//
// Sections, in order:
//   smoothing        the per-block steps and targets of the smoothed values
//   FilterPair       two filters stepped side by side in SSE lanes (stage 1's chain)
//   line positions   tap positions, wraps and skips of the lines' indices
//   BlockRun         one unit's run through a block:
//     construction     settings read once, lines and cursors taken over
//     startSegment     a stretch without wraps: where each line is written, each tap read
//     stage 1          readSample: inputs, smoothed values, the four filters, sub-step
//                      by sub-step with other work between
//     stage 2          finishSample (one sample), finishGroup (four, in five pieces)
//     finish           the state put back into the unit
//   block loops      process / processBlock, processPair / processPairBlock
#include <emmintrin.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "dsp/ReverbEngine.h"

namespace {

// Smoothing targets are kept within this range so that a wild setting can
// never make a step overflow to infinity (and the next step NaN). Real
// settings stay far below it (the largest is a pre-delay of a few million
// samples at the highest sample rate).
constexpr double kTargetLimit = 1.0e9;

inline double limitTarget(double t) {
    if (t > kTargetLimit) return kTargetLimit;
    if (t < -kTargetLimit) return -kTargetLimit;
    return t;
}

inline float limitTarget(float t) {
    return static_cast<float>(limitTarget(static_cast<double>(t)));
}

// The per-sample stages must be inlined into the block loops, so that a
// unit's running state stays in registers rather than behind a pointer.
#if defined(__GNUC__)
#define TOVRA_ALWAYS_INLINE inline __attribute__((always_inline))
#else
#define TOVRA_ALWAYS_INLINE inline
#endif

// Band-limited samples below this magnitude keep every early reflection
// finite: an early output is at most about 2.6 times the largest sample its
// line holds.
constexpr float kLargeSignal = 1e37f;

}  // namespace

// ---- smoothing ----------------------------------------------------------------

ReverbEngine::Smoothing ReverbEngine::smoothing(int frames) const {
    const float invN = static_cast<float>(1.0 / frames);
    const double invNd = invN;
    const double bandwidthTarget = limitTarget(static_cast<double>(bandwidth * 18400.0f) + 100.0);
    const double dampingTarget = limitTarget(static_cast<double>(damping * 18400.0f) + 100.0);
    const double decayTarget = limitTarget(static_cast<double>(decay * 0.7995f) + 0.005);
    Smoothing r;
    r.target.mix = limitTarget(mix);
    r.target.bandwidthHz = static_cast<float>(bandwidthTarget);
    r.target.dampingHz = static_cast<float>(dampingTarget);
    r.target.decay = static_cast<float>(decayTarget);
    r.target.preDelay = limitTarget(sampleRate * 0.001f * preDelay * 260.0f);
    r.step.mix = (r.target.mix - mixNow) * invN;
    r.step.bandwidthHz = static_cast<float>((bandwidthTarget - bandwidthHzNow) * invNd);
    r.step.dampingHz = static_cast<float>((dampingTarget - dampingHzNow) * invNd);
    r.step.decay = static_cast<float>((decayTarget - decayNow) * invNd);
    r.step.preDelay = (r.target.preDelay - preDelayNow) * invN;
    return r;
}

// The filters take the smoothed cutoffs and recompute their coefficients.
// Filters of a pair share their cutoff and (always, in practice) their rate;
// the coefficient is then worked out once for both.
void ReverbEngine::updateCoefficients() {
    auto update = [](StateVariableFilter& a, StateVariableFilter& b, float cutoff) {
        a.frequency = cutoff;
        b.frequency = cutoff;
        a.updateCoefficient();
        if (b.oversampledRate == a.oversampledRate)
            b.coefficient = a.coefficient;
        else
            b.updateCoefficient();
    };
    update(bandwidthFilter1, bandwidthFilter2, bandwidthHzNow);
    update(dampingFilter1, dampingFilter2, dampingHzNow);
}

// ---- FilterPair -------------------------------------------------------------------

namespace {

// What a FilterPair keeps in memory rather than in registers: the
// coefficients, which change only once per control interval, the input of
// the step in progress, which each sub-step reads again, and the last step's
// high output, which only the end of the block reads. Left in
// registers they crowd out the filter states: with two units side by side
// the compiler then parks a state in memory between sub-steps, and every
// store and reload lands on the chain the block waits for. Lives outside the
// block run (see BlockRun) so that the run's own locals stay in registers.
struct FilterMemory {
    __m128 f, q, high;
    __m128d fd;
    __m128 v;  // the input of the step in progress
};

// 1e-25 in both double lanes, the filters' offset away from denormals.
alignas(16) constexpr double kFilterOffset[2] = {1e-25, 1e-25};

// Two StateVariableFilters stepped side by side in the two low lanes of SSE
// registers. Every lane performs exactly the scalar filter's IEEE operations
// in the same order (SSE2 on both builds), so the bits are the scalar ones.
// Only the states low and band are registers; the rest is in `m`.
struct FilterPair {
    __m128 low, band;
    FilterMemory* m;

    TOVRA_ALWAYS_INLINE void load(FilterMemory& memory, const StateVariableFilter& a,
                                  const StateVariableFilter& b) {
        m = &memory;
        low = _mm_setr_ps(a.low, b.low, 0.0f, 0.0f);
        band = _mm_setr_ps(a.band, b.band, 0.0f, 0.0f);
        m->high = _mm_setr_ps(a.high, b.high, 0.0f, 0.0f);
        m->q = _mm_setr_ps(a.damping, b.damping, 0.0f, 0.0f);
        setCoefficients(a.coefficient, b.coefficient);
    }

    void setCoefficients(float a, float b) { setCoefficientsOf(*m, a, b); }

    static void setCoefficientsOf(FilterMemory& memory, float a, float b) {
        memory.f = _mm_setr_ps(a, b, 0.0f, 0.0f);
        memory.fd = _mm_cvtps_pd(memory.f);
    }

    TOVRA_ALWAYS_INLINE void store(StateVariableFilter& a, StateVariableFilter& b) const {
        alignas(16) float l[4], bd[4], h[4];
        _mm_store_ps(l, low);
        _mm_store_ps(bd, band);
        _mm_store_ps(h, m->high);
        a.low = l[0];
        b.low = l[1];
        a.band = bd[0];
        b.band = bd[1];
        a.high = h[0];
        b.high = h[1];
    }

#if defined(__GNUC__)
    // One sub-step with input m->v (in memory, like the coefficients). Written
    // out instruction by instruction so that the coefficients and v are
    // memory operands: the compiler would otherwise hold them in registers
    // (see FilterMemory). The operations and their operands are those of the
    // portable version below:
    //   low  = float(double(low) + fd * double(band) + 1e-25)
    //   high = (v - low) - q * band
    //   band = band + f * high
    // With kLast the sub-step's high is kept (the step's last sub-step).
    template <bool kLast>
    TOVRA_ALWAYS_INLINE void step() {
        // The states go through locals: a member named in an asm statement
        // would keep the whole FilterPair (and Filters) in memory.
        __m128 l = low, b = band, t1, t2;
        __asm__(
            "cvtps2pd %[band], %[t1]\n\t"
            "mulpd %[fd], %[t1]\n\t"
            "cvtps2pd %[low], %[t2]\n\t"
            "addpd %[t1], %[t2]\n\t"
            "addpd %[offset], %[t2]\n\t"
            "cvtpd2ps %[t2], %[low]\n\t"
            "movaps %[v], %[t1]\n\t"
            "subps %[low], %[t1]\n\t"
            "movaps %[q], %[t2]\n\t"
            "mulps %[band], %[t2]\n\t"
            "subps %[t2], %[t1]\n\t"
            : [low] "+x"(l), [band] "+x"(b), [t1] "=&x"(t1), [t2] "=&x"(t2)
            : [v] "m"(m->v), [fd] "m"(m->fd), [q] "m"(m->q), [offset] "m"(kFilterOffset));
        if (kLast) m->high = t1;
        __asm__(
            "mulps %[f], %[t1]\n\t"
            "addps %[t1], %[band]\n\t"
            : [band] "+x"(b), [t1] "+x"(t1)
            : [f] "m"(m->f));
        low = l;
        band = b;
    }
#else
    template <bool kLast>
    TOVRA_ALWAYS_INLINE void step() {
        const __m128 v = m->v;
        const __m128d sum = _mm_add_pd(_mm_cvtps_pd(low), _mm_mul_pd(m->fd, _mm_cvtps_pd(band)));
        low = _mm_cvtpd_ps(_mm_add_pd(sum, _mm_load_pd(kFilterOffset)));
        const __m128 high = _mm_sub_ps(_mm_sub_ps(v, low), _mm_mul_ps(m->q, band));
        if (kLast) m->high = high;
        band = _mm_add_ps(band, _mm_mul_ps(m->f, high));
    }
#endif
};

// The two floats at p in double precision. One instruction that reads
// memory: the compiler would load the pair into a register first and
// convert from there, which costs the processor an extra shuffle.
TOVRA_ALWAYS_INLINE __m128d widenPairAt(const float* p) {
#if defined(__GNUC__)
    __m128d r;
    __asm__("cvtps2pd %1, %0" : "=x"(r) : "m"(*reinterpret_cast<const float(*)[2]>(p)));
    return r;
#else
    return _mm_cvtps_pd(_mm_loadl_pi(_mm_setzero_ps(), reinterpret_cast<const __m64*>(p)));
#endif
}

// A unit's two filter pairs: one band-limits the inputs, the other damps the
// tank. The block loops keep them in locals of their own, apart from the
// rest of a unit's run, so that the compiler can hold the states in
// registers however it places the run.
struct Filters {
    FilterPair input, tank;
};

// Sub-step k (0 to 3) of filter pairs side by side: their chains are
// independent, and interleaving them in the instruction stream lets the
// processor work on all of them at once instead of on one after the other.
template <int k>
TOVRA_ALWAYS_INLINE void subStepFilters(FilterPair& a, FilterPair& b) {
    a.step<k == 3>();
    b.step<k == 3>();
}

template <int k>
TOVRA_ALWAYS_INLINE void subStepFilters(FilterPair& a, FilterPair& b, FilterPair& c,
                                        FilterPair& d) {
    a.step<k == 3>();
    b.step<k == 3>();
    c.step<k == 3>();
    d.step<k == 3>();
}

// Makes the compiler keep v in memory from here on: whatever it holds is
// stored, and read back where it is used next. For the stage 2 values that
// wait between the pieces of a group's work: in registers they would push
// the filter states (the chain the block waits for) out of theirs.
template <class T>
TOVRA_ALWAYS_INLINE void keepInMemory(T& v) {
#if defined(__GNUC__)
    __asm__("" : "+m"(v));
#else
    (void)v;
#endif
}

inline bool isNegativeZero(float v) {
    std::uint32_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    return bits == 0x80000000u;
}

inline int advance(int i, int length) { return i + 1 >= length ? 0 : i + 1; }

// ---- line positions -------------------------------------------------------------

// Position of a tap that leads index i by offset (offset < length, or both 0).
inline int tapAt(int i, int offset, int length) {
    const int j = i + offset;
    return j >= length ? j - length : j;
}

// Samples an index can advance before it wraps (at least 1: an index of a
// line with length 0 or 1 stays 0 and must be looked at every sample). The
// span is the line's length, or twice that for a mirrored line.
inline int untilWrap(int i, int span) { return span - i > 1 ? span - i : 1; }

// Moves an index on by n samples, n no more than untilWrap allowed (of the
// line's span: a mirrored line's index may run up to twice its length).
inline int skipAhead(int i, int n, int length) {
    const int j = i + n;
    if (j < length) return j;
    return j - length < length ? j - length : 0;
}

// Tap indices follow index[0] at a fixed lead; the loop keeps only index[0]
// and puts the others back at the end of the block.
template <class Line>
void storeTaps(Line& line, int i0) {
    line.index[0] = i0;
    for (int k = 1; k < static_cast<int>(sizeof line.index / sizeof line.index[0]); ++k)
        line.index[k] = tapAt(i0, line.offset[k], line.length);
}

}  // namespace

// ---- BlockRun ---------------------------------------------------------------------

// One unit's state while it runs through a block, held in locals the
// compiler can keep in registers, and its per-sample work in two stages.
//
// Stage 1 (readSample) reads a sample's inputs, moves the smoothed values
// and steps the four filters: the unit's longest chain of dependent
// operations, which has to run sample after sample. Stage 2 does everything
// else and writes the outputs; it depends on the filters' outputs and on
// what the lines held before, never on the stage 2 work of the sample just
// before (the tank's cross-feedback is a delayed sample read from a line).
// So stage 2 can take kGroup consecutive samples at once, one sample per SSE
// lane (finishGroup): every line position of the group is then one vector
// load or store, and every operation is the scalar one in each lane. Where a
// group could see a line value written by another sample of the same group
// in a different order than sample by sample (a tap that reads fewer than
// kGroup samples behind its line's writes, as at very low sample rates), a
// segment's samples go one at a time (finishSample). The pre-delay, whose
// length may change from sample to sample, is one vector only while its four
// positions follow each other; otherwise its samples go one by one.
//
// processPair runs stage 1 of both units side by side, their filters in one
// interleaved stream, so the two chains overlap.
//
// The block runs in segments during which no index of a fixed-length line
// wraps, so that inside a segment every line position is a base pointer plus
// the sample's number in the segment. (The pre-delay's length changes from
// sample to sample; it keeps its own index.) startSegment may be told to run
// fewer samples than it allows, which is how two units share segments.
template <bool kLateOnly>
class ReverbEngine::BlockRun {
public:
    static constexpr int kGroup = 4;

    // filters: the caller's locals for the unit's filters, loaded here;
    // filterMemory: where they keep what they do not hold in registers
    // (FilterMemory); the caller's too, for the block.
    TOVRA_ALWAYS_INLINE BlockRun(ReverbEngine& unit, const float* const* inputs,
                                 float* const* outputs, int frames, FilterMemory (&filterMemory)[2],
                                 Filters& filters)
        : e(unit),
          ramp(unit.smoothing(frames)),
          steps(ramp.step),
          in1p(inputs[0]),
          in2p(inputs[1]),
          out1p(outputs[0]),
          out2p(outputs[1]),
          // Settings that apply as stored, read once per block (the caller
          // chose kLateOnly from the same earlyMix).
          gainNow(unit.gain),
          earlyMixNow(kLateOnly ? 1.0f : unit.earlyMix),
          densityNow(unit.density),
          inputMemory(filterMemory[0]),
          tankMemory(filterMemory[1]) {
        // Filters: one pair band-limits the inputs, the other damps the tank.
        filters.input.load(inputMemory, e.bandwidthFilter1, e.bandwidthFilter2);
        filters.tank.load(tankMemory, e.dampingFilter1, e.dampingFilter2);

        smoothed = _mm_setr_ps(e.preDelayNow, e.mixNow, e.bandwidthHzNow, e.dampingHzNow);
        smoothingStep = _mm_setr_ps(steps.preDelay, steps.mix, steps.bandwidthHz, steps.dampingHz);
        smoothedTarget = _mm_setr_ps(ramp.target.preDelay, ramp.target.mix, ramp.target.bandwidthHz,
                                     ramp.target.dampingHz);
        lastInput = in1p + frames - 1;
        decayN = e.decayNow;
        fb1 = e.feedback1;
        fb2 = e.feedback2;
        diffusion = e.decayDiffusion2;
        counter = e.controlCounter;
        interval = e.controlInterval;
        large = e.earlyLinesLarge;

        // A smoothed value already at its target (and whose step, however
        // small, cannot move it) keeps its value through the block: the
        // values derived from it then need working out only once.
        steadyDecay = decayN == ramp.target.decay && decayN + steps.decay == decayN;
        steadyMix = e.mixNow == ramp.target.mix && e.mixNow + steps.mix == e.mixNow;
        steadyPreDelay = e.preDelayNow == ramp.target.preDelay &&
                         e.preDelayNow + steps.preDelay == e.preDelayNow;
        steadyDiffusion = decayDiffusion(decayN);
        steadyPreDelayLength = clampedLength(e.preDelayNow);

        early1Buffer = e.earlyLine1.buffer.data();
        early2Buffer = e.earlyLine2.buffer.data();
        preDelayBuffer = e.preDelayLine.buffer.data();
        early1Length = e.earlyLine1.length;
        early2Length = e.earlyLine2.length;
        largeSpan = (early1Length > early2Length ? early1Length : early2Length) + 2;
        early1Offset = e.earlyLine1.offset;
        early2Offset = e.earlyLine2.offset;
        preDelayIndex = e.preDelayLine.writeIndex;
        preDelayLengthNow = e.preDelayLine.length;
        diffuser1Gain = e.inputDiffuser1.gain;
        diffuser2Gain = e.inputDiffuser2.gain;
        diffuser3Gain = e.inputDiffuser3.gain;
        diffuser4Gain = e.inputDiffuser4.gain;

        early1 = {e.earlyLine1.index[0], early1Length};
        early2 = {e.earlyLine2.index[0], early2Length};
        diffuser1 = mirrored(e.inputDiffuser1, frames);
        diffuser2 = mirrored(e.inputDiffuser2, frames);
        diffuser3 = mirrored(e.inputDiffuser3, frames);
        diffuser4 = mirrored(e.inputDiffuser4, frames);
        allpass1 = {e.tankAllpass1.index[0], e.tankAllpass1.length};
        allpass2 = {e.tankAllpass2.index[0], e.tankAllpass2.length};
        allpass3 = {e.tankAllpass3.index[0], e.tankAllpass3.length};
        allpass4 = {e.tankAllpass4.index[0], e.tankAllpass4.length};
        delay1 = {e.tankDelay1.index[0], e.tankDelay1.length};
        delay2 = {e.tankDelay2.index[0], e.tankDelay2.length};
        delay3 = {e.tankDelay3.index[0], e.tankDelay3.length};
        delay4 = {e.tankDelay4.index[0], e.tankDelay4.length};
        // An early tap that reads fewer than kGroup samples behind its
        // line's writes would, in a group, miss a sample of the same group.
        earlyTapsGroup = true;
        for (int k = 1; k <= MultiTapDelay::kTaps; ++k) {
            if (early1Offset[k] != 0 && early1Offset[k] > early1Length - kGroup)
                earlyTapsGroup = false;
            if (early2Offset[k] != 0 && early2Offset[k] > early2Length - kGroup)
                earlyTapsGroup = false;
        }
    }

    // Places the segment that starts `done` frames into the block and
    // answers how many samples it may run: at most `wanted`, at least 1.
    TOVRA_ALWAYS_INLINE int startSegment(int done, int wanted) {
        int room = wanted;
        auto limit = [&room](int r) {
            if (r < room) room = r;
        };
        forEachCursor([&limit](Cursor& c) { limit(untilWrap(c.index, c.span)); });

        // A tank tap's position in the segment's first sample. A tank tap is
        // read after its line's step, so it starts from the advanced index.
        // In a group all taps are read before the group writes the tank, which
        // is the same as reading each after its own sample's step unless the
        // tap trails the write position by less than a group (or reads it).
        bool tapsGroup = true;
        auto tankTap = [&limit, &tapsGroup](float* buffer, const Cursor& c, int offset) {
            const int j = tapAt(c.index + 1 >= c.length ? 0 : c.index + 1, offset, c.length);
            limit(untilWrap(j, c.length));
            const int lead = j - c.index;
            if (!(lead > 0 || lead <= -kGroup)) tapsGroup = false;
            return static_cast<const float*>(buffer + j);
        };
#pragma GCC unroll 2
        for (int k = 0; k < 2; ++k)
#pragma GCC unroll 8
            for (int t = 0; t < wiring::kLateTerms; ++t) {
                const wiring::LateTerm& term = wiring::kLate[k][t];
                TappedBuffer<wiring::kTankTaps>& line = e.tankLine(term.line);
                lateTap[k][t] =
                    tankTap(line.buffer.data(), tankCursor(term.line), line.offset[term.tap]);
            }
        groupsAllowed = tapsGroup && earlyTapsGroup;

        early1At = early1Buffer + early1.index;
        early2At = early2Buffer + early2.index;
        diffuser1At = e.inputDiffuser1.buffer.data() + diffuser1.index;
        diffuser2At = e.inputDiffuser2.buffer.data() + diffuser2.index;
        diffuser3At = e.inputDiffuser3.buffer.data() + diffuser3.index;
        diffuser4At = e.inputDiffuser4.buffer.data() + diffuser4.index;
        allpass1At = e.tankAllpass1.buffer.data() + allpass1.index;
        allpass2At = e.tankAllpass2.buffer.data() + allpass2.index;
        allpass3At = e.tankAllpass3.buffer.data() + allpass3.index;
        allpass4At = e.tankAllpass4.buffer.data() + allpass4.index;
        delay1At = e.tankDelay1.buffer.data() + delay1.index;
        delay2At = e.tankDelay2.buffer.data() + delay2.index;
        delay3At = e.tankDelay3.buffer.data() + delay3.index;
        delay4At = e.tankDelay4.buffer.data() + delay4.index;
        inA = in1p + done;
        inB = in2p + done;
        outA = out1p + done;
        outB = out2p + done;
        return room;
    }

    // True when the current segment may run its samples in groups.
    TOVRA_ALWAYS_INLINE bool groups() const { return groupsAllowed; }

    // What stage 1 of a sample hands to its stage 2.
    struct Sample {
        __m128 in;      // in1, in2
        __m128 x;       // band-limited inputs x1, x2
        __m128 damped;  // damping filter outputs
        float mix;      // mixNow
        float decay;    // decayNow
        int preDelayLength;
    };

    // Stage 1 of sample s of the segment: reads both inputs (nothing of this
    // sample is written yet), moves the smoothed values and steps the filters.
    TOVRA_ALWAYS_INLINE void readSample(int s, Sample& out, Filters& filters) {
        readSampleWith(
            s, out, filters, [] {}, [] {}, [] {}, [] {});
    }

    // readSample with work w0 to w3 put after the filters' sub-steps 1 to 4.
    // The sub-steps are a chain of dependent operations with little work in
    // it; the processor can only run other work beside them when that work
    // comes close to them in the instruction stream. (A whole sample's
    // sub-steps in a row would fill the processor's scheduler with
    // operations that wait on one another.)
    template <class W0, class W1, class W2, class W3>
    TOVRA_ALWAYS_INLINE void readSampleWith(int s, Sample& out, Filters& filters, W0 w0, W1 w1,
                                            W2 w2, W3 w3) {
        prepareSample(s, out);
        subStepFilters<0>(filters.input, filters.tank);
        w0();
        subStepFilters<1>(filters.input, filters.tank);
        w1();
        subStepFilters<2>(filters.input, filters.tank);
        w2();
        subStepFilters<3>(filters.input, filters.tank);
        w3();
        takeFilterOutputs(out, filters);
    }

    // Stage 1 of this unit and of another beside it, their filters stepped
    // together, with work w0 to w3 after their sub-steps 1 to 4.
    template <bool kOtherLateOnly, class W0, class W1, class W2, class W3>
    TOVRA_ALWAYS_INLINE void readSampleBeside(BlockRun<kOtherLateOnly>& other, int s, Sample& out,
                                              typename BlockRun<kOtherLateOnly>::Sample& otherOut,
                                              Filters& filters, Filters& otherFilters, W0 w0, W1 w1,
                                              W2 w2, W3 w3) {
        prepareSample(s, out);
        other.prepareSample(s, otherOut);
        subStepFilters<0>(filters.input, filters.tank, otherFilters.input, otherFilters.tank);
        w0();
        subStepFilters<1>(filters.input, filters.tank, otherFilters.input, otherFilters.tank);
        w1();
        subStepFilters<2>(filters.input, filters.tank, otherFilters.input, otherFilters.tank);
        w2();
        subStepFilters<3>(filters.input, filters.tank, otherFilters.input, otherFilters.tank);
        w3();
        takeFilterOutputs(out, filters);
        other.takeFilterOutputs(otherOut, otherFilters);
    }

    template <bool kOtherLateOnly>
    TOVRA_ALWAYS_INLINE void readSampleBeside(BlockRun<kOtherLateOnly>& other, int s, Sample& out,
                                              typename BlockRun<kOtherLateOnly>::Sample& otherOut,
                                              Filters& filters, Filters& otherFilters) {
        readSampleBeside(
            other, s, out, otherOut, filters, otherFilters, [] {}, [] {}, [] {}, [] {});
    }

    // Stage 2 of sample s: early reflections, pre-delay, diffusers, tank,
    // output mix; writes the sample's outputs.
    TOVRA_ALWAYS_INLINE void finishSample(int s, const Sample& sample) {
        const __m128 in = sample.in;
        const __m128 x = sample.x;
        const __m128 damped = sample.damped;
        const float decayNow = sample.decay;
        diffusion = decayDiffusion(decayNow);
        if (_mm_movemask_ps(_mm_cmplt_ps(_mm_and_ps(x, absMask()), _mm_set1_ps(kLargeSignal))) !=
            0xf)
            large = largeSpan;
        const float x1 = _mm_cvtss_f32(x);
        const float x2 = lane(x, 1);
        const __m128d xd = _mm_cvtps_pd(x);  // x1, x2 in double precision
        const float damped1 = _mm_cvtss_f32(damped);
        const float damped2 = lane(damped, 1);

        __m128 early = _mm_setzero_ps();  // e1, e2
        if (!kLateOnly) early = earlyReflections(s, xd);

        const float p = preDelayBuffer[preDelayIndex];
        preDelayBuffer[preDelayIndex] = 0.5f * (x1 + x2);
        preDelayIndex = advance(preDelayIndex, sample.preDelayLength);

        float d;
        {
            auto step = [s](const Cursor& c, float* at, float gain, float v) {
                const float y = at[s] - gain * v;
                const float stored = v + gain * y;
                at[s] = stored;
                storeTwin(c, at, s, stored);
                return y;
            };
            d = step(diffuser1, diffuser1At, diffuser1Gain, p);
            d = step(diffuser2, diffuser2At, diffuser2Gain, d);
            d = step(diffuser3, diffuser3At, diffuser3Gain, d);
            d = step(diffuser4, diffuser4At, diffuser4Gain, d);
        }

        float s2, s4;
        {  // branch 1: all-pass, delay, damping, all-pass, delay
            const float v = d + fb2;
            const float y = allpass1At[s] - densityNow * v;
            allpass1At[s] = v + densityNow * y;
            delay1At[s] = y;
            const float y2 = allpass2At[s] - diffusion * damped1;
            allpass2At[s] = damped1 + diffusion * y2;
            s2 = delay2At[s];
            delay2At[s] = y2;
        }
        {  // branch 2
            const float v = d + fb1;
            const float y = allpass3At[s] - densityNow * v;
            allpass3At[s] = v + densityNow * y;
            delay3At[s] = y;
            const float y2 = allpass4At[s] - diffusion * damped2;
            allpass4At[s] = damped2 + diffusion * y2;
            s4 = delay4At[s];
            delay4At[s] = y2;
        }

        fb2 = s4 * decayNow;
        fb1 = s2 * decayNow;

        // late1 and late2 side by side (their terms share their signs), each
        // term the late gain times a tap in double precision, summed left to
        // right.
        const __m128d k = _mm_set1_pd(wiring::kLateGain);
        auto term = [this, k, s](int t) {
            return _mm_mul_pd(k, _mm_cvtps_pd(_mm_unpacklo_ps(_mm_load_ss(lateTap[0][t] + s),
                                                              _mm_load_ss(lateTap[1][t] + s))));
        };
        __m128d sum = term(0);
        for (int t = 1; t < wiring::kLateTerms; ++t)
            sum = wiring::kLate[0][t].added ? _mm_add_pd(sum, term(t)) : _mm_sub_pd(sum, term(t));
        const __m128 late = _mm_cvtpd_ps(sum);  // late1, late2, 0, 0

        __m128 w;  // w1, w2
        if (kLateOnly) {
            // (1 - 1) * e + 1 * late is late for every finite e, except that
            // a late of -0 keeps its sign only when 0 * e is -0 too.
            if (large > 0 || (negativeZeros(late) & 3) != 0)
                w = weighEarlyAndLate(earlyReflections(s, xd), late);
            else
                w = late;
        } else {
            w = weighEarlyAndLate(early, late);
        }

        // The early lines take their inputs last: nothing else reads them.
        //   line 1: own * x1 + other * x2;  line 2: other * x1 + own * x2
        const __m128 earlyIn = _mm_cvtpd_ps(
            _mm_add_pd(_mm_mul_pd(_mm_unpacklo_pd(xd, xd),
                                  _mm_setr_pd(wiring::kEarlyInOwn, wiring::kEarlyInOther)),
                       _mm_mul_pd(_mm_unpackhi_pd(xd, xd),
                                  _mm_setr_pd(wiring::kEarlyInOther, wiring::kEarlyInOwn))));
        _mm_store_ss(early1At + s, earlyIn);
        _mm_store_ss(early2At + s, _mm_shuffle_ps(earlyIn, earlyIn, 1));
        if (large > 0) --large;

        // gain * (in + mixNow * (w - in)) for both channels.
        const __m128 out =
            _mm_mul_ps(_mm_set1_ps(gainNow),
                       _mm_add_ps(in, _mm_mul_ps(_mm_set1_ps(sample.mix), _mm_sub_ps(w, in))));
        _mm_store_ss(outA + s, out);
        _mm_store_ss(outB + s, _mm_shuffle_ps(out, out, 1));
    }

    // Stage 2 of samples s to s + kGroup - 1 of the segment, whose stage 1
    // made g; only while groups() allows. The same steps as finishSample,
    // each on four samples at once, and the reads of a line before its
    // writes (see groups()). It comes in five pieces, in this order, so that
    // the block loop can spread them between the filters' sub-steps of the
    // next group's stage 1 (a chain of dependent operations with little work
    // in it): the processor then always has independent work beside the
    // chain. Between the pieces the GroupWork waits in memory (keepInMemory).
    struct GroupWork {
        __m128 x1, x2, damped1, damped2, in1, in2, mix, decay, diff, w1, w2, d;
    };

    TOVRA_ALWAYS_INLINE void finishGroup(int s, const Sample (&g)[kGroup]) {
        GroupWork w;
        finishGroupLate(s, g, w);
        finishGroupDiffusion(s, g, w);
        finishGroupTank(s, w);
        finishGroupOutput(s, w);
    }

    // Piece 1: the group's inputs and smoothed values, the late reverberation
    // (what the tank's taps held before this group) and the early/late
    // weights; in two halves (the block loops spread the work thinly).
    TOVRA_ALWAYS_INLINE void finishGroupLate(int s, const Sample (&g)[kGroup], GroupWork& w) {
        finishGroupLate1(s, g, w);
        finishGroupLate2(s, g, w);
    }

    // Piece 1, first half: inputs, smoothed values and late1 (in w.w1).
    TOVRA_ALWAYS_INLINE void finishGroupLate1(int s, const Sample (&g)[kGroup], GroupWork& w) {
        transpose(g[0].x, g[1].x, g[2].x, g[3].x, w.x1, w.x2);
        transpose(g[0].damped, g[1].damped, g[2].damped, g[3].damped, w.damped1, w.damped2);
        w.in1 = _mm_loadu_ps(inA + s);
        w.in2 = _mm_loadu_ps(inB + s);
        w.mix =
            steadyMix ? _mm_set1_ps(g[0].mix) : _mm_setr_ps(g[0].mix, g[1].mix, g[2].mix, g[3].mix);
        if (steadyDecay) {
            w.decay = _mm_set1_ps(g[0].decay);
            w.diff = _mm_set1_ps(steadyDiffusion);
            diffusion = steadyDiffusion;
        } else {
            w.decay = _mm_setr_ps(g[0].decay, g[1].decay, g[2].decay, g[3].decay);
            w.diff = decayDiffusion(w.decay);
            diffusion = lastLane(w.diff);
        }

        w.w1 = lateSum(0, s);
    }

    // Piece 1, second half: late2 and the early/late weights.
    TOVRA_ALWAYS_INLINE void finishGroupLate2(int s, const Sample (&g)[kGroup], GroupWork& w) {
        const __m128 late1 = w.w1;
        const __m128 late2 = lateSum(1, s);

        // Bit k of largeBits: x1 or x2 of sample k is large.
        const __m128 limit = _mm_set1_ps(kLargeSignal);
        const int largeBits =
            _mm_movemask_ps(_mm_and_ps(_mm_cmplt_ps(_mm_and_ps(w.x1, absMask()), limit),
                                       _mm_cmplt_ps(_mm_and_ps(w.x2, absMask()), limit))) ^
            0xf;
        w.w1 = late1;
        w.w2 = late2;
        if (kLateOnly) {
            const int negativeZero = negativeZeros(late1) | negativeZeros(late2);
            if ((large | largeBits | negativeZero) != 0)
                weighLateOnlyOneByOne(s, g, largeBits, w.w1, w.w2);
            // Otherwise large stays 0: nothing to count down.
        } else {
            alignas(16) float e1[kGroup], e2[kGroup];
            for (int k = 0; k < kGroup; ++k) {
                if (largeBits & (1 << k)) large = largeSpan;
                const __m128 early = earlyReflections(s + k, _mm_cvtps_pd(g[k].x));
                e1[k] = _mm_cvtss_f32(early);
                e2[k] = lane(early, 1);
                if (large > 0) --large;
            }
            w.w1 = weighEarlyAndLate(_mm_load_ps(e1), late1);
            w.w2 = weighEarlyAndLate(_mm_load_ps(e2), late2);
        }
    }

    // Piece 2: pre-delay and input diffusers.
    TOVRA_ALWAYS_INLINE void finishGroupDiffusion(int s, const Sample (&g)[kGroup], GroupWork& w) {
        const __m128 p = preDelayGroup(_mm_mul_ps(_mm_set1_ps(0.5f), _mm_add_ps(w.x1, w.x2)), g);
        auto step = [s](const Cursor& c, float* at, float gain, __m128 v) {
            __m128 stored;
            const __m128 y = allpassGroup(at + s, gain, v, stored);
            storeTwins(c, at, s, stored);
            return y;
        };
        __m128 d = step(diffuser1, diffuser1At, diffuser1Gain, p);
        d = step(diffuser2, diffuser2At, diffuser2Gain, d);
        d = step(diffuser3, diffuser3At, diffuser3Gain, d);
        w.d = step(diffuser4, diffuser4At, diffuser4Gain, d);
    }

    // Piece 3: the tank. Each sample's feedback is the previous sample's
    // delayed output times its decay: the lines' old contents, known up front.
    TOVRA_ALWAYS_INLINE void finishGroupTank(int s, const GroupWork& w) {
        const __m128 s2 = _mm_loadu_ps(delay2At + s);
        const __m128 s4 = _mm_loadu_ps(delay4At + s);
        const __m128 fb2Made = _mm_mul_ps(s4, w.decay);
        const __m128 fb1Made = _mm_mul_ps(s2, w.decay);
        const __m128 fb2Used = shiftIn(fb2Made, fb2);
        const __m128 fb1Used = shiftIn(fb1Made, fb1);
        fb2 = lastLane(fb2Made);
        fb1 = lastLane(fb1Made);
        const __m128 density = _mm_set1_ps(densityNow);
        {  // branch 1
            const __m128 v = _mm_add_ps(w.d, fb2Used);
            const __m128 y = _mm_sub_ps(_mm_loadu_ps(allpass1At + s), _mm_mul_ps(density, v));
            _mm_storeu_ps(allpass1At + s, _mm_add_ps(v, _mm_mul_ps(density, y)));
            _mm_storeu_ps(delay1At + s, y);
            const __m128 y2 =
                _mm_sub_ps(_mm_loadu_ps(allpass2At + s), _mm_mul_ps(w.diff, w.damped1));
            _mm_storeu_ps(allpass2At + s, _mm_add_ps(w.damped1, _mm_mul_ps(w.diff, y2)));
            _mm_storeu_ps(delay2At + s, y2);
        }
        {  // branch 2
            const __m128 v = _mm_add_ps(w.d, fb1Used);
            const __m128 y = _mm_sub_ps(_mm_loadu_ps(allpass3At + s), _mm_mul_ps(density, v));
            _mm_storeu_ps(allpass3At + s, _mm_add_ps(v, _mm_mul_ps(density, y)));
            _mm_storeu_ps(delay3At + s, y);
            const __m128 y2 =
                _mm_sub_ps(_mm_loadu_ps(allpass4At + s), _mm_mul_ps(w.diff, w.damped2));
            _mm_storeu_ps(allpass4At + s, _mm_add_ps(w.damped2, _mm_mul_ps(w.diff, y2)));
            _mm_storeu_ps(delay4At + s, y2);
        }
    }

    // Piece 4: the early lines' inputs and the outputs.
    TOVRA_ALWAYS_INLINE void finishGroupOutput(int s, const GroupWork& w) {
        // Early lines: own * x1 + other * x2 and other * x1 + own * x2 in
        // double precision.
        {
            const __m128d x1lo = _mm_cvtps_pd(w.x1), x1hi = _mm_cvtps_pd(_mm_movehl_ps(w.x1, w.x1));
            const __m128d x2lo = _mm_cvtps_pd(w.x2), x2hi = _mm_cvtps_pd(_mm_movehl_ps(w.x2, w.x2));
            const __m128d a = _mm_set1_pd(wiring::kEarlyInOwn);
            const __m128d b = _mm_set1_pd(wiring::kEarlyInOther);
            _mm_storeu_ps(early1At + s,
                          joinHalves(_mm_add_pd(_mm_mul_pd(a, x1lo), _mm_mul_pd(b, x2lo)),
                                     _mm_add_pd(_mm_mul_pd(a, x1hi), _mm_mul_pd(b, x2hi))));
            _mm_storeu_ps(early2At + s,
                          joinHalves(_mm_add_pd(_mm_mul_pd(b, x1lo), _mm_mul_pd(a, x2lo)),
                                     _mm_add_pd(_mm_mul_pd(b, x1hi), _mm_mul_pd(a, x2hi))));
        }

        const __m128 gain = _mm_set1_ps(gainNow);
        _mm_storeu_ps(
            outA + s,
            _mm_mul_ps(gain, _mm_add_ps(w.in1, _mm_mul_ps(w.mix, _mm_sub_ps(w.w1, w.in1)))));
        _mm_storeu_ps(
            outB + s,
            _mm_mul_ps(gain, _mm_add_ps(w.in2, _mm_mul_ps(w.mix, _mm_sub_ps(w.w2, w.in2)))));
    }

    // Moves every line on past the n samples the segment ran.
    TOVRA_ALWAYS_INLINE void endSegment(int n) {
        forEachCursor([n](Cursor& c) { c.index = skipAhead(c.index, n, c.length); });
    }

    // Puts the state back into the unit at the end of the block.
    TOVRA_ALWAYS_INLINE void finish(const Filters& filters) {
        filters.input.store(e.bandwidthFilter1, e.bandwidthFilter2);
        filters.tank.store(e.dampingFilter1, e.dampingFilter2);
        e.preDelayNow = lane(smoothed, kPreDelayLane);
        e.mixNow = lane(smoothed, kMixLane);
        e.bandwidthHzNow = lane(smoothed, kBandwidthLane);
        e.dampingHzNow = lane(smoothed, kDampingLane);
        e.decayNow = decayN;
        e.feedback1 = fb1;
        e.feedback2 = fb2;
        e.decayDiffusion2 = diffusion;
        e.tankAllpass2.gain = e.tankAllpass4.gain = diffusion;
        e.tankAllpass1.gain = e.tankAllpass3.gain = densityNow;
        e.controlCounter = counter;
        e.earlyLinesLarge = large;

        storeTaps(e.earlyLine1, early1.index);
        storeTaps(e.earlyLine2, early2.index);
        e.preDelayLine.writeIndex = preDelayIndex;
        e.preDelayLine.length = preDelayLengthNow;
        e.inputDiffuser1.index = diffuser1.index;
        e.inputDiffuser2.index = diffuser2.index;
        e.inputDiffuser3.index = diffuser3.index;
        e.inputDiffuser4.index = diffuser4.index;
        storeTaps(e.tankAllpass1, allpass1.index);
        storeTaps(e.tankAllpass2, allpass2.index);
        storeTaps(e.tankAllpass3, allpass3.index);
        storeTaps(e.tankAllpass4, allpass4.index);
        storeTaps(e.tankDelay1, delay1.index);
        storeTaps(e.tankDelay2, delay2.index);
        storeTaps(e.tankDelay3, delay3.index);
        storeTaps(e.tankDelay4, delay4.index);
    }

private:
    template <bool>
    friend class ReverbEngine::BlockRun;

    // A line's write index, its length, and how far the index may run in a
    // segment: the length, or twice that for a mirrored line (see mirrored).
    struct Cursor {
        int index;
        int length;
        int span;
        Cursor() = default;
        Cursor(int i, int n, int m) : index(i), length(n), span(m) {}
        Cursor(int i, int n) : Cursor(i, n, n) {}
    };

    // The input diffusers are the shortest lines (a few hundred samples), so
    // their wraps would end most segments, and every segment's end costs
    // the group pipeline its overlap. A diffuser whose buffer has room keeps
    // a copy of its ring behind it, buffer[length + k] = buffer[k], within a
    // block: a segment may then run on past the end of the ring. Every write
    // goes to both places (storeTwin); the copy is made here, from the ring
    // as the unit holds it, of the positions this block can reach.
    TOVRA_ALWAYS_INLINE static Cursor mirrored(Allpass& line, int frames) {
        const int n = line.length;
        if (n < kMinMirrored || n > kLineCapacity / 2) return Cursor(line.index, n);
        // The block reaches copies of positions 0 .. index + frames - n - 1.
        int reach = line.index + frames - n;
        if (reach > n) reach = n;
        if (reach > 0)
            std::memcpy(line.buffer.data() + n, line.buffer.data(),
                        sizeof(float) * static_cast<std::size_t>(reach));
        return Cursor(line.index, n, 2 * n);
    }
    // Shorter rings could hold one position twice within a group.
    static constexpr int kMinMirrored = 2 * kGroup;

    // Stores value's twin for sample s of the segment at line position at[s]
    // (see mirrored): the copy of a ring position, or the ring position of a
    // copy.
    TOVRA_ALWAYS_INLINE static void storeTwin(const Cursor& c, float* at, int s, float value) {
        if (c.span == c.length) return;
        at[s + (c.index + s < c.length ? c.length : -c.length)] = value;
    }

    // The same for samples s to s + kGroup - 1.
    TOVRA_ALWAYS_INLINE static void storeTwins(const Cursor& c, float* at, int s, __m128 value) {
        if (c.span == c.length) return;
        const int p = c.index + s;
        if (p + kGroup <= c.length) {
            _mm_storeu_ps(at + s + c.length, value);
        } else if (p >= c.length) {
            _mm_storeu_ps(at + s - c.length, value);
        } else {  // the group crosses the end of the ring
            alignas(16) float v[kGroup];
            _mm_store_ps(v, value);
            for (int k = 0; k < kGroup; ++k) storeTwin(c, at, s + k, v[k]);
        }
    }

    // A tank line's cursor by its wiring::TankLine number.
    TOVRA_ALWAYS_INLINE Cursor& tankCursor(int line) {
        switch (line) {
            case wiring::kAllpass1:
                return allpass1;
            case wiring::kDelay1:
                return delay1;
            case wiring::kAllpass2:
                return allpass2;
            case wiring::kDelay2:
                return delay2;
            case wiring::kAllpass3:
                return allpass3;
            case wiring::kDelay3:
                return delay3;
            case wiring::kAllpass4:
                return allpass4;
            default:
                return delay4;
        }
    }

    // f(cursor) for every line's cursor, written out: a loop over the
    // cursors' addresses would keep them (and the whole run) in memory.
    template <class F>
    TOVRA_ALWAYS_INLINE void forEachCursor(F f) {
        f(early1);
        f(early2);
        f(diffuser1);
        f(diffuser2);
        f(diffuser3);
        f(diffuser4);
        f(allpass1);
        f(allpass2);
        f(allpass3);
        f(allpass4);
        f(delay1);
        f(delay2);
        f(delay3);
        f(delay4);
    }

    // Stage 1 up to the filter steps, whose inputs it leaves in their FilterMemory.
    TOVRA_ALWAYS_INLINE void prepareSample(int s, Sample& out) {
        out.in = _mm_unpacklo_ps(_mm_load_ss(inA + s), _mm_load_ss(inB + s));

        if (inA + s != lastInput) {
            smoothed = _mm_add_ps(smoothed, smoothingStep);
            decayN += steps.decay;
        } else {
            // The block's last sample: every ramp ends exactly on its target.
            smoothed = smoothedTarget;
            decayN = ramp.target.decay;
        }

        if (counter >= interval) {
            counter = 0;
            if (!coefficientsAhead) updateCoefficients(smoothed);
            coefficientsAhead = false;
            FilterPair::setCoefficientsOf(inputMemory, e.bandwidthFilter1.coefficient,
                                          e.bandwidthFilter2.coefficient);
            FilterPair::setCoefficientsOf(tankMemory, e.dampingFilter1.coefficient,
                                          e.dampingFilter2.coefficient);
        }
        counter += 1;
        // When the next sample of the block updates the coefficients, they
        // are worked out now, from the smoothed values that sample will have
        // (the same addition it will make): the first filter step of that
        // sample then finds them ready instead of waiting for the sines.
        if (counter >= interval && inA + s != lastInput) {
            updateCoefficients(inA + s + 1 != lastInput ? _mm_add_ps(smoothed, smoothingStep)
                                                        : smoothedTarget);
            coefficientsAhead = true;
        }

        preDelayLengthNow = steadyPreDelay
                                ? steadyPreDelayLength
                                : clampedLength(_mm_cvtss_f32(smoothed));  // kPreDelayLane

        out.mix = lane(smoothed, kMixLane);
        out.decay = decayN;
        out.preDelayLength = preDelayLengthNow;

        // The damping filters' inputs are the tank delays' outputs, known
        // before anything of this sample is written.
        inputMemory.v = out.in;
        tankMemory.v = _mm_unpacklo_ps(_mm_load_ss(delay1At + s), _mm_load_ss(delay3At + s));
    }

    // The filters' coefficients for the smoothed values `at`, into the
    // unit's filters (FilterPair::setCoefficients takes them over).
    TOVRA_ALWAYS_INLINE void updateCoefficients(__m128 at) {
        e.bandwidthHzNow = lane(at, kBandwidthLane);
        e.dampingHzNow = lane(at, kDampingLane);
        e.updateCoefficients();
    }

    TOVRA_ALWAYS_INLINE static void takeFilterOutputs(Sample& out, const Filters& filters) {
        out.x = filters.input.low;
        out.damped = filters.tank.low;
    }

    // decayDiffusion2 from decayNow: decayNow + 0.15 in double precision,
    // limited to 0.25..0.5 (a NaN stays NaN).
    TOVRA_ALWAYS_INLINE static float decayDiffusion(float decayNow) {
        double dd = static_cast<double>(decayNow) + 0.15;
        if (dd < 0.25) dd = 0.25;
        if (dd > 0.5) dd = 0.5;
        return static_cast<float>(dd);
    }

    // The same for four samples. max(0.25, v) is 0.25 where 0.25 > v and v
    // otherwise (NaN included), min(0.5, v) likewise: the scalar tests.
    TOVRA_ALWAYS_INLINE static __m128 decayDiffusion(__m128 decayNow) {
        auto limit = [](__m128d v) {
            v = _mm_add_pd(v, _mm_set1_pd(0.15));
            return _mm_min_pd(_mm_set1_pd(0.5), _mm_max_pd(_mm_set1_pd(0.25), v));
        };
        return joinHalves(limit(_mm_cvtps_pd(decayNow)),
                          limit(_mm_cvtps_pd(_mm_movehl_ps(decayNow, decayNow))));
    }

    // Four floats from two pairs of doubles, each rounded.
    TOVRA_ALWAYS_INLINE static __m128 joinHalves(__m128d lo, __m128d hi) {
        return _mm_movelh_ps(_mm_cvtpd_ps(lo), _mm_cvtpd_ps(hi));
    }

    // Late output `which` (0 or 1) of four samples from s: each term the
    // late gain times a tap in double precision, summed left to right.
    TOVRA_ALWAYS_INLINE __m128 lateSum(int which, int s) const {
        const __m128d k = _mm_set1_pd(wiring::kLateGain);
        auto sum = [this, k, which, s](int half) {
            auto term = [&](int t) {
                return _mm_mul_pd(k, widenPairAt(lateTap[which][t] + s + half));
            };
            __m128d acc = term(0);
            for (int t = 1; t < wiring::kLateTerms; ++t)
                acc = wiring::kLate[which][t].added ? _mm_add_pd(acc, term(t))
                                                    : _mm_sub_pd(acc, term(t));
            return acc;
        };
        return joinHalves(sum(0), sum(2));
    }

    // An all-pass step of four samples at buffer[0..3]: y = buffer - gain *
    // v, buffer = v + gain * y (also left in stored).
    TOVRA_ALWAYS_INLINE static __m128 allpassGroup(float* buffer, float gain, __m128 v,
                                                   __m128& stored) {
        const __m128 g = _mm_set1_ps(gain);
        const __m128 y = _mm_sub_ps(_mm_loadu_ps(buffer), _mm_mul_ps(g, v));
        stored = _mm_add_ps(v, _mm_mul_ps(g, y));
        _mm_storeu_ps(buffer, stored);
        return y;
    }

    // The pre-delay for a group: takes the four inputs, answers the four
    // outputs. The length may change from sample to sample; while the four
    // positions follow each other without a wrap they are one vector, and
    // while the line is one sample long (pre-delay 0) each sample takes the
    // one before.
    TOVRA_ALWAYS_INLINE __m128 preDelayGroup(__m128 input, const Sample (&g)[kGroup]) {
        int at[kGroup];
        at[0] = preDelayIndex;
        for (int k = 1; k < kGroup; ++k) at[k] = advance(at[k - 1], g[k - 1].preDelayLength);
        const int next = advance(at[kGroup - 1], g[kGroup - 1].preDelayLength);
        __m128 p;
        if (at[kGroup - 1] == at[0] + kGroup - 1) {
            p = _mm_loadu_ps(preDelayBuffer + at[0]);
            _mm_storeu_ps(preDelayBuffer + at[0], input);
        } else if ((at[0] | at[1] | at[2] | at[3]) == 0) {
            p = shiftIn(input, preDelayBuffer[0]);
            preDelayBuffer[0] = lastLane(input);
        } else {
            alignas(16) float in[kGroup], out[kGroup];
            _mm_store_ps(in, input);
            for (int k = 0; k < kGroup; ++k) {
                out[k] = preDelayBuffer[at[k]];
                preDelayBuffer[at[k]] = in[k];
            }
            p = _mm_load_ps(out);
        }
        preDelayIndex = next;
        return p;
    }

    // The weights of a late-only group where some sample needs the early
    // reflections after all (see finishSample), one sample at a time.
    TOVRA_ALWAYS_INLINE void weighLateOnlyOneByOne(int s, const Sample (&g)[kGroup], int largeBits,
                                                   __m128& w1, __m128& w2) {
        alignas(16) float late1[kGroup], late2[kGroup];
        _mm_store_ps(late1, w1);
        _mm_store_ps(late2, w2);
        for (int k = 0; k < kGroup; ++k) {
            if (largeBits & (1 << k)) large = largeSpan;
            if (large > 0 || isNegativeZero(late1[k]) || isNegativeZero(late2[k])) {
                const __m128 w = weighEarlyAndLate(earlyReflections(s + k, _mm_cvtps_pd(g[k].x)),
                                                   _mm_setr_ps(late1[k], late2[k], 0.0f, 0.0f));
                late1[k] = _mm_cvtss_f32(w);
                late2[k] = lane(w, 1);
            }
            if (large > 0) --large;
        }
        w1 = _mm_load_ps(late1);
        w2 = _mm_load_ps(late2);
    }

    // The four samples' (x1, x2) pairs as x1 of each and x2 of each.
    TOVRA_ALWAYS_INLINE static void transpose(__m128 s0, __m128 s1, __m128 s2, __m128 s3,
                                              __m128& first, __m128& second) {
        const __m128 a = _mm_unpacklo_ps(s0, s1);  // s0[0] s1[0] s0[1] s1[1]
        const __m128 b = _mm_unpacklo_ps(s2, s3);
        first = _mm_movelh_ps(a, b);
        second = _mm_movehl_ps(b, a);
    }

    // (carried, v[0], v[1], v[2]): each sample takes what the one before made.
    TOVRA_ALWAYS_INLINE static __m128 shiftIn(__m128 v, float carried) {
        return _mm_move_ss(_mm_shuffle_ps(v, v, _MM_SHUFFLE(2, 1, 0, 0)), _mm_set_ss(carried));
    }

    TOVRA_ALWAYS_INLINE static float lastLane(__m128 v) {
        return _mm_cvtss_f32(_mm_shuffle_ps(v, v, _MM_SHUFFLE(3, 3, 3, 3)));
    }

    // Bit k set where lane k is -0.
    TOVRA_ALWAYS_INLINE static int negativeZeros(__m128 v) {
        const __m128i negativeZero = _mm_set1_epi32(static_cast<int>(0x80000000u));
        return _mm_movemask_ps(
            _mm_castsi128_ps(_mm_cmpeq_epi32(_mm_castps_si128(v), negativeZero)));
    }

    TOVRA_ALWAYS_INLINE static __m128 absMask() {
        return _mm_castsi128_ps(_mm_set1_epi32(0x7fffffff));
    }

    // Lane k (0..3) of v.
    TOVRA_ALWAYS_INLINE static float lane(__m128 v, int k) {
        alignas(16) float f[4];
        _mm_store_ps(f, v);
        return f[k];
    }

    // Early reflection outputs e1, e2 of sample s of the segment from the
    // lines' taps, read before the lines take this sample's input; xd holds
    // the band-limited inputs x1, x2 in double precision.
    TOVRA_ALWAYS_INLINE __m128 earlyReflections(int s, __m128d xd) const {
        const double x1d = _mm_cvtsd_f64(xd);
        const double x2d = _mm_cvtsd_f64(_mm_unpackhi_pd(xd, xd));
        const float e1 =
            earlyReflection(early1Buffer, early1.index + s, early1Offset, early1Length, x1d, x2d);
        const float e2 =
            earlyReflection(early2Buffer, early2.index + s, early2Offset, early2Length, x2d, x1d);
        return _mm_setr_ps(e1, e2, 0.0f, 0.0f);
    }

    // One early line's output at index i: its delayed sample, its own input
    // xOwn and the other channel's xOther, and its six taps, in double.
    static TOVRA_ALWAYS_INLINE float earlyReflection(const float* buf, int i, const int* off,
                                                     int len, double xOwn, double xOther) {
        double sum = static_cast<double>(buf[i]) +
                     wiring::kEarlyDirect *
                         (wiring::kEarlyDirectOwn * xOwn + wiring::kEarlyDirectOther * xOther);
        for (const wiring::TapGroup& group : wiring::kEarlyTapGroup) {
            double taken = buf[tapAt(i, off[group.first], len)];
            for (int t = group.first + 1; t <= group.last; ++t) taken += buf[tapAt(i, off[t], len)];
            sum += group.gain * taken;
        }
        return static_cast<float>(sum);
    }

    // (1 - earlyMix) * early + earlyMix * late, lane by lane.
    TOVRA_ALWAYS_INLINE __m128 weighEarlyAndLate(__m128 early, __m128 late) const {
        return _mm_add_ps(_mm_mul_ps(_mm_set1_ps(1.0f - earlyMixNow), early),
                          _mm_mul_ps(_mm_set1_ps(earlyMixNow), late));
    }

    // Lanes of the smoothed values that move together.
    static constexpr int kPreDelayLane = 0;
    static constexpr int kMixLane = 1;
    static constexpr int kBandwidthLane = 2;
    static constexpr int kDampingLane = 3;

    ReverbEngine& e;
    const Smoothing ramp;
    const SmoothedValues& steps;
    const float* const in1p;
    const float* const in2p;
    float* const out1p;
    float* const out2p;
    const float gainNow;
    const float earlyMixNow;
    const float densityNow;

    FilterMemory& inputMemory;
    FilterMemory& tankMemory;
    // preDelayNow, mixNow, bandwidthHzNow and dampingHzNow (the k...Lane
    // constants), and their steps for the block; decayNow on its own.
    __m128 smoothed, smoothingStep, smoothedTarget;
    const float* lastInput;  // in1p's last sample of the block
    float decayN;
    float fb1, fb2;
    float diffusion;  // decayDiffusion2 of the last sample through stage 2
    int counter, interval, large;
    // The unit's filters already hold the coefficients of the next update.
    bool coefficientsAhead = false;

    float* early1Buffer;
    float* early2Buffer;
    float* preDelayBuffer;
    int early1Length, early2Length, largeSpan;
    const int* early1Offset;
    const int* early2Offset;
    int preDelayIndex, preDelayLengthNow;
    bool steadyDecay, steadyMix, steadyPreDelay;
    float steadyDiffusion;
    int steadyPreDelayLength;
    float diffuser1Gain, diffuser2Gain, diffuser3Gain, diffuser4Gain;
    bool earlyTapsGroup;

    Cursor early1, early2, diffuser1, diffuser2, diffuser3, diffuser4, allpass1, allpass2, allpass3,
        allpass4, delay1, delay2, delay3, delay4;

    // The segment: where each line is written and each tank tap read in its
    // first sample, and the segment's part of the inputs and outputs.
    const float* lateTap[2][wiring::kLateTerms];  // kLate's taps, in its order
    float *early1At, *early2At, *diffuser1At, *diffuser2At, *diffuser3At, *diffuser4At, *allpass1At,
        *allpass2At, *allpass3At, *allpass4At, *delay1At, *delay2At, *delay3At, *delay4At;
    const float* inA;
    const float* inB;
    float* outA;
    float* outB;
    bool groupsAllowed;
};

// ---- block loops ------------------------------------------------------------------

void ReverbEngine::process(const float* const* inputs, float* const* outputs, int frames) {
    if (frames <= 0) return;
    applyRequestedSize();
    if (earlyMix == 1.0f)
        processBlock<true>(inputs, outputs, frames);
    else
        processBlock<false>(inputs, outputs, frames);
}

template <bool kLateOnly>
void ReverbEngine::processBlock(const float* const* inputs, float* const* outputs, int frames) {
    using Run = BlockRun<kLateOnly>;
    using Sample = typename Run::Sample;
    constexpr int kGroup = Run::kGroup;
    FilterMemory filterMemory[2];
    Filters filters;
    Run run(*this, inputs, outputs, frames, filterMemory, filters);
    for (int done = 0; done < frames;) {
        const int n = run.startSegment(done, frames - done);
        int s = 0;
        if (run.groups() && n >= kGroup) {
            // Stage 1 runs one group ahead of stage 2: the pieces of this
            // group's stage 2 go between the filters' sub-steps of the next
            // group's samples, about every third sub-step. The two groups in
            // flight take turns in these two slots.
            Sample slots[2][kGroup];
            int now = 0;
            for (int k = 0; k < kGroup; ++k) run.readSample(k, slots[now][k], filters);
            for (; s + 2 * kGroup <= n; s += kGroup) {
                const Sample(&g)[kGroup] = slots[now];
                Sample(&next)[kGroup] = slots[now ^ 1];
                typename Run::GroupWork w;
                auto late1 = [&] {
                    run.finishGroupLate1(s, g, w);
                    keepInMemory(w);
                };
                auto late2 = [&] {
                    run.finishGroupLate2(s, g, w);
                    keepInMemory(w);
                };
                auto diffusion = [&] {
                    run.finishGroupDiffusion(s, g, w);
                    keepInMemory(w);
                };
                auto tank = [&] {
                    run.finishGroupTank(s, w);
                    keepInMemory(w);
                };
                auto output = [&] {
                    run.finishGroupOutput(s, w);
                    keepInMemory(w);
                };
                auto none = [] {};
                run.readSampleWith(s + kGroup, next[0], filters, late1, none, none, late2);
                run.readSampleWith(s + kGroup + 1, next[1], filters, none, none, diffusion, none);
                run.readSampleWith(s + kGroup + 2, next[2], filters, none, tank, none, none);
                run.readSampleWith(s + kGroup + 3, next[3], filters, output, none, none, none);
                now ^= 1;
            }
            run.finishGroup(s, slots[now]);
            s += kGroup;
        }
        for (; s < n; ++s) {
            Sample one;
            run.readSample(s, one, filters);
            run.finishSample(s, one);
        }
        run.endSegment(n);
        done += n;
    }
    run.finish(filters);
}

void ReverbEngine::processPair(ReverbEngine& a, const float* const* inputsA, float* const* outputsA,
                               ReverbEngine& b, const float* const* inputsB, float* const* outputsB,
                               int frames) {
    if (frames <= 0) return;
    if (&a == &b) {
        // One unit cannot run beside itself: two blocks, one after the other.
        a.process(inputsA, outputsA, frames);
        b.process(inputsB, outputsB, frames);
        return;
    }
    a.applyRequestedSize();
    b.applyRequestedSize();
    const bool lateA = a.earlyMix == 1.0f;
    const bool lateB = b.earlyMix == 1.0f;
    if (lateA && lateB)
        processPairBlock<true, true>(a, inputsA, outputsA, b, inputsB, outputsB, frames);
    else if (lateA)
        processPairBlock<true, false>(a, inputsA, outputsA, b, inputsB, outputsB, frames);
    else if (lateB)
        processPairBlock<false, true>(a, inputsA, outputsA, b, inputsB, outputsB, frames);
    else
        processPairBlock<false, false>(a, inputsA, outputsA, b, inputsB, outputsB, frames);
}

template <bool kLateOnlyA, bool kLateOnlyB>
void ReverbEngine::processPairBlock(ReverbEngine& a, const float* const* inputsA,
                                    float* const* outputsA, ReverbEngine& b,
                                    const float* const* inputsB, float* const* outputsB,
                                    int frames) {
    using RunA = BlockRun<kLateOnlyA>;
    using RunB = BlockRun<kLateOnlyB>;
    constexpr int kGroup = RunA::kGroup;
    FilterMemory filterMemoryA[2], filterMemoryB[2];
    Filters filtersA, filtersB;
    RunA runA(a, inputsA, outputsA, frames, filterMemoryA, filtersA);
    RunB runB(b, inputsB, outputsB, frames, filterMemoryB, filtersB);
    for (int done = 0; done < frames;) {
        // A shared segment: as long as both units allow.
        const int n = runB.startSegment(done, runA.startSegment(done, frames - done));
        int s = 0;
        if (runA.groups() && runB.groups() && n >= kGroup) {
            // Stage 1 of both units one group ahead, as in processBlock, with
            // the ten pieces of their stage 2 spread over the sixteen
            // sub-steps. Unit a's pieces come before unit b's same piece: a
            // reads its input samples (late1A) before b writes its outputs
            // (outputB; b's outputs may be a's inputs).
            typename RunA::Sample slotsA[2][kGroup];
            typename RunB::Sample slotsB[2][kGroup];
            int now = 0;
            for (int k = 0; k < kGroup; ++k)
                runA.readSampleBeside(runB, k, slotsA[now][k], slotsB[now][k], filtersA, filtersB);
            for (; s + 2 * kGroup <= n; s += kGroup) {
                const typename RunA::Sample(&ga)[kGroup] = slotsA[now];
                const typename RunB::Sample(&gb)[kGroup] = slotsB[now];
                typename RunA::Sample(&nextA)[kGroup] = slotsA[now ^ 1];
                typename RunB::Sample(&nextB)[kGroup] = slotsB[now ^ 1];
                typename RunA::GroupWork wa;
                typename RunB::GroupWork wb;
                auto late1A = [&] {
                    runA.finishGroupLate1(s, ga, wa);
                    keepInMemory(wa);
                };
                auto late2A = [&] {
                    runA.finishGroupLate2(s, ga, wa);
                    keepInMemory(wa);
                };
                auto diffusionA = [&] {
                    runA.finishGroupDiffusion(s, ga, wa);
                    keepInMemory(wa);
                };
                auto tankA = [&] {
                    runA.finishGroupTank(s, wa);
                    keepInMemory(wa);
                };
                auto outputA = [&] {
                    runA.finishGroupOutput(s, wa);
                    keepInMemory(wa);
                };
                auto late1B = [&] {
                    runB.finishGroupLate1(s, gb, wb);
                    keepInMemory(wb);
                };
                auto late2B = [&] {
                    runB.finishGroupLate2(s, gb, wb);
                    keepInMemory(wb);
                };
                auto diffusionB = [&] {
                    runB.finishGroupDiffusion(s, gb, wb);
                    keepInMemory(wb);
                };
                auto tankB = [&] {
                    runB.finishGroupTank(s, wb);
                    keepInMemory(wb);
                };
                auto outputB = [&] {
                    runB.finishGroupOutput(s, wb);
                    keepInMemory(wb);
                };
                auto none = [] {};
                runA.readSampleBeside(runB, s + kGroup, nextA[0], nextB[0], filtersA, filtersB,
                                      late1A, late1B, none, late2A);
                runA.readSampleBeside(runB, s + kGroup + 1, nextA[1], nextB[1], filtersA, filtersB,
                                      late2B, none, diffusionA, diffusionB);
                runA.readSampleBeside(runB, s + kGroup + 2, nextA[2], nextB[2], filtersA, filtersB,
                                      none, tankA, tankB, none);
                runA.readSampleBeside(runB, s + kGroup + 3, nextA[3], nextB[3], filtersA, filtersB,
                                      outputA, none, outputB, none);
                now ^= 1;
            }
            runA.finishGroup(s, slotsA[now]);
            runB.finishGroup(s, slotsB[now]);
            s += kGroup;
        }
        for (; s < n; ++s) {
            typename RunA::Sample oneA;
            typename RunB::Sample oneB;
            runA.readSampleBeside(runB, s, oneA, oneB, filtersA, filtersB);
            runA.finishSample(s, oneA);
            runB.finishSample(s, oneB);
        }
        runA.endSegment(n);
        runB.endSegment(n);
        done += n;
    }
    runA.finish(filtersA);
    runB.finish(filtersB);
}
