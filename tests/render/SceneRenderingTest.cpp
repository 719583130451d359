// Frames rendered offscreen and read back: the map's meshes, a route line, the screen UI, labels,
// particles and the advert overlay appear where the scene puts them, and a tap on what is seen hits
// that object.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "platform/core/Engine.h"
#include "platform/services/AdsService.h"
#include "render/AdOverlayLayout.h"
#include "render/RenderTarget.h"
#include "render/SceneRenderer.h"
#include "render/GlTestContext.h"

namespace fi::testing {
using namespace fi::render;
namespace {

constexpr int kWidth = 400;
constexpr int kHeight = 800;

struct Rgb {
    int r, g, b;
};

class SceneRenderingTest : public testing::GlTest {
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
        // Looking straight down: world x to the right, world z up the screen, 40 pixels a unit.
        camera = MakeCamera({0, 50, 0}, {90, 0, 0}, 10);
        GameObject* ground = scene.CreateObject("Ground");
        ground->transform()->SetLocalScale({30, 1, 30});
        AddMesh(ground, "plane", {0.2f, 0.5f, 0.2f, 1});
    }

    Camera* MakeCamera(Vector3 position, Vector3 euler, float size) {
        GameObject* obj = scene.CreateObject("Main Camera");
        obj->tag = "MainCamera";
        obj->transform()->SetPosition(position);
        obj->transform()->SetEulerAngles(euler);
        Camera* cam = obj->AddComponent<Camera>();
        cam->orthographicSize = size;
        cam->backgroundColor = {0, 0, 0, 1};
        return cam;
    }

    static MeshRenderer* AddMesh(GameObject* obj, const char* shape, Color color) {
        auto* mr = obj->AddComponent<MeshRenderer>();
        mr->shape = shape;
        mr->color = color;
        return mr;
    }

    GameObject* AddBox(const char* name, Vector3 position, float size, Color color) {
        GameObject* obj = scene.CreateObject(name);
        obj->transform()->SetPosition(position);
        obj->transform()->SetLocalScale({size, size, size});
        AddMesh(obj, "box", color);
        return obj;
    }

    GameObject* AddCanvas() {
        GameObject* obj = scene.CreateObject("Canvas");
        auto* canvas = obj->AddComponent<Canvas>();
        canvas->referenceResolution = {kWidth, kHeight};
        return obj;
    }

    GameObject* AddImage(GameObject* parent, const char* name, Vector2 anchor, Vector2 position, Vector2 size, Color color) {
        GameObject* obj = scene.CreateObject(name, parent->transform());
        auto* rect = obj->AddComponent<UIRect>();
        rect->anchorMin = rect->anchorMax = rect->pivot = anchor;
        rect->anchoredPosition = position;
        rect->sizeDelta = size;
        obj->AddComponent<Image>()->color = color;
        return obj;
    }

    RenderStats Render(const AdOverlay* overlay = nullptr) {
        target.Bind();
        RenderStats stats = renderer.Render(scene, kWidth, kHeight, overlay);
        pixels = ReadPixelsTopDown(kWidth, kHeight);
        // For looking at a failing case: FREIGHT_RENDER_TEST_DUMP=folder writes each frame as a PNG.
        if (const char* dir = std::getenv("FREIGHT_RENDER_TEST_DUMP")) {
            std::string error;
            const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
            WritePng(std::string(dir) + "/" + info->name() + "-" + std::to_string(++frames) + ".png", kWidth, kHeight, error);
        }
        return stats;
    }

    // x from the left, y from the bottom, as the game counts screen pixels.
    Rgb At(float x, float y) const {
        int px = std::clamp(static_cast<int>(x), 0, kWidth - 1);
        int row = std::clamp(kHeight - 1 - static_cast<int>(y), 0, kHeight - 1);
        const uint8_t* p = &pixels[(static_cast<size_t>(row) * kWidth + static_cast<size_t>(px)) * 4];
        return {p[0], p[1], p[2]};
    }

    template <class Pred>
    int CountIn(const ScreenRect& r, Pred pred) const {
        int n = 0;
        for (int y = static_cast<int>(r.y); y < static_cast<int>(r.y + r.h); ++y)
            for (int x = static_cast<int>(r.x); x < static_cast<int>(r.x + r.w); ++x)
                if (pred(At(static_cast<float>(x), static_cast<float>(y)))) ++n;
        return n;
    }

    Scene scene;
    Camera* camera = nullptr;
    SceneRenderer renderer;
    RenderTarget target;
    std::vector<uint8_t> pixels;
    int frames = 0;
};

bool IsRed(Rgb c) { return c.r > 170 && c.g < 70 && c.b < 70; }
bool IsGround(Rgb c) { return c.g > 100 && c.r < 90 && c.b < 90; }

TEST_F(SceneRenderingTest, MeshesAppearLitWhereTheCameraProjectsThem) {
    // Its contact shadow would darken the ground just outside its edges: this looks at the box alone.
    AddBox("Factory", {-2.5f, 1, 5}, 2, {0.9f, 0.1f, 0.1f, 1})->GetComponent<MeshRenderer>()->castShadows = false;
    GameObject* ball = scene.CreateObject("City");
    ball->transform()->SetPosition({3, 1, -4});
    ball->transform()->SetLocalScale({3, 3, 3});
    AddMesh(ball, "sphere", {0.1f, 0.2f, 0.9f, 1});
    Render();

    Vector3 box = camera->WorldToScreenPoint({-2.5f, 1, 5});
    EXPECT_NEAR(box.x, 100, 0.5);
    EXPECT_NEAR(box.y, 600, 0.5);
    EXPECT_TRUE(IsRed(At(box.x, box.y)));
    // The box is 2 units (80 px) wide: red just inside its edges, ground just outside.
    EXPECT_TRUE(IsRed(At(box.x - 36, box.y + 36)));
    EXPECT_TRUE(IsGround(At(box.x - 46, box.y)));
    EXPECT_TRUE(IsGround(At(box.x, box.y + 46)));

    Vector3 city = camera->WorldToScreenPoint({3, 1, -4});
    Rgb c = At(city.x, city.y);
    EXPECT_GT(c.b, 170);
    EXPECT_LT(c.r, 70);
    // A sphere is round: its bounding square's corner shows the ground.
    EXPECT_TRUE(IsGround(At(city.x + 56, city.y + 56)));
    // The top facing the sun is brighter than the rim.
    EXPECT_GT(At(city.x, city.y).b, At(city.x + 58, city.y).b);
}

TEST_F(SceneRenderingTest, ARouteLineIsABandAlongItsPointsOverTheGround) {
    GameObject* route = scene.CreateObject("Route");
    auto* line = route->AddComponent<LineRenderer>();
    line->positions = {{-3, 0.05f, -5}, {3, 0.05f, -5}, {3, 0.05f, 2}};
    line->width = 1;
    line->color = {1, 1, 0, 1};
    Render();
    auto yellow = [](Rgb c) { return c.r > 200 && c.g > 200 && c.b < 90; };
    // First leg: screen y 200 from x 80 to 320, 40 px thick.
    EXPECT_TRUE(yellow(At(200, 200)));
    EXPECT_TRUE(yellow(At(100, 215)));
    EXPECT_FALSE(yellow(At(200, 230)));
    EXPECT_FALSE(yellow(At(60, 200)));
    // Second leg runs up the screen at x 320 to y 480.
    EXPECT_TRUE(yellow(At(320, 400)));
    EXPECT_FALSE(yellow(At(320, 500)));
    EXPECT_FALSE(yellow(At(360, 400)));
    // A line that is switched off is not drawn.
    line->enabled = false;
    Render();
    EXPECT_FALSE(yellow(At(200, 200)));
}

TEST_F(SceneRenderingTest, UiRectanglesAreDrawnWhereHitTestingFindsThem) {
    GameObject* canvas = AddCanvas();
    GameObject* panel = AddImage(canvas, "Panel", {0, 0}, {10, 10}, {120, 60}, {0.1f, 0.2f, 0.9f, 1});
    GameObject* buy = AddImage(canvas, "Buy", {1, 0}, {-10, 10}, {120, 60}, {1, 1, 1, 1});
    buy->AddComponent<Button>()->interactable = false;
    GameObject* sell = AddImage(canvas, "Sell", {1, 1}, {-10, -10}, {120, 60}, {1, 1, 1, 1});
    sell->AddComponent<Button>();
    Render();

    ScreenRect r = panel->GetComponent<UIRect>()->ScreenRectangle();
    EXPECT_EQ(UI::HitTest(scene, {r.x + r.w / 2, r.y + r.h / 2}), panel);
    auto blue = [](Rgb c) { return c.b > 180 && c.r < 80 && c.g < 100; };
    EXPECT_EQ(CountIn({r.x + 1, r.y + 1, r.w - 2, r.h - 2}, blue), static_cast<int>((r.w - 2) * (r.h - 2)));
    EXPECT_EQ(CountIn({r.x + r.w + 2, r.y, 20, r.h}, blue), 0);
    EXPECT_EQ(CountIn({r.x, r.y + r.h + 2, r.w, 20}, blue), 0);

    // A button that can be pressed shows its image as it is; one that cannot is greyed and faded.
    ScreenRect s = sell->GetComponent<UIRect>()->ScreenRectangle();
    ScreenRect b = buy->GetComponent<UIRect>()->ScreenRectangle();
    Rgb pressable = At(s.x + s.w / 2, s.y + s.h / 2);
    Rgb greyed = At(b.x + b.w / 2, b.y + b.h / 2);
    EXPECT_GT(pressable.r, 250);
    EXPECT_GT(pressable.b, 250);
    Rgb ground = At(b.x - 20, b.y + b.h / 2);
    EXPECT_LT(greyed.r, 200);
    EXPECT_GT(greyed.r, ground.r + 40);  // faded, but still seen over the ground
    buy->GetComponent<Button>()->interactable = true;
    Render();
    EXPECT_GT(At(b.x + b.w / 2, b.y + b.h / 2).r, 250);
    // Hidden UI is not drawn.
    panel->SetActive(false);
    Render();
    EXPECT_EQ(CountIn(r, blue), 0);
}

TEST_F(SceneRenderingTest, UiTextIsDrawnInsideItsRectangle) {
    GameObject* canvas = AddCanvas();
    GameObject* bar = AddImage(canvas, "MoneyBar", {0.5f, 1}, {0, -20}, {300, 80}, {1, 1, 1, 1});
    auto* text = bar->AddComponent<Text>();
    text->text = "12.5K";
    text->fontSize = 50;
    text->color = {0, 0, 0, 1};
    Render();
    ScreenRect r = bar->GetComponent<UIRect>()->ScreenRectangle();
    auto dark = [](Rgb c) { return c.r < 80 && c.g < 80 && c.b < 80; };
    int inside = CountIn(r, dark);
    EXPECT_GT(inside, 300);                   // glyph strokes
    EXPECT_LT(inside, static_cast<int>(r.w * r.h / 2));  // but not a filled box
    // The text is centred: the left and right margins hold no ink.
    EXPECT_EQ(CountIn({r.x, r.y, 40, r.h}, dark), 0);
    EXPECT_EQ(CountIn({r.x + r.w - 40, r.y, 40, r.h}, dark), 0);
    text->text = "";
    Render();
    EXPECT_EQ(CountIn(r, dark), 0);
}

TEST_F(SceneRenderingTest, LabelsAndPlayingParticlesShowAndStoppedOnesDoNot) {
    GameObject* label = scene.CreateObject("Price");
    label->transform()->SetPosition({-2, 2, -6});
    auto* tm = label->AddComponent<TextMesh>();
    tm->text = "100";
    tm->fontSize = 20;  // two units a line: 80 px
    tm->color = {1, 1, 1, 1};
    GameObject* fx = scene.CreateObject("TapEffect");
    fx->transform()->SetPosition({3, 1, 6});
    auto* ps = fx->AddComponent<ParticleSystem>();
    ps->color = {1, 0, 1, 1};
    ps->startSize = 3;
    ps->Play();
    Render();
    auto white = [](Rgb c) { return c.r > 200 && c.g > 200 && c.b > 200; };
    auto magenta = [](Rgb c) { return c.r > 150 && c.b > 150 && c.g < 90; };
    Vector3 l = camera->WorldToScreenPoint({-2, 2, -6});
    EXPECT_GT(CountIn({l.x - 60, l.y - 40, 120, 80}, white), 200);
    EXPECT_EQ(CountIn({l.x + 80, l.y - 40, 60, 80}, white), 0);
    Vector3 f = camera->WorldToScreenPoint({3, 1, 6});
    EXPECT_GT(CountIn({f.x - 40, f.y - 40, 80, 80}, magenta), 100);
    ps->Stop();
    Render();
    EXPECT_EQ(CountIn({f.x - 150, f.y - 150, 300, 300}, magenta), 0);
}

TEST_F(SceneRenderingTest, AShownAdvertCoversTheScreenAndShowsItsCloseControlOnlyOnceItCloses) {
    AddBox("Factory", {0, 1, 0}, 4, {0.9f, 0.1f, 0.1f, 1});
    AdOverlay ad;
    ad.showing = true;
    ad.secondsLeft = 3.2f;
    Render(&ad);
    EXPECT_FALSE(IsRed(At(kWidth / 2.0f, kHeight / 2.0f)));
    Rgb panel = At(20, kHeight / 2.0f);
    EXPECT_LT(panel.r + panel.g + panel.b, 120);
    AdOverlayLayout layout = AdOverlayLayout::ForScreen(kWidth, kHeight);
    const ScreenRect& close = layout.closeControl;
    auto brightness = [&] { Rgb c = At(close.x + close.w / 2, close.y + close.h * 0.92f); return c.r + c.g + c.b; };
    int hidden = brightness();
    EXPECT_LT(hidden, 120) << "no close control while the advert cannot be closed yet";
    ad.canClose = true;
    ad.secondsLeft = 0;
    Render(&ad);
    EXPECT_GT(brightness(), hidden + 300) << "the close control appears once it closes the advert";
    ad.showing = false;
    Render(&ad);
    EXPECT_TRUE(IsRed(At(kWidth / 2.0f, kHeight / 2.0f)));
}

TEST_F(SceneRenderingTest, ManyIdenticalObjectsDrawInOneCallPerShape) {
    for (int i = 0; i < 300; ++i) {
        Color c = i % 3 == 0 ? Color{1, 0, 0, 1} : i % 3 == 1 ? Color{0, 0, 1, 1} : Color{1, 1, 0, 1};
        AddBox("Marker", {static_cast<float>(i % 20) * 0.5f - 4.75f, 0.2f, static_cast<float>(i / 20) * 0.5f - 7}, 0.3f, c);
    }
    RenderStats stats = Render();
    EXPECT_EQ(stats.meshInstances, 301u);  // the markers and the ground
    EXPECT_EQ(stats.drawCalls, 2);         // boxes, plane
    // Each marker keeps its own colour in the shared call.
    Vector3 first = camera->WorldToScreenPoint({-4.75f, 0.2f, -7});
    Vector3 second = camera->WorldToScreenPoint({-4.25f, 0.2f, -7});
    EXPECT_TRUE(IsRed(At(first.x, first.y)));
    Rgb blue = At(second.x, second.y);
    EXPECT_GT(blue.b, 170);
    EXPECT_LT(blue.r, 70);
}

TEST_F(SceneRenderingTest, ATapOnWhatIsSeenHitsThatObjectUnderATiltedCamera) {
    // A tilted, turned camera, where a projection that differs from the screen rays would miss.
    camera->gameObject()->SetActive(false);
    Camera* tilted = MakeCamera({6, 30, -22}, {52, -14, 0}, 9);
    GameObject* box = AddBox("Factory", {-3, 1, 4}, 2.5f, {0.9f, 0.1f, 0.1f, 1});
    box->AddComponent<BoxCollider>()->size = {1, 1, 1};
    Render();
    // The middle of the red pixels the player sees.
    double sx = 0, sy = 0;
    int n = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            if (IsRed(At(static_cast<float>(x), static_cast<float>(y)))) sx += x, sy += y, ++n;
    ASSERT_GT(n, 500);
    Vector2 seen{static_cast<float>(sx / n), static_cast<float>(sy / n)};
    RaycastHit hit;
    ASSERT_TRUE(scene.physics().Raycast(tilted->ScreenPointToRay(seen), hit));
    EXPECT_EQ(hit.gameObject(), box);
    // And the engine's own projection of the box's centre lands among those pixels.
    Vector3 projected = tilted->WorldToScreenPoint({-3, 1, 4});
    EXPECT_TRUE(IsRed(At(projected.x, projected.y)));
}

}  // namespace
}  // namespace fi::testing
