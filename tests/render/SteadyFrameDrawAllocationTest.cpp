// Drawing a steady frame of the map players get touches no heap: past the tutorial, a route is
// delivering to the port, carriers move along their road, labels count up and smoke rises. The
// draw list, its ribbons, symbols, labels and shadows are rebuilt every frame from buffers that keep
// their size, so a phone's frame never waits on the allocator.
#include <gtest/gtest.h>

#include <string>

#include "game/GameTypes.h"
#include "platform/host/GameHost.h"
#include "platform/host/SimRunner.h"
#include "platform/host/SimScript.h"
#include "platform/store/FilePreferencesStore.h"
#include "render/GlTestContext.h"
#include "render/RenderTarget.h"
#include "render/SceneRenderer.h"
#include "support/AllocationCounter.h"
#include "support/DefaultMap.h"
#include "support/TempFolder.h"

namespace fi::testing {
using namespace fi::render;
namespace {

constexpr int kWidth = 390;
constexpr int kHeight = 844;

class SteadyFrameDrawAllocationTest : public testing::GlTest {};

TEST_F(SteadyFrameDrawAllocationTest, DrawingTheMapWithADeliveringRouteAllocatesNothing) {
    if (IsSkipped() || HasFatalFailure()) return;
    TempFolder dir;
    const std::string store = dir.File("store");
    {
        FilePreferencesStore finished(store);  // a player who has been through the tutorial
        finished.SetInt("Obuch", 1);
        finished.SetInt("ConsentAccept", 1);
        ASSERT_TRUE(finished.Save());
    }
    GameHost host;
    ASSERT_TRUE(LoadDefaultMap(host, kWidth, kHeight, store));
    SimScriptParse script = ParseSimScript(
        R"({"steps": [{"at": 3.0, "drag": {"from": "Factory_Red_0", "to": "City_Port", "seconds": 1.0}}]})", "one route");
    ASSERT_TRUE(script.ok) << script.error;
    SimRunResult run = RunSimulation(host, script.script, SimFramesFor(90, host.fps()), nullptr, "one route");
    ASSERT_TRUE(run.ok) << run.error;
    ASSERT_NE(host.scene().Find("Factory_Red_0_to_City_Port"), nullptr) << "the route was not made";
    ASSERT_TRUE(host.store().HasKey("res_Red_City_Port")) << "no delivery reached the port in the first minute and a half";

    SceneRenderer renderer;
    RenderTarget target;
    std::string error;
    ASSERT_TRUE(renderer.Init(error)) << error;
    ASSERT_TRUE(target.Create(kWidth, kHeight, error)) << error;
    target.Bind();
    auto frame = [&] {
        host.RunFrame();
        return renderer.Render(host.scene(), kWidth, kHeight, &host.services().ads->Overlay());
    };
    // Warm up: every buffer reaches the size a frame of this map needs.
    for (int i = 0; i < 600; ++i) frame();

    long long allocations = 0;
    RenderStats last;
    {
        AllocationCounter counter;
        for (int i = 0; i < 600; ++i) last = frame();
        allocations = counter.count();
    }
    EXPECT_EQ(allocations, 0) << "heap allocations in ten seconds of drawn frames";
    EXPECT_GT(last.meshInstances, 0u) << "the frames measured drew the map";
}

}  // namespace
}  // namespace fi::testing
