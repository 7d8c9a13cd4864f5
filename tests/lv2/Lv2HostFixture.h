// A minimal LV2 host for the tests: one instance of an edition through the
// bundle's own lv2_descriptor, with a control value per parameter (each
// port connected to its value), and the VST 2 path it is measured against.
#pragma once

#include <lv2/core/lv2.h>

#include <vector>

#include "lv2/Lv2Edition.h"
#include "tests/effect/EffectTestSupport.h"

namespace lv2_test {

using effect_test::Stereo;

struct Lv2Host {
    const LV2_Descriptor* descriptor = nullptr;
    LV2_Handle instance = nullptr;
    const lv2_adapter::Lv2Edition& edition;
    std::vector<float> controls;  // one per parameter, connected to its port

    Lv2Host(std::uint32_t editionIndex, double rate)
        : edition(lv2_adapter::kLv2Editions[editionIndex]) {
        static const LV2_Feature* const noFeatures[] = {nullptr};
        descriptor = lv2_descriptor(editionIndex);
        instance = descriptor->instantiate(descriptor, rate, "/nowhere/", noFeatures);
        for (std::uint32_t i = 0; i < edition.numParameters; ++i)
            controls.push_back(edition.parameters[i].defaultValue);
        if (!instance) return;
        for (std::uint32_t i = 0; i < edition.numParameters; ++i) connect(i, &controls[i]);
        descriptor->activate(instance);
    }
    ~Lv2Host() {
        if (!instance) return;
        descriptor->deactivate(instance);
        descriptor->cleanup(instance);
    }
    Lv2Host(const Lv2Host&) = delete;
    Lv2Host& operator=(const Lv2Host&) = delete;

    void connect(std::uint32_t port, void* data) { descriptor->connect_port(instance, port, data); }
    std::uint32_t audioPort(lv2_adapter::Lv2AudioPort p) const {
        return lv2_adapter::audioPortIndex(edition, p);
    }
    void run(std::uint32_t frames) { descriptor->run(instance, frames); }

    // One run over frames [start, start + n) of in into out.
    void runBlock(Stereo& in, Stereo& out, size_t start, size_t n) {
        using namespace lv2_adapter;
        connect(audioPort(kInLeft), in.left.data() + start);
        connect(audioPort(kInRight), in.right.data() + start);
        connect(audioPort(kOutLeft), out.left.data() + start);
        connect(audioPort(kOutRight), out.right.data() + start);
        run(static_cast<std::uint32_t>(n));
    }
};

// The VST 2 side: a fresh effect of the same edition at the same rate,
// resumed as a host would.
inline effect_test::EffectPtr vstEffect(std::uint32_t editionIndex, float rate = 44100.0f) {
    effect_test::EffectPtr fx(
        static_cast<AudioEffectX*>(lv2_adapter::kLv2Editions[editionIndex].newEffect(nullptr)));
    fx->setSampleRate(rate);
    fx->resume();
    return fx;
}

// One processReplacing call over frames [start, start + n).
inline void vstBlock(AudioEffect& fx, Stereo& in, Stereo& out, size_t start, size_t n) {
    float* ins[2] = {in.left.data() + start, in.right.data() + start};
    float* outs[2] = {out.left.data() + start, out.right.data() + start};
    fx.processReplacing(ins, outs, static_cast<VstInt32>(n));
}

// The first frame where two channels differ, or -1.
inline long firstDifference(const std::vector<float>& a, const std::vector<float>& b) {
    if (a.size() != b.size()) return 0;
    for (size_t i = 0; i < a.size(); ++i)
        if (effect_test::bitsOf(a[i]) != effect_test::bitsOf(b[i])) return static_cast<long>(i);
    return -1;
}

}  // namespace lv2_test
