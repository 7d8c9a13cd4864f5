#include "dsp/ReverbEngine.h"

namespace {

// A value is usable when it is neither NaN nor infinite.
inline bool isFinite(float v) { return v - v == 0.0f; }

}  // namespace

ReverbEngine::ReverbEngine() { reset(); }

void ReverbEngine::setSampleRate(float rate) {
    if (!(rate >= kMinSampleRate)) return;  // NaN, zero, negative
    if (rate > kMaxSampleRate) rate = kMaxSampleRate;
    sampleRate = rate;
    controlInterval = static_cast<int>(rate * 0.001f);
}

void ReverbEngine::reset() {
    controlCounter = 0;
    earlyLinesLarge = 0;
    // The pair carries the last tank sample into the next; left alone, the
    // old tail would re-enter the cleared tank.
    feedback1 = 0.0f;
    feedback2 = 0.0f;

    for (StateVariableFilter* f :
         {&bandwidthFilter1, &bandwidthFilter2, &dampingFilter1, &dampingFilter2}) {
        f->oversampledRate = sampleRate * 4.0f;
        f->updateCoefficient();
        f->clearState();
    }

    preDelayLine.clear();

    const double rate = sampleRate;
    Allpass* const diffusers[wiring::kInputDiffusers] = {&inputDiffuser1, &inputDiffuser2,
                                                         &inputDiffuser3, &inputDiffuser4};
    for (int k = 0; k < wiring::kInputDiffusers; ++k) {
        diffusers[k]->clear(clampedLength(rate * wiring::kInputDiffuser[k].length));
        diffusers[k]->gain = wiring::kInputDiffuser[k].gain;
    }

    // A Size change still pending is taken over here rather than clearing
    // the tank a second time at the next block.
    takeRequestedSize();
    resizeTank();

    MultiTapDelay* const early[2] = {&earlyLine1, &earlyLine2};
    for (int k = 0; k < 2; ++k) {
        const wiring::EarlyLineShape& shape = wiring::kEarlyLine[k];
        double taps[wiring::kEarlyTaps];
        for (int t = 0; t < wiring::kEarlyTaps; ++t) taps[t] = rate * shape.taps[t];
        early[k]->clear(clampedLength(rate * shape.length), taps);
    }
}

bool ReverbEngine::takeRequestedSize() {
    const std::uint32_t requests = sizeRequests.load(std::memory_order_acquire);
    if (requests == sizeRequestsApplied) return false;
    sizeRequestsApplied = requests;
    size = requestedSize.load(std::memory_order_relaxed);
    return true;
}

void ReverbEngine::applyRequestedSize() {
    if (takeRequestedSize()) resizeTank();
}

void ReverbEngine::resizeTank() {
    const double r = static_cast<double>(sampleRate * size);
    for (int line = 0; line < wiring::kTankLines; ++line) {
        const wiring::TankLineShape& shape = wiring::kTankLine[line];
        double taps[wiring::kTankTaps];
        for (int t = 0; t < wiring::kTankTaps; ++t) taps[t] = r * shape.taps[t];
        tankLine(line).clear(clampedLength(r * shape.length), taps);
    }

    // A tank that ran away (a wild Decay or Density) leaves NaN or infinity
    // in the state that a size change does not otherwise clear; without this
    // the unit would stay silent-NaN until the next reset.
    if (!isFinite(feedback1)) feedback1 = 0.0f;
    if (!isFinite(feedback2)) feedback2 = 0.0f;
    for (StateVariableFilter* f : {&dampingFilter1, &dampingFilter2})
        if (!isFinite(f->low) || !isFinite(f->band) || !isFinite(f->high)) f->clearState();
}

void ReverbEngine::setParameter(EngineParam index, float value) {
    if (!isFinite(value)) return;
    switch (index) {
        case EngineParam::DampingFreq: damping = 1.0f - value; break;
        case EngineParam::Density: density = value; break;
        case EngineParam::BandwidthFreq: bandwidth = value; break;
        case EngineParam::Decay: decay = value; break;
        case EngineParam::PreDelay: preDelay = value; break;
        case EngineParam::Size:
            // Plain load and store of the count: two threads changing Size at
            // once may count one request, which still differs from the last
            // one applied.
            requestedSize.store(static_cast<float>(static_cast<double>(value) * 0.95 + 0.05),
                                std::memory_order_relaxed);
            sizeRequests.store(sizeRequests.load(std::memory_order_relaxed) + 1,
                               std::memory_order_release);
            break;
        case EngineParam::Gain: gain = value; break;
        case EngineParam::Mix: mix = value; break;
        case EngineParam::EarlyMix: earlyMix = value; break;
        default: break;
    }
}
