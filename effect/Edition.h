// Everything the system knows of each edition, as compile-time data: its
// identity, and one row per parameter saying what hosts see of it, what it
// drives and where the editor shows it. KvEffect, the editor, the render tool
// and the tests read these tables; nothing restates them.
//
// Both tables are always defined, each edition's in its own inline namespace
// (tovra_vesk, tovra_brin), so that one program can link both editions (the
// render tool does). A library is built for one edition: the build setting
// TOVRA_EDITION_VESK=1 or TOVRA_EDITION_BRIN=1 chooses it at the end of this
// file, and code of that edition opens its namespace as
// `inline namespace EDITION_NAMESPACE`.
//
// Parameter values are 32-bit floats that hosts and the editor treat as
// normalised to 0..1; the defaults below are in that scale.
//
// Adding an edition: a namespace with its identity, its Parameter indices,
// its kParameters rows and its kDefaultsOrder, a line in the selection at
// the end, its artwork (resources/make_artwork.py), and an entry in the LV2
// bundle's list (lv2/Lv2Edition.h).
#pragma once

#include <cstdint>

#include "host/AEffect.h"

namespace edition_model {

// The setting of a unit (or of the whole effect) that a parameter drives.
// The mapping from value to setting is ParameterMapping.h's for each kind.
enum class Setting : std::uint8_t {
    Level,     // the unit's output gain (a second unit also stops at 0)
    PreDelay,  // the unit's pre-delay
    Decay,     // the unit's tank size and feedback
    LowPass,   // the unit's input band limit
    HighPass,  // the unit's output high-pass pair
    Pan,       // the unit's left and right output gains
    Stereo,    // whole effect: the first unit takes the left input, the second the right
    Mix,       // whole effect: dry and wet gains
};

// How the editor shows a parameter.
enum class Control : std::uint8_t { None, Knob, Switch };

// `unit` for settings of the whole effect.
constexpr int kWholeEffect = -1;

struct ParameterRow {
    VstInt32 index;        // its position in the table, checked below
    const char* name;      // what hosts show: at most 8 characters
    float defaultValue;
    const char* longName;  // for hosts that show more: at most 63 characters
    // The name hosts address the parameter by when they do not go by index
    // (an LV2 port's symbol): a C identifier, unique in the edition. Saved
    // sessions refer to it, so it never changes once released.
    const char* symbol;
    // The group hosts may show the parameter in ("" for none), at most 23
    // characters; a group's parameters are neighbours in the table.
    const char* group;
    int unit;              // the unit it drives (0, 1, ...) or kWholeEffect
    Setting setting;
    Control control;
    std::int32_t left;     // the control's left edge in editor pixels
    const char* caption;   // the label printed above the control
};

// initialise applies the defaults in an edition's own order, one step at a
// time: a parameter's default, or a unit's fixed settings (damping and
// density) or fixed mixes (its own dry/wet and early/late).
enum class Step : std::uint8_t { Default, FixedSettings, FixedMixes };
struct DefaultsStep {
    Step step;
    int target;  // the parameter index, or the unit
};

constexpr DefaultsStep setDefault(int parameter) { return {Step::Default, parameter}; }
constexpr DefaultsStep fixedSettings(int unit) { return {Step::FixedSettings, unit}; }
constexpr DefaultsStep fixedMixes(int unit) { return {Step::FixedMixes, unit}; }

// The same for every edition.
constexpr char kVendor[] = "Korvid Dot Com";
constexpr VstInt32 kVendorVersion = 1000;
constexpr VstInt32 kNumPrograms = 1;
constexpr VstInt32 kNumInputs = 2;
constexpr VstInt32 kNumOutputs = 2;
constexpr float kInitialSampleRate = 44100.0f;
constexpr char kDefaultProgramName[] = "Default";
// A parameter name fills at most this many characters; one of exactly this
// length has no terminating zero in its field.
constexpr int kParameterNameLength = 8;
constexpr int kLongNameLength = 63;
constexpr int kGroupLength = 23;

constexpr int length(const char* s) {
    int n = 0;
    while (s[n] != '\0') ++n;
    return n;
}

// The checks every table must pass (see the static_asserts of each edition).
template <std::size_t N>
constexpr bool indicesAgree(const ParameterRow (&rows)[N]) {
    for (std::size_t i = 0; i < N; ++i)
        if (rows[i].index != static_cast<VstInt32>(i)) return false;
    return true;
}

template <std::size_t N>
constexpr bool namesFit(const ParameterRow (&rows)[N]) {
    for (const ParameterRow& r : rows)
        if (length(r.name) > kParameterNameLength || length(r.longName) > kLongNameLength ||
            length(r.longName) == 0)
            return false;
    return true;
}

constexpr bool sameText(const char* a, const char* b) {
    int i = 0;
    while (a[i] != '\0' && a[i] == b[i]) ++i;
    return a[i] == b[i];
}

constexpr bool isSymbolCharacter(char c, bool first) {
    return c == '_' || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
           (!first && c >= '0' && c <= '9');
}

constexpr bool isSymbol(const char* s) {
    if (s[0] == '\0') return false;
    for (int i = 0; s[i] != '\0'; ++i)
        if (!isSymbolCharacter(s[i], i == 0)) return false;
    return true;
}

template <std::size_t N>
constexpr bool symbolsUnique(const ParameterRow (&rows)[N]) {
    for (std::size_t i = 0; i < N; ++i) {
        if (!isSymbol(rows[i].symbol)) return false;
        for (std::size_t j = i + 1; j < N; ++j)
            if (sameText(rows[i].symbol, rows[j].symbol)) return false;
    }
    return true;
}

// Every group fits its field and is one run of neighbouring rows.
template <std::size_t N>
constexpr bool groupsContiguous(const ParameterRow (&rows)[N]) {
    for (std::size_t i = 0; i < N; ++i) {
        if (length(rows[i].group) > kGroupLength) return false;
        if (rows[i].group[0] == '\0') continue;
        const bool startsRun = i == 0 || !sameText(rows[i - 1].group, rows[i].group);
        if (!startsRun) continue;
        for (std::size_t j = 0; j < i; ++j)
            if (sameText(rows[j].group, rows[i].group)) return false;  // a second run
    }
    return true;
}

// A parameter's group as hosts number them: 1, 2, ... in table order, 0 for
// none.
template <std::size_t N>
constexpr int groupNumber(const ParameterRow (&rows)[N], VstInt32 index) {
    if (rows[index].group[0] == '\0') return 0;
    int number = 0;
    for (VstInt32 i = 0; i <= index; ++i)
        if (rows[i].group[0] != '\0' && (i == 0 || !sameText(rows[i - 1].group, rows[i].group)))
            ++number;
    return number;
}

// How many parameters share the group of this one (0 without a group).
template <std::size_t N>
constexpr int groupSize(const ParameterRow (&rows)[N], VstInt32 index) {
    if (rows[index].group[0] == '\0') return 0;
    int size = 0;
    for (const ParameterRow& r : rows)
        if (sameText(r.group, rows[index].group)) ++size;
    return size;
}

// A parameter with two states, off (0) and on (1): the editor shows it as a
// switch, and hosts are told so.
constexpr bool isSwitch(const ParameterRow& row) { return row.control == Control::Switch; }

// A unit's setting is driven by exactly one parameter; a setting of the
// whole effect by at most one.
template <std::size_t N>
constexpr bool eachSettingOnce(const ParameterRow (&rows)[N], int units) {
    for (const ParameterRow& r : rows) {
        if (r.unit < kWholeEffect || r.unit >= units) return false;
        const bool wholeEffect = r.setting == Setting::Stereo || r.setting == Setting::Mix;
        if (wholeEffect != (r.unit == kWholeEffect)) return false;
        int same = 0;
        for (const ParameterRow& other : rows)
            if (other.unit == r.unit && other.setting == r.setting) ++same;
        if (same != 1) return false;
    }
    return true;
}

// No two controls share a place (knobs may touch: the artwork spaces some
// of them 39 pixels apart).
template <std::size_t N>
constexpr bool controlsApart(const ParameterRow (&rows)[N]) {
    for (const ParameterRow& a : rows)
        for (const ParameterRow& b : rows)
            if (&a != &b && a.control != Control::None && b.control != Control::None &&
                a.left == b.left)
                return false;
    return true;
}

// Every parameter once, every unit's fixed steps once.
template <std::size_t N, std::size_t S>
constexpr bool defaultsComplete(const ParameterRow (&)[N], const DefaultsStep (&steps)[S],
                                int units) {
    for (int p = 0; p < static_cast<int>(N); ++p) {
        int seen = 0;
        for (const DefaultsStep& s : steps)
            if (s.step == Step::Default && s.target == p) ++seen;
        if (seen != 1) return false;
    }
    for (int u = 0; u < units; ++u) {
        int settings = 0, mixes = 0;
        for (const DefaultsStep& s : steps) {
            if (s.step == Step::FixedSettings && s.target == u) ++settings;
            if (s.step == Step::FixedMixes && s.target == u) ++mixes;
        }
        if (settings != 1 || mixes != 1) return false;
    }
    return S == N + 2 * static_cast<std::size_t>(units);
}

// Every unit has a Decay: a reset gives it its Decay again, because the
// tank's size depends on the sample rate.
template <std::size_t N>
constexpr bool everyUnitHasDecay(const ParameterRow (&rows)[N], int units) {
    for (int u = 0; u < units; ++u) {
        bool found = false;
        for (const ParameterRow& r : rows) found = found || (r.unit == u && r.setting == Setting::Decay);
        if (!found) return false;
    }
    return true;
}

// The parameter that drives a unit's setting, or -1.
template <std::size_t N>
constexpr VstInt32 parameterFor(const ParameterRow (&rows)[N], int unit, Setting setting) {
    for (const ParameterRow& r : rows)
        if (r.unit == unit && r.setting == setting) return r.index;
    return -1;
}

}  // namespace edition_model

inline namespace tovra_vesk {
namespace edition {
using namespace edition_model;

constexpr char kEffectName[] = "Tovra Vesk";
constexpr VstInt32 kUniqueId = fourCharCode('K', '#', 'T', '3');
constexpr int kNumUnits = 2;

enum Parameter : VstInt32 {
    kFirstLevel = 0,
    kPreDelay1 = 1,
    kDecay1 = 2,
    kLowPass1 = 3,
    kHighPass1 = 4,
    kSecondLevel = 5,
    kPreDelay2 = 6,
    kDecay2 = 7,
    kLowPass2 = 8,
    kHighPass2 = 9,
    kPan1 = 10,
    kPan2 = 11,
    kStereo = 12,
    kMix = 13,
    kNumParameters = 14,
};

constexpr int kWhole = kWholeEffect;
constexpr Control kKnob = Control::Knob;

constexpr ParameterRow kParameters[kNumParameters] = {
    // index         name        default  long name             symbol         group       unit    setting            control          left  caption
    {kFirstLevel,  "First Lv", 1.0f, "Reverb 1 level",     "level_1",     "Reverb 1", 0,      Setting::Level,    kKnob,           177, "LEVEL"},
    {kPreDelay1,   "PreDelay", 0.0f, "Reverb 1 pre-delay", "pre_delay_1", "Reverb 1", 0,      Setting::PreDelay, kKnob,           9,   "PRE"},
    {kDecay1,      "Decay",    0.5f, "Reverb 1 decay",     "decay_1",     "Reverb 1", 0,      Setting::Decay,    kKnob,           54,  "DECAY"},
    {kLowPass1,    "LowPass",  1.0f, "Reverb 1 low-pass",  "low_pass_1",  "Reverb 1", 0,      Setting::LowPass,  kKnob,           93,  "LPF"},
    {kHighPass1,   "HighPass", 0.0f, "Reverb 1 high-pass", "high_pass_1", "Reverb 1", 0,      Setting::HighPass, kKnob,           135, "HPF"},
    {kSecondLevel, "SecondLv", 1.0f, "Reverb 2 level",     "level_2",     "Reverb 2", 1,      Setting::Level,    kKnob,           445, "LEVEL"},
    {kPreDelay2,   "PreDelay", 0.0f, "Reverb 2 pre-delay", "pre_delay_2", "Reverb 2", 1,      Setting::PreDelay, kKnob,           277, "PRE"},
    {kDecay2,      "Decay",    0.5f, "Reverb 2 decay",     "decay_2",     "Reverb 2", 1,      Setting::Decay,    kKnob,           319, "DECAY"},
    {kLowPass2,    "LowPass",  1.0f, "Reverb 2 low-pass",  "low_pass_2",  "Reverb 2", 1,      Setting::LowPass,  kKnob,           361, "LPF"},
    {kHighPass2,   "HighPass", 0.0f, "Reverb 2 high-pass", "high_pass_2", "Reverb 2", 1,      Setting::HighPass, kKnob,           403, "HPF"},
    // The pans sit apart from their units' groups: hosts show a group as
    // one run of neighbouring parameters.
    {kPan1,        "Pan 1",    0.5f, "Reverb 1 pan",       "pan_1",       "",         0,      Setting::Pan,      kKnob,           219, "PAN"},
    {kPan2,        "Pan 2",    0.5f, "Reverb 2 pan",       "pan_2",       "",         1,      Setting::Pan,      kKnob,           487, "PAN"},
    {kStereo,      "Stereo",   0.0f, "Stereo split",       "stereo",      "",         kWhole, Setting::Stereo,   Control::Switch, 554, "STEREO / MONO"},
    {kMix,         "Mix",      0.5f, "Dry/wet mix",        "mix",         "",         kWhole, Setting::Mix,      kKnob,           586, "MIX"},
};

constexpr DefaultsStep kDefaultsOrder[] = {
    setDefault(kFirstLevel), setDefault(kHighPass1), fixedSettings(0), setDefault(kLowPass1),
    setDefault(kDecay1),     setDefault(kPreDelay1), fixedMixes(0),
    setDefault(kSecondLevel), setDefault(kHighPass2), fixedSettings(1), setDefault(kLowPass2),
    setDefault(kDecay2),      setDefault(kPreDelay2), fixedMixes(1),
    setDefault(kPan1), setDefault(kPan2), setDefault(kStereo), setDefault(kMix),
};

static_assert(indicesAgree(kParameters), "Vesk: a row's index is not its position");
static_assert(namesFit(kParameters), "Vesk: a name does not fit its field");
static_assert(symbolsUnique(kParameters), "Vesk: a symbol is not an identifier or not unique");
static_assert(groupsContiguous(kParameters), "Vesk: a group too long or split");
static_assert(eachSettingOnce(kParameters, kNumUnits), "Vesk: a setting driven twice");
static_assert(everyUnitHasDecay(kParameters, kNumUnits), "Vesk: a unit without Decay");
static_assert(controlsApart(kParameters), "Vesk: two controls in one place");
static_assert(defaultsComplete(kParameters, kDefaultsOrder, kNumUnits),
              "Vesk: initialise misses a default or a unit's fixed settings");

constexpr bool isParameter(VstInt32 index) { return index >= 0 && index < kNumParameters; }

}  // namespace edition
}  // inline namespace tovra_vesk

inline namespace tovra_brin {
namespace edition {
using namespace edition_model;

constexpr char kEffectName[] = "Tovra Brin";
constexpr VstInt32 kUniqueId = fourCharCode('K', '#', 'T', '2');
constexpr int kNumUnits = 1;

enum Parameter : VstInt32 {
    kPreDelay = 0,
    kDecay = 1,
    kLowPass = 2,
    kHighPass = 3,
    kLevel = 4,
    kMix = 5,
    kNumParameters = 6,
};

constexpr Control kKnob = Control::Knob;

constexpr ParameterRow kParameters[kNumParameters] = {
    // index    name        default  long name      symbol       group  unit          setting            control  left  caption
    {kPreDelay, "PreDelay", 0.0f, "Pre-delay",    "pre_delay", "",    0,            Setting::PreDelay, kKnob,   9,    "PRE"},
    {kDecay,    "Decay",    0.5f, "Decay",        "decay",     "",    0,            Setting::Decay,    kKnob,   51,   "DECAY"},
    {kLowPass,  "LowPass",  1.0f, "Low-pass",     "low_pass",  "",    0,            Setting::LowPass,  kKnob,   93,   "LPF"},
    {kHighPass, "HighPass", 0.0f, "High-pass",    "high_pass", "",    0,            Setting::HighPass, kKnob,   135,  "HPF"},
    {kLevel,    "Level",    0.5f, "Reverb level", "level",     "",    0,            Setting::Level,    kKnob,   177,  "LEVEL"},
    {kMix,      "Mix",      0.5f, "Dry/wet mix",  "mix",       "",    kWholeEffect, Setting::Mix,      kKnob,   256,  "MIX"},
};

constexpr DefaultsStep kDefaultsOrder[] = {
    setDefault(kHighPass), fixedSettings(0), setDefault(kLowPass), setDefault(kDecay),
    setDefault(kPreDelay), fixedMixes(0),    setDefault(kLevel),   setDefault(kMix),
};

static_assert(indicesAgree(kParameters), "Brin: a row's index is not its position");
static_assert(namesFit(kParameters), "Brin: a name does not fit its field");
static_assert(symbolsUnique(kParameters), "Brin: a symbol is not an identifier or not unique");
static_assert(groupsContiguous(kParameters), "Brin: a group too long or split");
static_assert(eachSettingOnce(kParameters, kNumUnits), "Brin: a setting driven twice");
static_assert(everyUnitHasDecay(kParameters, kNumUnits), "Brin: a unit without Decay");
static_assert(controlsApart(kParameters), "Brin: two controls in one place");
static_assert(defaultsComplete(kParameters, kDefaultsOrder, kNumUnits),
              "Brin: initialise misses a default or a unit's fixed settings");

constexpr bool isParameter(VstInt32 index) { return index >= 0 && index < kNumParameters; }

}  // namespace edition
}  // inline namespace tovra_brin

// The selection: which edition this library is built for. Files that are
// not built per edition (the render tool) include this header without a
// setting and name both namespaces.
#if defined(TOVRA_EDITION_VESK) && TOVRA_EDITION_VESK && defined(TOVRA_EDITION_BRIN) && \
    TOVRA_EDITION_BRIN
#error "build for one edition: TOVRA_EDITION_VESK=1 or TOVRA_EDITION_BRIN=1"
#elif defined(TOVRA_EDITION_VESK) && TOVRA_EDITION_VESK
#define EDITION_NAMESPACE tovra_vesk
#elif defined(TOVRA_EDITION_BRIN) && TOVRA_EDITION_BRIN
#define EDITION_NAMESPACE tovra_brin
#endif
