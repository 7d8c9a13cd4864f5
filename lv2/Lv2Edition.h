// What the LV2 bundle knows of each edition: its plug-in URI, and the
// edition's own table and effect from effect/ (nothing here restates them).
//
// Ports of every plug-in of the bundle: first one control input per
// parameter, with the parameter's index as port index (so port i is
// parameter i, and the long name, symbol, default and 0..1 range come from
// the parameter's row), then the four audio ports (Lv2AudioPort).
//
// Adding an edition: one more entry in kLv2Editions; the descriptors, the
// TTL files and the tests follow from the list.
#pragma once

#include <cstddef>
#include <cstdint>

#include "effect/Edition.h"
#include "effect/EditionFactory.h"
#include "host/AudioEffect.h"

namespace lv2_adapter {

struct Lv2Edition {
    const char* uri;         // the plug-in's URI: never changes once released
    const char* name;        // edition::kEffectName
    const char* ttlFile;     // its description in the bundle
    const edition_model::ParameterRow* parameters;
    std::uint32_t numParameters;
    AudioEffect* (*newEffect)(audioMasterCallback);  // null when it cannot be made
};

// The audio ports, after the control ports.
enum Lv2AudioPort : std::uint32_t { kInLeft, kInRight, kOutLeft, kOutRight, kNumAudioPorts };

struct AudioPortRow {
    Lv2AudioPort port;
    const char* symbol;
    const char* name;
    bool input;
};

constexpr AudioPortRow kAudioPorts[kNumAudioPorts] = {
    {kInLeft, "in_left", "Left in", true},
    {kInRight, "in_right", "Right in", true},
    {kOutLeft, "out_left", "Left out", false},
    {kOutRight, "out_right", "Right out", false},
};

// The project's home, under which the plug-in URIs live.
constexpr char kProjectUri[] = "https://korvid.com/tovra";
// The shared object in the bundle that holds both editions.
constexpr char kBinaryName[] = "tovra.so";

// The most parameters any edition has: the size of an instance's port table.
constexpr std::uint32_t kMaxParameters = 16;

// The editions of the bundle, in descriptor order. Both editions' tables and
// effects are linked into the one shared object; each lives in its own
// namespace (Edition.h).
inline constexpr Lv2Edition kLv2Editions[] = {
    {"https://korvid.com/tovra/vesk", tovra_vesk::edition::kEffectName, "tovra-vesk.ttl",
     tovra_vesk::edition::kParameters, tovra_vesk::edition::kNumParameters,
     &tovra_vesk::newKvEffect},
    {"https://korvid.com/tovra/brin", tovra_brin::edition::kEffectName, "tovra-brin.ttl",
     tovra_brin::edition::kParameters, tovra_brin::edition::kNumParameters,
     &tovra_brin::newKvEffect},
};
constexpr std::uint32_t kNumLv2Editions = sizeof kLv2Editions / sizeof kLv2Editions[0];

// A port symbol names one port of a plug-in.
constexpr bool symbolsApartFromAudio(const Lv2Edition& edition) {
    for (std::uint32_t i = 0; i < edition.numParameters; ++i)
        for (const AudioPortRow& a : kAudioPorts)
            if (edition_model::sameText(edition.parameters[i].symbol, a.symbol)) return false;
    return true;
}

constexpr bool editionsFit() {
    for (const Lv2Edition& e : kLv2Editions)
        if (e.numParameters > kMaxParameters || !symbolsApartFromAudio(e)) return false;
    return true;
}
static_assert(editionsFit(),
              "an edition has more parameters than an instance has control ports, or a "
              "parameter's symbol is also an audio port's");

inline std::uint32_t numPorts(const Lv2Edition& edition) {
    return edition.numParameters + kNumAudioPorts;
}
inline std::uint32_t audioPortIndex(const Lv2Edition& edition, Lv2AudioPort port) {
    return edition.numParameters + port;
}

}  // namespace lv2_adapter
