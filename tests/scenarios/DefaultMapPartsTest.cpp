// The default map has every part the game reads by child index where the game's layout names it:
// buildings, the routes their drag lines stamp out, factories' stock and tiers, cargo models, cities
// and the upgrade panel. A map whose generator moves a part fails here, naming the object.
#include <gtest/gtest.h>

#include <set>

#include "support/DefaultMapSession.h"
#include "game/BuildingLayout.h"
#include "game/cities/CityController.h"
#include "game/cities/CityLayout.h"
#include "game/production/FactoryLayout.h"
#include "game/production/FactorySC.h"
#include "game/routes/CargoLayout.h"
#include "game/routes/ConnectionController.h"
#include "game/routes/LineController.h"
#include "game/routes/LineMoverObject.h"
#include "game/routes/RouteLayout.h"
#include "game/ui/UIController.h"
#include "game/ui/UpgradePanelLayout.h"
#include "support/TempFolder.h"

namespace fi::testing {
namespace {

// Ten stock levels, ten speed levels and five city levels.
constexpr int kStockLevels = 10;
// Compared for equality with the number of tier models, so both a missing and an extra model fail.
constexpr int kSpeedLevels = 10;
// Used from both sides: levels 1 to 5 must each have a label anchor, and level 6 must have no
// model.
constexpr int kCityLevels = 5;

// Collects at most one T per object, in the order the scene visits them. The pointers still belong
// to the scene, so the list must not be used after the session that owns it is gone.
template <class T>
std::vector<T*> All(Scene& scene) {
    std::vector<T*> found;
    scene.ForEachObject([&](GameObject* o) {
        if (T* c = o->GetComponent<T>()) found.push_back(c);
    });
    return found;
}

// A failed ASSERT in these void helpers leaves only the helper. The calling loop goes on to the
// next object, so one run can report several broken buildings; this is why each message carries
// the object's name.
void ExpectBuildingParts(Transform* root) {
    const std::string& name = root->gameObject()->name;
    Transform* anchor = BuildingLayout::RouteAnchorOf(root);
    ASSERT_NE(anchor, nullptr) << name;
    EXPECT_NE(BuildingLayout::LaneMarkerOf(anchor, 0), nullptr) << name;
    EXPECT_NE(BuildingLayout::LaneMarkerOf(anchor, 1), nullptr) << name;
    Transform* touch = BuildingLayout::TouchPointOf(root);
    ASSERT_NE(touch, nullptr) << name;
    EXPECT_NE(touch->gameObject()->GetComponent<SphereCollider>(), nullptr) << name << ": the touch point has no collider";
    EXPECT_EQ(touch->gameObject()->tag, root->gameObject()->tag) << name;
    // Three steps up must land exactly on the building. Wrapping the touch point in one more
    // holder, or taking one away, fails here even if the layout still finds it.
    EXPECT_EQ(touch->parent()->parent()->parent(), root) << name << ": the root is the touch point's third ancestor";
}

// Checks the building's own line template rather than a drawn route, so the geometry must still be
// inactive and every carrier slot still empty.
void ExpectRouteTemplateParts(const std::string& building, Transform* liner) {
    Transform* geometry = RouteLayout::GeometryOf(liner);
    ASSERT_NE(geometry, nullptr) << building;
    EXPECT_NE(geometry->gameObject()->GetComponent<LineController>(), nullptr) << building;
    EXPECT_FALSE(geometry->gameObject()->activeSelf()) << building << ": the route geometry waits for its layout";
    // The count is exact, so the loop below, from 0 to kSegmentHolders - 1, covers every holder
    // there is.
    EXPECT_EQ(geometry->childCount(), RouteLayout::kSegmentHolders) << building;
    for (int k = 0; k < RouteLayout::kSegmentHolders; ++k) {
        Transform* slot = RouteLayout::CarrierSlotOf(geometry, k);
        ASSERT_NE(slot, nullptr) << building << " segment holder " << k;
        EXPECT_NE(slot->gameObject()->GetComponent<LineMoverObject>(), nullptr) << building << " slot " << k;
        EXPECT_EQ(RouteLayout::CargoModelOf(slot), nullptr) << building << ": slot " << k << " starts empty";
    }
}

void ExpectCargoParts(const std::string& factory, GameObject* shipTemplate) {
    // Must come first: the lines below, and even their failure messages, read through this
    // pointer.
    ASSERT_NE(shipTemplate, nullptr) << factory << " has no ship template";
    Transform* markers = CargoLayout::StockMarkerGroupOf(shipTemplate->transform());
    ASSERT_NE(markers, nullptr) << shipTemplate->name;
    EXPECT_GT(markers->childCount(), 0) << shipTemplate->name << ": a cargo model with no stock markers carries nothing";
    Transform* money = CargoLayout::MoneyEffectOf(shipTemplate->transform());
    ASSERT_NE(money, nullptr) << shipTemplate->name;
    EXPECT_NE(money->gameObject()->GetComponent<ParticleSystem>(), nullptr) << shipTemplate->name;
}

// Stock levels and inputs are numbered from 1 here, while lanes and segment holders are numbered
// from 0. Mixing the two would check a neighbouring part.
void ExpectFactoryParts(FactorySC* factory) {
    Transform* root = factory->transform();
    const std::string& name = factory->gameObject()->name;
    Transform* stockRoot = FactoryLayout::StockRootOf(root);
    ASSERT_NE(stockRoot, nullptr) << name;
    EXPECT_EQ(stockRoot->childCount(), kStockLevels) << name;
    for (int level = 1; level <= kStockLevels; ++level) {
        Transform* holder = FactoryLayout::StockLevelHolderOf(stockRoot, level);
        ASSERT_NE(holder, nullptr) << name << " stock level " << level;
        // Summed over all groups of the level, and a group without a marker row adds nothing. With
        // rows of 3 and 0 markers the total is 3 and the level passes; only a level with no marker
        // in any group fails.
        int markers = 0;
        for (Transform* group : holder->children())
            if (Transform* row = FactoryLayout::OutputMarkerRowOf(group)) markers += row->childCount();
        EXPECT_GT(markers, 0) << name << " stock level " << level << " shows no output markers";
    }
    // A factory that needs no inputs has an empty list, so the loop runs zero times and no input
    // group is asked of it.
    for (int input = 1; input <= static_cast<int>(factory->NeedResourseBox.size()); ++input) {
        Transform* group = FactoryLayout::InputMarkerGroupOf(root, input);
        ASSERT_NE(group, nullptr) << name << " input " << input;
        EXPECT_GT(group->childCount(), 0) << name << " input " << input;
    }
    Transform* tiers = FactoryLayout::TierModelsOf(root);
    ASSERT_NE(tiers, nullptr) << name;
    EXPECT_EQ(tiers->childCount(), kSpeedLevels) << name;
}

void ExpectCityParts(CityController* city) {
    Transform* root = city->transform();
    const std::string& name = city->gameObject()->name;
    for (int level = 1; level <= kCityLevels; ++level)
        EXPECT_NE(CityLayout::LabelAnchorOf(root, level), nullptr) << name << " level " << level;
    // Asks for level 6, one past the last, and expects null; a sixth model would otherwise go
    // unnoticed by the loop above.
    EXPECT_EQ(CityLayout::LevelModelOf(root, kCityLevels + 1), nullptr) << name << ": five levels, no more";
    EXPECT_NE(CityLayout::ThreeDigitMarkerOf(root), nullptr) << name;
    ASSERT_NE(city->Incom_Text, nullptr) << name;
    // The holder is found upwards from the income text, and the markers are then looked up under
    // the holder's own parent. Holder and markers are therefore found through the same transform,
    // and a shifted index could return the holder itself.
    Transform* holder = city->Incom_Text->transform()->parent();
    ASSERT_NE(holder, nullptr) << name;
    for (int form : {CityLayout::kTwoDigitIncome, CityLayout::kThreeDigitIncome, CityLayout::kThousandsIncome}) {
        Transform* marker = CityLayout::IncomeMarkerOf(holder->parent(), form);
        EXPECT_NE(marker, nullptr) << name << " income marker " << form;
        // A null check alone would accept the holder in a marker's place, so the two are compared
        // as well.
        EXPECT_NE(marker, holder) << name << ": the income holder is not one of its own markers";
    }
}

TEST(DefaultMapParts, EveryPartTheGameReadsByIndexIsWhereItsLayoutNamesIt) {
    // Declared before the session so that it is destroyed after it: the folder outlives the game
    // that keeps its store there.
    TempFolder dir;
    DefaultMapSession s(dir.File("store"));
    ASSERT_TRUE(s.loaded());
    Scene& scene = s.scene();

    const std::vector<ConnectionController*> endpoints = All<ConnectionController>(scene);
    // Without this check an empty list would skip the loop and the test would pass having looked
    // at nothing. The factories and cities below are guarded the same way.
    ASSERT_FALSE(endpoints.empty());
    for (ConnectionController* endpoint : endpoints) {
        ExpectBuildingParts(endpoint->transform());
        // Here in the test body a failed ASSERT ends the whole test, unlike one inside the
        // helpers.
        ASSERT_NE(endpoint->Liner, nullptr) << endpoint->gameObject()->name;
        ExpectRouteTemplateParts(endpoint->gameObject()->name, endpoint->Liner->transform());
    }

    const std::vector<FactorySC*> factories = All<FactorySC>(scene);
    ASSERT_FALSE(factories.empty());
    // Factories may share a cargo template. The insert reports true only the first time a template
    // is seen, so each is checked once, under the name of the first factory that uses it.
    std::set<GameObject*> shipTemplates;
    for (FactorySC* factory : factories) {
        ExpectFactoryParts(factory);
        if (shipTemplates.insert(factory->Ship_Model).second) ExpectCargoParts(factory->gameObject()->name, factory->Ship_Model);
    }

    const std::vector<CityController*> cities = All<CityController>(scene);
    ASSERT_FALSE(cities.empty());
    for (CityController* city : cities) ExpectCityParts(city);
}

TEST(DefaultMapParts, TheUpgradePanelsCostLabelsAndSpeedRowHaveTheirPlaces) {
    TempFolder dir;
    DefaultMapSession s(dir.File("store"));
    ASSERT_TRUE(s.loaded());
    const std::vector<UIController*> panels = All<UIController>(s.scene());
    // The test reads a single panel through front(), so a second one would go unchecked; the exact
    // count rules that out.
    ASSERT_EQ(panels.size(), 1u);
    UIController* ui = panels.front();
    for (Text* label : {ui->Speed_Cost_Text, ui->Stock_Cost_Text, ui->Ship_Cost_Text}) {
        ASSERT_NE(label, nullptr);
        // At least this many: further children are allowed, unlike the exact counts asked of
        // factories and routes.
        EXPECT_GE(label->transform()->childCount(), UpgradePanelLayout::kCostLabelChildren) << label->gameObject()->name;
        for (int form = 0; form < UpgradePanelLayout::kCostForms; ++form) {
            EXPECT_NE(UpgradePanelLayout::CostDecorationOf(label->transform(), form), nullptr);
            EXPECT_NE(UpgradePanelLayout::CostPresetOf(label->transform(), form), nullptr);
        }
    }
    ASSERT_NE(ui->Speed_Lvl_Text, nullptr);
    Transform* row = ui->Speed_Lvl_Text->transform()->parent();
    ASSERT_NE(row, nullptr);
    Transform* moved = UpgradePanelLayout::SpeedRowMovedOf(row);
    ASSERT_NE(moved, nullptr);
    for (int level : {1, 9}) {
        Transform* place = UpgradePanelLayout::SpeedRowPlaceOf(row, level);
        ASSERT_NE(place, nullptr) << "speed level " << level;
        // The row's places and the part that moves are looked up from the same parent, so a
        // shifted index could name the moving part as its own destination.
        EXPECT_NE(place, moved);
    }
    // Two levels that resolve to one transform would pass every check in the loop, so they are
    // compared with each other here.
    EXPECT_NE(UpgradePanelLayout::SpeedRowPlaceOf(row, 1), UpgradePanelLayout::SpeedRowPlaceOf(row, 9));
}

}  // namespace
}  // namespace fi::testing
