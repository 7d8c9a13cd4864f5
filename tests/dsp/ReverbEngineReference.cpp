// The reverb unit's per-sample algorithm written out step by step, as plain
// as it can be: the definition the optimised block loops must reproduce bit
// for bit (ReverbEngineGoldenTest.cpp). Lengths, taps, weights and signs
// come from dsp/ReverbWiring.h, as in the loops; what this file adds is only
// the order of the steps, one sample at a time.
#include <cmath>

#include "tests/dsp/ReverbEngineProbe.h"

namespace {

// One early line's output: the delayed sample, the direct part of both
// inputs, then its tap groups, in double precision, left to right.
float earlyOutput(const double (&taps)[wiring::kEarlyTaps + 1], double y, double xOwn,
                  double xOther) {
    double sum = y + wiring::kEarlyDirect *
                         (wiring::kEarlyDirectOwn * xOwn + wiring::kEarlyDirectOther * xOther);
    for (const wiring::TapGroup& group : wiring::kEarlyTapGroup) {
        double taken = taps[group.first];
        for (int t = group.first + 1; t <= group.last; ++t) taken += taps[t];
        sum += group.gain * taken;
    }
    return static_cast<float>(sum);
}

}  // namespace

void ReverbEngineProbe::processReference(ReverbEngine& e, const float* const* inputs,
                                         float* const* outputs, int frames) {
    if (frames <= 0) return;
    e.applyRequestedSize();
    const ReverbEngine::Smoothing smooth = e.smoothing(frames);
    const ReverbEngine::SmoothedValues& steps = smooth.step;
    const ReverbEngine::SmoothedValues& targets = smooth.target;

    for (int i = 0; i < frames; ++i) {
        const float in1 = inputs[0][i];
        const float in2 = inputs[1][i];

        // Smoothed values: a straight line that ends on the targets.
        if (i == frames - 1) {
            e.mixNow = targets.mix;
            e.dampingHzNow = targets.dampingHz;
            e.preDelayNow = targets.preDelay;
            e.bandwidthHzNow = targets.bandwidthHz;
            e.decayNow = targets.decay;
        } else {
            e.mixNow += steps.mix;
            e.dampingHzNow += steps.dampingHz;
            e.preDelayNow += steps.preDelay;
            e.bandwidthHzNow += steps.bandwidthHz;
            e.decayNow += steps.decay;
        }

        if (e.controlCounter >= e.controlInterval) {
            e.controlCounter = 0;
            e.updateCoefficients();
        }
        e.controlCounter += 1;

        e.preDelayLine.length = clampedLength(e.preDelayNow);

        double dd = static_cast<double>(e.decayNow) + 0.15;
        if (dd < 0.25) dd = 0.25;
        if (dd > 0.5) dd = 0.5;
        e.decayDiffusion2 = static_cast<float>(dd);
        e.tankAllpass2.gain = e.decayDiffusion2;
        e.tankAllpass4.gain = e.decayDiffusion2;
        e.tankAllpass1.gain = e.density;
        e.tankAllpass3.gain = e.density;

        const float x1 = e.bandwidthFilter1.step(in1);
        const float x2 = e.bandwidthFilter2.step(in2);
        const double x[2] = {x1, x2};

        // Early reflections: taps before the step.
        float early[2];
        MultiTapDelay* const lines[2] = {&e.earlyLine1, &e.earlyLine2};
        for (int k = 0; k < 2; ++k) {
            double taps[wiring::kEarlyTaps + 1] = {};
            for (int t = 1; t <= wiring::kEarlyTaps; ++t) taps[t] = lines[k]->tap(t);
            const double own = x[k], other = x[1 - k];
            const double y = lines[k]->step(
                static_cast<float>(wiring::kEarlyInOwn * own + wiring::kEarlyInOther * other));
            early[k] = earlyOutput(taps, y, own, other);
        }

        const float p = e.preDelayLine.step(0.5f * (x1 + x2));
        const float d = e.inputDiffuser4.step(
            e.inputDiffuser3.step(e.inputDiffuser2.step(e.inputDiffuser1.step(p))));

        const float s1 = e.tankDelay1.step(e.tankAllpass1.step(d + e.feedback2));
        const float s2 = e.tankDelay2.step(e.tankAllpass2.step(e.dampingFilter1.step(s1)));
        const float s3 = e.tankDelay3.step(e.tankAllpass3.step(d + e.feedback1));
        const float s4 = e.tankDelay4.step(e.tankAllpass4.step(e.dampingFilter2.step(s3)));
        e.feedback2 = s4 * e.decayNow;
        e.feedback1 = s2 * e.decayNow;

        // Late outputs: taps after the tank's steps.
        float late[2];
        for (int k = 0; k < 2; ++k) {
            double sum = 0.0;
            for (int t = 0; t < wiring::kLateTerms; ++t) {
                const wiring::LateTerm& term = wiring::kLate[k][t];
                const double v = wiring::kLateGain * e.tankLine(term.line).tap(term.tap);
                sum = t == 0 ? v : term.added ? sum + v : sum - v;
            }
            late[k] = static_cast<float>(sum);
        }

        const float w1 = (1.0f - e.earlyMix) * early[0] + e.earlyMix * late[0];
        const float w2 = (1.0f - e.earlyMix) * early[1] + e.earlyMix * late[1];
        outputs[0][i] = e.gain * (in1 + e.mixNow * (w1 - in1));
        outputs[1][i] = e.gain * (in2 + e.mixNow * (w2 - in2));
    }
}
