#include "game/cities/BuyFabricSc.h"

#include <cmath>

#include "game/cities/CityController.h"
#include "game/flow/GameController.h"
#include "game/monetisation/AdsManager.h"
#include "platform/core/Log.h"
#include "platform/core/NumberFormat.h"
#include "platform/store/PreferencesStore.h"
#include "game/tutorial/ObuchenieSC.h"
#include "game/SavedKeys.h"

FI_DEFINE_TYPE(BuyFabricSc)

void BuyFabricSc::Reflect(fi::TypeBuilder<BuyFabricSc>& t) {
    t.field("ADS_SC", &BuyFabricSc::ADS_SC)
        .field("GC", &BuyFabricSc::GC)
        .field("BuyButton", &BuyFabricSc::BuyButton)
        .field("OtherPanel", &BuyFabricSc::OtherPanel)
        .field("BuyNedostupno", &BuyFabricSc::BuyNedostupno)
        .field("Open", &BuyFabricSc::Open)
        .state("click", &BuyFabricSc::click)
        .field("Obuchenie_Gameobject", &BuyFabricSc::Obuchenie_Gameobject)
        .state("MySC", &BuyFabricSc::MySC)
        .field("Cost", &BuyFabricSc::Cost)
        .field("Nedostupno_Text", &BuyFabricSc::Nedostupno_Text)
        .op("Loading", &BuyFabricSc::Loading)
        .op("OpenUIVoid", &BuyFabricSc::OpenUIVoid)
        .op("ProverkaCeni", &BuyFabricSc::ProverkaCeni)
        .op("CloseUIVoid", &BuyFabricSc::CloseUIVoid)
        .op("BuyFabric", &BuyFabricSc::BuyFabric);
}

namespace {
void SetActive(fi::GameObject* obj, bool active) {
    if (obj) obj->SetActive(active);
}
}  // namespace

std::string BuyFabricSc::BoughtKey() const { return SavedKeys::PlotBought.For(gameObject()->name); }

bool BuyFabricSc::TutorialRunning() const {
    return Obuchenie_Gameobject && Obuchenie_Gameobject->activeInHierarchy();
}

void BuyFabricSc::Loading() {
    MySC = this;
    if (!fi::PlayerPrefs().HasKey(BoughtKey())) return;
    if (Open) Open->SetActive(true);
    else fi::Log::Warning("BuyFabricSc on '" + gameObject()->name + "': bought plot has no Open building to show");
    gameObject()->SetActive(false);
}

void BuyFabricSc::OpenUIVoid() {
    if (click) {
        BuyFabric();
        return;
    }
    if (GC) GC->MapCostProverka(Cost, MySC ? MySC : this);
    SetActive(BuyButton, true);
    SetActive(OtherPanel, false);
    click = true;
    if (TutorialRunning())
        if (auto* tutorial = Obuchenie_Gameobject->GetComponent<ObuchenieSC>(); tutorial && IsTutorialPlot(*tutorial))
            tutorial->Stage_7();
    if (GC) GC->PlaySound(fi::SoundCue::Tap);
    if (GC) GC->LowVibr();
}

// Stage 7 takes down the hint that points at the tutorial's plot; a tap on another plot must leave it
// up, or the player is left with no hint at all. A tutorial that names no plot is led by any of them.
bool BuyFabricSc::IsTutorialPlot(const ObuchenieSC& tutorial) const {
    const fi::SphereCollider* plot = tutorial.Green_Fabric_Buy_Collider;
    return !plot || plot->gameObject() == gameObject();
}

void BuyFabricSc::ProverkaCeni(float money) {
    SetActive(BuyNedostupno, !(money >= static_cast<float>(Cost)));
    ShowMoneyNeeded(money);
}

void BuyFabricSc::ShowMoneyNeeded(float money) {
    if (!Nedostupno_Text) return;
    const float missing = std::ceil(static_cast<float>(Cost) - money);
    if (!(missing > 0)) return;  // nothing missing: the mark is hidden and keeps its last text
    // Keyed on what the text shows: from 1,000 that is tenths of a thousand, which a late game's
    // income passes far less often than it passes whole coins.
    const bool thousands = !(missing < 1000);
    const double shown = thousands ? fi::FixedUnits(missing / 1000.0f, 1) : fi::FixedUnits(missing, 0);
    if (thousands == shownThousands_ && shown == shownUnits_ && Nedostupno_Text->text == shownText_) return;
    const std::string amount = thousands ? fi::FormatF1(missing / 1000.0f) + "K" : fi::FormatF0(missing);
    Nedostupno_Text->text = "Need " + amount + " more";
    shownThousands_ = thousands;
    shownUnits_ = shown;
    shownText_ = Nedostupno_Text->text;
}

void BuyFabricSc::CloseUIVoid() {
    click = false;
    SetActive(BuyButton, false);
    SetActive(OtherPanel, true);
    // Only the selected plot's mark follows the money, so a deselected plot's mark would go stale.
    SetActive(BuyNedostupno, false);
}

void BuyFabricSc::BuyFabric() {
    // The unavailable mark is the affordability check: it follows the money while this plot is selected.
    if (BuyNedostupno && BuyNedostupno->activeSelf()) return;
    if (!Open) {
        fi::Log::Warning("BuyFabricSc on '" + gameObject()->name + "': field Open is not set; the plot cannot be bought");
        return;
    }

    Open->SetActive(true);
    if (GC) GC->MoneyMinis(Cost);
    if (TutorialRunning())
        if (auto* tutorial = Obuchenie_Gameobject->GetComponent<ObuchenieSC>()) tutorial->Stage_8();
    if (Open->CompareTag("City")) {
        if (auto* city = Open->GetComponent<CityController>()) city->BuyCityVoid();
        else fi::Log::Warning("BuyFabricSc on '" + gameObject()->name + "': Open '" + Open->name +
                              "' is tagged City but has no CityController");
    }
    fi::PlayerPrefs().SetInt(BoughtKey(), 1);
    if (GC) GC->PlaySound(fi::SoundCue::Purchase);
    if (GC) GC->HighVibr();
    if (ADS_SC) {
        ADS_SC->BeginIvent("Stage_Finish", 1);
        ADS_SC->AddIventParameter("stage", Open->name);
        ADS_SC->SendIventVoid();
        ADS_SC->InterserstitalAdsShow();
    }
    gameObject()->SetActive(false);
}
