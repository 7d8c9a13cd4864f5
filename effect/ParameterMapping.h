// What a parameter's value does to the setting it drives (the Setting of its
// row in Edition.h), once for every edition. Values arrive as the effect
// applies them (AppliedValue.h). All arithmetic is single precision; the
// constants are the floats nearest to the decimals written.
#pragma once

namespace mapping {

// Decay sets the unit's tank size from this, then its Decay (the feedback
// target, decay * 0.7995 + 0.005, is the unit's own mapping).
inline float decaySize(float decay) { return (decay + 0.37f) * 0.729f; }

// LowPass: the unit's BandwidthFreq setting.
inline float lowPassBandwidth(float value) { return (value + 0.06f) * 0.94f; }

// HighPass: the pair runs above this value and takes the value as cutoff.
inline bool highPassRuns(float value) { return value > 1e-5f; }

// Level: a unit that can stop (Vesk's second) stops at this level or below.
inline bool levelRuns(float value) { return value > 1e-5f; }

// Stereo: the switch is on above 0.001.
inline bool stereoOn(float value) { return value > 0.001f; }

struct PanGains {
    float left, right;
};
// Pan: 0 is left, 1 right, 0.5 both at half level.
inline PanGains panGains(float value) { return {1.0f - value, value}; }

struct MixGains {
    float wet, dry;
};
// Mix: below 0.5 the wet part rises from 0 to full level with the dry part
// at full level; from 0.5 up the dry part falls to 0 with the wet at full
// level. At 0.5 both are 1.
inline MixGains mixGains(float value) {
    if (value < 0.5f) return {2.0f * value, 1.0f};
    return {1.0f, 2.0f * (1.0f - value)};
}

}  // namespace mapping
