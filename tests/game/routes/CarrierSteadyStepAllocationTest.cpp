// The carriers' fixed step on the map the carrier benchmarks measure (support/CarrierBlockMap.h), at
// each of their sizes. Once every carrier has been round its loop, whole frames of one fixed step each
// must not touch the heap at any size. The 40,000-carrier map is the largest the benchmarks build; it builds and runs here in about
// a second. Counted with the test program's allocation counter.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "support/AllocationCounter.h"
#include "support/CarrierBlockMap.h"
#include "support/Frames.h"

namespace fi::testing {
namespace {

class CarrierSteadyStep : public ::testing::TestWithParam<int> {};

TEST_P(CarrierSteadyStep, WholeFramesOfCarriersAllocateNothingAtEverySize) {
    const int blocks = GetParam();
    Scene scene;
    scene.MakeCurrent();
    BuildCarrierBlocks(scene, blocks);
    scene.Frame(kFrameOfOneFixedStep);
    const std::vector<LineMoverObject*> carriers = RunningCarriers(scene);
    ASSERT_EQ(carriers.size(), static_cast<size_t>(blocks * kCarriersPerBlock)) << "not every route was drawn";

    RunFrames(scene, 1500, kFrameOfOneFixedStep);  // every carrier round its loop: lists at their size
    std::vector<Vector3> before;
    for (const LineMoverObject* c : carriers) before.push_back(c->transform()->position());
    const int64_t stepsBefore = scene.fixedStepCount();
    long long allocations = 0;
    {
        AllocationCounter counter;
        RunFrames(scene, 1500, kFrameOfOneFixedStep);
        allocations = counter.count();
    }
    EXPECT_EQ(allocations, 0);
    EXPECT_EQ(scene.fixedStepCount() - stepsBefore, 1500);
    size_t moved = 0;
    for (size_t i = 0; i < carriers.size(); ++i) moved += carriers[i]->transform()->position() != before[i] ? 1 : 0;
    EXPECT_GT(moved, carriers.size() / 2) << "the measured frames moved the carriers";
}

INSTANTIATE_TEST_SUITE_P(Carriers, CarrierSteadyStep, ::testing::Values(1, 4, 10, 40),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return std::to_string(info.param * kCarriersPerBlock);
                         });

}  // namespace
}  // namespace fi::testing
