// Access to a ReverbEngine's members for tests: member pointers that the
// tests read through (engine.*ReverbEngineProbe::tankDelay1) and, to stage
// odd states, write through; and the unit's plain per-sample reference loop,
// which the optimised process must match bit for bit.
#pragma once

#include "dsp/ReverbEngine.h"

// Gives tests access to a ReverbEngine's state and its reference loop. Tests read members as
// engine.*ReverbEngineProbe::name, and write through the same pointers to set up unusual states.
// The pointers cover two groups: the signal path (lines, all-passes and filters) and the smoothed
// and control values. Each pointer is a constexpr auto taken from &ReverbEngine::member, so
// renaming or removing a member stops this header from compiling. processReference is declared
// here and defined in ReverbEngineReference.cpp.
struct ReverbEngineProbe {
    static constexpr auto bandwidthFilter1 = &ReverbEngine::bandwidthFilter1;
    static constexpr auto bandwidthFilter2 = &ReverbEngine::bandwidthFilter2;
    static constexpr auto earlyLine1 = &ReverbEngine::earlyLine1;
    static constexpr auto earlyLine2 = &ReverbEngine::earlyLine2;
    static constexpr auto preDelayLine = &ReverbEngine::preDelayLine;
    static constexpr auto inputDiffuser1 = &ReverbEngine::inputDiffuser1;
    static constexpr auto inputDiffuser2 = &ReverbEngine::inputDiffuser2;
    static constexpr auto inputDiffuser3 = &ReverbEngine::inputDiffuser3;
    static constexpr auto inputDiffuser4 = &ReverbEngine::inputDiffuser4;
    static constexpr auto tankAllpass1 = &ReverbEngine::tankAllpass1;
    static constexpr auto tankAllpass2 = &ReverbEngine::tankAllpass2;
    static constexpr auto tankAllpass3 = &ReverbEngine::tankAllpass3;
    static constexpr auto tankAllpass4 = &ReverbEngine::tankAllpass4;
    static constexpr auto tankDelay1 = &ReverbEngine::tankDelay1;
    static constexpr auto tankDelay2 = &ReverbEngine::tankDelay2;
    static constexpr auto tankDelay3 = &ReverbEngine::tankDelay3;
    static constexpr auto tankDelay4 = &ReverbEngine::tankDelay4;
    static constexpr auto dampingFilter1 = &ReverbEngine::dampingFilter1;
    static constexpr auto dampingFilter2 = &ReverbEngine::dampingFilter2;

    // These members are what processReference advances at every sample: the smoothed values, the
    // decay-diffusion gain and the tank's two feedback samples. The tests compare them against
    // worked targets at the end of a block.
    static constexpr auto size = &ReverbEngine::size;
    static constexpr auto mixNow = &ReverbEngine::mixNow;
    static constexpr auto bandwidthHzNow = &ReverbEngine::bandwidthHzNow;
    static constexpr auto dampingHzNow = &ReverbEngine::dampingHzNow;
    static constexpr auto preDelayNow = &ReverbEngine::preDelayNow;
    static constexpr auto decayNow = &ReverbEngine::decayNow;
    static constexpr auto decayDiffusion2 = &ReverbEngine::decayDiffusion2;
    static constexpr auto feedback1 = &ReverbEngine::feedback1;
    static constexpr auto feedback2 = &ReverbEngine::feedback2;
    // At an update processReference sets this counter to 0 and then adds 1 in the same sample, so
    // right after an update it reads 1.
    static constexpr auto controlCounter = &ReverbEngine::controlCounter;

    // The unit's plain per-sample reference loop (ReverbEngineReference.cpp).
    static void processReference(ReverbEngine& e, const float* const* in, float* const* out,
                                 int frames);
};
