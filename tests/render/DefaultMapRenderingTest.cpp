// The default map rendered offscreen after a new player's first minute: accept the consent and draw
// the tutorial's first route. Each check takes one thing away and looks where the picture changed:
// it must change where the scene puts that thing, and nowhere else.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "game/GameTypes.h"
#include "platform/core/Engine.h"
#include "platform/host/GameHost.h"
#include "platform/host/SimRunner.h"
#include "platform/host/SimScript.h"
#include "render/GlTestContext.h"
#include "render/RenderTarget.h"
#include "render/SceneRenderer.h"
#include "support/DefaultMap.h"

namespace fi::testing {
using namespace fi::render;
namespace {

// The map, the render target and the pixel reads all share this size. They must agree, or the
// camera's screen points would not fall on the matching pixels.
constexpr int kWidth = 540;
constexpr int kHeight = 1170;

// Starts inside out, so the first point added sets all four sides. A box of one point is not
// empty, since x1 then equals x0.
struct Box {
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    void Add(float x, float y) { x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y); }
    bool empty() const { return x1 < x0; }
    // An empty box passes for any bounds, so callers also check that something changed.
    bool Within(const Box& o, float margin) const {
        return x0 >= o.x0 - margin && y0 >= o.y0 - margin && x1 <= o.x1 + margin && y1 <= o.y1 + margin;
    }
};

// Each test renders, switches one thing off and renders again without running a frame in between,
// so the simulation cannot add differences of its own.
class DefaultMapRenderingTest : public testing::GlTest {
protected:
    void SetUp() override {
        GlTest::SetUp();
        // An ASSERT or a skip in the base only returns from the base's own SetUp, so the outcome
        // has to be checked here before the host is used.
        if (IsSkipped() || HasFatalFailure()) return;
        ASSERT_TRUE(LoadDefaultMap(host, kWidth, kHeight));
        SimScriptParse script = ParseSimScript(
            R"({"steps": [{"at": 1.0, "click": "Canvas/LoadingMenu/ConsentDialog/Accept"},
                          {"at": 3.5, "drag": {"from": "Factory_Red_0", "to": "City_Port", "seconds": 1.0}}]})",
            "first minute");
        ASSERT_TRUE(script.ok) << script.error;
        // The drag starts at 3.5 seconds and takes one, so a run of 8 seconds leaves 3.5 for the
        // route to appear and the scene to settle.
        SimRunResult run = RunSimulation(host, script.script, SimFramesFor(8, host.fps()), nullptr, "first minute");
        ASSERT_TRUE(run.ok) << run.error;
        std::string error;
        ASSERT_TRUE(renderer.Init(error)) << error;
        ASSERT_TRUE(target.Create(kWidth, kHeight, error)) << error;
        camera = host.scene().physics().mainCamera();
        ASSERT_NE(camera, nullptr);
    }

    // The pixels come back with the top row first, while Box and the camera's screen points count
    // y from the bottom. The comparing helpers below turn the rows over.
    std::vector<uint8_t> Render() {
        target.Bind();
        renderer.Render(host.scene(), kWidth, kHeight, &host.services().ads->Overlay());
        return ReadPixelsTopDown(kWidth, kHeight);
    }

    // Pixels (origin bottom left) that differ between two frames.
    static Box Changed(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b, int& count) {
        Box box;
        count = 0;
        for (int row = 0; row < kHeight; ++row)
            for (int x = 0; x < kWidth; ++x) {
                // Four bytes a pixel, of which the first three are compared and the fourth is
                // ignored.
                size_t i = (static_cast<size_t>(row) * kWidth + static_cast<size_t>(x)) * 4;
                int d = std::abs(a[i] - b[i]) + std::abs(a[i + 1] - b[i + 1]) + std::abs(a[i + 2] - b[i + 2]);
                // The three differences are summed, so 8 in each channel makes 24 and does not
                // count, while 9, 8 and 8 do. Row 0 is the top of the picture and becomes y 1169.
                if (d > 24) box.Add(static_cast<float>(x), static_cast<float>(kHeight - 1 - row)), ++count;
            }
        return box;
    }
    // Uses the same threshold as Changed, for a single point with its origin at the bottom left. A
    // point outside the picture is clamped to the nearest edge pixel, so the index stays in range.
    static bool ChangedAt(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b, Vector2 p) {
        int x = std::clamp(static_cast<int>(p.x), 0, kWidth - 1), row = std::clamp(kHeight - 1 - static_cast<int>(p.y), 0, kHeight - 1);
        size_t i = (static_cast<size_t>(row) * kWidth + static_cast<size_t>(x)) * 4;
        return std::abs(a[i] - b[i]) + std::abs(a[i + 1] - b[i + 1]) + std::abs(a[i + 2] - b[i + 2]) > 24;
    }

    GameHost host;
    SceneRenderer renderer;
    RenderTarget target;
    Camera* camera = nullptr;
};

TEST_F(DefaultMapRenderingTest, TheRedFactorysBuildingIsDrawnWhereItsMeshesProject) {
    GameObject* base = host.scene().Find("Factory_Red_0");
    ASSERT_NE(base, nullptr);
    Transform* buildingRoot = base->transform()->Find("Base");
    ASSERT_NE(buildingRoot, nullptr);
    // The screen footprint of its meshes' unit boxes.
    Box expected;
    std::vector<MeshRenderer*> meshes;
    std::function<void(Transform*)> collect = [&](Transform* t) {
        // Leaves out the whole branch under an inactive object, and the next check leaves out
        // disabled renderers: neither is drawn, so they must not widen the expected box.
        if (!t->gameObject()->activeInHierarchy()) return;
        if (auto* mr = t->gameObject()->GetComponent<MeshRenderer>(); mr && mr->enabled) {
            meshes.push_back(mr);
            for (int c = 0; c < 8; ++c) {
                // The three bits of c pick the sides of the box: c = 5 gives x +0.5, y -0.5 and z
                // +0.5.
                Vector3 corner{c & 1 ? 0.5f : -0.5f, c & 2 ? 0.5f : -0.5f, c & 4 ? 0.5f : -0.5f};
                Vector3 world = t->position() + t->rotation() * Vector3::Scale(corner, t->lossyScale());
                Vector3 px = camera->WorldToScreenPoint(world);
                expected.Add(px.x, px.y);
            }
        }
        for (Transform* ch : t->children()) collect(ch);
    };
    collect(buildingRoot);
    ASSERT_FALSE(meshes.empty());
    std::vector<uint8_t> with = Render();
    // Only the renderers collected above are switched off, so the changed pixels belong to the
    // same meshes as the expected box.
    for (MeshRenderer* mr : meshes) mr->enabled = false;
    std::vector<uint8_t> without = Render();
    int count = 0;
    Box changed = Changed(with, without, count);
    ASSERT_FALSE(changed.empty());
    EXPECT_TRUE(changed.Within(expected, 2)) << "changed " << changed.x0 << "," << changed.y0 << " - " << changed.x1 << ","
                                             << changed.y1 << " expected " << expected.x0 << "," << expected.y0 << " - "
                                             << expected.x1 << "," << expected.y1;
    // The box check alone would accept a single changed pixel inside the footprint, so a minimum
    // area is asked for too.
    EXPECT_GT(count, 200);
}

TEST_F(DefaultMapRenderingTest, TheFirstRouteIsDrawnAlongItsPoints) {
    LineRenderer* route = nullptr;
    host.scene().ForEachObject([&](GameObject* o) {
        auto* lr = o->GetComponent<LineRenderer>();
        // Drag lines at rest are folded to a point; the route's line runs between its buildings.
        if (!route && lr && lr->enabled && o->activeInHierarchy() && lr->positionCount() >= 2 &&
            (lr->GetPosition(0) - lr->GetPosition(lr->positionCount() - 1)).magnitude() > 1)
            route = lr;
    });
    ASSERT_NE(route, nullptr) << "the drag should have made a route";
    std::vector<uint8_t> with = Render();
    route->enabled = false;
    std::vector<uint8_t> without = Render();
    route->enabled = true;
    // Along the route, away from its ends (where the buildings stand), the line is what is seen.
    Box expected;
    std::vector<Vector3> world = route->positions;
    // The camera projects world points, so a route kept in local space is converted first.
    if (!route->useWorldSpace)
        for (Vector3& p : world) p = route->transform()->TransformPoint(p);
    int seen = 0, samples = 0;
    for (size_t i = 0; i + 1 < world.size(); ++i)
        for (float t = 0.25f; t <= 0.751f; t += 0.05f) {
            // Samples the middle half of each segment, from 0.25 to 0.75 in steps of 0.05, which
            // makes 11 points. The loop's limit of 0.751 keeps rounding from dropping the last
            // one.
            Vector3 px = camera->WorldToScreenPoint(Vector3::Lerp(world[i], world[i + 1], t));
            ++samples;
            if (ChangedAt(with, without, {px.x, px.y})) ++seen;
        }
    for (Vector3 p : world) {
        Vector3 px = camera->WorldToScreenPoint(p);
        expected.Add(px.x, px.y);
    }
    // Carriers may sit on a few of the points; most must show the line.
    EXPECT_GE(seen, samples * 3 / 4) << seen << " of " << samples;
    int count = 0;
    Box changed = Changed(with, without, count);
    // The view is twice orthographicSize high and fills kHeight pixels, so this is the line's
    // width in pixels plus 3. With a size of 10 and a width of 0.5 it gives 0.5 / 20 * 1170 + 3 =
    // 32.25. The margin is needed because the expected box holds only the points of the centre
    // line.
    float halfWidth = route->width / (2 * camera->orthographicSize) * kHeight + 3;
    EXPECT_TRUE(changed.Within(expected, halfWidth)) << "changed " << changed.x0 << "," << changed.y0 << " - " << changed.x1
                                                     << "," << changed.y1;
}

TEST_F(DefaultMapRenderingTest, TheMoneyPanelIsDrawnInItsScreenRectangle) {
    GameObject* panel = nullptr;
    if (Transform* canvas = host.scene().Find("Canvas")->transform()) panel = canvas->Find("HUD/MoneyPanel")->gameObject();
    ASSERT_NE(panel, nullptr);
    // Taken while the panel is still active, before it is switched off for the second picture.
    ScreenRect r = panel->GetComponent<UIRect>()->ScreenRectangle();
    std::vector<uint8_t> with = Render();
    panel->SetActive(false);
    std::vector<uint8_t> without = Render();
    int count = 0;
    Box changed = Changed(with, without, count);
    Box expected;
    expected.Add(r.x, r.y);
    expected.Add(r.x + r.w, r.y + r.h);
    EXPECT_TRUE(changed.Within(expected, 1.5f));
    // Also guards against an empty change, which the box check would let through. A panel of 200
    // by 60 pixels must change more than 6000 of them.
    EXPECT_GT(count, static_cast<int>(r.w * r.h * 0.5f));
}

}  // namespace
}  // namespace fi::testing
