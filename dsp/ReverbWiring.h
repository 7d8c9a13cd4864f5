// The reverb unit's wiring as data: how long each line is, where its taps
// sit, and which taps, with which weights and signs, make the early and the
// late outputs. ReverbEngine dimensions its lines from these tables, and
// every processing path (the block loops and the plain reference loop the
// tests hold them to) reads its taps and weights from here, so a change to
// the structure is made in one place.
//
// Units: lengths and tap offsets are fractions of the sample rate (of
// sampleRate * size for the tank), turned into samples in double precision
// and then clamped (DelayLength.h). Weights are applied in double precision;
// sums run left to right in the order of the tables, which fixes the bits.
#pragma once

namespace wiring {

// ---- Input diffusers: four all-passes in series --------------------------

struct DiffuserShape {
    double length;  // fraction of the sample rate
    float gain;
};
constexpr int kInputDiffusers = 4;
constexpr DiffuserShape kInputDiffuser[kInputDiffusers] = {
    {0.0048, 0.75f}, {0.0036, 0.75f}, {0.0127, 0.625f}, {0.0093, 0.625f}};

// ---- Early reflections: two multi-tap lines fed by both channels ----------
//
// Line k takes inOwn * x_k + inOther * x_other (x: the band-limited inputs)
// and gives
//   e_k = y + direct * (directOwn * x_k + directOther * x_other)
//           + sum over tapGroups of gain * (sum of the group's taps)
// where y is the line's delayed sample and the taps are read before the
// line takes this sample's input.

constexpr int kEarlyTaps = 6;
struct EarlyLineShape {
    double length;             // fraction of the sample rate
    double taps[kEarlyTaps];   // tap offsets, fractions of the sample rate
};
constexpr EarlyLineShape kEarlyLine[2] = {
    {0.089, {0.0219, 0.0354, 0.0389, 0.0414, 0.0692, 0.0}},
    {0.069, {0.011, 0.0182, 0.0189, 0.0213, 0.0431, 0.0}},
};
constexpr double kEarlyInOwn = 0.5;
constexpr double kEarlyInOther = 0.3;
constexpr double kEarlyDirect = 0.5;
constexpr double kEarlyDirectOwn = 0.4;
constexpr double kEarlyDirectOther = 0.2;

struct TapGroup {
    double gain;
    int first, last;  // taps first..last (1-based), summed before the gain
};
constexpr int kEarlyTapGroups = 4;
constexpr TapGroup kEarlyTapGroup[kEarlyTapGroups] = {
    {0.6, 1, 1}, {0.4, 2, 2}, {0.3, 3, 4}, {0.1, 5, 6}};

// ---- The tank: two branches in a figure of eight --------------------------
//
// Branch 1: allpass 1, delay 1, damping filter 1, allpass 2, delay 2;
// branch 2: allpass 3, delay 3, damping filter 2, allpass 4, delay 4. Each
// branch takes the diffused input plus the other branch's last output times
// the decay. Allpasses 1 and 3 have the Density gain, 2 and 4 the decay's
// diffusion gain.

enum TankLine { kAllpass1, kDelay1, kAllpass2, kDelay2, kAllpass3, kDelay3, kAllpass4, kDelay4 };
constexpr int kTankLines = 8;
constexpr int kTankTaps = 3;

struct TankLineShape {
    double length;           // fraction of sampleRate * size
    double taps[kTankTaps];  // tap offsets, likewise (unread taps are 0)
};
constexpr TankLineShape kTankLine[kTankLines] = {
    /* kAllpass1 */ {0.02, {0.0, 0.0, 0.0}},
    /* kDelay1   */ {0.15, {0.067, 0.011, 0.121}},
    /* kAllpass2 */ {0.06, {0.006, 0.041, 0.0}},
    /* kDelay2   */ {0.12, {0.036, 0.089, 0.0}},
    /* kAllpass3 */ {0.03, {0.0, 0.0, 0.0}},
    /* kDelay3   */ {0.14, {0.0089, 0.099, 0.0}},
    /* kAllpass4 */ {0.089, {0.031, 0.011, 0.0}},
    /* kDelay4   */ {0.11, {0.067, 0.0041, 0.0}},
};

// The late outputs: every term is kLateGain times a tank tap (read after the
// sample's tank steps), added or subtracted, left to right.
struct LateTerm {
    TankLine line;
    int tap;  // 1..3
    bool added;
};
constexpr int kLateTerms = 7;
constexpr double kLateGain = 0.6;
constexpr LateTerm kLate[2][kLateTerms] = {
    {{kDelay3, 2, true},
     {kDelay3, 1, true},
     {kDelay4, 1, true},
     {kAllpass4, 1, false},
     {kDelay1, 1, false},
     {kAllpass2, 1, false},
     {kDelay2, 1, false}},
    {{kDelay1, 3, true},
     {kDelay1, 2, true},
     {kDelay2, 2, true},
     {kAllpass2, 2, false},
     {kDelay3, 3, false},
     {kAllpass4, 2, false},
     {kDelay4, 2, false}},
};

// A sum starts from its first term and then adds or subtracts the others.
constexpr bool lateStartsAdded() {
    for (const auto& late : kLate)
        if (!late[0].added) return false;
    return true;
}
static_assert(lateStartsAdded(), "each late sum starts with an added tap");

// The two sums add and subtract at the same places, so one pair of double
// lanes can carry both.
constexpr bool lateSignsAgree() {
    for (int t = 0; t < kLateTerms; ++t)
        if (kLate[0][t].added != kLate[1][t].added) return false;
    return true;
}
static_assert(lateSignsAgree(), "the late sums run side by side");

}  // namespace wiring
