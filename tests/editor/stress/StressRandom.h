// The stress run's random numbers: splitmix64, so a seed gives the same
// actions with every compiler and library (the standard distributions do
// not promise that).
#pragma once

#include <cstdint>

namespace editor_stress {

class StressRandom {
public:
    // The seed is scrambled first: neighbouring seeds must not give the
    // same sequence shifted by one step.
    explicit StressRandom(uint64_t seed) : state(mix(seed ^ 0x632BE59BD9B4E019ull)) {}

    uint64_t next() { return mix(state += 0x9E3779B97F4A7C15ull); }
    // 0 .. n - 1 (n > 0).
    int32_t below(int32_t n) { return static_cast<int32_t>(next() % static_cast<uint64_t>(n)); }
    // lo .. hi, both included.
    int32_t between(int32_t lo, int32_t hi) { return lo + below(hi - lo + 1); }
    // True once in n times on average.
    bool oneIn(int32_t n) { return below(n) == 0; }
    float unit() { return static_cast<float>(next() >> 40) / static_cast<float>(1ull << 24); }

private:
    static uint64_t mix(uint64_t z) {
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }

    uint64_t state;
};

}  // namespace editor_stress
