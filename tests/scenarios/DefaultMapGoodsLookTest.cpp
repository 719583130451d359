// On the default map every kind of goods shows its own shape wherever it appears (stock and input
// markers, carriers' cargo, city demand rows, the upgrade panel's titles), and the colour-blind
// setting in the settings panel repaints them all in the strong palette, stays stored, and holds for
// cargo put on routes later.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>

#include "support/DefaultMapSession.h"
#include "game/flow/GameController.h"
#include "game/goods/GoodsLook.h"
#include "game/goods/GoodsMark.h"
#include "support/TempFolder.h"
#include "platform/store/FilePreferencesStore.h"

namespace fi::testing {
namespace {

bool Near(const Color& a, const Color& b) {
    return std::fabs(a.r - b.r) < 0.01f && std::fabs(a.g - b.g) < 0.01f && std::fabs(a.b - b.b) < 0.01f;
}

// Visits every object below `t`, with the goods kind of the nearest mark above it (or none).
void Walk(Transform* t, const std::string& kind, const std::function<void(GameObject*, const std::string&)>& fn) {
    std::string k = kind;
    if (auto* mark = t->gameObject()->GetComponent<GoodsMark>()) k = mark->Kind;
    fn(t->gameObject(), k);
    for (Transform* c : t->children()) Walk(c, k, fn);
}

void WalkMap(Scene& scene, const std::function<void(GameObject*, const std::string&)>& fn) {
    for (GameObject* root : scene.roots()) Walk(root->transform(), "", fn);
    for (GameObject* tmpl : scene.templates()) Walk(tmpl->transform(), "", fn);
}

// The markers that stand for one unit of goods: factory stock crates, input markers, cargo crates and
// the city demand rows' swatches.
bool IsGoodsMarker(const GameObject* o) {
    return o->name.rfind("Crate", 0) == 0 || o->name.rfind("Unit", 0) == 0 || o->name == "Swatch";
}

void StoreFinishedTutorial(const std::string& path) {
    FilePreferencesStore store(path);
    store.SetInt("Obuch", 1);
    store.SetInt("ConsentAccept", 1);
    store.Save();
}

TEST(DefaultMapGoodsLook, EveryGoodsMarkerHasItsKindsShapeAndEveryTitleItsSymbol) {
    TempFolder dir;
    DefaultMapSession s(dir.File("store"));
    ASSERT_TRUE(s.loaded());
    std::map<std::string, int> markersOfKind;
    WalkMap(s.scene(), [&](GameObject* o, const std::string& kind) {
        auto* mesh = o->GetComponent<MeshRenderer>();
        if (!mesh || !IsGoodsMarker(o)) return;
        ASSERT_FALSE(kind.empty()) << o->name << " under " << o->transform()->parent()->gameObject()->name
                                   << " shows goods but follows no goods mark";
        const GoodsLook* look = FindGoodsLook(kind);
        ASSERT_NE(look, nullptr) << kind;
        EXPECT_EQ(mesh->shape, look->meshShape) << kind << " marker " << o->name;
        EXPECT_TRUE(Near(mesh->color, look->usual)) << kind << " marker " << o->name;
        markersOfKind[kind] += 1;
    });
    for (const GoodsLook& look : GoodsLooks()) EXPECT_GT(markersOfKind[std::string(look.kind)], 0) << look.kind;

    for (const auto& [title, kind] : std::map<std::string, std::string>{
             {"Title_Red", "Red"}, {"Title_Green", "Green"}, {"Title_Blue", "Blue"}, {"Title_Yellow", "Yellow"},
             {"Title_Biruza", "Biruza"}}) {
        auto* symbol = s.Get<Image>("Canvas/UpgradePanel/" + title + "/Symbol");
        ASSERT_NE(symbol, nullptr) << title;
        EXPECT_EQ(symbol->sprite, FindGoodsLook(kind)->symbol) << title;
    }
}

TEST(DefaultMapGoodsLook, TheColourBlindSettingRepaintsEveryKindIsStoredAndHoldsForNewCargo) {
    TempFolder dir;
    StoreFinishedTutorial(dir.File("store"));
    {
        DefaultMapSession s(dir.File("store"));
        ASSERT_TRUE(s.loaded());
        s.Seconds(2);
        ASSERT_TRUE(s.Click("Canvas/HUD/SettingsButton"));
        ASSERT_TRUE(s.Click("Canvas/SettingsMenu/ColorBlind_On_Button"));
        EXPECT_TRUE(s.Shown("Canvas/SettingsMenu/ColorBlind_Off_Button"));
        EXPECT_EQ(s.Get<GameController>("GameController")->ColorBlind, 1);
        int repainted = 0;
        WalkMap(s.scene(), [&](GameObject* o, const std::string& kind) {
            auto* mesh = o->GetComponent<MeshRenderer>();
            if (!mesh || !IsGoodsMarker(o) || kind.empty()) return;
            EXPECT_TRUE(Near(mesh->color, FindGoodsLook(kind)->strong)) << kind << " marker " << o->name;
            repainted += 1;
        });
        EXPECT_GT(repainted, 0);
        // A route drawn now carries cargo cloned from the templates: strong as well.
        ASSERT_TRUE(s.Click("Canvas/SettingsMenu/Close"));
        ASSERT_TRUE(s.Drag("Factory_Red_0", "City_Port"));
        s.Seconds(1);
        int cargoCrates = 0;
        for (GameObject* root : s.scene().roots())
            if (root->name == "Factory_Red_0_to_City_Port")
                Walk(root->transform(), "", [&](GameObject* o, const std::string& kind) {
                    auto* mesh = o->GetComponent<MeshRenderer>();
                    if (mesh && kind == "Red" && IsGoodsMarker(o)) {
                        EXPECT_TRUE(Near(mesh->color, FindGoodsLook("Red")->strong));
                        cargoCrates += 1;
                    }
                });
        EXPECT_GT(cargoCrates, 0);
        s.host.Quit();  // saved as the game is left, like every setting
    }
    {
        DefaultMapSession s(dir.File("store"));
        ASSERT_TRUE(s.loaded());
        s.Seconds(2);
        EXPECT_EQ(s.Get<GameController>("GameController")->ColorBlind, 1);
        EXPECT_FALSE(s.Shown("Canvas/SettingsMenu/ColorBlind_Off_Button"));  // the panel is closed
        EXPECT_TRUE(s.At("Canvas/SettingsMenu/ColorBlind_Off_Button")->activeSelf());
        auto* swatch = s.Get<MeshRenderer>("City_Port/Labels/ResPanel/RedRow/Swatch");
        ASSERT_NE(swatch, nullptr);
        EXPECT_TRUE(Near(swatch->color, FindGoodsLook("Red")->strong));

        // And back.
        ASSERT_TRUE(s.Click("Canvas/HUD/SettingsButton"));
        ASSERT_TRUE(s.Click("Canvas/SettingsMenu/ColorBlind_Off_Button"));
        EXPECT_TRUE(Near(swatch->color, FindGoodsLook("Red")->usual));
        EXPECT_TRUE(s.Shown("Canvas/SettingsMenu/ColorBlind_On_Button"));
    }
}

}  // namespace
}  // namespace fi::testing
