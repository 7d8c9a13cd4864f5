// Where the editor puts its controls. The controls themselves come from the
// edition's parameter table (effect/Edition.h: each row's control, left
// edge and caption); this header adds the geometry every edition shares and
// derives the placements, left to right, which is also the order in which
// the editor creates and draws them.
//
// Every knob is a 40 x 40 film-strip knob whose top edge is at kKnobTop; its
// value display is 40 x 10, two pixels right of the knob's left edge, from
// kDisplayTop to kDisplayBottom. A switch is 12 x 22 with its top at
// kSwitchTop.
#pragma once

#include <array>
#include <cstdint>

#include "effect/Edition.h"

inline namespace EDITION_NAMESPACE {
namespace editor_layout {

using ControlKind = edition_model::Control;

struct Placement {
    int32_t parameter;  // parameter index, also the control's tag
    ControlKind kind;
    int32_t left;       // left edge in editor pixels
};

// Embedded "DATA" resources of the library.
constexpr int32_t kBackgroundResource = 127;
constexpr int32_t kKnobStripResource = 128;
constexpr int32_t kSwitchResource = 129;

constexpr int32_t kKnobTop = 54;
constexpr int32_t kDisplayInset = 2;   // display left = knob left + 2
constexpr int32_t kDisplayWidth = 40;
constexpr int32_t kDisplayTop = 99;
constexpr int32_t kDisplayBottom = 109;
constexpr int32_t kSwitchTop = 67;

constexpr int32_t kParameterCount = edition::kNumParameters;

constexpr int32_t countControls(ControlKind kind) {
    int32_t n = 0;
    for (const edition::ParameterRow& row : edition::kParameters)
        if (row.control == kind) ++n;
    return n;
}
constexpr int32_t kControlCount =
    countControls(ControlKind::Knob) + countControls(ControlKind::Switch);
constexpr bool kHasSwitch = countControls(ControlKind::Switch) > 0;

// The rows with a control, ordered by their left edges.
constexpr std::array<Placement, kControlCount> placementsFromTable() {
    std::array<Placement, kControlCount> out{};
    int32_t n = 0;
    for (const edition::ParameterRow& row : edition::kParameters)
        if (row.control != ControlKind::None) out[n++] = {row.index, row.control, row.left};
    for (int32_t i = 1; i < n; ++i)  // insertion sort: a handful of rows
        for (int32_t j = i; j > 0 && out[j - 1].left > out[j].left; --j) {
            const Placement t = out[j];
            out[j] = out[j - 1];
            out[j - 1] = t;
        }
    return out;
}
constexpr std::array<Placement, kControlCount> kPlacements = placementsFromTable();

}  // namespace editor_layout
}  // inline namespace EDITION_NAMESPACE
