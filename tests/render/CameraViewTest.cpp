// The renderer's camera matrices against the engine's own screen rays: a point on the ray through a
// pixel must be drawn on that pixel, for any camera placement and screen shape.
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "render/CameraView.h"

namespace fi::testing {
using namespace fi::render;
namespace {

struct CameraCase {
    const char* name;
    Vector3 position;
    Vector3 euler;
    float size;
    int width, height;
};

class CameraViewMatchesScreenRays : public ::testing::TestWithParam<CameraCase> {};

TEST_P(CameraViewMatchesScreenRays, PointsOnAPixelsRayAreDrawnOnThatPixel) {
    const CameraCase& c = GetParam();
    Scene scene;
    scene.input().screenWidth = c.width;
    scene.input().screenHeight = c.height;
    GameObject* obj = scene.CreateObject("Camera");
    obj->transform()->SetPosition(c.position);
    obj->transform()->SetEulerAngles(c.euler);
    Camera* cam = obj->AddComponent<Camera>();
    cam->orthographicSize = c.size;
    CameraView view = CameraView::FromCamera(*cam, c.width, c.height);

    const float w = static_cast<float>(c.width), h = static_cast<float>(c.height);
    const Vector2 pixels[] = {{0, 0}, {w, h}, {w * 0.25f, h * 0.8f}, {w * 0.9f, h * 0.1f}, {w * 0.5f, h * 0.5f}};
    for (Vector2 px : pixels)
        for (float depth : {0.0f, 5.0f, 37.0f}) {
            Ray ray = cam->ScreenPointToRay(px);
            Vector3 drawn = view.WorldToPixels(ray.GetPoint(depth));
            EXPECT_NEAR(drawn.x, px.x, 0.01f * w / 100) << "pixel " << px.x << "," << px.y << " depth " << depth;
            EXPECT_NEAR(drawn.y, px.y, 0.01f * h / 100) << "pixel " << px.x << "," << px.y << " depth " << depth;
            // Depth grows along the view and stays inside the clip range.
            Vector3 ndc = view.viewProjection.TransformPoint(ray.GetPoint(depth));
            EXPECT_GE(ndc.z, -1.0f - 1e-5f);  // the ray starts on the near plane
            EXPECT_LT(ndc.z, 1.0f);
        }
    // Nearer points get smaller depth values, so the depth test keeps the nearest.
    Ray centre = cam->ScreenPointToRay(Vector2{w / 2, h / 2});
    EXPECT_LT(view.viewProjection.TransformPoint(centre.GetPoint(1)).z, view.viewProjection.TransformPoint(centre.GetPoint(50)).z);
}

INSTANTIATE_TEST_SUITE_P(
    Placements, CameraViewMatchesScreenRays,
    ::testing::Values(CameraCase{"straight_down_portrait", {0, 30, 0}, {90, 0, 0}, 10, 540, 1170},
                      CameraCase{"tilted_map_view", {4, 40, -30}, {55, 20, 0}, 14, 1080, 2340},
                      CameraCase{"rolled_landscape", {-3, 2, 1}, {10, -70, 25}, 3, 1920, 1080},
                      CameraCase{"square_default", {0, 0, -10}, {0, 0, 0}, 5, 300, 300}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CameraView, ScreenUpAndRightFollowTheCameraWithoutMirroring) {
    // Looking straight down with no turn: +x is to the right and +z is up the screen.
    Scene scene;
    scene.input().screenWidth = 400;
    scene.input().screenHeight = 800;
    GameObject* obj = scene.CreateObject("Camera");
    obj->transform()->SetPosition({0, 50, 0});
    obj->transform()->SetEulerAngles({90, 0, 0});
    Camera* cam = obj->AddComponent<Camera>();
    cam->orthographicSize = 10;
    CameraView view = CameraView::FromCamera(*cam, 400, 800);
    Vector3 centre = view.WorldToPixels({0, 0, 0});
    Vector3 east = view.WorldToPixels({5, 0, 0});
    Vector3 north = view.WorldToPixels({0, 0, 5});
    EXPECT_NEAR(centre.x, 200, 1e-3);
    EXPECT_NEAR(centre.y, 400, 1e-3);
    EXPECT_NEAR(east.x, 400, 1e-3);  // 10 units of half height over 400 px: 40 px per unit
    EXPECT_NEAR(north.y, 600, 1e-3);
}

}  // namespace
}  // namespace fi::testing
