// The record a host passes with effGetParameterProperties (56), which lets
// an effect say more of a parameter than its 8-character name: a long label,
// whether it is a switch, an integer range, and a category that groups it
// with its neighbours.
//
// The host owns the record; the effect fills the fields its flags announce
// and answers 1, or answers 0 and the host uses what it already knows. The
// layout is the same in 32- and 64-bit builds (no pointers), pinned by the
// static_asserts below.
#pragma once

#include <cstddef>

#include "host/AEffect.h"

// Bits of VstParameterProperties::flags: which fields the host may read.
enum VstParameterFlags : VstInt32 {
    kVstParameterIsSwitch = 1 << 0,                 // two states: off and on
    kVstParameterUsesIntegerMinMax = 1 << 1,        // minInteger..maxInteger
    kVstParameterUsesFloatStep = 1 << 2,            // stepFloat, smallStepFloat, largeStepFloat
    kVstParameterUsesIntStep = 1 << 3,              // stepInteger, largeStepInteger
    kVstParameterSupportsDisplayIndex = 1 << 4,     // displayIndex
    kVstParameterSupportsDisplayCategory = 1 << 5,  // category and its fields
    kVstParameterCanRamp = 1 << 6,
};

constexpr int kVstMaxLabelLen = 64;          // label, with its terminating zero
constexpr int kVstMaxShortLabelLen = 8;      // shortLabel, with its terminating zero
constexpr int kVstMaxCategLabelLen = 24;     // categoryLabel, with its terminating zero

struct VstParameterProperties {
    float stepFloat;
    float smallStepFloat;
    float largeStepFloat;
    char label[kVstMaxLabelLen];              // the long name, zero-terminated
    VstInt32 flags;                           // VstParameterFlags
    VstInt32 minInteger;
    VstInt32 maxInteger;
    VstInt32 stepInteger;
    VstInt32 largeStepInteger;
    char shortLabel[kVstMaxShortLabelLen];    // zero-terminated
    VstInt16 displayIndex;
    VstInt16 category;                        // 1-based; 0: none
    VstInt16 numParametersInCategory;
    VstInt16 reserved;
    char categoryLabel[kVstMaxCategLabelLen];  // zero-terminated
    char future[16];
};

static_assert(sizeof(VstParameterProperties) == 152, "parameter properties are 152 bytes");
static_assert(offsetof(VstParameterProperties, label) == 12, "label");
static_assert(offsetof(VstParameterProperties, flags) == 76, "flags");
static_assert(offsetof(VstParameterProperties, minInteger) == 80, "minInteger");
static_assert(offsetof(VstParameterProperties, maxInteger) == 84, "maxInteger");
static_assert(offsetof(VstParameterProperties, stepInteger) == 88, "stepInteger");
static_assert(offsetof(VstParameterProperties, largeStepInteger) == 92, "largeStepInteger");
static_assert(offsetof(VstParameterProperties, shortLabel) == 96, "shortLabel");
static_assert(offsetof(VstParameterProperties, displayIndex) == 104, "displayIndex");
static_assert(offsetof(VstParameterProperties, category) == 106, "category");
static_assert(offsetof(VstParameterProperties, numParametersInCategory) == 108,
              "numParametersInCategory");
static_assert(offsetof(VstParameterProperties, reserved) == 110, "reserved");
static_assert(offsetof(VstParameterProperties, categoryLabel) == 112, "categoryLabel");
static_assert(offsetof(VstParameterProperties, future) == 136, "future");
