#include "lv2/Lv2Plugin.h"

#include <new>

#include "dsp/ReverbEngine.h"

namespace lv2_adapter {

namespace {

// The most frames one processReplacing call is given: the effect counts
// frames in 32 bits, and this is a multiple of its own slice length, so
// cutting a longer run here changes nothing in the result.
constexpr std::uint32_t kLongestCall = 1u << 30;

}  // namespace

Lv2Plugin* Lv2Plugin::create(const Lv2Edition& edition, double sampleRate) {
    // Outside its units' range the effect would not run at the host's rate
    // (a unit keeps its last rate below it, and clamps above it); NaN fails
    // the first test.
    if (!(sampleRate >= ReverbEngine::kMinSampleRate) ||
        !(sampleRate <= ReverbEngine::kMaxSampleRate))
        return nullptr;
    AudioEffect* effect = edition.newEffect(nullptr);
    if (!effect) return nullptr;
    effect->setSampleRate(static_cast<float>(sampleRate));
    Lv2Plugin* plugin = new (std::nothrow) Lv2Plugin(edition, effect);
    if (!plugin) {
        effect->close();
        delete effect;
    }
    return plugin;
}

Lv2Plugin::Lv2Plugin(const Lv2Edition& edition, AudioEffect* effect)
    : edition(edition), effect(effect) {}

Lv2Plugin::~Lv2Plugin() {
    effect->close();
    delete effect;
}

void Lv2Plugin::connectPort(std::uint32_t port, void* data) {
    if (port < edition.numParameters) {
        controls[port] = static_cast<const float*>(data);
    } else if (port < numPorts(edition)) {
        audio[port - edition.numParameters] = static_cast<float*>(data);
    }
}

void Lv2Plugin::activate() { effect->resume(); }

void Lv2Plugin::deactivate() { effect->suspend(); }

void Lv2Plugin::applyControls() {
    for (std::uint32_t i = 0; i < edition.numParameters; ++i) {
        if (!controls[i]) continue;
        const float value = *controls[i];  // read once: the host owns it
        if (value != value) continue;      // NaN
        const VstInt32 index = static_cast<VstInt32>(i);
        // Only a change: a repeated Decay would clear its unit's tank.
        if (value != effect->getParameter(index)) effect->setParameter(index, value);
    }
}

void Lv2Plugin::run(std::uint32_t frames) {
    applyControls();
    float* const in[2] = {audio[kInLeft], audio[kInRight]};
    float* const out[2] = {audio[kOutLeft], audio[kOutRight]};
    // With a buffer missing, stand-ins take its place, a slice of their
    // length at a time.
    const bool connected = in[0] && in[1] && out[0] && out[1];
    const std::uint32_t slice = connected ? kLongestCall : kStandInFrames;
    for (std::uint32_t done = 0; done < frames;) {
        const std::uint32_t n = frames - done < slice ? frames - done : slice;
        float* sliceIn[2] = {in[0] ? in[0] + done : silence, in[1] ? in[1] + done : silence};
        float* sliceOut[2] = {out[0] ? out[0] + done : discard[0],
                              out[1] ? out[1] + done : discard[1]};
        effect->processReplacing(sliceIn, sliceOut, static_cast<VstInt32>(n));
        done += n;
    }
}

}  // namespace lv2_adapter
