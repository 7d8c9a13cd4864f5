// The bundle's entry point: lv2_descriptor answers one LV2_Descriptor per
// edition of kLv2Editions, in that order, and null after the last. Each
// descriptor's functions forward to the instance (Lv2Plugin).
#include <lv2/core/lv2.h>

#include <array>
#include <cstddef>
#include <cstring>
#include <utility>

#include "lv2/Lv2Plugin.h"

namespace lv2_adapter {
namespace {

Lv2Plugin* pluginOf(LV2_Handle instance) { return static_cast<Lv2Plugin*>(instance); }

const Lv2Edition* editionOf(const LV2_Descriptor* descriptor);

LV2_Handle instantiate(const LV2_Descriptor* descriptor, double sampleRate,
                       const char* /*bundlePath*/, const LV2_Feature* const* /*features*/) {
    const Lv2Edition* edition = editionOf(descriptor);
    return edition ? Lv2Plugin::create(*edition, sampleRate) : nullptr;
}

void connectPort(LV2_Handle instance, uint32_t port, void* data) {
    pluginOf(instance)->connectPort(port, data);
}

void activate(LV2_Handle instance) { pluginOf(instance)->activate(); }

void run(LV2_Handle instance, uint32_t frames) { pluginOf(instance)->run(frames); }

void deactivate(LV2_Handle instance) { pluginOf(instance)->deactivate(); }

void cleanup(LV2_Handle instance) { delete pluginOf(instance); }

// No extensions: hosts keep the port values themselves, which are all the
// state there is.
const void* extensionData(const char* /*uri*/) { return nullptr; }

constexpr LV2_Descriptor descriptorFor(const Lv2Edition& edition) {
    return {edition.uri, instantiate, connectPort, activate, run, deactivate, cleanup,
            extensionData};
}

template <std::size_t... E>
constexpr std::array<LV2_Descriptor, sizeof...(E)> descriptorsFor(std::index_sequence<E...>) {
    return {{descriptorFor(kLv2Editions[E])...}};
}

constexpr std::array<LV2_Descriptor, kNumLv2Editions> kDescriptors =
    descriptorsFor(std::make_index_sequence<kNumLv2Editions>());

// Hosts give back the descriptor they were given; one that passes a copy
// is still known by its URI.
const Lv2Edition* editionOf(const LV2_Descriptor* descriptor) {
    if (!descriptor || !descriptor->URI) return nullptr;
    for (std::uint32_t i = 0; i < kNumLv2Editions; ++i)
        if (std::strcmp(descriptor->URI, kLv2Editions[i].uri) == 0) return &kLv2Editions[i];
    return nullptr;
}

}  // namespace
}  // namespace lv2_adapter

LV2_SYMBOL_EXPORT const LV2_Descriptor* lv2_descriptor(uint32_t index) {
    using namespace lv2_adapter;
    return index < kNumLv2Editions ? &kDescriptors[index] : nullptr;
}
