/*
 * Runs one city: it counts delivered goods against the current level's demand, pays for them, and
 * raises the city a level when both counters are full. Start restores level and counters from the
 * preferences store; after that each delivery enters through DostavkaResursaVoid, which counts,
 * stores, sells and then checks for a level-up. City_Lvl is the shared state that picks the
 * demand, the income, the visible model and the label positions, so it has to be right before any
 * of those are refreshed. While the tutorial object is active, deliveries and level-ups are not
 * stored.
 */
#include "game/cities/CityController.h"

#include <algorithm>

#include "game/cities/CityLayout.h"
#include "game/flow/GameController.h"
#include "game/stats/GameStatistics.h"
#include "platform/core/Log.h"
#include "platform/core/NumberFormat.h"
#include "platform/store/PreferencesStore.h"
#include "game/tutorial/ObuchenieSC.h"
#include "game/SavedKeys.h"

FI_DEFINE_TYPE(CityController)

void CityController::Reflect(fi::TypeBuilder<CityController>& t) {
    t.field("GC", &CityController::GC)
        .state("City_Lvl", &CityController::City_Lvl)
        .state("res_Red", &CityController::res_Red)
        .state("res_Green", &CityController::res_Green)
        .field("Res_Red_Max", &CityController::Res_Red_Max)
        .field("Res_Green_Max", &CityController::Res_Green_Max)
        .field("Text_Red", &CityController::Text_Red)
        .field("Text_Green", &CityController::Text_Green)
        .field("Lvl_Text", &CityController::Lvl_Text)
        .field("Incom_Text", &CityController::Incom_Text)
        .field("ResPanel", &CityController::ResPanel)
        .field("IncomePanel", &CityController::IncomePanel)
        .field("Curent_Level_Text", &CityController::Curent_Level_Text)
        .field("Next_Level_Text", &CityController::Next_Level_Text)
        .field("Cost_Red", &CityController::Cost_Red)
        .field("Cost_Green", &CityController::Cost_Green)
        .field("Cost_Yellow", &CityController::Cost_Yellow)
        .field("Cost_Blue", &CityController::Cost_Blue)
        .field("Cost_Biruza", &CityController::Cost_Biruza)
        .field("City_Incom_Box", &CityController::City_Incom_Box)
        .field("Map_UI_Osnova", &CityController::Map_UI_Osnova)
        .field("Obuchenie_Gameobject", &CityController::Obuchenie_Gameobject)
        .state("ObuchInt", &CityController::ObuchInt)
        .field("Name_Res_1", &CityController::Name_Res_1)
        .field("Name_Res_2", &CityController::Name_Res_2)
        .op("UI_Visual_Void", &CityController::UI_Visual_Void)
        .op("DostavkaResursaVoid", &CityController::DostavkaResursaVoid)
        .op("BuyCityVoid", &CityController::BuyCityVoid);
}

namespace {
// The tutorial's third stage waits for this many deliveries of a city's first goods.
constexpr int32_t kTutorialDeliveries = 12;

// Labels are optional: an unset one is skipped silently, whereas a missing layout part is reported
// through Found.
void SetText(fi::TextMesh* label, const std::string& text) {
    if (label) label->text = text;
}

std::string CounterText(int32_t count, int32_t demand) {
    return fi::FormatInt(count) + " / " + fi::FormatInt(demand);
}

// Moves `t` to the local X of `marker`, keeping its own local Y and Z.
void TakeLocalX(fi::Transform* t, const fi::Transform* marker) {
    // The X is copied as a plain local number, with no conversion between the two parents.
    if (!t || !marker) return;
    fi::Vector3 p = t->localPosition();
    t->SetLocalPosition({marker->localPosition().x, p.y, p.z});
}
}  // namespace

// ------------------------------------------------------------------------------------ restore

void CityController::Start() {
    fi::PreferencesStore& store = fi::PlayerPrefs();
    const std::string& name = gameObject()->name;

    const std::string& levelKey = LevelKey();
    // Without a stored level the city keeps its initial level and the layout the map gives it;
    // only the counter and its placement are refreshed further down.
    if (store.HasKey(levelKey)) {
        City_Lvl = store.GetInt(levelKey);
        if (City_Lvl < 1 || City_Lvl > kTopLevel) {
            const int32_t stored = City_Lvl;
            // A stored 7 becomes 5 and a stored 0 becomes 1. The corrected level is used from here
            // on but not written back to the store.
            City_Lvl = std::clamp(City_Lvl, 1, kTopLevel);
            fi::Log::Warning("CityController on '" + name + "': stored key '" + levelKey + "' holds level " +
                             fi::FormatInt(stored) + ", outside 1 to 5; using level " + fi::FormatInt(City_Lvl));
        }
        // Level 1's model is hidden first and the restored level's shown second; in the other
        // order a city restored at level 1 would end up with no model.
        SetLevelModelActive(1, false);
        SetLevelModelActive(City_Lvl, true);
        CounterPlacement();
        LevelTexts();
        IncomeLabelAndPlacement();
        if (City_Lvl == kTopLevel) FinalLevelLayout();
        MoveLabelGroup();
    }

    // A counter above its demand could never equal it again and would hold the city at its level.
    auto restoreCounter = [&](const std::string& key, int32_t& counter, const std::vector<int32_t>& box,
                              const char* field) {
        if (!store.HasKey(key)) return;
        counter = store.GetInt(key);
        // The demand depends on City_Lvl, so the counters can be restored only after the level.
        const int32_t demand = Demand(box, field, City_Lvl);
        if (counter < 0 || counter > demand) {
            const int32_t stored = counter;
            // With a demand of 20, a stored 25 becomes 20. The inner max keeps the upper bound
            // from falling below 0, since std::clamp needs its bounds in order.
            counter = std::clamp(counter, 0, std::max(demand, 0));
            fi::Log::Warning("CityController on '" + name + "': stored key '" + key + "' holds " +
                             fi::FormatInt(stored) + ", outside 0 to the level's demand " + fi::FormatInt(demand) +
                             "; using " + fi::FormatInt(counter));
        }
    };
    restoreCounter(RedCounterKey(), res_Red, Res_Red_Max, "Res_Red_Max");
    restoreCounter(GreenCounterKey(), res_Green, Res_Green_Max, "Res_Green_Max");

    UI_Visual_Void();
    // Repeated from the restore branch, because a city with no stored level has not had its
    // counters placed yet.
    CounterPlacement();
}

// ------------------------------------------------------------------------------------ deliveries

void CityController::DostavkaResursaVoid(fi::GameObject* Ship) {
    if (!Ship) {
        fi::Log::Warning("CityController on '" + gameObject()->name + "': a delivery came without a cargo model");
        return;
    }
    // Statistics get every cargo model that arrives, before its name is compared with the two
    // goods this city counts.
    if (GC)
        if (GameStatistics* stats = GC->statistics()) stats->Delivered(Ship);
    const std::string& N = Ship->name;
    fi::PreferencesStore& store = fi::PlayerPrefs();

    if (N == Name_Res_1) {
        // The count stops at the demand, because UpgradeProverka tests for equality. Red may be
        // full at 20 of 20 while green is still short; further red cargo is then sold without
        // being counted.
        if (res_Red < Demand(Res_Red_Max, "Res_Red_Max", City_Lvl)) res_Red += 1;
        if (!TutorialRunning()) store.SetInt(RedCounterKey(), res_Red);
        ObuchInt += 1;
        // ObuchInt also counts deliveries beyond the demand. The test is for equality, so the
        // stage is triggered by the twelfth delivery alone, and only if the tutorial is running at
        // that moment.
        if (ObuchInt == kTutorialDeliveries && TutorialRunning())
            if (auto* tutorial = Obuchenie_Gameobject->GetComponent<ObuchenieSC>()) tutorial->Stage_3();
    } else if (N == Name_Res_2) {
        if (res_Green < Demand(Res_Green_Max, "Res_Green_Max", City_Lvl)) res_Green += 1;
        if (!TutorialRunning()) store.SetInt(GreenCounterKey(), res_Green);
    }

    // The sale goes by the cargo's own name, not by the counters, so goods that this city does not
    // count can still earn money.
    ProdazjaResa(N);

    // A city at the top level has nothing left to fill, and FinalLevelLayout has hidden its
    // resource panel, so the check and the label refresh are both skipped.
    if (City_Lvl != kTopLevel) UpgradeProverka();
}

// Picks the price by an exact match on the whole name, "(Clone)" included. Any other name returns
// with no payment, sound or warning.
void CityController::ProdazjaResa(const std::string& Name) {
    int32_t price = 0;
    if (Name == "Ship_Red(Clone)")
        price = Cost_Red;
    else if (Name == "Ship_Green(Clone)")
        price = Cost_Green;
    else if (Name == "Ship_Blue(Clone)")
        price = Cost_Blue;
    else if (Name == "Ship_Yellow(Clone)")
        price = Cost_Yellow;
    else if (Name == "Ship_Biruza(Clone)")
        price = Cost_Biruza;
    else
        return;
    if (!GC) {
        WarnOnce("GC is not set");
        return;
    }
    GC->MoneyPlus(price);
    GC->PlaySound(fi::SoundCue::Sale);
}

// ------------------------------------------------------------------------------------ levels

void CityController::UpgradeProverka() {
    // Both counters must be full. A demand of 0 is met by an empty counter, so a level can ask for
    // a single kind of goods.
    if (res_Red == Demand(Res_Red_Max, "Res_Red_Max", City_Lvl) &&
        res_Green == Demand(Res_Green_Max, "Res_Green_Max", City_Lvl)) {
        // The counters are cleared before the level changes, so the new level starts from 0 and
        // the label refresh below shows the new demands.
        res_Red = 0;
        res_Green = 0;
        UpgradeVoid();
    }
    UI_Visual_Void();
}

// Does not check the upper limit itself: DostavkaResursaVoid keeps cities at the top level from
// getting here. The old model has to be hidden before City_Lvl moves on, as the level is what
// finds it.
void CityController::UpgradeVoid() {
    SetLevelModelActive(City_Lvl, false);
    City_Lvl += 1;
    if (!TutorialRunning()) {
        fi::PreferencesStore& store = fi::PlayerPrefs();
        store.SetInt(LevelKey(), City_Lvl);
        // The counters start the new level empty; without this a restart before the next delivery of
        // each kind would credit the old level's full counts again.
        store.SetInt(RedCounterKey(), 0);
        store.SetInt(GreenCounterKey(), 0);
    }
    SetLevelModelActive(City_Lvl, true);

    CounterPlacement();
    LevelTexts();
    IncomeLabelAndPlacement();
    if (GC) {
        // Only the difference is added, since the previous level's income was passed on earlier.
        // With incomes of 5 and 12, the purchase adds 5 and this step adds 7, making 12 in total.
        GC->IncomePlus(IncomeAt(City_Lvl) - IncomeAt(City_Lvl - 1));
        GC->PlaySound(fi::SoundCue::LevelUp);
    } else {
        WarnOnce("GC is not set");
    }
    if (City_Lvl == kTopLevel) FinalLevelLayout();
    MoveLabelGroup();
}

// Passes on the first level's whole income, the base that later level-ups add their differences
// to. Start passes on none, so restoring a city does not count its income again.
void CityController::BuyCityVoid() {
    if (GC) GC->IncomePlus(IncomeAt(1));
    else WarnOnce("GC is not set");
}

// ------------------------------------------------------------------------------------ labels

void CityController::UI_Visual_Void() {
    SetText(Text_Red, CounterText(res_Red, Demand(Res_Red_Max, "Res_Red_Max", City_Lvl)));
    SetText(Text_Green, CounterText(res_Green, Demand(Res_Green_Max, "Res_Green_Max", City_Lvl)));
}

void CityController::LevelTexts() {
    SetText(Lvl_Text, "Level " + fi::FormatInt(City_Lvl));
    SetText(Curent_Level_Text, fi::FormatInt(City_Lvl));
    // Level 5 is the last: there is no "6 lvl" to offer.
    SetText(Next_Level_Text, City_Lvl >= kTopLevel ? std::string("max") : fi::FormatInt(City_Lvl + 1) + " lvl");
}

void CityController::CounterPlacement() {
    // The width is judged by the demand, not by the current count, so "7 / 100" already sits at
    // the wide position and the label does not jump as the count grows.
    const bool redWide = Demand(Res_Red_Max, "Res_Red_Max", City_Lvl) >= 100;
    const bool greenWide = Demand(Res_Green_Max, "Res_Green_Max", City_Lvl) >= 100;
    if (!redWide && !greenWide) return;
    fi::Transform* marker = Found(CityLayout::ThreeDigitMarkerOf(transform()), "three-digit marker (child 3/1/0/1)");
    if (redWide && Text_Red) TakeLocalX(Text_Red->transform(), marker);
    if (greenWide && Text_Green) TakeLocalX(Text_Green->transform(), marker);
}

void CityController::IncomeLabelAndPlacement() {
    const float income = IncomeAt(City_Lvl);
    // An income of 1500 reads "1.5K" and one of 250 reads "250".
    SetText(Incom_Text, income >= 1000.0f ? fi::FormatF1(income / 1000.0f) + "K" : fi::FormatF0(income));

    int form = 0;  // a one-digit income keeps its place
    // Tested from the largest down, so the first match wins: 1500 takes the thousands marker, 250
    // the three-digit one and 45 the two-digit one.
    if (income >= 1000.0f)
        form = CityLayout::kThousandsIncome;
    else if (income >= 100.0f)
        form = CityLayout::kThreeDigitIncome;
    else if (income >= 10.0f)
        form = CityLayout::kTwoDigitIncome;
    if (form == 0 || !Incom_Text) return;
    // The label's holder is what moves, not the label itself, and the markers are looked up from
    // the holder's parent.
    fi::Transform* holder = Incom_Text->transform()->parent();
    fi::Transform* markers = holder ? holder->parent() : nullptr;
    if (!markers) {
        WarnOnce("Incom_Text has no income holder with a parent holding the income markers");
        return;
    }
    fi::Transform* marker = Found(CityLayout::IncomeMarkerOf(markers, form), "income position marker");
    TakeLocalX(holder, marker);
}

// With no further level to fill, the resource panel goes and the income panel moves to local X 0,
// keeping its Y and Z. Both a restore and a level-up come through here.
void CityController::FinalLevelLayout() {
    if (ResPanel) ResPanel->SetActive(false);
    if (IncomePanel) {
        fi::Vector3 p = IncomePanel->transform()->localPosition();
        IncomePanel->transform()->SetLocalPosition({0.0f, p.y, p.z});
    }
}

void CityController::MoveLabelGroup() {
    if (!Map_UI_Osnova) return;
    // The anchor belongs to the current level's model, so this must follow the change of City_Lvl.
    // It copies a world position, unlike the label placements, which change just a local X.
    if (fi::Transform* anchor = Found(CityLayout::LabelAnchorOf(transform(), City_Lvl), "level model anchor"))
        Map_UI_Osnova->SetPosition(anchor->position());
}

void CityController::SetLevelModelActive(int32_t level, bool active) {
    if (fi::Transform* model = Found(CityLayout::LevelModelOf(transform(), level), "level model"))
        model->gameObject()->SetActive(active);
}

// ------------------------------------------------------------------------------------ helpers

// The stored keys are made once: a level-up in a long game builds no key strings.
const std::string& CityController::LevelKey() {
    // The object's name is read at the first call; renaming the object later would not change the
    // key.
    if (levelKey_.empty()) levelKey_ = SavedKeys::CityLevel.For(gameObject()->name);
    return levelKey_;
}

const std::string& CityController::RedCounterKey() {
    if (redCounterKey_.empty()) redCounterKey_ = SavedKeys::CityRedCount.For(gameObject()->name);
    return redCounterKey_;
}

const std::string& CityController::GreenCounterKey() {
    if (greenCounterKey_.empty()) greenCounterKey_ = SavedKeys::CityGreenCount.For(gameObject()->name);
    return greenCounterKey_;
}

bool CityController::TutorialRunning() const {
    return Obuchenie_Gameobject && Obuchenie_Gameobject->activeInHierarchy();
}

// Levels count from 1 and the list from 0, so level 3 reads entry 2. A missing entry gives 0 and a
// warning that names the list.
int32_t CityController::Demand(const std::vector<int32_t>& box, const char* field, int32_t level) {
    const int32_t index = level - 1;
    // The index stays signed for this test, so level 0 gives -1 and is caught before the cast to
    // size_t.
    if (index < 0 || index >= static_cast<int32_t>(box.size())) {
        WarnOnce(std::string(field) + " has no entry for level " + fi::FormatInt(level) + " (it holds " +
                 fi::FormatInt(static_cast<int32_t>(box.size())) + "); using 0");
        return 0;
    }
    return box[static_cast<size_t>(index)];
}

float CityController::IncomeAt(int32_t level) {
    const int32_t index = level - 1;
    if (index < 0 || index >= static_cast<int32_t>(City_Incom_Box.size())) {
        WarnOnce("City_Incom_Box has no entry for level " + fi::FormatInt(level) + " (it holds " +
                 fi::FormatInt(static_cast<int32_t>(City_Incom_Box.size())) + "); using 0");
        return 0.0f;
    }
    return City_Incom_Box[static_cast<size_t>(index)];
}

// Reports a missing part but still returns the null pointer, so callers must check it or pass it
// to something that accepts null, as TakeLocalX does.
fi::Transform* CityController::Found(fi::Transform* part, const char* what) {
    if (!part) WarnOnce(std::string(what) + " is missing from the city's layout");
    return part;
}

void CityController::WarnOnce(const std::string& what) {
    // Messages are compared by their full text, so the same gap at another level is reported
    // separately. Demand runs on each counted delivery and would otherwise fill the log.
    if (std::find(warned_.begin(), warned_.end(), what) != warned_.end()) return;
    warned_.push_back(what);
    fi::Log::Warning("CityController on '" + gameObject()->name + "': " + what);
}
