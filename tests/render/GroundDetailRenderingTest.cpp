// The map's ground details rendered offscreen and read back, on small fixture scenes looked at
// straight down (world x to the right, z up the screen, 40 pixels a unit). Each check takes one thing
// away and looks where the picture changed: contact shadows darken a ring around what stands on the
// ground and nothing else; a route drawn as a road lies under the carrier that runs on it; and a
// multisampled frame gives a slanted edge blended pixels where a plain frame has only two colours.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <string>

#include "platform/core/Engine.h"
#include "render/GlTestContext.h"
#include "render/MultisampleTarget.h"
#include "render/RenderTarget.h"
#include "render/SceneRenderer.h"

namespace fi::render {
namespace {

constexpr int kWidth = 400;
constexpr int kHeight = 400;

struct Rgb {
    int r, g, b;
    int sum() const { return r + g + b; }
    bool operator==(const Rgb& o) const { return r == o.r && g == o.g && b == o.b; }
};

class GroundDetailRenderingTest : public testing::GlTest {
protected:
    void SetUp() override {
        GlTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        std::string error;
        ASSERT_TRUE(renderer.Init(error)) << error;
        ASSERT_TRUE(target.Create(kWidth, kHeight, error)) << error;
        scene.MakeCurrent();
        scene.input().screenWidth = kWidth;
        scene.input().screenHeight = kHeight;
        GameObject* cam = scene.CreateObject("Main Camera");
        cam->tag = "MainCamera";
        cam->transform()->SetPosition({0, 50, 0});
        cam->transform()->SetEulerAngles({90, 0, 0});
        camera = cam->AddComponent<Camera>();
        camera->orthographicSize = 5;
        camera->backgroundColor = {0, 0, 0, 1};
        GameObject* ground = scene.CreateObject("Ground");
        ground->transform()->SetLocalScale({30, 1, 30});
        AddMesh(ground, "plane", {0.3f, 0.65f, 0.3f, 1});
    }

    static MeshRenderer* AddMesh(GameObject* obj, const char* shape, Color color) {
        auto* mr = obj->AddComponent<MeshRenderer>();
        mr->shape = shape;
        mr->color = color;
        return mr;
    }

    MeshRenderer* AddBox(const char* name, Vector3 position, Vector3 size, Color color, float yaw = 0) {
        GameObject* obj = scene.CreateObject(name);
        obj->transform()->SetPosition(position);
        obj->transform()->SetEulerAngles({0, yaw, 0});
        obj->transform()->SetLocalScale(size);
        return AddMesh(obj, "box", color);
    }

    std::vector<uint8_t> Render() {
        target.Bind();
        stats = renderer.Render(scene, kWidth, kHeight, nullptr);
        return Read("frame");
    }

    std::vector<uint8_t> Read(const std::string& what) {
        std::vector<uint8_t> pixels = ReadPixelsTopDown(kWidth, kHeight);
        // For looking at a failing case: FREIGHT_RENDER_TEST_DUMP=folder writes each frame as a PNG.
        if (const char* dir = std::getenv("FREIGHT_RENDER_TEST_DUMP")) {
            std::string error;
            const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
            WritePng(std::string(dir) + "/" + info->name() + "-" + what + ".png", kWidth, kHeight, error);
        }
        return pixels;
    }

    // x from the left, y from the bottom, as the game counts screen pixels.
    static Rgb At(const std::vector<uint8_t>& pixels, int x, int y) {
        const uint8_t* p = &pixels[(static_cast<size_t>(kHeight - 1 - y) * kWidth + static_cast<size_t>(x)) * 4];
        return {p[0], p[1], p[2]};
    }
    // Screen pixel of a world point on the ground.
    Vector3 Px(Vector3 world) const { return camera->WorldToScreenPoint(world); }

    Scene scene;
    Camera* camera = nullptr;
    SceneRenderer renderer;
    RenderTarget target;
    RenderStats stats;
};

// Pixels that differ between two frames, as a count and their bounding box.
struct Change {
    int count = 0, darker = 0;
    int x0 = kWidth, y0 = kHeight, x1 = -1, y1 = -1;
};

Change Compare(const std::vector<uint8_t>& with, const std::vector<uint8_t>& without,
               const std::function<Rgb(const std::vector<uint8_t>&, int, int)>& at) {
    Change c;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            Rgb a = at(with, x, y), b = at(without, x, y);
            if (a == b) continue;
            ++c.count;
            if (a.sum() < b.sum()) ++c.darker;
            c.x0 = std::min(c.x0, x), c.y0 = std::min(c.y0, y), c.x1 = std::max(c.x1, x), c.y1 = std::max(c.y1, y);
        }
    return c;
}

TEST_F(GroundDetailRenderingTest, WhatStandsOnTheGroundCastsASoftShadowAroundItsFootAndNowhereElse) {
    // A 2 x 3 x 2 block on the ground at (1, 0, -1): 80 pixels square on the screen.
    MeshRenderer* block = AddBox("Block", {1, 1.5f, -1}, {2, 3, 2}, {0.85f, 0.3f, 0.2f, 1});
    const auto with = Render();
    const int shadowQuads = static_cast<int>(renderer.drawList().worldShadows.size() / 6);
    block->castShadows = false;
    const auto without = Render();
    EXPECT_EQ(shadowQuads, 1);

    const Change c = Compare(with, without, At);
    const Vector3 foot = Px({1, 0, -1});
    ASSERT_GT(c.count, 400) << "the shadow shows around the block";
    EXPECT_EQ(c.darker, c.count) << "a shadow only darkens";
    // It hugs the foot: within about a block's width of it, and never over the block's own top.
    EXPECT_GT(c.x0, foot.x - 90);
    EXPECT_LT(c.x1, foot.x + 90);
    EXPECT_GT(c.y0, foot.y - 90);
    EXPECT_LT(c.y1, foot.y + 90);
    EXPECT_EQ(At(with, static_cast<int>(foot.x), static_cast<int>(foot.y)),
              At(without, static_cast<int>(foot.x), static_cast<int>(foot.y)));
    // Soft: the darkening fades out toward the shadow's rim rather than ending in a hard edge.
    const Rgb ground = At(without, static_cast<int>(foot.x), static_cast<int>(foot.y) + 150);
    int shades = 0;
    std::vector<int> seen;
    for (int y = static_cast<int>(foot.y) + 41; y <= c.y1; ++y) {
        int s = At(with, static_cast<int>(foot.x), y).sum();
        if (s < ground.sum() && std::find(seen.begin(), seen.end(), s) == seen.end()) seen.push_back(s), ++shades;
    }
    EXPECT_GE(shades, 4) << "several shades between the block and the plain ground";
}

TEST_F(GroundDetailRenderingTest, FlatAndFloatingShapesCastNoShadow) {
    struct Case {
        const char* what;
        Vector3 position, size;
        int shadows;
    };
    for (const Case& c : {Case{"a tall post", {0, 2, 0}, {0.5f, 4, 0.5f}, 1}, Case{"a paving slab", {0, 0.1f, 0}, {4, 0.2f, 4}, 0},
                          Case{"a sign high above the map", {0, 20, 0}, {2, 2, 2}, 0},
                          Case{"a block sunk under the ground", {0, -3, 0}, {2, 2, 2}, 0}}) {
        GameObject* obj = scene.CreateObject("Shape");
        obj->transform()->SetPosition(c.position);
        obj->transform()->SetLocalScale(c.size);
        AddMesh(obj, "box", {1, 1, 1, 1});
        Render();
        EXPECT_EQ(static_cast<int>(renderer.drawList().worldShadows.size() / 6), c.shadows) << c.what;
        obj->SetActive(false);
    }
}

TEST_F(GroundDetailRenderingTest, ARouteDrawnAsARoadLiesUnderTheCarrierThatRunsOnIt) {
    // A road 2 units wide from x -4 to 4 at z 0, in the route's red; a truck-sized box on it.
    GameObject* route = scene.CreateObject("Route");
    auto* line = route->AddComponent<LineRenderer>();
    line->positions = {{-4, 0.1f, 0}, {4, 0.1f, 0}};
    line->width = 2;
    line->color = {0.9f, 0.15f, 0.15f, 1};
    line->style = "road";
    MeshRenderer* carrier = AddBox("Carrier", {1.5f, 0.6f, 0}, {1.2f, 1, 0.8f}, {0.95f, 0.95f, 0.95f, 1});
    carrier->castShadows = false;
    const auto road = Render();
    line->enabled = false;
    const auto bare = Render();

    // The road is there and nowhere off its band: 80 pixels wide, 320 long.
    const Change c = Compare(road, bare, At);
    const Vector3 mid = Px({0, 0, 0});
    EXPECT_GT(c.count, 320 * 70);
    EXPECT_GE(c.y0, mid.y - 42);
    EXPECT_LE(c.y1, mid.y + 42);
    EXPECT_GE(c.x0, Px({-4, 0, 0}).x - 42);
    EXPECT_LE(c.x1, Px({4, 0, 0}).x + 42);
    // Across the road: the route's colour at its edges, grey asphalt between, a white centre line.
    auto red = [](Rgb p) { return p.r > 180 && p.g < 80 && p.b < 80; };
    auto asphalt = [](Rgb p) { return std::abs(p.r - p.g) < 20 && std::abs(p.g - p.b) < 25 && p.sum() < 330 && p.sum() > 150; };
    auto paint = [](Rgb p) { return p.r > 220 && p.g > 220 && p.b > 200; };
    const int x = static_cast<int>(Px({-2.5f, 0, 0}).x);
    EXPECT_TRUE(red(At(road, x, static_cast<int>(mid.y) + 38))) << "upper edge";
    EXPECT_TRUE(red(At(road, x, static_cast<int>(mid.y) - 38))) << "lower edge";
    EXPECT_TRUE(asphalt(At(road, x, static_cast<int>(mid.y) + 20))) << "asphalt";
    int dashes = 0, gaps = 0;
    for (int px = static_cast<int>(Px({-3.5f, 0, 0}).x); px < static_cast<int>(Px({0.5f, 0, 0}).x); ++px) {
        Rgb centre = At(road, px, static_cast<int>(mid.y));
        dashes += paint(centre), gaps += asphalt(centre);
    }
    EXPECT_GT(dashes, 40) << "a dashed centre line";
    EXPECT_GT(gaps, 40) << "with gaps between the dashes";
    // The carrier is drawn over the road: taking the road away leaves its pixels as they were.
    const Vector3 truck = Px({1.5f, 1.1f, 0});
    for (int dx : {-18, 0, 18})
        for (int dy : {-12, 0, 12})
            EXPECT_EQ(At(road, static_cast<int>(truck.x) + dx, static_cast<int>(truck.y) + dy),
                      At(bare, static_cast<int>(truck.x) + dx, static_cast<int>(truck.y) + dy));
}

TEST_F(GroundDetailRenderingTest, AMultisampledFrameSmoothsASlantedEdgeThatAPlainFrameLeavesStepped) {
    // A block turned 30 degrees: its edges run slanted across the pixel grid.
    AddBox("Block", {0, 1, 0}, {4, 2, 4}, {0.9f, 0.15f, 0.15f, 1}, 30)->castShadows = false;
    const auto plain = Render();

    MultisampleTarget msaa;
    std::string error;
    if (!msaa.Ensure(kWidth, kHeight, 4, error)) GTEST_SKIP() << error;
    msaa.Bind();
    renderer.Render(scene, kWidth, kHeight, nullptr);
    msaa.ResolveInto(target.framebuffer());
    const auto smooth = Read("multisampled");
    EXPECT_GE(msaa.samples(), 2);

    // Pixels that are neither the block's red nor the ground's green: the edge's blends.
    auto blended = [](const std::vector<uint8_t>& px) {
        int n = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                Rgb c = At(px, x, y);
                bool block = c.r > 150 && c.g < 60, ground = c.g > 120 && c.r < 100;
                if (!block && !ground) ++n;
            }
        return n;
    };
    const int plainBlends = blended(plain), smoothBlends = blended(smooth);
    EXPECT_LT(plainBlends, 20) << "without multisampling every pixel is block or ground";
    EXPECT_GT(smoothBlends, 300) << "the block's four slanted edges, about 640 pixels, are blended";
    // Away from the edges the picture is the same.
    const Vector3 centre = Px({0, 2, 0});
    EXPECT_EQ(At(plain, static_cast<int>(centre.x), static_cast<int>(centre.y)),
              At(smooth, static_cast<int>(centre.x), static_cast<int>(centre.y)));
    EXPECT_EQ(At(plain, 10, 10), At(smooth, 10, 10));
}

}  // namespace
}  // namespace fi::render
