// What a host calls while audio runs allocates nothing: every operator new
// and delete of the program is counted from connect_port to deactivate,
// through runs with control changes, unconnected ports and long runs. (Not
// built with the sanitizers, which replace the allocator themselves.)
#include <gtest/gtest.h>

#include "tests/effect/CountingAllocator.h"
#include "tests/lv2/Lv2HostFixture.h"

using counting_allocator::allocations;
using counting_allocator::counting;

using namespace lv2_test;
using namespace lv2_adapter;

namespace {

TEST(Lv2Allocation, RunAndItsNeighboursAllocateNothing) {
    for (std::uint32_t e = 0; e < kNumLv2Editions; ++e) {
        SCOPED_TRACE(kLv2Editions[e].name);
        Lv2Host host(e, 44100.0);
        ASSERT_NE(host.instance, nullptr);
        Stereo in = effect_test::testSignal(20000), out = effect_test::silence(20000);

        allocations = 0;
        counting = true;
        host.descriptor->deactivate(host.instance);
        host.descriptor->activate(host.instance);
        size_t start = 0;
        for (std::uint32_t frames : {0u, 1u, 64u, 512u, 2049u, 5000u}) {
            for (float& c : host.controls) c = c < 0.5f ? 0.7f : 0.3f;
            host.runBlock(in, out, start, frames);
            start += frames;
        }
        host.connect(host.audioPort(kInLeft), nullptr);
        host.connect(host.audioPort(kOutRight), nullptr);
        host.run(5000);
        counting = false;
        EXPECT_EQ(allocations, 0);
    }
}

}  // namespace
