// The camera moves a building out from under a screen panel: above a panel along the bottom of the
// screen, left of one along the right side of a wide screen, and back again afterwards.
#include "game/ui/PanelViewNudge.h"

#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "support/CaseNames.h"

namespace fi::testing {
namespace {

constexpr float kMargin = 40;     // pixels between the building and the panel
constexpr float kFrontDepth = 10;  // the building's front, toward the viewer from its root

struct NudgeCase {
    const char* what;
    int width, height;     // the screen
    bool sidePanel;        // 800 pixels along the right side; else 700 along the bottom
    bool panelOn;
    Vector3 building;      // on a camera looking straight down from (0, 500, 0), 250 units half-height
    bool moves;
};

class PanelViewNudgeTest : public ::testing::TestWithParam<NudgeCase> {
protected:
    void SetUp() override {
        const NudgeCase& c = GetParam();
        scene.MakeCurrent();
        scene.input().screenWidth = c.width;
        scene.input().screenHeight = c.height;
        GameObject* cam = scene.CreateObject("Main Camera");
        cam->transform()->SetPosition({0, 500, 0});
        cam->transform()->SetEulerAngles({90, 0, 0});
        camera = cam->AddComponent<Camera>();
        camera->orthographicSize = 250;
        building = scene.CreateObject("Factory")->transform();
        building->SetPosition(c.building);

        GameObject* canvas = scene.CreateObject("Canvas");
        canvas->AddComponent<Canvas>()->referenceResolution = {static_cast<float>(c.width), static_cast<float>(c.height)};
        panel = scene.CreateObject("Upgrade_Panel", canvas->transform());
        auto* rect = panel->AddComponent<UIRect>();
        if (c.sidePanel) {
            rect->anchorMin = {1, 0};
            rect->anchorMax = {1, 1};
            rect->pivot = {1, 0.5f};
            rect->sizeDelta = {800, 0};
        } else {
            rect->anchorMin = {0, 0};
            rect->anchorMax = {1, 0};
            rect->pivot = {0.5f, 0};
            rect->sizeDelta = {0, 700};
        }
        panel->SetActive(c.panelOn);
    }

    Vector3 OnScreen(Vector3 world) const { return camera->WorldToScreenPoint(world); }
    Vector3 Front() const { return building->position() - Vector3{0, 0, kFrontDepth}; }

    Scene scene;
    Camera* camera = nullptr;
    Transform* building = nullptr;
    GameObject* panel = nullptr;
};

TEST_P(PanelViewNudgeTest, TheBuildingEndsBesideThePanelAndComesBack) {
    const NudgeCase& c = GetParam();
    const Vector3 start = camera->transform()->position();
    PanelViewNudge nudge;
    nudge.RaiseAbove(camera, building, panel, kFrontDepth);
    const Vector3 moved = camera->transform()->position();
    if (!c.moves) {
        EXPECT_EQ(moved, start);
    } else if (c.sidePanel) {
        EXPECT_NEAR(OnScreen(building->position()).x, static_cast<float>(c.width) - 800 - kMargin, 0.5f);
        EXPECT_GT(moved.x, start.x);
        EXPECT_EQ(moved.z, start.z) << "beside a side panel the building moves left only";
    } else {
        EXPECT_NEAR(OnScreen(Front()).y, 700 + kMargin, 0.5f);
        EXPECT_LT(moved.z, start.z);
        EXPECT_EQ(moved.x, start.x) << "above a bottom panel the building moves up only";
    }
    EXPECT_EQ(moved.y, start.y);

    nudge.Undo();
    EXPECT_NEAR(camera->transform()->position().x, start.x, 1e-3f);
    EXPECT_NEAR(camera->transform()->position().z, start.z, 1e-3f);
    nudge.Undo();
    EXPECT_NEAR(camera->transform()->position().z, start.z, 1e-3f) << "undoing twice moves nothing";
}

// A raise first undoes the one before it, so the camera ends where a single raise from the start puts
// it, and one undo brings it home: whether the next building is clear of the panel from the start, needs
// a longer move, or the panel has closed in between.
class PanelViewNudgeAgainTest : public PanelViewNudgeTest {};

TEST_P(PanelViewNudgeAgainTest, EachRaiseStartsFromThePreviousOnesUndo) {
    const NudgeCase& c = GetParam();
    const Vector3 start = camera->transform()->position();
    const Vector3 first = building->position();
    // On both screens the middle of the map is clear of the panel, and this one is far behind it.
    const Vector3 clear{0, 0, 0};
    const Vector3 far = c.sidePanel ? Vector3{700, 0, -50} : Vector3{0, 0, -400};
    PanelViewNudge nudge;
    nudge.RaiseAbove(camera, building, panel, kFrontDepth);
    const Vector3 moved = camera->transform()->position();
    ASSERT_NE(moved, start);

    building->SetPosition(clear);
    nudge.RaiseAbove(camera, building, panel, kFrontDepth);
    EXPECT_NEAR(camera->transform()->position().x, start.x, 1e-3f) << "a building clear from the start needs no move";
    EXPECT_NEAR(camera->transform()->position().z, start.z, 1e-3f) << "a building clear from the start needs no move";

    building->SetPosition(first);
    nudge.RaiseAbove(camera, building, panel, kFrontDepth);
    EXPECT_NEAR(camera->transform()->position().x, moved.x, 1e-3f) << "the same building, the same move";
    EXPECT_NEAR(camera->transform()->position().z, moved.z, 1e-3f) << "the same building, the same move";

    building->SetPosition(far);
    nudge.RaiseAbove(camera, building, panel, kFrontDepth);
    if (c.sidePanel) {
        EXPECT_NEAR(OnScreen(building->position()).x, static_cast<float>(c.width) - 800 - kMargin, 0.5f);
    } else {
        EXPECT_NEAR(OnScreen(Front()).y, 700 + kMargin, 0.5f);
    }
    nudge.Undo();
    EXPECT_NEAR(camera->transform()->position().x, start.x, 1e-3f) << "one undo after a longer move brings it home";
    EXPECT_NEAR(camera->transform()->position().z, start.z, 1e-3f) << "one undo after a longer move brings it home";

    building->SetPosition(first);
    nudge.RaiseAbove(camera, building, panel, kFrontDepth);
    panel->SetActive(false);
    nudge.RaiseAbove(camera, building, panel, kFrontDepth);
    EXPECT_NEAR(camera->transform()->position().x, start.x, 1e-3f) << "a raise with the panel closed only undoes";
    EXPECT_NEAR(camera->transform()->position().z, start.z, 1e-3f) << "a raise with the panel closed only undoes";
    nudge.Undo();
    EXPECT_NEAR(camera->transform()->position().x, start.x, 1e-3f);
    EXPECT_NEAR(camera->transform()->position().z, start.z, 1e-3f);
    nudge.Undo();
    EXPECT_NEAR(camera->transform()->position().z, start.z, 1e-3f) << "undoing twice moves nothing";
}

// Tall screen: 4.68 pixels a unit, the panel's top plus the margin at z = -92. Wide screen: 2.16
// pixels a unit, the side panel's left edge less the margin at x = 153.
const NudgeCase kBehindThePanel{"behind the panel", 1080, 2340, false, true, {30, 0, -200}, true};
const NudgeCase kBehindASidePanel{"behind a side panel", 2340, 1080, true, true, {250, 0, 20}, true};

INSTANTIATE_TEST_SUITE_P(
    Cases, PanelViewNudgeTest,
    ::testing::Values(NudgeCase{"already above the panel", 1080, 2340, false, true, {0, 0, 0}, false},
                      kBehindThePanel,
                      NudgeCase{"below the screen", 1080, 2340, false, true, {0, 0, -400}, true},
                      NudgeCase{"just inside the margin", 1080, 2340, false, true, {0, 0, -85}, true},
                      NudgeCase{"the panel closed", 1080, 2340, false, false, {0, 0, -200}, false},
                      kBehindASidePanel,
                      NudgeCase{"right of the screen", 2340, 1080, true, true, {700, 0, -50}, true},
                      NudgeCase{"left of a side panel", 2340, 1080, true, true, {0, 0, 0}, false},
                      NudgeCase{"a side panel closed", 2340, 1080, true, false, {250, 0, 0}, false}),
    NameByWhat{});

// The first raise has to move the camera for the next ones to show where they start from.
INSTANTIATE_TEST_SUITE_P(Cases, PanelViewNudgeAgainTest, ::testing::Values(kBehindThePanel, kBehindASidePanel),
                         NameByWhat{});

}  // namespace
}  // namespace fi::testing
