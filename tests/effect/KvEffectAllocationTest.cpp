// processReplacing and setParameter allocate nothing: every operator new and
// delete of the program is counted while they run. (Not built with the
// sanitizers, which replace the allocator themselves.)
#include <gtest/gtest.h>

#include "tests/effect/CountingAllocator.h"
#include "tests/effect/EffectTestSupport.h"

using counting_allocator::allocations;
using counting_allocator::counting;

using namespace effect_test;

namespace {

TEST(KvEffectAllocation, AudioAndParameterChangesAllocateNothing) {
    for (const EditionCase& ed : kEditions) {
        SCOPED_TRACE(ed.label);
        EffectPtr fx = makeEffect(ed);
        Stereo input = testSignal(100000);
        Stereo output = input;
        float* ins[2] = {input.left.data(), input.right.data()};
        float* outs[2] = {output.left.data(), output.right.data()};

        allocations = 0;
        counting = true;
        for (VstInt32 frames : {1, 64, 512, 2048, 2049, 100000}) {
            fx->processReplacing(ins, outs, frames);
            fx->processReplacing(outs, outs, frames);
        }
        for (int i = 0; i < ed.numParams; ++i) {
            fx->setParameter(i, 0.3f);
            fx->processReplacing(ins, outs, 512);
        }
        fx->suspend();
        fx->processReplacing(ins, outs, 512);
        counting = false;
        EXPECT_EQ(allocations, 0);
    }
}

}  // namespace
