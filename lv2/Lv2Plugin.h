// Lv2Plugin: one LV2 plug-in instance of an edition, over the same KvEffect
// the VST 2 plug-ins use. The descriptors (Lv2Descriptors.cpp) forward the
// host's calls here.
//
// How LV2 calls become effect calls:
//   instantiate   a new effect of the edition, given the host's rate
//                 (setSampleRate); refused (null) for a rate the reverb
//                 units cannot run at (below 1 Hz, above 100 MHz, NaN), or
//                 without memory
//   connect_port  stores the pointer, at any time; nothing else
//   activate      resume
//   run           first every control port whose value differs from the
//                 effect's is given to setParameter, in port order; then the
//                 audio through processReplacing
//   deactivate    suspend (clears the tails; the values stay)
//   cleanup       close, and the effect is destroyed
// So a run with the same block sizes and the same values set between
// blocks gives the same bits as a VST 2 host.
//
// Bad input:
//   - an unconnected (null) control port leaves its parameter as it is;
//   - a NaN control value is ignored (the value in force stays), since no
//     setting can follow it;
//   - an unconnected audio input reads as silence, an unconnected output is
//     written to a scratch buffer of the instance, so no null pointer ever
//     reaches the effect;
//   - a port index beyond the plug-in's ports is ignored;
//   - a run of 0 frames applies changed controls and processes nothing.
//
// run() allocates nothing and takes no lock: everything it needs is made by
// instantiate.
#pragma once

#include <cstdint>

#include "dsp/Realtime.h"
#include "lv2/Lv2Edition.h"

namespace lv2_adapter {

class Lv2Plugin {
public:
    static Lv2Plugin* create(const Lv2Edition& edition, double sampleRate);
    ~Lv2Plugin();

    Lv2Plugin(const Lv2Plugin&) = delete;
    Lv2Plugin& operator=(const Lv2Plugin&) = delete;

    void connectPort(std::uint32_t port, void* data);
    void activate();
    TOVRA_REALTIME void run(std::uint32_t frames);
    void deactivate();

    const Lv2Edition& lv2Edition() const { return edition; }

private:
    Lv2Plugin(const Lv2Edition& edition, AudioEffect* effect);

    TOVRA_REALTIME void applyControls();

    // The stand-in buffers' length. The effect processes long blocks in
    // slices of this many frames itself, so slicing a run here gives the
    // same bits as one call.
    static constexpr std::uint32_t kStandInFrames = 2048;

    const Lv2Edition& edition;
    AudioEffect* effect;
    const float* controls[kMaxParameters] = {};
    float* audio[kNumAudioPorts] = {};
    float silence[kStandInFrames] = {};     // what an unconnected input reads
    float discard[2][kStandInFrames] = {};  // where an unconnected output goes
};

}  // namespace lv2_adapter
