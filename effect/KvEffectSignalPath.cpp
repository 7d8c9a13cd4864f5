// KvEffect's block path: processReplacing.
//
// Per slice of at most kMaxBlock frames: the dry copy (and, for input the
// units must not see, a guarded copy for them); then the units (runUnits):
// the first unit alone straight into the outputs, or, in a two-unit edition
// while the second unit runs, both side by side; each unit's high-pass, pan
// and wet gain; the dry part added.
#include <cstring>

#include "effect/FloatingPointState.h"
#include "effect/KvEffect.h"
#include "effect/SignalPath.h"

inline namespace EDITION_NAMESPACE {

void KvEffect::processReplacing(float** inputs, float** outputs, VstInt32 sampleFrames) {
    if (sampleFrames <= 0 || !inputs || !outputs) return;
    float* in[2] = {inputs[0], inputs[1]};
    float* out[2] = {outputs[0], outputs[1]};
    if (!in[0] || !in[1] || !out[0] || !out[1]) return;

    ScopedEffectFloatState floatState;
    if (!hasHeapObjects()) {
        // Without its filters (no memory at construction) the effect has no
        // signal path: it passes its input through.
        for (int c = 0; c < 2; ++c)
            if (out[c] != in[c])
                std::memmove(out[c], in[c], static_cast<size_t>(sampleFrames) * sizeof(float));
        return;
    }

    // Slices of kMaxBlock frames: the same result as a host giving blocks of
    // that size.
    VstInt32 done = 0;
    while (done < sampleFrames) {
        const VstInt32 n = sampleFrames - done < kMaxBlock ? sampleFrames - done : kMaxBlock;
        float* sliceIn[2] = {in[0] + done, in[1] + done};
        float* sliceOut[2] = {out[0] + done, out[1] + done};
        processSlice(sliceIn, sliceOut, n);
        done += n;
    }
}

void KvEffect::processSlice(float** inputs, float** outputs, VstInt32 frames) {
    // The units get the input as it came, unless it holds samples they must
    // not see; the dry part is always the copy, so the host may process in
    // place.
    const bool clean0 = signal_path::copyInput(inputs[0], dryCopy[0], frames);
    const bool clean1 = signal_path::copyInput(inputs[1], dryCopy[1], frames);
    float* source[2] = {inputs[0], inputs[1]};
    if (!clean0 || !clean1) {
        for (int c = 0; c < 2; ++c) {
            signal_path::guardUnitInput(dryCopy[c], unitInputCopy[c], frames);
            source[c] = unitInputCopy[c];
        }
    }
    runUnits(source, outputs, frames);
}

void KvEffect::runUnits(float* const source[2], float** outputs, VstInt32 frames) {
    // Settings may change on another thread: read each once per slice.
    const float wet = wetGain;
    const float dry = dryGain;
    const bool split = stereoSplit;
    UnitOutput out[kNumUnits];
    for (int u = 0; u < kNumUnits; ++u) out[u] = unitOutput[u];
    float* const dryParts[2] = {dryCopy[0], dryCopy[1]};

    // "Stereo" feeds the first unit the left input on both of its inputs
    // (and the second unit the right one).
    const float* const firstInputs[2] = {source[0], split ? source[0] : source[1]};
    const bool secondRuns = kNumUnits > 1 && unitRunning[kNumUnits - 1];
    if (!secondRuns) {
        // One unit straight into the outputs; its high-pass, pan and wet
        // gain, plus the dry part:
        //   out = dryGain * in + wetGain * pan1 * hp1(unit1)
        units[0].process(firstInputs, outputs, frames);
        signal_path::weightUnit(outputs, outputs, dryParts, dry, out[0].highPassLeft,
                                out[0].highPassRight, out[0].highPassEnabled, wet, out[0].panLeft,
                                out[0].panRight, frames);
        return;
    }

    // Two units side by side (ReverbEngine::processPair, the same bits as one
    // after the other): the first into the scratch buffers, the second
    // straight into the outputs, which may be the inputs the first one reads;
    // processPair reads every input sample before it writes that sample of
    // any output. Then the first unit's weighted part plus the dry part, and
    // the second unit's weighted part plus that:
    //   out = dryGain * in + wetGain * pan1 * hp1(unit1) + wetGain * pan2 * hp2(unit2)
    const int second = kNumUnits - 1;
    unitInputs[0] = source[0];
    unitInputs[1] = split ? source[0] : source[1];
    unitOutputs[0] = unitScratch[0];
    unitOutputs[1] = unitScratch[1];
    const float* const secondInputs[2] = {split ? source[1] : source[0], source[1]};
    ReverbEngine::processPair(units[0], unitInputs, unitOutputs, units[second], secondInputs,
                              outputs, frames);
    signal_path::weightUnit(unitOutputs, unitOutputs, dryParts, dry, out[0].highPassLeft,
                            out[0].highPassRight, out[0].highPassEnabled, wet, out[0].panLeft,
                            out[0].panRight, frames);
    float* const firstParts[2] = {unitScratch[0], unitScratch[1]};
    signal_path::weightUnit(outputs, outputs, firstParts, 1.0f, out[second].highPassLeft,
                            out[second].highPassRight, out[second].highPassEnabled, wet,
                            out[second].panLeft, out[second].panRight, frames);
}

}  // inline namespace EDITION_NAMESPACE
