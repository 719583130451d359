// Every text the default map shows reads on a phone: rendered at 1080 x 2340 at the start, after the
// tutorial and in a late game the balance bot played for an hour, each world label and each screen
// text keeps a contrast of 4.5:1 or more against the pixels it is drawn on, is at least a phone's
// legible size, and no two world labels, nor a label and the screen UI, overlap. The marks that stand
// for something on a button (a price's coin) read on it as its text does.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "game/GameTypes.h"
#include "game/goods/GoodsMark.h"
#include "platform/core/Engine.h"
#include "platform/host/GameHost.h"
#include "platform/host/SimRunner.h"
#include "platform/host/SimScript.h"
#include "platform/scenefile/ScenePath.h"
#include "platform/ui/UI.h"
#include "render/GlTestContext.h"
#include "render/RenderTarget.h"
#include "render/SceneRenderer.h"
#include "render/WorldLabelPlacement.h"
#include "support/DefaultMap.h"
#include "support/GreedyHour.h"
#include "support/TempFolder.h"

namespace fi::testing {
using namespace fi::render;
namespace {

constexpr int kWidth = 1080;
constexpr int kHeight = 2340;
constexpr float kMinContrast = 4.5f;
// A coin's face against the gold button it stands on: not text, so not 4.5:1, but a step the eye sees
// at a glance on a phone. A face of #ffc107 on the #ffb300 button, about 1.10:1, read as a dark ring
// with the button showing through; the paler faces stand 1.17:1 and more off it.
constexpr float kMinFaceStep = 1.15f;
// The smallest screen text a phone player reads without strain, as a line in pixels at 1080 x 2340.
constexpr float kMinScreenTextPixels = 28.0f;

float Channel(float c) { return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f); }
float Luminance(float r, float g, float b) { return 0.2126f * Channel(r) + 0.7152f * Channel(g) + 0.0722f * Channel(b); }
float Contrast(float la, float lb) { return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f); }

struct Picture {
    std::vector<uint8_t> rgba;  // top-down rows
    // The colour most of a rectangle's pixels have: what the text stands on (its glyphs are few).
    std::array<float, 3> Behind(const ScreenRect& r) const {
        std::map<int, std::pair<int, std::array<float, 3>>> buckets;
        const int x0 = std::clamp(static_cast<int>(r.x), 0, kWidth - 1), x1 = std::clamp(static_cast<int>(r.x + r.w), 0, kWidth);
        const int y0 = std::clamp(static_cast<int>(r.y), 0, kHeight - 1), y1 = std::clamp(static_cast<int>(r.y + r.h), 0, kHeight);
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                const size_t i = (static_cast<size_t>(kHeight - 1 - y) * kWidth + static_cast<size_t>(x)) * 4;
                const int key = (rgba[i] >> 3) << 10 | (rgba[i + 1] >> 3) << 5 | (rgba[i + 2] >> 3);
                auto& b = buckets[key];
                b.first += 1;
                for (int k = 0; k < 3; ++k) b.second[k] += rgba[i + k] / 255.0f;
            }
        std::pair<int, std::array<float, 3>> best{0, {}};
        for (auto& [key, b] : buckets)
            if (b.first > best.first) best = b;
        for (float& c : best.second) c /= static_cast<float>(std::max(best.first, 1));
        return best.second;
    }
};

class LabelLegibilityTest : public GlTest {
protected:
    void Load(const std::string& storePath) {
        ASSERT_TRUE(LoadDefaultMap(host, kWidth, kHeight, storePath));
        std::string error;
        ASSERT_TRUE(renderer.Init(error)) << error;
        ASSERT_TRUE(target.Create(kWidth, kHeight, error)) << error;
    }
    void Play(const std::string& scriptJson, double seconds) {
        SimScriptParse script = ParseSimScript(scriptJson, "legibility");
        ASSERT_TRUE(script.ok) << script.error;
        SimRunResult run = RunSimulation(host, script.script, SimFramesFor(seconds, host.fps()), nullptr, "legibility");
        ASSERT_TRUE(run.ok) << run.error;
    }

    // Renders the frame and checks every text in it (of the screen texts, with `only`, just those
    // under these objects); returns the world labels as placed.
    std::vector<WorldLabel> CheckEveryText(const std::string& moment, const std::vector<const GameObject*>& only = {}) {
        SCOPED_TRACE(moment);
        target.Bind();
        renderer.Render(host.scene(), kWidth, kHeight, &host.services().ads->Overlay());
        Picture picture{ReadPixelsTopDown(kWidth, kHeight)};
        const std::vector<WorldLabel> labels = renderer.drawList().labels;
        const std::vector<ScreenRect> ui = ScreenUiRects(host.scene());
        const float minLabel = MinLabelPixels(kWidth, kHeight);

        int shown = 0;
        for (size_t i = 0; i < labels.size(); ++i) {
            const WorldLabel& l = labels[i];
            if (!l.shown) continue;
            shown += 1;
            const auto bg = picture.Behind(l.backing);
            EXPECT_GE(Contrast(Luminance(l.color.r, l.color.g, l.color.b), Luminance(bg[0], bg[1], bg[2])), kMinContrast)
                << "world label \"" << l.text << "\" of " << l.object->name;
            EXPECT_GE(l.pixelSize, minLabel) << l.text;
            for (const ScreenRect& r : ui) EXPECT_FALSE(Overlap(l.backing, r)) << "\"" << l.text << "\" under the screen UI";
            for (size_t j = i + 1; j < labels.size(); ++j) {
                if (labels[j].shown) {
                    EXPECT_FALSE(Overlap(l.backing, labels[j].backing)) << "\"" << l.text << "\" and \"" << labels[j].text << "\"";
                }
            }
        }
        EXPECT_GT(shown, 0);

        // Screen texts: on whatever their panel or button draws behind them. A text a later panel
        // covers (the loading screen over the map's UI) is not what the player reads.
        const std::vector<Drawn> drawn = DrawOrder();
        host.scene().ForEachObject([&](GameObject* o) {
            auto* text = o->GetComponent<Text>();
            auto* rect = o->GetComponent<UIRect>();
            if (!text || !rect || text->text.empty() || !o->activeInHierarchy()) return;
            if (!only.empty() && std::none_of(only.begin(), only.end(), [o](const GameObject* root) {
                    for (const Transform* t = o->transform(); t; t = t->parent())
                        if (t->gameObject() == root) return true;
                    return false;
                }))
                return;
            for (const Transform* t = o->transform(); t; t = t->parent())
                if (auto* b = t->gameObject()->GetComponent<Button>(); b && !b->interactable) return;  // greyed out on purpose
            const ScreenRect r = rect->ScreenRectangle();
            if (r.w <= 0 || r.h <= 0 || r.x >= kWidth || r.y >= kHeight || r.x + r.w <= 0 || r.y + r.h <= 0) return;
            if (Covered(drawn, o, r)) return;
            const auto bg = picture.Behind(r);
            EXPECT_GE(Contrast(Luminance(text->color.r, text->color.g, text->color.b), Luminance(bg[0], bg[1], bg[2])),
                      kMinContrast)
                << "screen text \"" << text->text << "\" at " << o->name;
            EXPECT_GE(text->fontSize * rect->ScreenScale().y, kMinScreenTextPixels) << "screen text \"" << text->text << "\"";
        });
        return labels;
    }

    // Renders the frame and checks that each price's coin reads on its button in every palette: the
    // coin's outer ink (its own image; a face inside it lies on that) against what the button draws,
    // and its paler face, which must stand visibly off the button's gold for the coin to read as a coin.
    void CheckCoinMarks(const std::string& moment) {
        SCOPED_TRACE(moment);
        target.Bind();
        renderer.Render(host.scene(), kWidth, kHeight, &host.services().ads->Overlay());
        Picture picture{ReadPixelsTopDown(kWidth, kHeight)};
        int checked = 0;
        for (const char* row : {"SpeedRow", "StockRow", "ShipRow"}) {
            const std::string button = std::string("Canvas/UpgradePanel/") + row + "/Button";
            const GameObject* b = ScenePath::Find(host.scene(), button).object;
            const GameObject* cost = ScenePath::Find(host.scene(), button + "/Cost").object;
            ASSERT_TRUE(b && cost) << button;
            const auto bg = picture.Behind(b->GetComponent<UIRect>()->ScreenRectangle());
            // Children 0 to 2 of a cost label are the coins of its three forms; one is shown.
            for (int form = 0; form < 3; ++form) {
                const GameObject* coin = cost->transform()->GetChild(form)->gameObject();
                if (!coin->activeInHierarchy()) continue;
                const Image* image = coin->GetComponent<Image>();
                ASSERT_NE(image, nullptr) << coin->name;
                EXPECT_GE(Contrast(Luminance(image->color.r, image->color.g, image->color.b), Luminance(bg[0], bg[1], bg[2])),
                          kMinContrast)
                    << "the coin " << coin->name << " on the " << row << "'s price";
                ASSERT_EQ(coin->transform()->childCount(), 1) << coin->name << " has a face";
                const GameObject* face = coin->transform()->GetChild(0)->gameObject();
                const Image* faceImage = face->GetComponent<Image>();
                ASSERT_TRUE(face->activeInHierarchy() && faceImage) << coin->name << "'s face";
                EXPECT_GE(Contrast(Luminance(faceImage->color.r, faceImage->color.g, faceImage->color.b),
                                   Luminance(bg[0], bg[1], bg[2])),
                          kMinFaceStep)
                    << "the face of " << coin->name << " on the " << row << "'s button";
                checked += 1;
            }
        }
        EXPECT_EQ(checked, 3) << "each price shows one coin";
    }

    struct Drawn {
        const GameObject* object;
        ScreenRect rect;
        bool opaqueImage;
    };
    // The screen UI in the order it is drawn: canvases by sorting order, each parent before its children.
    std::vector<Drawn> DrawOrder() {
        std::vector<std::pair<int, const GameObject*>> canvases;
        host.scene().ForEachObject([&](GameObject* o) {
            if (!o->activeInHierarchy() || !o->GetComponent<Canvas>()) return;
            const Transform* p = o->transform()->parent();
            if (p && UI::CanvasOf(p->gameObject())) return;
            canvases.emplace_back(o->GetComponent<Canvas>()->sortingOrder, o);
        });
        std::stable_sort(canvases.begin(), canvases.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        std::vector<Drawn> out;
        std::function<void(const GameObject*)> visit = [&](const GameObject* o) {
            if (!o->activeInHierarchy()) return;
            if (auto* rect = o->GetComponent<UIRect>()) {
                auto* image = o->GetComponent<Image>();
                out.push_back({o, rect->ScreenRectangle(), image && image->color.a > 0.5f});
            }
            for (const Transform* c : o->transform()->children()) visit(c->gameObject());
        };
        for (const auto& [order, o] : canvases) visit(o);
        return out;
    }
    static bool Covered(const std::vector<Drawn>& drawn, const GameObject* text, const ScreenRect& r) {
        const Vector2 centre{r.x + r.w * 0.5f, r.y + r.h * 0.5f};
        bool after = false;
        for (const Drawn& d : drawn) {
            if (d.object == text) {
                after = true;
                continue;
            }
            if (!after || !d.opaqueImage || !d.rect.Contains(centre)) continue;
            // The text's own decorations (a cost's coin) sit beside it, not over it.
            bool own = false;
            for (const Transform* t = d.object->transform(); t; t = t->parent()) own = own || t->gameObject() == text;
            if (!own) return true;
        }
        return false;
    }

    // Every city on the screen and clear of the screen UI shows its name.
    void ExpectCityNamesShown(const std::vector<WorldLabel>& labels) {
        for (const WorldLabel& l : labels)
            if (l.object->name == "CityName") {
                bool underUi = false;
                for (const ScreenRect& r : ScreenUiRects(host.scene())) underUi = underUi || Overlap(l.backing, r);
                if (!underUi) {
                    EXPECT_TRUE(l.shown) << "the name " << l.text << " is hidden";
                }
            }
    }

    GameHost host;
    SceneRenderer renderer;
    RenderTarget target;
    TempFolder dir;
};

TEST_F(LabelLegibilityTest, AtTheStartEveryTextReads) {
    Load(dir.File("store"));
    if (HasFatalFailure()) return;
    Play(R"({"steps": [{"at": 1.0, "click": "Canvas/LoadingMenu/ConsentDialog/Accept"}]})", 4);
    ExpectCityNamesShown(CheckEveryText("start"));
}

TEST_F(LabelLegibilityTest, AfterTheTutorialEveryTextReads) {
    Load(dir.File("store"));
    if (HasFatalFailure()) return;
    std::ifstream in(FREIGHT_TESTS_DIR "/../web/tests/fixtures/tutorial.json");
    ASSERT_TRUE(in);
    std::stringstream script;
    script << in.rdbuf();
    Play(script.str(), 130);
    ExpectCityNamesShown(CheckEveryText("after the tutorial"));
}

// The upgrade panel's rows: levels, values, costs and the small captions under each level ("units/s",
// "crates", "per route"), as the tutorial first opens the panel.
TEST_F(LabelLegibilityTest, WithAFactorysUpgradePanelOpenEveryTextReads) {
    Load(dir.File("store"));
    if (HasFatalFailure()) return;
    std::ifstream in(FREIGHT_TESTS_DIR "/../web/tests/fixtures/tutorial.json");
    ASSERT_TRUE(in);
    // The tutorial up to its tap on the red factory, which opens the panel for the carrier upgrade.
    const nlohmann::json tutorial = nlohmann::json::parse(in);
    nlohmann::json script = {{"steps", nlohmann::json::array()}};
    double tapAt = -1;
    for (const nlohmann::json& step : tutorial["steps"]) {
        script["steps"].push_back(step);
        if (step.value("tap", "") == "Factory_Red_0") {
            tapAt = step["at"].get<double>();
            break;
        }
    }
    ASSERT_GT(tapAt, 0) << "the tutorial taps the red factory";
    Play(script.dump(), tapAt + 1);
    std::vector<const GameObject*> rows;
    for (const char* row : {"SpeedRow", "StockRow", "ShipRow"}) {
        const GameObject* caption = ScenePath::Find(host.scene(), std::string("Canvas/UpgradePanel/") + row + "/Unit").object;
        ASSERT_NE(caption, nullptr) << row;
        ASSERT_TRUE(caption->activeInHierarchy()) << "tapping the red factory opens its upgrade panel";
        rows.push_back(caption->transform()->parent()->gameObject());
    }
    CheckEveryText("upgrade panel open", rows);

    // The tutorial's pointer to the carrier button and the prices' coins, in the usual palette and in
    // the colour-blind one.
    const GameObject* pointer = ScenePath::Find(host.scene(), "Canvas/UpgradePanel/Stage_5/Arrow").object;
    ASSERT_NE(pointer, nullptr);
    ASSERT_TRUE(pointer->activeInHierarchy()) << "the tutorial points at the carrier button";
    // The colour-blind palette repaints only goods-coloured parts, neither the pointer nor the coins;
    // the second pass checks they still read on whatever stands behind them once those are repainted.
    for (bool colorBlind : {false, true}) {
        GoodsMark::PaintAll(host.scene(), colorBlind);
        const std::string palette = colorBlind ? ", colour-blind palette" : "";
        CheckEveryText("the tutorial's pointer" + palette, {pointer});
        CheckCoinMarks("the prices' coins" + palette);
    }

    // Each factory kind's panel shows its own title on a backing of its goods colour, in the usual
    // palette and in the colour-blind one.
    const char* kinds[] = {"Red", "Green", "Yellow", "Blue", "Biruza"};
    for (bool colorBlind : {false, true}) {
        GoodsMark::PaintAll(host.scene(), colorBlind);
        for (const char* shown : kinds) {
            const GameObject* title = nullptr;
            for (const char* kind : kinds) {
                GameObject* t = ScenePath::Find(host.scene(), std::string("Canvas/UpgradePanel/Title_") + kind).object;
                ASSERT_NE(t, nullptr) << kind;
                t->SetActive(kind == std::string(shown));
                if (kind == std::string(shown)) title = t;
            }
            CheckEveryText(std::string(shown) + " factory's title" + (colorBlind ? ", colour-blind palette" : ""), {title});
        }
    }
}

#ifdef FREIGHT_GREEDY_HOUR_DIR
// The late game is the store the greedy bot's hour leaves (played once for every test that reads it).
using GreedyHourLabelLegibilityTest = LabelLegibilityTest;

TEST_F(GreedyHourLabelLegibilityTest, InALateGameEveryTextReads) {
    ASSERT_TRUE(GreedyHourPlayed());
    const std::string store = dir.File("late");
    std::filesystem::copy_file(GreedyHourStore(), store);
    Load(store);
    if (HasFatalFailure()) return;
    Play(R"({"steps": []})", 3);
    const std::vector<WorldLabel> labels = CheckEveryText("late game");
    ExpectCityNamesShown(labels);
}
#endif

}  // namespace
}  // namespace fi::testing
