/*
 * Runs one factory: it makes output units from up to two kinds of input, shows its amounts as rows
 * of scene markers, and gives units to route carriers and dock ships. Loading has to come first,
 * because it restores the saved levels, collects the markers that set the capacities and picks the
 * recipe that Start then runs as a repeating routine. That routine, the carriers and the dock
 * ships all change the same Value, and GenerationBool records that a recipe routine is running.
 * Below top speed, loading pauses production and the end of loading resumes it. Upgrades raise a
 * level, save it and then refresh what depends on it.
 */
#include "game/production/FactorySC.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "platform/core/Log.h"
#include "platform/store/PreferencesStore.h"
#include "game/production/FactoryLayout.h"
#include "game/routes/LineMoverObject.h"
#include "game/routes/RouteLayout.h"
#include "game/stats/GameStatistics.h"
#include "game/routes/ShipController.h"
#include "game/ui/UIController.h"
#include "game/SavedKeys.h"

FI_DEFINE_TYPE(FactorySC)

void FactorySC::Reflect(fi::TypeBuilder<FactorySC>& t) {
    // The strings handed to StartCoroutine and StopCoroutine in this class are the four names
    // registered here as routines, so a routine's name has to be changed in both places together.
    t.field("UI_Controller", &FactorySC::UI_Controller)
        .field("Ship_Model", &FactorySC::Ship_Model)
        .state("Fabric_Tier_Box", &FactorySC::Fabric_Tier_Box)
        .field("NeedResourseBox", &FactorySC::NeedResourseBox)
        .field("Speed", &FactorySC::Speed)
        .field("Value", &FactorySC::Value)
        .state("ZagruzkaBool", &FactorySC::ZagruzkaBool)
        .state("Stock", &FactorySC::Stock)
        .field("ResValue_1", &FactorySC::ResValue_1)
        .state("ResStock_1", &FactorySC::ResStock_1)
        .field("ResValue_2", &FactorySC::ResValue_2)
        .state("ResStock_2", &FactorySC::ResStock_2)
        .state("Stock_Box", &FactorySC::Stock_Box)
        .state("Resourse_Box_1", &FactorySC::Resourse_Box_1)
        .state("Resourse_Box_2", &FactorySC::Resourse_Box_2)
        .state("ShipWaitingBox", &FactorySC::ShipWaitingBox)
        .state("ShipWaitingCount", &FactorySC::ShipWaitingCount)
        .state("RealShipWaitingCount", &FactorySC::RealShipWaitingCount)
        .state("Speed_Lvl", &FactorySC::Speed_Lvl)
        .state("Stock_Lvl", &FactorySC::Stock_Lvl)
        .state("Ship_Lvl", &FactorySC::Ship_Lvl)
        .field("KursResoursa", &FactorySC::KursResoursa)
        .field("Speed_Box", &FactorySC::Speed_Box)
        .field("Stock_Znachenie_Box", &FactorySC::Stock_Znachenie_Box)
        .field("Ship_Znachenie_Box", &FactorySC::Ship_Znachenie_Box)
        .field("Speed_Cost_Box", &FactorySC::Speed_Cost_Box)
        .field("Stock_Cost_Box", &FactorySC::Stock_Cost_Box)
        .field("Ship_Cost_Box", &FactorySC::Ship_Cost_Box)
        .state("Zero_Res", &FactorySC::Zero_Res)
        .state("One_Res", &FactorySC::One_Res)
        .state("Two_Res", &FactorySC::Two_Res)
        .state("GenerationBool", &FactorySC::GenerationBool)
        .state("ShipStock", &FactorySC::ShipStock)
        .state("ShipValue", &FactorySC::ShipValue)
        .field("Lines", &FactorySC::Lines)
        .state("LinesCount", &FactorySC::LinesCount)
        .state("ShipUpgradeCount", &FactorySC::ShipUpgradeCount)
        .state("ShipsComming", &FactorySC::ShipsComming)
        .op("Loading", &FactorySC::Loading)
        .op("ObuchenieVoid", &FactorySC::ObuchenieVoid)
        .op("DostavkaResoursaVoid", &FactorySC::DostavkaResoursaVoid)
        .op("PogruzkaStartVoid", &FactorySC::PogruzkaStartVoid)
        .op("PogruzkaEndVoid", &FactorySC::PogruzkaEndVoid)
        .op("ShipToWatinigVoid", &FactorySC::ShipToWatinigVoid)
        .op("ShipComming", &FactorySC::ShipComming)
        .op("UpgradeShipNewCount", &FactorySC::UpgradeShipNewCount)
        .op("DostavkaStart", &FactorySC::DostavkaStart)
        .op("DostavkaEnd", &FactorySC::DostavkaEnd)
        .op("UI_Visual_Void", &FactorySC::UI_Visual_Void)
        .op("UpgradeVoid", &FactorySC::UpgradeVoid)
        .op("LineCreate", &FactorySC::LineCreate)
        .routine("GenerationIE_Zero_Res", &FactorySC::GenerationIE_Zero_Res)
        .routine("GenerationIE_One_Res", &FactorySC::GenerationIE_One_Res)
        .routine("GenerationIE_Two_Res", &FactorySC::GenerationIE_Two_Res)
        .routine("ShipLoadingIE", &FactorySC::ShipLoadingIE);
}

namespace {

// The object's name is also what the saved keys are built from. Renaming a factory object makes it
// look for different saved levels, and two factories with the same name would share theirs.
const std::string& NameOf(const fi::Behaviour& b) { return b.gameObject()->name; }

// Number of whole units an amount shows as markers, never more than the list holds.
size_t ShownCount(float amount, size_t listSize) {
    // Fractions are dropped, so 3.7 units show three markers. The test below is written as a
    // negation so that a NaN amount gives 0 as well, and it keeps negative amounts away from the
    // cast to an unsigned type.
    const float whole = std::floor(amount);
    if (!(whole > 0)) return 0;
    return std::min(listSize, static_cast<size_t>(whole));
}

// Shows the first `shown` markers of a row and hides the rest. `known` is how many the row showed
// (the first ones) when the factory last set it: only the markers between the two counts can change,
// so a production step that moves the count by one looks at one marker, not the row. An unknown count
// walks the whole row, switching only the markers whose state differs.
void ShowFirst(const std::vector<fi::GameObject*>& markers, size_t shown, size_t& known) {
    // A count above the list size cannot be a real one, so it stands for "unknown". A count equal
    // to the size is valid and means that the whole row is shown.
    const bool whole = known > markers.size();
    const size_t from = whole ? 0 : std::min(known, shown);
    const size_t to = whole ? markers.size() : std::max(known, shown);
    for (size_t i = from; i < to; ++i) {
        fi::GameObject* m = markers[i];
        const bool wanted = i < shown;
        if (m && m->activeSelf() != wanted) m->SetActive(wanted);
    }
    known = shown;
}

// Reads a level-indexed scene array; an index outside it is a fault of the scene content.
template <class T>
T LevelEntry(const std::vector<T>& box, int32_t index, const FactorySC& f, const char* field) {
    // The sign is checked before the cast, since a negative index would turn into a huge unsigned
    // one. With ten entries, index 9 is the last that is found, and index 10 logs the warning and
    // gives a default value.
    if (index >= 0 && static_cast<size_t>(index) < box.size()) return box[static_cast<size_t>(index)];
    fi::Log::Warning("Factory " + NameOf(f) + ": " + field + " has no entry at index " + std::to_string(index) +
                     " (it holds " + std::to_string(box.size()) + "); using 0");
    return T{};
}

}  // namespace

// ---------------------------------------------------------------- restore

int32_t FactorySC::RestoredLevel(const std::string& key, int32_t top) const {
    // A stored 14 with a top of 10 becomes 10, and a stored 0 becomes 1. The corrected level is
    // not written back here, so the warning comes again at each load until an upgrade saves a new
    // level.
    const int32_t stored = fi::PlayerPrefs().GetInt(key);
    const int32_t level = std::clamp(stored, int32_t{1}, top);
    if (level != stored)
        fi::Log::Warning("Factory " + NameOf(*this) + ": saved level \"" + key + "\" is " + std::to_string(stored) +
                         ", outside 1.." + std::to_string(top) + "; using " + std::to_string(level));
    return level;
}

// The order matters: levels are restored first, because the stock level selects the marker holder
// and the speed level selects the tier model. Keys that are absent leave the values the object
// already has.
void FactorySC::Loading() {
    const std::string& N = NameOf(*this);
    fi::PreferencesStore& prefs = fi::PlayerPrefs();

    const std::string speedLevelKey = SavedKeys::FactorySpeedLevel.For(N);
    const std::string speedKey = SavedKeys::FactorySpeed.For(N);
    const std::string stockLevelKey = SavedKeys::FactoryStockLevel.For(N);
    const std::string shipLevelKey = SavedKeys::FactoryShipLevel.For(N);
    if (prefs.HasKey(speedLevelKey)) Speed_Lvl = RestoredLevel(speedLevelKey, kTopSpeedLvl);
    if (prefs.HasKey(speedKey)) Speed = prefs.GetFloat(speedKey);
    if (prefs.HasKey(stockLevelKey)) Stock_Lvl = RestoredLevel(stockLevelKey, kTopStockLvl);
    if (prefs.HasKey(shipLevelKey)) {
        Ship_Lvl = RestoredLevel(shipLevelKey, kTopShipLvl);
        // One less than the level, because LineCreate adds the missing one when the first route
        // arrives. Ship level 3 gives 2 here and 3 once a route exists, so three slots are filled
        // on it.
        ShipUpgradeCount = Ship_Lvl - 1;
    }

    StockCountResetVoid();

    Fabric_Tier_Box.clear();
    if (fi::Transform* tiers = FactoryLayout::TierModelsOf(transform()))
        for (fi::Transform* tier : tiers->children()) Fabric_Tier_Box.push_back(tier->gameObject());

    // The number of needed resources alone decides the recipe. Just one of the three flags is set
    // here, and RecipeRoutineName, IsProducing and the deliveries all go by it.
    switch (NeedResourseBox.size()) {
        case 0:
            Zero_Res = true;
            break;
        case 1:
            CollectInputMarkers(1, Resourse_Box_1, ResStock_1);
            input1Shown_ = 0;  // collected hidden
            One_Res = true;
            break;
        case 2:
            CollectInputMarkers(1, Resourse_Box_1, ResStock_1);
            CollectInputMarkers(2, Resourse_Box_2, ResStock_2);
            input1Shown_ = input2Shown_ = 0;
            Two_Res = true;
            break;
        default:
            break;  // no recipe: this factory never produces
    }

    // The tutorial's first factory starts with a stock to load from until the tutorial is done.
    if (N == "Factory_Red_0" && !prefs.HasKey(SavedKeys::TutorialDone.name)) {
        // This has to follow StockCountResetVoid, which collects the markers that the redraw
        // switches on.
        Value = 12;
        StockVisualVoid();
    }

    ShowTierModel();
}

// The number of markers found is the input's capacity, so adding a marker to the scene raises it.
// If the group is missing the capacity is 0, and each delivery is then cut to 0 as well.
void FactorySC::CollectInputMarkers(int holderIndex, std::vector<fi::GameObject*>& markers, float& capacity) {
    markers.clear();
    fi::Transform* group = FactoryLayout::InputMarkerGroupOf(transform(), holderIndex);
    if (!group) {
        fi::Log::Warning("Factory " + NameOf(*this) + ": no input-" + std::to_string(holderIndex) +
                         " marker group (child 1/" + std::to_string(holderIndex) + "/0)");
    } else {
        for (fi::Transform* m : group->children()) {
            m->gameObject()->SetActive(false);
            markers.push_back(m->gameObject());
        }
    }
    capacity = static_cast<float>(markers.size());
}

// Hides the whole set before showing one model, so the previous tier disappears after an upgrade.
// If the level has no model, none stays visible.
void FactorySC::ShowTierModel() {
    for (fi::GameObject* tier : Fabric_Tier_Box)
        if (tier) tier->SetActive(false);
    const int32_t index = Speed_Lvl - 1;
    if (index >= 0 && static_cast<size_t>(index) < Fabric_Tier_Box.size() && Fabric_Tier_Box[index])
        Fabric_Tier_Box[index]->SetActive(true);
    else
        fi::Log::Warning("Factory " + NameOf(*this) + ": no speed tier model for speed level " +
                         std::to_string(Speed_Lvl) + " (Fabric_Tier_Box holds " +
                         std::to_string(Fabric_Tier_Box.size()) + ")");
}

bool FactorySC::IsProducing() const {
    // GenerationBool only tells that the routine is running. The routine also keeps turning while
    // the stock is full or an input is empty, so those cases are tested separately, with the same
    // limits the routines use.
    if (!GenerationBool || Value >= Stock) return false;
    if (Zero_Res) return true;
    if (One_Res) return ResValue_1 > 0;
    if (Two_Res) return ResValue_1 > 0 && ResValue_2 > 0;
    return false;
}

const char* FactorySC::RecipeRoutineName() const {
    if (Zero_Res) return "GenerationIE_Zero_Res";
    if (One_Res) return "GenerationIE_One_Res";
    if (Two_Res) return "GenerationIE_Two_Res";
    return nullptr;
}

void FactorySC::Start() {
    // The recipe flags are set in Loading. If they are not set by now, the name is null and no
    // routine starts.
    if (const char* routine = RecipeRoutineName()) StartCoroutine(routine);
}

void FactorySC::ObuchenieVoid() {
    Value = 12;
    StockVisualVoid();
}

// ---------------------------------------------------------------- production

void FactorySC::StartGeneration() {
    // Does not look at GenerationBool itself. The callers test it first, because two running
    // routines would each add output to Value.
    if (const char* routine = RecipeRoutineName()) StartCoroutine(routine);
}

void FactorySC::StopGeneration() {
    if (Speed_Lvl == kTopSpeedLvl) return;  // top speed keeps producing while carriers load
    if (const char* routine = RecipeRoutineName()) StopCoroutine(routine);
    // A stopped routine ends at its wait and cannot clear the flag itself. Without this line the
    // callers that resume production would believe it was still running.
    GenerationBool = false;
}

fi::Routine FactorySC::GenerationIE_Zero_Res() {
    GenerationBool = true;
    co_await fi::WaitSeconds(kStepSeconds);
    while (true) {
        // Speed is the output of sixty steps, so a Speed of 30 adds 0.5 a step and a new marker
        // appears every second step. A full stock does not end the routine: it idles and goes on
        // at the first step after units are taken.
        if (Value < Stock) {
            Value += Speed / 60;
            if (Value >= Stock) Value = Stock;
            StockVisualVoid();
        }
        co_await fi::WaitSeconds(kStepSeconds);
    }
}

fi::Routine FactorySC::GenerationIE_One_Res() {
    GenerationBool = true;
    co_await fi::WaitSeconds(kStepSeconds);
    while (true) {
        // The comparison with exactly 0 works because the code below sets an overdrawn input to 0.
        // An empty input therefore skips the step until a delivery raises it.
        if (!(Value >= Stock) && ResValue_1 != 0) {
            if (ResValue_1 > 0) {
                const float a = Speed / 60;
                Value += a;
                // KursResoursa is the output gained from one unit of input. With a Speed of 60 and
                // a rate of 2, a step adds 1 to Value and uses 0.5 of input.
                ResValue_1 -= a / KursResoursa;
            }
            // Example with Speed 60 and rate 2: an input of 0.2 falls to -0.3 while Value gains 1.
            // Adding -0.3 * 2 takes 0.6 back, which leaves a gain of 0.4, just what 0.2 units of
            // input can make.
            if (ResValue_1 < 0) {
                // take back what the missing input would have made
                Value += ResValue_1 * KursResoursa;
                ResValue_1 = 0;
            }
            // The cap comes after the correction above, so that the correction is applied to the
            // full sum and not to an already shortened one.
            if (Value >= Stock) Value = Stock;
            ResourseVisualVoid_One();
            StockVisualVoid();
        }
        co_await fi::WaitSeconds(kStepSeconds);
    }
}

fi::Routine FactorySC::GenerationIE_Two_Res() {
    GenerationBool = true;
    co_await fi::WaitSeconds(kStepSeconds);
    while (true) {
        // Both inputs are needed and both fall by the same amount. With Speed 60, rate 2 and
        // inputs of 3 and 1, two steps make 2 units and leave 2 and 0, and production then waits
        // for the second input.
        if (!(Value >= Stock) && ResValue_1 != 0 && ResValue_2 != 0) {
            if (ResValue_1 > 0 && ResValue_2 > 0) {
                const float a = Speed / 60;
                Value += a;
                ResValue_1 -= a / KursResoursa;
                ResValue_2 -= a / KursResoursa;
            }
            if (ResValue_1 < 0) ResValue_1 = 0;
            if (ResValue_2 < 0) ResValue_2 = 0;
            if (Value >= Stock) Value = Stock;
            ResourseVisualVoid_Two_1();
            ResourseVisualVoid_Two_2();
            StockVisualVoid();
        }
        co_await fi::WaitSeconds(kStepSeconds);
    }
}

void FactorySC::StockVisualVoid() { ShowFirst(Stock_Box, ShownCount(Value, Stock_Box.size()), stockShown_); }
void FactorySC::ResourseVisualVoid_One() {
    ShowFirst(Resourse_Box_1, ShownCount(ResValue_1, Resourse_Box_1.size()), input1Shown_);
}
void FactorySC::ResourseVisualVoid_Two_1() {
    ShowFirst(Resourse_Box_1, ShownCount(ResValue_1, Resourse_Box_1.size()), input1Shown_);
}
void FactorySC::ResourseVisualVoid_Two_2() {
    ShowFirst(Resourse_Box_2, ShownCount(ResValue_2, Resourse_Box_2.size()), input2Shown_);
}

// Rebuilds the output row for the current stock level and takes the capacity from it. Value is
// kept, so units in stock survive an upgrade. When the root or the level holder is missing, Stock
// becomes 0 and the routines find no room to produce.
void FactorySC::StockCountResetVoid() {
    fi::Transform* stockRoot = FactoryLayout::StockRootOf(transform());
    Stock_Box.clear();
    stockShown_ = 0;  // the new list's markers are hidden as they are collected
    if (!stockRoot) {
        fi::Log::Warning("Factory " + NameOf(*this) + ": no stock root (child 1/0)");
        Stock = 0;
        return;
    }
    // Hiding each level first removes the old level's holder after an upgrade. The current one is
    // switched on again at the end, when its markers are already set.
    for (fi::Transform* level : stockRoot->children()) level->gameObject()->SetActive(false);

    fi::Transform* level = FactoryLayout::StockLevelHolderOf(stockRoot, Stock_Lvl);
    if (!level) {
        fi::Log::Warning("Factory " + NameOf(*this) + ": no stock level holder for stock level " +
                         std::to_string(Stock_Lvl) + " (the stock root holds " +
                         std::to_string(stockRoot->childCount()) + ")");
        Stock = 0;
        return;
    }
    // The markers of all groups form a single row in scene order, and their number becomes the
    // capacity: three groups of four give a Stock of 12. A group without a marker row adds
    // nothing.
    for (fi::Transform* group : level->children()) {
        fi::Transform* row = FactoryLayout::OutputMarkerRowOf(group);
        if (!row) continue;
        for (fi::Transform* m : row->children()) {
            m->gameObject()->SetActive(false);
            Stock_Box.push_back(m->gameObject());
        }
    }
    Stock = static_cast<float>(Stock_Box.size());
    // One fewer than the ordinary display until the next redraw.
    ShowFirst(Stock_Box, ShownCount(Value - 1, Stock_Box.size()), stockShown_);
    level->gameObject()->SetActive(true);
}

void FactorySC::DostavkaResoursaVoid(fi::GameObject* Ship) {
    // The lookup is done once and its result kept, even when no component is found. While
    // UI_Controller is unset the flag stays false, so a later delivery tries again.
    if (!statisticsLooked_ && UI_Controller) {
        statistics_ = UI_Controller->gameObject()->GetComponent<GameStatistics>();
        statisticsLooked_ = true;
    }
    if (statistics_) statistics_->Delivered(Ship);
    if (One_Res) {
        // A delivery is worth one unit, and what exceeds the capacity is lost: with room for 10,
        // an input of 9.5 becomes 10.
        ResValue_1 = std::min(ResValue_1 + 1, ResStock_1);
        ResourseVisualVoid_One();
    } else if (Two_Res) {
        // Read in place: a copy of the name would be a heap allocation on every delivery.
        const std::string_view cargo = Ship ? std::string_view(Ship->name) : std::string_view();
        // The cargo is told apart by the exact object name, so renaming the ship models breaks
        // deliveries to two-input factories. A null ship gives an empty name and matches neither
        // input.
        if (cargo == "Ship_Blue(Clone)") {
            ResValue_1 = std::min(ResValue_1 + 1, ResStock_1);
            ResourseVisualVoid_Two_1();
        } else if (cargo == "Ship_Yellow(Clone)") {
            ResValue_2 = std::min(ResValue_2 + 1, ResStock_2);
            ResourseVisualVoid_Two_2();
        }
    }
}

// ---------------------------------------------------------------- route carriers

void FactorySC::PogruzkaStartVoid() {
    StopGeneration();
    ShipsComming += 1;
}

void FactorySC::ShipLoadingVoid(LineMoverObject* Ship_Controller) {
    // Only whole units are handed over. With less than 1 in stock the carrier's ValuePlus is not
    // called, so the carrier gains a unit only when the factory loses one.
    if (!(Value >= 1)) return;
    Value -= 1;
    StockVisualVoid();
    if (Ship_Controller) Ship_Controller->ValuePlus();
}

void FactorySC::PogruzkaEndVoid() {
    const int32_t before = ShipsComming;
    ShipsComming -= 1;
    // Only the last carrier to leave resumes production. With two loading, the first to finish
    // sees 2 and does nothing, and the second sees 1 and restarts it. At top speed the flag is
    // still set, so nothing is started.
    if (before == 1 && !GenerationBool) StartGeneration();
}

// ---------------------------------------------------------------- dock ships

void FactorySC::ShipToWatinigVoid(fi::GameObject* Ship) {
    // ShipWaitingBox is used as a ring: ShipWaitingCount is where the next arrival is stored and
    // RealShipWaitingCount is the ship being served. With three slots the arrivals go to 0, 1, 2
    // and then 0 again. The slot is written without looking at its content, so the ring needs at
    // least as many slots as ships can be queued at once.
    ShipWaitingBox[ShipWaitingCount] = Ship;
    ShipToLoadingVoid(Ship ? Ship->GetComponent<ShipController>() : nullptr);
    ShipWaitingCount += 1;
    if (ShipWaitingCount >= static_cast<int32_t>(ShipWaitingBox.size())) ShipWaitingCount = 0;
}

void FactorySC::ShipToLoadingVoid(ShipController* ship) {
    if (!ship) {
        fi::Log::Warning("Factory " + NameOf(*this) + ": a dock ship without a ShipController was queued");
        return;
    }
    // ZagruzkaBool means the loading place is taken. The first ship goes straight in and sets it,
    // and later ones wait until ShipLoadnigEndVoid clears it and offers the place to the next.
    if (ZagruzkaBool) {
        ship->WaitingLoadingVoid();
    } else {
        ship->GoToLoadingVoid();
        ZagruzkaBool = true;
    }
}

void FactorySC::ShipComming(int32_t /*Value*/) {
    // The count of units loaded starts from 0 for each ship. The routine started below serves the
    // ship at RealShipWaitingCount, so the ship must have been queued before this call.
    ShipValue = 0;
    StopGeneration();
    StartCoroutine("ShipLoadingIE");
}

// The loading loop reads this limit on each turn, so a change also applies to a ship that is being
// loaded.
void FactorySC::UpgradeShipNewCount(int32_t NewCount) { ShipStock = NewCount; }
void FactorySC::DostavkaStart() { StopGeneration(); }
// At speed level 10 production was never stopped; starting it again would run a second routine and
// double the output, so a running routine is left alone.
void FactorySC::DostavkaEnd() {
    if (!GenerationBool) StartGeneration();
}

fi::Routine FactorySC::ShipLoadingIE() {
    fi::GameObject* shipObject = ShipWaitingBox[RealShipWaitingCount];
    ShipController* ship = shipObject ? shipObject->GetComponent<ShipController>() : nullptr;
    // Ends when the ship is full or less than one unit is left. With a ShipStock of 5 and a Value
    // of 3.4, three units are loaded in about 0.3 seconds and 0.4 stays in stock.
    while (ShipValue < ShipStock && Value >= 1) {
        co_await fi::WaitSeconds(0.1f);
        // A route carrier may have taken the last units during the wait: never load below zero.
        if (!(Value >= 1)) break;
        ShipValue += 1;
        if (ship) ship->ValueVoid();
        Value -= 1;
        // After the subtraction, the rounded-down Value is the index of the marker to hide. Going
        // from 3.4 to 2.4 gives 2, the third marker, and a known count of 3 becomes 2. If the row
        // showed only two, as it can right after a stock upgrade, the count becomes unknown and
        // the next redraw walks the whole row.
        const size_t last = static_cast<size_t>(std::floor(Value));
        if (last < Stock_Box.size() && Stock_Box[last]) {
            Stock_Box[last]->SetActive(false);
            // The row still shows its first markers only when this was the last one shown.
            stockShown_ = stockShown_ == last + 1 ? last : kUnknownShown;
        }
    }
    co_await fi::WaitSeconds(0.5f);
    ShipLoadnigEndVoid();
    StopCoroutine("ShipLoadingIE");
}

void FactorySC::ShipLoadnigEndVoid() {
    const int32_t ring = static_cast<int32_t>(ShipWaitingBox.size());
    if (fi::GameObject* served = ShipWaitingBox[RealShipWaitingCount])
        if (ShipController* ship = served->GetComponent<ShipController>()) ship->ShipLoadnigEndVoid();
    // Has to be cleared before the next ship is offered the place below, or that ship would be
    // told to wait with nobody left to call it.
    ZagruzkaBool = false;
    ShipValue = 0;
    if (!GenerationBool) StartGeneration();  // see DostavkaEnd: never a second routine
    // Emptying the slot before moving on is what lets a null in the next slot mean that no ship is
    // waiting. In a ring of one slot it also keeps the served ship from being called again.
    ShipWaitingBox[RealShipWaitingCount] = nullptr;
    RealShipWaitingCount += 1;
    if (RealShipWaitingCount >= ring) RealShipWaitingCount = 0;
    if (fi::GameObject* next = ShipWaitingBox[RealShipWaitingCount])
        ShipToLoadingVoid(next->GetComponent<ShipController>());
}

// ---------------------------------------------------------------- upgrades and fleet

void FactorySC::UI_Visual_Void() {
    if (!UI_Controller) return;
    UI_Controller->UI_Lvl_Visual_Void(Speed_Lvl, Stock_Lvl, Ship_Lvl);
    UI_Controller->UI_Cost_Void_Visual_Void(LevelEntry(Speed_Cost_Box, Speed_Lvl - 1, *this, "Speed_Cost_Box"),
                                            LevelEntry(Stock_Cost_Box, Stock_Lvl - 1, *this, "Stock_Cost_Box"),
                                            LevelEntry(Ship_Cost_Box, Ship_Lvl - 1, *this, "Ship_Cost_Box"));
    // Passes the entries at level - 1 and then those at the level itself, so level 3 reads indexes
    // 2 and 3. At speed or stock level 10 the second index is 10, so those arrays need eleven
    // entries to avoid the warning and a shown 0. Ship level 4 needs five.
    UI_Controller->UI_Value_Void_Visual_Void(
        LevelEntry(Speed_Box, Speed_Lvl - 1, *this, "Speed_Box"),
        LevelEntry(Stock_Znachenie_Box, Stock_Lvl - 1, *this, "Stock_Znachenie_Box"),
        LevelEntry(Ship_Znachenie_Box, Ship_Lvl - 1, *this, "Ship_Znachenie_Box"),
        LevelEntry(Speed_Box, Speed_Lvl, *this, "Speed_Box"),
        LevelEntry(Stock_Znachenie_Box, Stock_Lvl, *this, "Stock_Znachenie_Box"),
        LevelEntry(Ship_Znachenie_Box, Ship_Lvl, *this, "Ship_Znachenie_Box"));
}

// The three names must match exactly, and other text does nothing. No cost is checked or charged
// in this method or in the ones it calls.
void FactorySC::UpgradeVoid(const std::string& Upgrade_Type) {
    if (Upgrade_Type == "Speed")
        Upgrade_Speed_Void();
    else if (Upgrade_Type == "Stock")
        Ugrade_Stock_Void();
    else if (Upgrade_Type == "Ship")
        Upgrade_Ship_Void();
}

void FactorySC::Upgrade_Speed_Void() {
    if (Speed_Lvl > 9) return;
    const std::string& N = NameOf(*this);
    Speed_Lvl += 1;
    Speed = LevelEntry(Speed_Box, Speed_Lvl, *this, "Speed_Box");
    // The level and the speed are saved as two separate values, and Loading restores them
    // separately without working one out from the other. They have to be written together.
    fi::PlayerPrefs().SetInt(SavedKeys::FactorySpeedLevel.For(N), Speed_Lvl);
    fi::PlayerPrefs().SetFloat(SavedKeys::FactorySpeed.For(N), Speed);
    UI_Visual_Void();
    ShowTierModel();
}

void FactorySC::Ugrade_Stock_Void() {
    if (Stock_Lvl > 9) return;
    // The level is raised before the reset below, which uses it to pick the new marker holder and
    // so the new capacity.
    Stock_Lvl += 1;
    fi::PlayerPrefs().SetInt(SavedKeys::FactoryStockLevel.For(NameOf(*this)), Stock_Lvl);
    UI_Visual_Void();
    StockCountResetVoid();
}

void FactorySC::Upgrade_Ship_Void() {
    if (Ship_Lvl > 3) return;
    // Raised before ShipCreateVoid, which fills the slots below this count and so adds one cargo
    // model to each route. The guard above ends the upgrades at ship level 4.
    ShipUpgradeCount += 1;
    ShipCreateVoid();
    Ship_Lvl += 1;
    fi::PlayerPrefs().SetInt(SavedKeys::FactoryShipLevel.For(NameOf(*this)), Ship_Lvl);
    UI_Visual_Void();
}

void FactorySC::LineCreate(fi::GameObject* Line) {
    if (!Line) {
        fi::Log::Warning("Factory " + NameOf(*this) + ": LineCreate was given no route object");
        return;
    }
    // Only the first route adds the one that Loading left out, so the test must come before the
    // push. Later routes get the same number of filled slots without raising it.
    if (Lines.empty() && ShipUpgradeCount < 4) ShipUpgradeCount += 1;
    Lines.push_back(Line);
    LinesCount += 1;
    // Reorder the segment holders so that slots fill loading point, unloading point, then the lanes.
    if (!RouteLayout::OrderHoldersForFilling(RouteLayout::GeometryOf(Line->transform())))
        fi::Log::Warning("Factory " + NameOf(*this) + ": route " + Line->name + " has no segment holders under child 0");
    // Slots are addressed by index, so this must follow the reordering, or the models would be put
    // in the wrong places.
    ShipCreateVoid();
}

// Can be called again at any time, as it fills only empty slots among the first ShipUpgradeCount
// of each route. That lets a new route and a ship upgrade share it: one fills a whole route, the
// other adds the next slot everywhere.
void FactorySC::ShipCreateVoid() {
    for (fi::GameObject* line : Lines) {
        fi::Transform* geometry = line ? RouteLayout::GeometryOf(line->transform()) : nullptr;
        if (!geometry) continue;
        for (int32_t index = 0; index < ShipUpgradeCount; ++index) {
            fi::Transform* slot = RouteLayout::CarrierSlotOf(geometry, index);
            if (!slot) {
                fi::Log::Warning("Factory " + NameOf(*this) + ": route " + line->name + " has no carrier slot " +
                                 std::to_string(index));
                continue;
            }
            if (slot->childCount() > 0) continue;  // a filled slot keeps its cargo model
            if (!Ship_Model) {
                fi::Log::Warning("Factory " + NameOf(*this) + ": Ship_Model is not set; no cargo model placed");
                // Leaves the method instead of skipping one slot, because without a model no other
                // slot could be filled either.
                return;
            }
            fi::GameObject* cargo = fi::Instantiate(Ship_Model, slot);
            cargo->transform()->SetLocalPosition(fi::Vector3(0, 0, 0));
            cargo->transform()->SetLocalEulerAngles(fi::Vector3(0, 0, 0));
            // The carrier is searched for upwards from the cargo, so the model must already sit in
            // its slot. A slot with no carrier above it still gets its model.
            if (LineMoverObject* carrier = cargo->GetComponentInParent<LineMoverObject>()) carrier->ShipCreating();
            cargo->SetActive(true);
        }
    }
}
